/*
 * Turns a finger's press, move and lift into grip, drag and let_go calls on the held control under
 * it, or into a plain tap. press stores a Finger under its id, move steers through it, and release
 * erases it and either frees the control or hands it to another finger. The map is the one record
 * of who holds what, so the id must stay the same from press to lift.
 */
#include "engine/ui/hold_fingers.h"

#include <variant>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/hold_control.h"

namespace engine::ui {

namespace {

// The rectangle drawn for the control at `path`: the first face of its own object.
std::optional<render::UiRect> face_of(const render::RenderFrame& frame, const std::string& path) {
    for (const auto& item : frame.ui) {
        if (const auto* quad = std::get_if<render::UiQuad>(&item); quad != nullptr && quad->path == path) {
            return quad->rect;
        }
    }
    return std::nullopt;
}

}  // namespace

TapOutcome Fingers::press(const render::RenderFrame& frame, std::int64_t id, float x, float y) {
    // Lifting first means an id pressed twice cannot leave its earlier control gripped.
    release(id);
    const auto hit = render::hit_at(frame, x, y);
    SceneObject* object = hit && !hit->control.empty() ? world_.find_path(hit->control) : nullptr;
    auto* control = object != nullptr ? object->get_component<HoldControl>() : nullptr;
    if (control == nullptr || shown_hold(*object, world_) == nullptr) {
        // The tapping finger is stored with no control, so move and release still return true for
        // it.
        fingers_[id] = Finger{};
        return tap(world_, frame, x, y);
    }
    // Without a drawn face the centre falls back to the touch point itself, as a rectangle of no
    // size.
    const render::UiRect rect = face_of(frame, hit->control).value_or(render::UiRect{x, y, 0.0F, 0.0F});
    Finger finger{control->handle<HoldControl>(), {rect.x + rect.width / 2.0F, rect.y + rect.height / 2.0F}, {x, y},
                  true};
    if (held_by_other(id, *control)) {
        finger.steers = false;
    } else {
        control->grip(finger.centre, {x, y});
    }
    fingers_[id] = finger;
    return {hit->control, std::nullopt};
}

bool Fingers::move(std::int64_t id, float x, float y) {
    const auto found = fingers_.find(id);
    if (found == fingers_.end()) {
        return false;
    }
    Finger& finger = found->second;
    finger.at = {x, y};
    if (HoldControl* control = finger.control.get(); control != nullptr && finger.steers) {
        control->drag(finger.centre, finger.at);
    }
    return true;
}

bool Fingers::release(std::int64_t id) {
    const auto found = fingers_.find(id);
    if (found == fingers_.end()) {
        return false;
    }
    // Copied because the erase ends the entry's life; erased before the search below, so the
    // control cannot pass back to the lifting finger.
    const Finger finger = found->second;
    fingers_.erase(found);
    HoldControl* control = finger.control.get();
    if (control == nullptr) {
        return true;
    }
    if (!held_by_other(id, *control)) {
        control->let_go();
    } else if (finger.steers) {
        // The wheel passes to a finger still on it, which turns it from where it is.
        for (auto& [other, rest] : fingers_) {
            // The map runs by id: if fingers 2 and 5 rest on the wheel when its steering finger
            // lifts, 2 takes it.
            if (rest.control.get() == control) {
                rest.steers = true;
                control->grip(rest.centre, rest.at);
                break;
            }
        }
    }
    return true;
}

void Fingers::release_all() {
    // release erases the entry it is given, so the loop ends.
    while (!fingers_.empty()) {
        release(fingers_.begin()->first);
    }
}

std::string Fingers::holding(std::int64_t id) const {
    const auto found = fingers_.find(id);
    const HoldControl* control = found != fingers_.end() ? found->second.control.get() : nullptr;
    return control != nullptr ? control->object().path() : std::string();
}

bool Fingers::held_by_other(std::int64_t id, const HoldControl& control) const {
    for (const auto& [other, finger] : fingers_) {
        if (other != id && finger.control.get() == &control) {
            return true;
        }
    }
    return false;
}

}  // namespace engine::ui
