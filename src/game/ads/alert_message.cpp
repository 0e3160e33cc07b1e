/*
 * Runs a single shared message dialog in three forms: with an OK button, with Yes and No buttons
 * that run callbacks, or without buttons, closing after a time or on a click on the panel. Each
 * show sets texts and buttons, then ShowAlertPanel reveals the panel and sizes the message box.
 * The forms share showAlertCalled: a show with buttons sets it, and a countdown that finds it set
 * ends without hiding the panel. The button forms also take the click-to-close relay off the
 * panel, and the buttonless form puts it back.
 */
#include "game/ads/alert_message.h"

#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace game {

namespace {

void show_button(const engine::Handle<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.get()) {
        b->object().set_active(shown);
    }
}

// A button's click runs an operation of the dialog, through the registry as a designer's binding.
void bind_click(const engine::Handle<engine::Button>& button, AlertMessage& dialog, const char* operation) {
    // A missing button or an operation name that describe() does not register leaves the click
    // unbound without any message, so the strings in start() must match the registered names.
    engine::Button* b = button.get();
    const engine::OperationInfo* op = dialog.type().find_operation(operation);
    if (b == nullptr || op == nullptr) {
        return;
    }
    engine::Binding binding;
    binding.target = dialog.object().handle();
    binding.type = &dialog.type();
    binding.operation = op;
    b->on_click.push_back(std::move(binding));
}

// The panel's relays that still take clicks: one removed earlier in this frame goes at its end.
std::vector<engine::PointerClickRelay*> live_relays(const engine::SceneObject& panel) {
    std::vector<engine::PointerClickRelay*> out;
    for (const auto& c : panel.components()) {
        // Without the destroy_requested() test, ShowAlert_AutoHide called in the same frame as
        // ShowAlert_Ok would hang its handler on the relay about to go. Skipping that one makes
        // RegisterCloseEvent add a fresh relay.
        if (auto* relay = dynamic_cast<engine::PointerClickRelay*>(c.get()); relay != nullptr && !c->destroy_requested()) {
            out.push_back(relay);
        }
    }
    return out;
}

}  // namespace

void AlertMessage::describe(engine::TypeBuilder<AlertMessage>& t) {
    t.static_field("Instance", &Instance)
        .about("the registered dialog")
        .field("alertPanel", &AlertMessage::alertPanel)
        .about("the whole dialog, shown and hidden as one; a click on it closes the form without buttons")
        .field("titleBoxRect", &AlertMessage::titleBoxRect)
        .about("the title's rectangle; nothing uses it")
        .field("titleText", &AlertMessage::titleText)
        .about("the title; its object's parent is the title bar")
        .field("dialogueBoxRect", &AlertMessage::dialogueBoxRect)
        .about("the message box, sized at each show")
        .field("messageText", &AlertMessage::messageText)
        .about("the message")
        .field("paddingPercentageHorizontal", &AlertMessage::paddingPercentageHorizontal)
        .about("the share of the canvas width the box leaves free", "%")
        .field("yesButton", &AlertMessage::yesButton)
        .about("the Yes button")
        .field("noButton", &AlertMessage::noButton)
        .about("the No button")
        .field("okayButton", &AlertMessage::okayButton)
        .about("the OK button")
        .state("showAlertCalled", &AlertMessage::showAlertCalled)
        .field("canvasRect", &AlertMessage::canvasRect)
        .about("the canvas whose width bounds the box")
        .field("tempText", &AlertMessage::tempText)
        .about("a spare label; nothing uses it")
        .operation<&AlertMessage::ShowAlert_Ok>("ShowAlert_Ok")
        .operation<&AlertMessage::ShowAlert_AutoHide>("ShowAlert_AutoHide")
        .operation<&AlertMessage::HideAlert>("HideAlert")
        .operation<&AlertMessage::OnClick_YesButton>("OnClick_YesButton")
        .operation<&AlertMessage::OnClick_NoButton>("OnClick_NoButton");
}

// The first dialog to wake registers itself. The test is for a live one, so once the registered
// dialog is destroyed, the next to wake can take its place.
void AlertMessage::awake() {
    if (Instance.alive()) {
        world().destroy(object());  // a later dialog gives way with its whole object
        return;
    }
    Instance = handle<AlertMessage>();
}

void AlertMessage::start() {
    bind_click(yesButton, *this, "OnClick_YesButton");
    bind_click(noButton, *this, "OnClick_NoButton");
    bind_click(okayButton, *this, "HideAlert");
}

void AlertMessage::on_enable() { RegisterCloseEvent(); }

void AlertMessage::on_disable() { UnregisterCloseEvent(); }

// The relay goes before the panel appears, so this form is closed by its button and not by a click
// beside it.
void AlertMessage::ShowAlert_Ok(const std::string& title, const std::string& message) {
    showAlertCalled = true;
    UnregisterCloseEvent();
    SetAlertPanelTexts(title, message);
    SetAlertPanelButtons(false, false, true);
    ShowAlertPanel();
}

void AlertMessage::ShowAlert_YesNo(const std::string& title, const std::string& message, Callback yes, Callback no) {
    showAlertCalled = true;
    UnregisterCloseEvent();
    SetAlertPanelTexts(title, message);
    SetAlertPanelButtons(true, true, false);
    // Both callbacks are stored before the panel shows and stay until the next ShowAlert_YesNo
    // replaces them. An empty one makes its button a plain close.
    Yes = std::move(yes);
    No = std::move(no);
    ShowAlertPanel();
}

void AlertMessage::ShowAlert_AutoHide(const std::string& title, const std::string& message, float maxDisplayTime) {
    // Must be cleared before the sequence starts: if it were still set, the countdown loop would
    // end at once and leave the message up.
    showAlertCalled = false;
    RegisterCloseEvent();
    SetAlertPanelTexts(title, message);
    SetAlertPanelButtons(false, false, false);
    // An earlier countdown would hide the newer message too soon: a 3 s message replaced after 2 s
    // would take the new one down 1 s later.
    if (alertCoroutine.valid()) {
        stop_sequence(alertCoroutine);
    }
    alertCoroutine = start_sequence(ShowAndHideAlert(maxDisplayTime));
}

void AlertMessage::HideAlert() {
    showAlertCalled = false;
    if (engine::SceneObject* panel = alertPanel.get()) {
        panel->set_active(false);
    }
}

void AlertMessage::OnClick_YesButton() {
    if (Yes) {
        Yes();
    }
    HideAlert();
}

void AlertMessage::OnClick_NoButton() {
    if (No) {
        No();
    }
    HideAlert();
}

void AlertMessage::SetAlertPanelTexts(const std::string& title, const std::string& message) {
    if (engine::Text* text = titleText.get()) {
        text->set_text(title);
        if (engine::SceneObject* bar = text->object().parent()) {
            // An empty title hides the whole bar, not just its text, and the next non-empty title
            // brings it back.
            bar->set_active(!title.empty());
        }
    }
    if (engine::Text* text = messageText.get()) {
        text->set_text(message);
    }
}

void AlertMessage::SetAlertPanelButtons(bool showYesButton, bool showNoButton, bool showOkayButton) {
    show_button(yesButton, showYesButton);
    show_button(noButton, showNoButton);
    show_button(okayButton, showOkayButton);
}

void AlertMessage::ShowAlertPanel() {
    if (engine::SceneObject* panel = alertPanel.get()) {
        panel->set_active(true);
    }
    engine::Text* message = messageText.get();
    if (message == nullptr) {
        return;
    }
    // The layout is added on the first show if the label has none, and later shows reuse it.
    auto* layout = message->object().get_component<engine::TextLayout>();
    if (layout == nullptr) {
        layout = &message->object().add_component<engine::TextLayout>();
    }
    layout->word_wrap = true;
    layout->overflow = true;
    if (engine::RectTransform* box = dialogueBoxRect.get()) {
        // The height wraps at the box's width, so it is read again once the width is set.
        for (int pass = 0; pass < 2; ++pass) {
            // The height is computed before the new size is stored. If the box goes from 300 to
            // 500 wide, the first pass stores 500 with the height measured at 300, and the second
            // corrects the height for 500.
            box->size = engine::Vec3{GetCanvasMaxWidth(), engine::preferred_height(*message), 0.0F};
        }
    }
}

// A canvas 1000 wide with a padding of 20 gives 1000 * (1 - 0.2) = 800. Without a canvas the
// result is 0.
float AlertMessage::GetCanvasMaxWidth() const {
    const engine::RectTransform* canvas = canvasRect.get();
    const float width = canvas != nullptr ? canvas->size.x : 0.0F;
    return width * (1.0F - static_cast<float>(paddingPercentageHorizontal) / 100.0F);
}

void AlertMessage::RegisterCloseEvent() {
    engine::SceneObject* panel = alertPanel.get();
    if (panel == nullptr) {
        return;
    }
    const auto relays = live_relays(*panel);
    engine::PointerClickRelay* relay =
        relays.empty() ? &panel->add_component<engine::PointerClickRelay>() : relays.front();
    // Entries add up: on_enable followed by ShowAlert_AutoHide leaves two, and a click then hides
    // the panel twice to the same effect. The handler holds a handle rather than `this`, so a
    // click after the dialog is gone does nothing.
    relay->entries.emplace_back([self = handle<AlertMessage>()] {
        if (AlertMessage* dialog = self.get()) {
            dialog->HideAlert();
        }
    });
}

void AlertMessage::UnregisterCloseEvent() {
    engine::SceneObject* panel = alertPanel.get();
    if (panel == nullptr) {
        return;
    }
    for (engine::PointerClickRelay* relay : live_relays(*panel)) {
        // The relay itself stays until the end of the frame, so its entries are emptied now to
        // keep a click in between from closing the dialog.
        relay->entries.clear();
        world().destroy(*relay);
    }
}

// Time is added before each wait, so the starting frame's delta counts as well. A displayTime of 0
// skips the loop and hides the panel straight away.
engine::Sequence AlertMessage::ShowAndHideAlert(float displayTime) {
    ShowAlertPanel();
    float elapsed = 0.0F;
    while (elapsed < displayTime && !showAlertCalled) {
        elapsed += world().clock().delta_time();
        co_await engine::next_frame();
    }
    // The loop ends either on time or because a form with buttons took over the panel; only the
    // first case may hide it.
    if (!showAlertCalled) {
        HideAlert();
    }
}

}  // namespace game
