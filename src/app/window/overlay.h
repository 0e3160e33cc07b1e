#pragma once
// What the window draws over the world with Dear ImGui: the active panels and their widgets, the
// ads, the subtitles, and the on-screen driving controls. It reads the engine's state each frame
// and knows no game class, so scene data alone decides what is on screen.

namespace engine {
class World;
}

namespace app::window {

// The keys the window's loop hands on; the overlay maps them to driving and to the UI.
struct OverlayInput {
    enum class Key { up, down, left, right, w, a, s, d, q, e, other };
};

class Overlay {
public:
    explicit Overlay(engine::World& world);

    // Between ImGui::NewFrame and ImGui::Render.
    void draw();
    // A key went down (`pressed`) or up.
    void handle_key(OverlayInput::Key key, bool pressed);

private:
    engine::World& world_;
};

}  // namespace app::window
