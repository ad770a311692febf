/*
 * Keeps decoded sounds by path in a list ordered by use, with an index into the list and a running
 * count of bytes. A request looks at the file on disk first, then returns the kept samples or
 * decodes the file anew and trims from the least recently used end. List, index and count must
 * change together.
 */
#include "mmsystem/sound_cache.h"

#include <sys/stat.h>

#include <list>
#include <unordered_map>

#include "mmsystem/wave_file.h"

namespace w16::mmsystem {
namespace {

struct Entry {
    std::string path;
    off_t size = 0;
    timespec mtime{};
    Samples samples;
};

class SoundCache {
public:
    Samples get(const std::string &path) {
        struct stat st;
        if (::stat(path.c_str(), &st) != 0) return nullptr;
        auto found = index_.find(path);
        if (found != index_.end()) {
            Entry &e = *found->second;
            if (e.size == st.st_size && e.mtime.tv_sec == st.st_mtim.tv_sec && e.mtime.tv_nsec == st.st_mtim.tv_nsec) {
                // Moving the node within the list leaves its iterator valid, so the index needs no
                // change.
                lru_.splice(lru_.begin(), lru_, found->second);
                return e.samples;
            }
            drop(found->second);
        }
        auto samples = std::make_shared<std::vector<int16_t>>();
        // A failure is not kept; the next request tries the file again.
        if (!readWaveFile(path, *samples)) return nullptr;
        // Size and time are those taken before reading, so a file that changes meanwhile differs
        // at the next request and is read again.
        lru_.push_front(Entry{path, st.st_size, st.st_mtim, samples});
        index_[path] = lru_.begin();
        bytes_ += bytesOf(lru_.front());
        // A sound larger than the whole limit is dropped here at once; the caller still gets it
        // through its own shared pointer.
        trim();
        return samples;
    }

    void setLimit(size_t bytes) {
        limit_ = bytes;
        trim();
    }

    size_t bytes() const { return bytes_; }

private:
    static size_t bytesOf(const Entry &e) { return e.samples->size() * sizeof(int16_t); }

    void drop(std::list<Entry>::iterator it) {
        bytes_ -= bytesOf(*it);
        // The path belongs to the list entry, so the index goes first and the entry last.
        index_.erase(it->path);
        lru_.erase(it);
    }

    void trim() {
        while (bytes_ > limit_ && !lru_.empty()) drop(std::prev(lru_.end()));
    }

    std::list<Entry> lru_; // the most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    size_t bytes_ = 0;
    size_t limit_ = kSoundCacheBytes;
};

SoundCache &cache() {
    static SoundCache c;
    return c;
}

} // namespace

Samples decodedSound(const std::string &path) { return cache().get(path); }
void setSoundCacheLimit(size_t bytes) { cache().setLimit(bytes); }
size_t soundCacheBytes() { return cache().bytes(); }

} // namespace w16::mmsystem
