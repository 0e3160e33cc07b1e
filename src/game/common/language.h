#pragma once
// The language the player chose for the screens, kept in the store: every launch shows the screens
// in it from the first frame.

namespace engine {
class World;
}

namespace game {

// Shows the screens in the kept language. Without one they stay in English; one that has no table
// (a damaged store, a language the data no longer has) is an error line, and English too.
void apply_saved_language(engine::World& world);

}  // namespace game
