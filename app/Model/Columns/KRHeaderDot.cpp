/*
 * Keeps a shown flag that outlives the image button, and makes the button anew when the column's
 * panel has changed. Attaching ends by copying the flag to the button, so a change made without a
 * panel appears at the next attach.
 */
#include "app/Model/Columns/KRHeaderDot.h"

#include "app/Model/Columns/AmbrelColumn.h"
#include "platform/UI/Button.h"
#include "shared/Support/DragSupport/VQDragView.h"

namespace {
// The dot's place in the header, beside the column's icon.
constexpr platform::GraphicsRect kDotFrame{22, 8, 8, 8};
}  // namespace

void KRHeaderDot::setShown(AmbrelColumn& column, bool shown) {
    shown_ = shown;
    attach(column);
}

void KRHeaderDot::attach(AmbrelColumn& column) {
    const std::shared_ptr<VQDragView>& panel = column.settingsPanel();
    if (!panel) {
        detach();
        return;
    }
    // A button on another panel is removed first; on the same panel it is reused, so repeated
    // calls add no second dot.
    if (!view_ || view_->superview() != panel.get()) {
        detach();
        view_ = std::make_shared<platform::Button>();
        view_->setBordered(false);
        view_->setImageName(imageName_);
        view_->setFrame(kDotFrame);
        view_->setAutoresizingMask(platform::AutoresizingMask::kMinYMargin);
        panel->addSubview(view_);
    }
    view_->setHidden(!shown_);
}

void KRHeaderDot::detach() {
    if (view_) view_->removeFromSuperview();
    view_.reset();
}

std::string KRHeaderDot::imageOnHeader() const { return view_ && !view_->isHidden() ? imageName_ : std::string(); }
