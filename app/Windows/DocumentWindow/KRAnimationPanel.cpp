/*
 * Arranges the document's shared animation controls under a title line that can fold them away.
 * The constructor labels the controls and adopts them as subviews, and the slider's row joins them
 * when the document has a slider. Opening or closing only switches hidden flags and then calls the
 * relayout callback, through which the owner can resize the panel. neededHeight and layOut count
 * the same title, row and control heights, so a change to one must be matched in the other.
 */
#include "app/Windows/DocumentWindow/KRAnimationPanel.h"

#include <algorithm>
#include <vector>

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
      disclosure_(std::make_shared<platform::Button>()),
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
    disclosure_->setImageName("Disclosure");
    disclosure_->setBordered(false);
    disclosure_->setAccessibilityLabel(kDisclosureLabel);
    disclosure_->setTarget(this);
    disclosure_->setAction("toggleAnimationPanel:");
    addSubview(disclosure_);
    addSubview(title_);
    addSubview(durationTitle_);
    addSubview(controls.sharedPlayButton());
    addSubview(controls.sharedLoopBox());
    if (controls.sharedDurationField()) addSubview(controls.sharedDurationField());
    KRParameterSlider* slider = document_.animationSlider();
    if (slider) {
        row_ = slider->containingListView();
        if (slider->nameField()) slider->nameField()->setAccessibilityLabel(kNameLabel);
        if (slider->valueField()) slider->valueField()->setAccessibilityLabel(kValueLabel);
        addSubview(row_);
    }
    // No relayout callback is set yet, so this only puts the triangle and the hidden flags in
    // step. Without a slider the panel starts closed.
    setOpen(slider && !slider->nameOfVariable().empty());
}

KRAnimationPanel::~KRAnimationPanel() { takeOut(); }

// May run twice, on request and again from the destructor: the second time the target is cleared
// and no subviews are left. The loop walks a copy because removing a view changes the list of
// subviews.
void KRAnimationPanel::takeOut() {
    relayout_ = nullptr;
    if (disclosure_ && disclosure_->target() == this) disclosure_->setTarget(nullptr);
    // The controls and the row stay the document's; they only leave the panel.
    for (const std::shared_ptr<platform::View>& view : std::vector(subviews().begin(), subviews().end()))
        if (view->superview() == this) view->removeFromSuperview();
    row_.reset();
}

bool KRAnimationPanel::isOpen() const { return disclosure_->state() == platform::Button::kOn; }

void KRAnimationPanel::setOpen(bool open) {
    disclosure_->setState(open ? platform::Button::kOn : platform::Button::kOff);
    // The triangle and the title stay visible, as they are all a closed panel shows.
    for (const std::shared_ptr<platform::View>& view : subviews())
        if (view != disclosure_ && view != title_) view->setHidden(!open);
    if (relayout_) relayout_();
}

void KRAnimationPanel::performAction(const std::string& action, platform::ActionSender& sender) {
    // The triangle has switched already.
    if (action == "toggleAnimationPanel:" && &sender == disclosure_.get()) setOpen(isOpen());
}

double KRAnimationPanel::neededHeight() {
    // With a row 40 high, an open panel needs 22 + 40 + 30 = 92; a closed one needs 22.
    return kTitleHeight + (isOpen() ? (row_ ? row_->height() : 0) + kControlsHeight : 0);
}

void KRAnimationPanel::layOut() {
    // y grows upwards, so each part is placed by subtracting its height from what is left.
    double top = height();
    disclosure_->setFrame({kInset + 2, top - kTitleHeight + 2, 14, 18});
    title_->setFrame({kInset + 18, top - kTitleHeight + 3, std::max(0.0, width() - 2 * kInset - 24), 16});
    top -= kTitleHeight;
    if (row_) {
        // Only the origin moves; the row keeps its own size.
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
    // The field starts at x = 178 and gives up width first: a panel 240 wide leaves it the full
    // 56, one 220 wide leaves 36, and below 204 it stays at 20.
    if (platform::TextField* duration = controls.durationField())
        duration->setFrame({x, y + 1, std::min(kDurationWidth, std::max(20.0, width() - x - kInset - 4)), 22});
}
