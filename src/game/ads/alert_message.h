#pragma once
// The alert dialog any screen can raise through `AlertMessage::Instance`: a title and a message in
// a box sized to the canvas, with an OK button, with Yes and No buttons that call back, or without
// buttons and hidden after a time of game time (or a click on the panel). One dialog is
// registered at a time; it does nothing to survive a scene change.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/components/layout.h"
#include "engine/components/ui.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/sequence.h"
#include "engine/core/value.h"

namespace game {

class AlertMessage : public engine::Component {
public:
    static constexpr const char* type_name = "AlertMessage";
    static void describe(engine::TypeBuilder<AlertMessage>& t);

    using Callback = std::function<void()>;

    // The registered dialog; one whose object was destroyed (a scene change) answers "gone".
    static inline engine::Handle<AlertMessage> Instance;

    engine::ObjectRef alertPanel;  // shown and hidden as one; takes the close click
    engine::Handle<engine::RectTransform> titleBoxRect;  // nothing uses it
    engine::Handle<engine::Text> titleText;              // its object's parent is the title bar
    engine::Handle<engine::RectTransform> dialogueBoxRect;
    engine::Handle<engine::Text> messageText;
    std::int32_t paddingPercentageHorizontal = 20;
    Callback Yes;
    Callback No;
    engine::SequenceHandle alertCoroutine;
    engine::Handle<engine::Button> yesButton;
    engine::Handle<engine::Button> noButton;
    engine::Handle<engine::Button> okayButton;
    bool showAlertCalled = false;
    engine::Handle<engine::RectTransform> canvasRect;
    engine::Handle<engine::Text> tempText;  // nothing uses it

    void ShowAlert_Ok(const std::string& title, const std::string& message);
    // The callbacks stay until the next Yes/No form replaces them.
    void ShowAlert_YesNo(const std::string& title, const std::string& message, Callback yes, Callback no);
    void ShowAlert_AutoHide(const std::string& title, const std::string& message, float maxDisplayTime);
    // Leaves a running auto-hide sequence alone: at its end it hides once more.
    void HideAlert();
    void OnClick_YesButton();
    void OnClick_NoButton();

protected:
    void awake() override;
    void start() override;
    void on_enable() override;
    void on_disable() override;

private:
    void SetAlertPanelTexts(const std::string& title, const std::string& message);
    void SetAlertPanelButtons(bool showYesButton, bool showNoButton, bool showOkayButton);
    void ShowAlertPanel();
    [[nodiscard]] float GetCanvasMaxWidth() const;
    void RegisterCloseEvent();
    void UnregisterCloseEvent();
    engine::Sequence ShowAndHideAlert(float displayTime);
};

}  // namespace game
