// `--ads FILE`: the bytes of an ads network file, read and checked as the runner reads it, and
// when they hold, given to the simulated network the way a run starts with them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "app/ads_file.h"
#include "engine/core/event_log.h"
#include "engine/core/world.h"
#include "engine/settings/settings_store.h"
#include "game/game_types.h"
#include "platform/ads/mobile_ads.h"
#include "broken.h"
#include "common/temp_dir.h"

namespace {

fixtures::TempDir& ads_dir() {
    static fixtures::TempDir dir("ads-file");
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto path = ads_dir().write("ads.json", {reinterpret_cast<const char*>(data), size});
    auto read = app::read_ads_file(path);
    if (auto* errors = std::get_if<std::vector<std::string>>(&read)) {
        if (errors->empty()) {
            fuzz::broken("a refused file must say why");
        }
        return 0;
    }
    engine::EventLog log;
    const auto store = engine::make_memory_store();
    engine::World world(game::registry(), log, *store);
    world.service<platform::ads::MobileAds>().network().configure(
        std::move(std::get<platform::ads::NetworkConfig>(read)));
    return 0;
}
