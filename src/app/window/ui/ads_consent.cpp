/*
 * Lays out the consent dialog afresh on each call, as long as the consent service says its form is
 * shown. The backdrop goes in first, then the card, its text from top to bottom, and a button for
 * each answer, while the card and buttons are also noted in the drawn layout. No state is kept
 * here: a button's action answers the service, and form_shown() decides what the next call draws.
 */
#include "app/window/ui/ads_consent.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/world.h"
#include "platform/consent/consent_platform.h"

namespace app::window {

namespace {

constexpr engine::Color dimmed{0.0F, 0.0F, 0.0F, 0.62F};

struct ConsentChoice {
    const char* label;  // the form's English text, which names its control too
    bool consents;
};
constexpr std::array<ConsentChoice, 2> consent_choices{ConsentChoice{"Consent", true},
                                                       ConsentChoice{"Do not consent", false}};

}  // namespace

void draw_consent_form(engine::World& world, const OverlayMetrics& m, OverlayScreen& screen, DrawnLayout& drawn) {
    auto& consent = world.service<platform::consent::ConsentPlatform>();
    // Where nobody sits at the window, the form shows while the simulated player answers it.
    if (!consent.form_shown()) {
        return;
    }
    screen.add_face("consent", {0.0F, 0.0F, m.width, m.height}, dimmed, 0.0F);
    const float pad = m.px(48.0F);
    const float width = std::min(m.px(1120.0F), m.width - 2.0F * m.margin);
    const float title_height = m.px(84.0F);
    const float body_height = m.px(170.0F);
    const float button_height = m.px(124.0F);
    // The sum of the rows and gaps that y steps through below: 48 + 84 + 16 + 170 + 32 + 124 + 48
    // = 522, before m.px. A row changed here must change there too, or the buttons no longer end
    // one pad above the card's edge.
    const float height = pad + title_height + m.px(16.0F) + body_height + m.px(32.0F) + button_height + pad;
    const engine::render::UiRect card{(m.width - width) / 2.0F, (m.height - height) / 2.0F, width, height};
    screen.add_face("consent", card, overlay_palette::card, m.px(36.0F));
    drawn.add("consent", drawn_rect(card));

    const float inner = card.width - 2.0F * pad;
    float y = card.y + pad;
    screen.add_text("consent", {card.x + pad, y, inner, title_height}, shown_text(world, "Your privacy"), m.px(60.0F),
                    overlay_palette::ink, -1)
        .bold = true;
    y += title_height + m.px(16.0F);
    screen.add_text("consent", {card.x + pad, y, inner, body_height},
                    shown_text(world, "This app asks for your consent to use your personal data to show you "
                                      "personalised ads."),
                    m.px(40.0F), overlay_palette::soft_ink, -1)
        .word_wrap = true;
    y += body_height + m.px(32.0F);

    const float gap = m.px(32.0F);
    const float button_width = (inner - gap) / 2.0F;
    for (std::size_t i = 0; i < consent_choices.size(); ++i) {
        // The button's action below copies the answer but holds the service by reference, so the
        // service has to outlive the control.
        const ConsentChoice& choice = consent_choices[i];
        // The first answer stands where a line starts: at the left, or at the right when read right to left.
        const std::size_t slot = m.right_to_left ? consent_choices.size() - 1 - i : i;
        const engine::render::UiRect button{card.x + pad + static_cast<float>(slot) * (button_width + gap), y,
                                            button_width, button_height};
        // Built from the English label, not the translated one, so the control's name stays the
        // same whatever language is shown.
        const std::string name = std::string("consent:") + choice.label;
        const std::string label = shown_text(world, choice.label);
        // Both answers look alike: neither is the one the form leans to.
        screen.add_control(name, button, overlay_palette::accent, button_height / 2.0F,
                           [&consent, consents = choice.consents] { consent.answer_form(consents); });
        screen.add_text(name, button, label, m.px(44.0F), overlay_palette::light).bold = true;
        drawn.add(name, drawn_rect(button), label);
    }
}

}  // namespace app::window
