/*
 * Turns the consent enums into their names and back through shared tables, so a table must list
 * its names in the order of its enum.
 */
#include "platform/consent/consent_types.h"

#include <cstddef>

#include "engine/core/name_table.h"

namespace platform::consent {

// The enum's number is the index: required (2) gives the third name. at() throws std::out_of_range
// for a number past the table.
std::string_view to_string(ConsentStatus status) { return consent_status_names.at(static_cast<std::size_t>(status)); }
std::string_view to_string(Region region) { return region_names.at(static_cast<std::size_t>(region)); }
std::string_view to_string(FormAnswer answer) { return form_answer_names.at(static_cast<std::size_t>(answer)); }

std::optional<ConsentStatus> parse_consent_status(std::string_view name) {
    return engine::parse_name<ConsentStatus>(consent_status_names, name);
}
std::optional<Region> parse_region(std::string_view name) { return engine::parse_name<Region>(region_names, name); }
std::optional<FormAnswer> parse_form_answer(std::string_view name) {
    return engine::parse_name<FormAnswer>(form_answer_names, name);
}

}  // namespace platform::consent
