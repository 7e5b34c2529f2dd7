#pragma once
#include <cstdint>

namespace engine::sdl {

// The device caches' eviction: the entry drawn longest ago among those that may go (not drawn in
// this frame, and `mayGo` of it), or end() when none may.
template <class Map, class MayGo>
typename Map::iterator LeastRecentlyUsed(Map& entries, uint64_t frame, MayGo mayGo) {
    auto oldest = entries.end();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->second.lastUsed < frame && mayGo(it->second) &&
            (oldest == entries.end() || it->second.lastUsed < oldest->second.lastUsed))
            oldest = it;
    }
    return oldest;
}

template <class Map>
typename Map::iterator LeastRecentlyUsed(Map& entries, uint64_t frame) {
    return LeastRecentlyUsed(entries, frame, [](const auto&) { return true; });
}

}  // namespace engine::sdl
