// Handles are opaque numbers; each table maps its numbers to the objects it owns.
// Numbers are never reused, so a stale handle is simply not found.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace w16 {

template <class T> class HandleTable {
  public:
    explicit HandleTable(uintptr_t first, uintptr_t step = 4) : next_(first), step_(step) {}

    uintptr_t add(std::unique_ptr<T> object) {
        uintptr_t h = next_;
        next_ += step_;
        items_.emplace(h, std::move(object));
        return h;
    }
    T *get(uintptr_t h) const {
        auto it = items_.find(h);
        return it == items_.end() ? nullptr : it->second.get();
    }
    std::unique_ptr<T> remove(uintptr_t h) {
        auto it = items_.find(h);
        if (it == items_.end()) return nullptr;
        std::unique_ptr<T> object = std::move(it->second);
        items_.erase(it);
        return object;
    }
    size_t size() const { return items_.size(); }
    template <class F> void forEach(F &&f) const {
        for (const auto &[h, object] : items_) f(h, *object);
    }

  private:
    std::unordered_map<uintptr_t, std::unique_ptr<T>> items_;
    uintptr_t next_;
    uintptr_t step_;
};

template <class H> uintptr_t handleValue(H h) { return reinterpret_cast<uintptr_t>(h); }
template <class H> H handleOf(uintptr_t v) { return reinterpret_cast<H>(v); }

} // namespace w16
