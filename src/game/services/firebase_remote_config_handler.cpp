/*
 * Exposes the handler's list of entries to the registry as parallel columns, one per member of
 * remoteData. Index i in each column refers to the same entry, so the columns have to be set in
 * matching order.
 */
#include "game/services/firebase_remote_config_handler.h"

#include <cstddef>

namespace game {

namespace {
// The registry knows no records, so the entries are set as one list per member; a list longer
// than the entries adds entries, each member list filling its own column.
template <class M>
void remote_data_column(engine::TypeBuilder<FirebaseRemoteConfigHandler>& t, const std::string& name,
                        M remoteData::*member, const std::string& about) {
    // The getter gathers one member from each entry, and the setter writes it back by index.
    t.property<std::vector<M>>(
         "RemoteData." + name,
         [member](const FirebaseRemoteConfigHandler& c) {
             std::vector<M> column;
             for (const auto& entry : c.RemoteData) {
                 column.push_back(entry.*member);
             }
             return column;
         },
         [member](FirebaseRemoteConfigHandler& c, const std::vector<M>& column) {
             // The list grows but never shrinks here. Setting two keys on three entries changes
             // the first two and leaves the third; setting four adds an entry whose other members
             // keep their defaults until their own columns arrive.
             if (c.RemoteData.size() < column.size()) {
                 c.RemoteData.resize(column.size());
             }
             for (std::size_t i = 0; i < column.size(); ++i) {
                 c.RemoteData[i].*member = column[i];
             }
         },
         engine::FieldRole::designer)
        .about(about);
}
}  // namespace

void FirebaseRemoteConfigHandler::describe(engine::TypeBuilder<FirebaseRemoteConfigHandler>& t) {
    t.static_field("Instance", &Instance).about("never assigned: no flow registers the holder");
    remote_data_column(t, "key", &remoteData::key, "the configured entries' keys");
    remote_data_column(t, "value", &remoteData::value, "the configured entries' values");
    remote_data_column(t, "defaultvalue", &remoteData::defaultvalue, "the configured entries' default values");
    remote_data_column(t, "valueType", &remoteData::valueType,
                       "the configured entries' value types: 0 String, 1 Number, 2 Bool");
    t.state("initialized", &FirebaseRemoteConfigHandler::initialized)
        .about("never set: nothing fetches remote configuration");
}

}  // namespace game
