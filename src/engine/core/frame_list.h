#pragma once
// The components one of the frame's passes calls, in creation order, so that a pass walks only
// what may run instead of every component of the world. An entry may stop running at any time
// (disabled, gone inactive, destroyed): the pass asks before each call and the entry stays until
// the owner prunes the list between passes. An entry that starts running again during a pass goes
// in at its place in creation order without moving the pass along: reached later if it comes
// after the component being called, passed over if it comes before, as in a walk of every
// component.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class FrameList {
public:
    void insert(Component& component) {
        auto before = [](std::uint64_t order, const Component* c) { return order < c->creation_order(); };
        const auto at = std::upper_bound(items_.begin(), items_.end(), component.creation_order(), before);
        const auto index = static_cast<std::size_t>(at - items_.begin());
        items_.insert(at, &component);
        if (running_ && index <= cursor_) {
            ++cursor_;
        }
    }

    // Calls `call` on every entry that `runs` says runs, at the moment it is reached.
    template <class Runs, class Call>
    void run(Runs&& runs, Call&& call) {
        running_ = true;
        for (cursor_ = 0; cursor_ < items_.size(); ++cursor_) {
            Component& c = *items_[cursor_];
            if (runs(c)) {
                call(c);
            }
        }
        running_ = false;
    }

    // Removes every entry that `goes` says goes, handing each to it; never during a pass.
    template <class Goes>
    void prune(Goes&& goes) {
        std::erase_if(items_, [&](Component* c) { return goes(*c); });
    }

    [[nodiscard]] std::size_t size() const { return items_.size(); }

private:
    std::vector<Component*> items_;  // owned by their objects; pruned before any is freed
    std::size_t cursor_ = 0;
    bool running_ = false;
};

}  // namespace engine
