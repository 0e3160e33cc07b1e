#pragma once
// The remote-configuration holder: designer data and empty notifications only. Nothing fetches,
// applies or reads remote configuration, so nothing here talks to a service.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"

namespace game {

struct remoteData {
    enum class Type : std::int32_t { String = 0, Number = 1, Bool = 2 };

    std::string key;
    std::string value;
    std::string defaultvalue;
    Type valueType = Type::String;
};

class FirebaseRemoteConfigHandler : public engine::Component {
public:
    static constexpr const char* type_name = "FirebaseRemoteConfigHandler";
    static void describe(engine::TypeBuilder<FirebaseRemoteConfigHandler>& t);

    using Notification = std::function<void()>;

    [[nodiscard]] static const engine::Handle<FirebaseRemoteConfigHandler>& instance() { return Instance; }

    std::vector<remoteData> RemoteData;
    std::map<std::string, engine::Value, std::less<>> dict;
    static inline std::vector<Notification> RemoteConfigUpdated;
    static inline std::vector<Notification> RemoteConfigureFailed;
    bool initialized = false;

private:
    // Never assigned: no flow registers the holder.
    static inline engine::Handle<FirebaseRemoteConfigHandler> Instance;
};

}  // namespace game

// A value type is set as its number; a number that names none is refused, as any ill-typed value.
template <>
struct engine::ValueTraits<game::remoteData::Type> {
    static FieldType type() {
        FieldType t = ValueTraits<std::int32_t>::type();
        t.int_range = std::pair<std::int32_t, std::int32_t>{0, 2};
        return t;
    }
    static Value to(game::remoteData::Type v) { return static_cast<std::int32_t>(v); }
    static bool from(const Value& v, game::remoteData::Type& out) {
        std::int32_t number = 0;
        if (!ValueTraits<std::int32_t>::from(v, number) || number < 0 || number > 2) {
            return false;
        }
        out = static_cast<game::remoteData::Type>(number);
        return true;
    }
};
