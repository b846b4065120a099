#pragma once
// The document's animation under its definitions: a title line with its
// disclosure triangle, and while open the animated slider's row (its name,
// value, slider, range and whole-number box), then a line with the
// play/stop button, the loop box and the duration field. The movie frames
// and movies step the same slider over the same duration, so what the
// panel plays is what a movie shows. The controls are the document's own
// (KRAnimationControls); the panel only places them. It opens by itself
// for a document whose slider has a name (an animation is set up), and is
// closed otherwise. Main thread only.
#include <functional>
#include <memory>

#include "platform/UI/Control.h"
#include "platform/UI/View.h"

class AmbrelDocument;

namespace platform {
class Button;
class TextField;
}  // namespace platform

class KRAnimationPanel : public platform::View, public platform::ControlTarget {
public:
    static constexpr double kTitleHeight = 22, kControlsHeight = 30;
    // Read out as (and found on the screen by) these names.
    static constexpr const char* kDisclosureLabel = "Show Animation";
    static constexpr const char* kPlayLabel = "Play Animation";
    static constexpr const char* kLoopLabel = "Loop Animation";
    static constexpr const char* kDurationLabel = "Animation Duration";
    static constexpr const char* kNameLabel = "Animation Name";
    static constexpr const char* kValueLabel = "Animation Value";

    explicit KRAnimationPanel(AmbrelDocument& document);
    ~KRAnimationPanel() override;
    KRAnimationPanel(const KRAnimationPanel&) = delete;
    KRAnimationPanel& operator=(const KRAnimationPanel&) = delete;

    bool isOpen() const;
    // Shows or hides the slider's row and the controls; the owner then
    // gives the panel its new height (setRelayout).
    void setOpen(bool open);
    void setRelayout(std::function<void()> relayout) { relayout_ = std::move(relayout); }
    // The height the title and, while open, the slider's row and the controls take.
    double neededHeight();
    // The parts laid out again in the panel's present size, from its top.
    void layOut();
    // The controls let go of the panel (the window closes).
    void takeOut();

    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    AmbrelDocument& document_;
    std::shared_ptr<platform::View> row_;
    std::shared_ptr<platform::Button> disclosure_;
    std::shared_ptr<platform::TextField> title_, durationTitle_;
    std::function<void()> relayout_;
};
