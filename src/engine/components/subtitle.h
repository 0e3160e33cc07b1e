#pragma once
// The words of a voice line or an announcement, kept beside the AudioSource that speaks them, so
// that a player who cannot hear the sound still reads what is said while it plays.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace engine {

class World;

class Subtitle : public Component {
public:
    static constexpr const char* type_name = "Subtitle";
    static void describe(TypeBuilder<Subtitle>& t);

    std::string speaker;
    std::string line;

    // "Speaker: line", or the line alone when nobody is named.
    [[nodiscard]] std::string text() const;
};

// The subtitles to show now: one for every Subtitle whose object's AudioSource is playing on an
// active object, first created first.
[[nodiscard]] std::vector<std::string> active_subtitles(const World& world);

}  // namespace engine
