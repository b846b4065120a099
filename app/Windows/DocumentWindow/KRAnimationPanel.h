#pragma once
// The document's animation under its definitions: the animated slider's row
// (its name, value, slider, range and whole-number box), then a line with
// the play/stop button, the loop box and the duration field. The movie
// frames and movies step the same slider over the same duration, so what
// the panel plays is what a movie shows. The controls are the document's
// own (KRAnimationControls); the panel only places them. Main thread only.
#include <memory>

#include "platform/UI/View.h"

class AmbrelDocument;

namespace platform {
class TextField;
}

class KRAnimationPanel : public platform::View {
public:
    static constexpr double kTitleHeight = 20, kControlsHeight = 30;
    // Read out as (and found on the screen by) these names.
    static constexpr const char* kPlayLabel = "Play Animation";
    static constexpr const char* kLoopLabel = "Loop Animation";
    static constexpr const char* kDurationLabel = "Animation Duration";
    static constexpr const char* kNameLabel = "Animation Name";
    static constexpr const char* kValueLabel = "Animation Value";

    explicit KRAnimationPanel(AmbrelDocument& document);
    ~KRAnimationPanel() override;
    KRAnimationPanel(const KRAnimationPanel&) = delete;
    KRAnimationPanel& operator=(const KRAnimationPanel&) = delete;

    // The height the slider's row and the controls take.
    double neededHeight();
    // The row and the controls laid out again in the panel's present size,
    // from its top.
    void layOut();
    // The controls let go of the panel (the window closes).
    void takeOut();

private:
    AmbrelDocument& document_;
    std::shared_ptr<platform::View> row_;
    std::shared_ptr<platform::TextField> title_, durationTitle_;
};
