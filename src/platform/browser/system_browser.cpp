/*
 * Checks a page address and, when it passes, records it as a "browser" event; open_url leaves the
 * whole decision to is_openable_address.
 */
#include "platform/browser/system_browser.h"

#include <array>
#include <string>

#include <fmt/format.h>

#include "engine/core/world.h"

namespace platform {

namespace {
constexpr std::array<std::string_view, 3> schemes{"https://", "http://", "market://"};
}  // namespace

bool is_openable_address(std::string_view address) {
    bool known_scheme = false;
    for (std::string_view scheme : schemes) {
        if (address.size() > scheme.size() && address.starts_with(scheme)) {
            known_scheme = true;
        }
    }
    if (!known_scheme) {
        return false;
    }
    for (const char c : address) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass for a control
        // character without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) {
            return false;
        }
    }
    return true;
}

bool open_url(engine::World& world, std::string_view address) {
    if (!is_openable_address(address)) {
        world.log().error(fmt::format("SystemBrowser: refused to open \"{}\": not a web or store page address",
                                      std::string(address)));
        return false;
    }
    world.log().emit("browser", engine::Json{{"url", address}});
    return true;
}

}  // namespace platform
