#include <memory>

#include "engine/settings/buffered_store.h"

namespace engine {
namespace {

// Behaves like the disk store minus the disk, so code and tests see the same flush counts.
class MemoryStore final : public BufferedStore {
public:
    int flush() override {
        const auto written = static_cast<int>(pending().size());
        clear_pending();
        return written;
    }
};

}  // namespace

std::unique_ptr<SettingsStore> make_memory_store() { return std::make_unique<MemoryStore>(); }

}  // namespace engine
