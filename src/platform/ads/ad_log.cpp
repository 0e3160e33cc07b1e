/*
 * Turns the SDK's ads, banner views, errors and settings into JSON objects for the event log.
 * Full-screen ads and banners go through one builder, so their lines share the same names, and
 * callers add details of their own by merging a second object in.
 */
#include "platform/ads/ad_log.h"

namespace platform::ads {

namespace {

engine::Json fields_of(AdFormat format, const std::string& unit, std::uint64_t serial, std::optional<int> slot) {
    engine::Json fields{{"kind", to_string(format)}, {"unit", unit}, {"serial", serial}};
    // Without a slot the key is left out, not written as null; a reader that needs it must add it.
    if (slot) {
        fields["slot"] = *slot;
    }
    return fields;
}

// One template serves both tag enums, as they use the same enumerator names.
template <class Tag>
std::string_view tag_name(Tag tag) {
    switch (tag) {
        case Tag::tagged_false:
            return "false";
        case Tag::tagged_true:
            return "true";
        case Tag::unspecified:
            break;
    }
    return "unspecified";
}

}  // namespace

engine::Json ad_fields(const FullScreenAd& ad) { return fields_of(ad.format(), ad.unit_id(), ad.serial(), ad.slot()); }

engine::Json banner_fields(const BannerView& view) {
    return fields_of(AdFormat::banner, view.unit_id(), view.serial(), view.request().slot);
}

// Works on its own copy of `fields`; a key found in both takes the value from `extra`.
engine::Json with(engine::Json fields, const engine::Json& extra) {
    for (const auto& [key, value] : extra.items()) {
        fields[key] = value;
    }
    return fields;
}

engine::Json error_fields(const AdError& error) {
    return engine::Json{{"code", error.code}, {"domain", error.domain}, {"message", error.message}};
}

engine::Json configuration_fields(const RequestConfiguration& configuration) {
    return engine::Json{{"child_directed", tag_name(configuration.child_directed)},
                        {"under_age_of_consent", tag_name(configuration.under_age_of_consent)},
                        {"publisher_first_party_id", configuration.publisher_first_party_id_enabled}};
}

}  // namespace platform::ads
