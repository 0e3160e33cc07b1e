#pragma once
// What the consent platform knows and what the runner may set about it: the consent status with
// the platform's own numbers, where the player lives, what the simulated player does with a form.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::consent {

// The platform's numbers; a stored status keeps them.
enum class ConsentStatus : std::int32_t {
    unknown = 0,
    not_required = 1,
    required = 2,
    obtained = 3,
};

// Where the player lives decides what an update finds: in the European Economic Area consent is
// required until a choice is stored, elsewhere it is not required.
enum class Region { eea, other };

// What the simulated player does with a shown form: makes a choice (consent obtained), or the form
// fails to load.
enum class FormAnswer { choose, error };

inline constexpr std::array<std::string_view, 4> consent_status_names{"unknown", "not-required", "required",
                                                                      "obtained"};
inline constexpr std::array<std::string_view, 2> region_names{"eea", "other"};
inline constexpr std::array<std::string_view, 2> form_answer_names{"choose", "error"};

[[nodiscard]] std::string_view to_string(ConsentStatus status);
[[nodiscard]] std::string_view to_string(Region region);
[[nodiscard]] std::string_view to_string(FormAnswer answer);
[[nodiscard]] std::optional<ConsentStatus> parse_consent_status(std::string_view name);
[[nodiscard]] std::optional<Region> parse_region(std::string_view name);
[[nodiscard]] std::optional<FormAnswer> parse_form_answer(std::string_view name);
// How the stand-in behaves in a run.
struct ConsentConfig {
    Region region = Region::other;
    FormAnswer answer = FormAnswer::choose;
    std::optional<std::string> update_error;  // every update fails with this message
    double latency = 0.5;                     // real seconds from a call to its answer

    bool operator==(const ConsentConfig&) const = default;
};

inline constexpr double max_latency = 1e7;

// The parameters of an update; only the under-age tag exists.
struct RequestParameters {
    bool tag_for_under_age_of_consent = false;
};

}  // namespace platform::consent
