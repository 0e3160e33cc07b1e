#include "platform/browser/system_browser.h"

#include "engine/core/world.h"

namespace platform {

void open_url(engine::World& world, const std::string& address) {
    world.log().emit("browser", engine::Json{{"url", address}});
}

}  // namespace platform
