#include "app/Windows/DocumentWindow/KRAnimationPanel.h"

#include <algorithm>

#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRAnimationControls.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "platform/UI/Button.h"
#include "platform/UI/TextField.h"

namespace {
// The rows of the definitions list stand 2 points in from its edge; the
// animated slider's row stands where they do.
constexpr double kInset = 2;
constexpr double kPlayWidth = 32, kLoopWidth = 64, kDurationTitleWidth = 62, kDurationWidth = 56;
}  // namespace

KRAnimationPanel::KRAnimationPanel(AmbrelDocument& document)
    : document_(document),
      title_(platform::TextField::labelWithString("Animation")),
      durationTitle_(platform::TextField::labelWithString("Duration")) {
    KRAnimationControls& controls = document_.animationControls();
    platform::Button& play = controls.playButton();
    play.setBordered(true);
    play.setAccessibilityLabel(kPlayLabel);
    platform::Button& loop = controls.loopBox();
    loop.setImageName("Check Box");
    loop.setTitle("Loop");
    loop.setAccessibilityLabel(kLoopLabel);
    if (platform::TextField* duration = controls.durationField()) duration->setAccessibilityLabel(kDurationLabel);
    controls.refresh();
    addSubview(title_);
    addSubview(durationTitle_);
    addSubview(controls.sharedPlayButton());
    addSubview(controls.sharedLoopBox());
    if (controls.sharedDurationField()) addSubview(controls.sharedDurationField());
    if (KRParameterSlider* slider = document_.animationSlider()) {
        row_ = slider->containingListView();
        if (slider->nameField()) slider->nameField()->setAccessibilityLabel(kNameLabel);
        if (slider->valueField()) slider->valueField()->setAccessibilityLabel(kValueLabel);
        addSubview(row_);
    }
}

KRAnimationPanel::~KRAnimationPanel() { takeOut(); }

void KRAnimationPanel::takeOut() {
    // The controls and the row stay the document's; they only leave the panel.
    for (const std::shared_ptr<platform::View>& view : std::vector(subviews().begin(), subviews().end()))
        if (view->superview() == this) view->removeFromSuperview();
    row_.reset();
}

double KRAnimationPanel::neededHeight() {
    return kTitleHeight + (row_ ? row_->height() : 0) + kControlsHeight;
}

void KRAnimationPanel::layOut() {
    double top = height();
    title_->setFrame({kInset + 6, top - kTitleHeight + 2, std::max(0.0, width() - 2 * kInset - 12), 16});
    top -= kTitleHeight;
    if (row_) {
        row_->setFrameOrigin({kInset, top - row_->height()});
        top -= row_->height();
    }
    KRAnimationControls& controls = document_.animationControls();
    const double y = top - kControlsHeight + 3;
    double x = kInset + 6;
    controls.playButton().setFrame({x, y, kPlayWidth, 24});
    x += kPlayWidth + 8;
    controls.loopBox().setFrame({x, y + 2, kLoopWidth, 20});
    x += kLoopWidth + 4;
    durationTitle_->setFrame({x, y + 2, kDurationTitleWidth, 20});
    x += kDurationTitleWidth;
    if (platform::TextField* duration = controls.durationField())
        duration->setFrame({x, y + 1, std::min(kDurationWidth, std::max(20.0, width() - x - kInset - 4)), 22});
}
