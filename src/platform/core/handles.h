// Handles are opaque 16-bit numbers, as the old platform's were: messages
// carry them in their 16-bit word parameter. Each table owns its objects and
// hands out numbers from its own range, taking the next free one in turn, so
// a number comes back only after the whole range has been used; a stale
// handle is then usually not found and the call fails softly.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace w16 {

// Number ranges of the tables, so that a handle names its kind.
namespace handle_range {
constexpr uintptr_t kWindows = 0x1000;    // .. 0x1FFF
constexpr uintptr_t kMenus = 0x2000;      // .. 0x2FFF
constexpr uintptr_t kDCs = 0x3000;        // .. 0x3FFF
constexpr uintptr_t kGdiObjects = 0x4000; // .. 0xBFFF
constexpr uintptr_t kOther = 0xC000;      // .. 0xFFFF
} // namespace handle_range

template <class T> class HandleTable {
public:
    // Numbers first, first + step, ... below last.
    HandleTable(uintptr_t first, uintptr_t last, uintptr_t step = 2)
        : first_(first), last_(last), step_(step), next_(first) {}

    // 0 when the range is full.
    uintptr_t add(std::unique_ptr<T> object) {
        size_t slots = (last_ - first_) / step_;
        for (size_t tried = 0; tried < slots; ++tried) {
            uintptr_t h = next_;
            next_ += step_;
            if (next_ >= last_) next_ = first_;
            if (items_.find(h) == items_.end()) {
                items_.emplace(h, std::move(object));
                return h;
            }
        }
        return 0;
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
    uintptr_t first_, last_, step_, next_;
};

template <class H> uintptr_t handleValue(H h) { return reinterpret_cast<uintptr_t>(h); }
template <class H> H handleOf(uintptr_t v) { return reinterpret_cast<H>(v); }

} // namespace w16
