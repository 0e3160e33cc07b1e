#pragma once
// The clips the mixer plays, read from WAV files named after them ("bus_door" is bus_door.wav in
// the clip folder) and turned once into mono float samples at the mixer's rate. A clip that cannot
// be read is one error line, the first time it is asked for, and silence after that.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class EventLog;
}

namespace app::audio {

struct Clip {
    std::vector<float> samples;  // mono, at `sample_rate`
};

class ClipLibrary {
public:
    ClipLibrary(std::filesystem::path folder, int sample_rate);

    // The clip, or null when it cannot be read (reported to `log` once).
    [[nodiscard]] std::shared_ptr<const Clip> get(const std::string& name, engine::EventLog& log);


private:
    std::filesystem::path folder_;
    int sample_rate_;
    std::map<std::string, std::shared_ptr<const Clip>, std::less<>> clips_;
};

// Reads a WAV file into mono float samples at `sample_rate`; on failure returns null and says
// why in `error`.
[[nodiscard]] std::shared_ptr<const Clip> read_wav_clip(const std::filesystem::path& file, int sample_rate,
                                                        std::string& error);

// Where the build writes the clips it makes.
[[nodiscard]] std::filesystem::path built_clip_folder();

}  // namespace app::audio
