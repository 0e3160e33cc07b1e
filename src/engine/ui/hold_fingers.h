#pragma once
// The fingers on a screen, several at once, each known by its id. A finger that goes down on a
// control it holds (a pedal, a steering wheel) keeps that control until it lifts, wherever it
// slides meanwhile; one that goes down on anything else taps it, as `tap` does. The window's
// touches and mouse and the console's scripts go through the same world's fingers.

#include <cstdint>
#include <map>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/handle.h"
#include "engine/core/service.h"
#include "engine/render/render_frame.h"
#include "engine/ui/tap.h"

namespace engine {
class HoldControl;
class World;
}  // namespace engine

namespace engine::ui {

class Fingers : public Service {
public:
    explicit Fingers(World& world) : world_(world) {}

    // Finger `id` goes down at the point (pixels of `frame`'s surface); `frame` was read from the
    // world as it stands. A finger still down from before lifts first.
    TapOutcome press(const render::RenderFrame& frame, std::int64_t id, float x, float y);
    // Finger `id` is now at the point; false when no such finger is down.
    bool move(std::int64_t id, float x, float y);
    // Finger `id` lifts: its control is let go, unless another finger still holds it. False when no
    // such finger was down.
    bool release(std::int64_t id);
    void release_all();

    // The control finger `id` holds; empty when it holds none or is not down.
    [[nodiscard]] std::string holding(std::int64_t id) const;

private:
    struct Finger {
        Handle<HoldControl> control;  // none: the finger tapped, and holds nothing
        glm::vec2 centre{0.0F};       // of the control's rectangle, where the finger went down
        glm::vec2 at{0.0F};           // where the finger is
        bool steers = false;          // the first finger on a wheel turns it; others only rest on it
    };

    [[nodiscard]] bool held_by_other(std::int64_t id, const HoldControl& control) const;

    World& world_;
    std::map<std::int64_t, Finger> fingers_;
};

}  // namespace engine::ui
