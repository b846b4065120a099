// The movie generation window as the screen shows it: the frame in its
// scroll view above two lines of controls (play and pause, the step button,
// previous and next frame, the time slider, the time field and the frame
// number; loop, the speed, the size, high resolution and Save Movie…),
// each control's action carried out by the window's controller.
#include <memory>

#include "app/Foundation/Utilities/Movies/KRMovieFileGeneration.h"
#include "app/Foundation/Utilities/Movies/KRMovieView.h"
#include "platform/UI/Application.h"
#include "platform/UI/Control.h"
#include "platform/UI/SavePanel.h"
#include "platform/UI/View.h"

namespace {

// The frame's scroll view keeps the size it is made with (640 by 480).
constexpr double kWidth = 640, kFrameHeight = 480;

// Turns the action names set in buildWindow into calls on the controller. The controller owns this
// object through actions_, so the reference held here stays valid for as long as the object lives.
class MovieWindowActions : public platform::ControlTarget {
public:
    explicit MovieWindowActions(KRMovieFileGeneration& movie) : movie_(movie) {}
    void performAction(const std::string& action, platform::ActionSender& sender) override {
        // Actions without a value are matched by name alone. Those that carry one also need a
        // sender of the right class, since the value is read from it; any other name or sender
        // falls through and does nothing.
        if (action == "toggleAnimation:") movie_.toggleAnimation();
        else if (action == "toggleTimeStep:") movie_.toggleTimeStep();
        else if (action == "goToPreviousTimeStep:") movie_.goToPreviousTimeStep();
        else if (action == "goToNextTimeStep:") movie_.goToNextTimeStep();
        else if (action == "saveToFile:") movie_.askForMovieFile();
        else if (auto* slider = dynamic_cast<platform::Slider*>(&sender); slider && action == "timeSliderChanged:")
            movie_.timeSliderChanged(slider->doubleValue());
        else if (auto* field = dynamic_cast<platform::TextField*>(&sender); field && action == "timeFieldChanged:")
            movie_.timeFieldChanged(field->stringValue());
        else if (auto* box = dynamic_cast<platform::Button*>(&sender); box && action == "toggleRetina:")
            movie_.toggleRetina(box->state() == platform::Button::kOn);
    }

private:
    KRMovieFileGeneration& movie_;
};

std::shared_ptr<platform::Button> titledButton(const std::string& title) {
    auto button = std::make_shared<platform::Button>();
    button->setTitle(title);
    return button;
}

}  // namespace

// Runs in full only once: a second openWindow finds window_ set and keeps the same views and
// targets.
void KRMovieFileGeneration::buildWindow() {
    if (window_) return;
    // Made before the loop below, which gives each control with an action a plain pointer to it.
    actions_ = std::make_unique<MovieWindowActions>(*this);
    auto content = std::make_shared<platform::View>();
    content->setFrame({0, 0, kWidth, kFrameHeight + kControlsHeight});
    // The y axis points up here: the frame starts at kControlsHeight (64) and the two control rows
    // lie below it, near y 36 and y 8.
    scroll_->setFrame({0, kControlsHeight, kWidth, kFrameHeight});
    content->addSubview(scroll_);
    const auto previous = titledButton("\u25C0"), next = titledButton("\u25B6"), save = titledButton("Save Movie\u2026");
    // A null action leaves the control without a target, and a null readOutAs leaves its
    // accessibility label unset.
    struct Placed {
        std::shared_ptr<platform::View> view;
        platform::GraphicsRect frame;
        const char* action;
        const char* readOutAs;
    };
    const double w = kWidth;
    // Loop and Speed need no action because loops() and timeScale() read the controls when asked.
    // Widths follow from w: at 640 the slider is 300 wide and ends at 442, just short of the time
    // field at 450.
    const Placed placed[] = {
        {playPauseButton_, {10, 36, 28, 24}, "toggleAnimation:", "Play"},
        {plusMinusButton_, {42, 36, 28, 24}, "toggleTimeStep:", "Step"},
        {previous, {74, 36, 28, 24}, "goToPreviousTimeStep:", "Previous Frame"},
        {next, {106, 36, 28, 24}, "goToNextTimeStep:", "Next Frame"},
        {timeSlider_, {142, 38, w - 340, 20}, "timeSliderChanged:", "Time"},
        {timeValueField_, {w - 190, 37, 84, 22}, "timeFieldChanged:", "Time Value"},
        {frameNumber_, {w - 100, 37, 90, 22}, nullptr, "Frame"},
        {timeLoop_, {10, 8, 70, 20}, nullptr, "Loop"},
        {platform::TextField::labelWithString("Speed"), {86, 8, 46, 20}, nullptr, nullptr},
        {animationTimeScale_, {134, 7, 60, 22}, nullptr, "Speed"},
        {graphSize_, {204, 8, 110, 20}, nullptr, "Size"},
        {retinaCheck_, {320, 8, 140, 20}, "toggleRetina:", "High resolution"},
        {save, {w - 140, 5, 130, 26}, "saveToFile:", "Save Movie"},
    };
    for (const Placed& p : placed) {
        p.view->setFrame(p.frame);
        if (p.readOutAs) p.view->setAccessibilityLabel(p.readOutAs);
        if (auto* control = dynamic_cast<platform::Control*>(p.view.get()); control && p.action) {
            control->setTarget(actions_.get());
            control->setAction(p.action);
        }
        content->addSubview(p.view);
    }
    window_ = std::make_shared<platform::Window>();
    window_->setTitle("Movie Generation");
    window_->setShowsMenuBar(false);  // the application's menus are the document windows'
    window_->setFrame({80, 80, kWidth, kFrameHeight + kControlsHeight});
    window_->setContentView(content);
}

void KRMovieFileGeneration::askForMovieFile() {
    // Without a window there is nothing to attach the sheet to, so that case is refused like a
    // movie in progress.
    if (isWriting() || !window_) {
        platform::Application::beep();
        return;
    }
    savePanel_ = platform::SavePanel::savePanel();
    savePanel_->setAllowedFileTypes({"mp4"});
    savePanel_->setNameFieldStringValue("Movie.mp4");
    // The answer may come after the controller is gone, so the weak pointer is tested first,
    // before savePanel_ is read through this. The panel comparison then drops an answer from a
    // panel that a later request has replaced.
    savePanel_->beginSheetForWindow(window_, [this, alive = stillOpen_](platform::SavePanel& panel, int code) {
        if (alive.expired() || &panel != savePanel_.get()) return;
        if (code == platform::SavePanel::kOK) saveToFile(panel.filename());
    });
}
