#include "platform/consent/consent_types.h"

#include <algorithm>
#include <cstddef>

namespace platform::consent {

namespace {

template <class E, std::size_t N>
std::optional<E> parse_name(const std::array<std::string_view, N>& names, std::string_view name) {
    const auto* found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) {
        return std::nullopt;
    }
    return static_cast<E>(found - names.begin());
}

}  // namespace

std::string_view to_string(ConsentStatus status) { return consent_status_names.at(static_cast<std::size_t>(status)); }
std::string_view to_string(Region region) { return region_names.at(static_cast<std::size_t>(region)); }
std::string_view to_string(FormAnswer answer) { return form_answer_names.at(static_cast<std::size_t>(answer)); }

std::optional<ConsentStatus> parse_consent_status(std::string_view name) {
    return parse_name<ConsentStatus>(consent_status_names, name);
}
std::optional<Region> parse_region(std::string_view name) { return parse_name<Region>(region_names, name); }
std::optional<FormAnswer> parse_form_answer(std::string_view name) {
    return parse_name<FormAnswer>(form_answer_names, name);
}

}  // namespace platform::consent
