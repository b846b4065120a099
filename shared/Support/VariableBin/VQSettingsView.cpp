/*
 * Keeps a panel's height, its content and its button's state in step. toggledButton sets the new
 * height first and only then tells the split view, which makes room from the height it finds.
 * prepareForPlacement reads the same button once at the start, and closeQuietly does the closing
 * steps without telling the split view. The minimum and maximum heights must be settled before
 * either opening or placement, since both use them.
 */
#include "shared/Support/VariableBin/VQSettingsView.h"

#include <algorithm>

#include "shared/Support/VariableBin/VQSettingsSplitView.h"

VQSettingsView::VQSettingsView() = default;

VQSettingsView::~VQSettingsView() {
    // The button is shared and may outlive the panel, so a target still pointing here is cleared;
    // one set to another object stays.
    if (toggleButton_ && toggleButton_->target() == this) toggleButton_->setTarget(nullptr);
}

void VQSettingsView::setMinMaxSizes() {
    // A minimum of 0 means none was set, so a value from an earlier setMinHeight survives.
    if (minHeight_ == 0) {
        minHeight_ = kDefaultMinimum;
        maxHeight_ = kDefaultMaximum;
    }
    const bool grows = contentView_ && (contentView_->autoresizingMask() & platform::AutoresizingMask::kHeightSizable);
    // Equal limits make isResizable false. The height read here must be the laid-out one, not that
    // of a closed panel.
    if (!grows) minHeight_ = maxHeight_ = height();
}

void VQSettingsView::setMinHeight(double h) {
    minHeight_ = h;
    maxHeight_ = kDefaultMaximum;
}

void VQSettingsView::showContent(bool shown) {
    if (viewWhenOpen_) viewWhenOpen_->setHidden(!shown);
    if (!contentView_) return;
    if (shown) {
        // contentView_ keeps the content alive while it is out of the view tree, so it can be
        // added again.
        if (contentView_->superview() != this) addSubview(contentView_);
    } else {
        contentView_->removeFromSuperview();
    }
}

void VQSettingsView::prepareForPlacement() {
    setAutoresizingMask(platform::AutoresizingMask::kNotSizable);
    isOpen_ = toggleButton_ && toggleButton_->state() != platform::Button::kOff;
    if (toggleButton_) {
        toggleButton_->setTarget(this);
        toggleButton_->setAction("toggledButton:");
    }
    if (viewWhenOpen_) viewWhenOpen_->setHidden(!isOpen_);
    if (height() < minHeight_) setHeight(minHeight_);
    if (!isOpen_) {
        showContent(false);
        setHeight(headerHeight());
    }
}

void VQSettingsView::performAction(const std::string& action, platform::ActionSender&) {
    if (action == "toggledButton:") toggledButton();
}

void VQSettingsView::toggledButton() {
    isOpen_ = toggleButton_ && toggleButton_->state() != platform::Button::kOff;
    auto* split = dynamic_cast<VQSettingsSplitView*>(superview());
    if (isOpen_) {
        const double content = contentView_ ? contentView_->height() : 0;
        // A header of 20 and content of 50 with a minimum of 100 give 100. The inner max keeps the
        // upper bound from falling below the lower, which std::clamp requires.
        setHeight(std::clamp(headerHeight() + content, minHeight_, std::max(minHeight_, maxHeight_)));
        showContent(true);
        if (delegate_ && contentView_)
            if (auto inside = delegate_->viewForSettingsView(*this)) {
                inside->setFrame({0, 0, contentView_->width(), contentView_->height()});
                contentView_->addSubview(inside);
            }
        if (split) split->adjustSubviewsBecauseViewGotLarger(*this);
    } else {
        // The delegate hears of the closing while the content is still in place.
        if (delegate_) delegate_->settingsViewClosed(*this);
        showContent(false);
        setHeight(headerHeight());
        if (split) split->adjustSubviewsBecauseViewGotSmaller(*this);
    }
    if (viewWhenOpen_) viewWhenOpen_->setHidden(!isOpen_);
}

void VQSettingsView::openCollapser() {
    if (isOpen_) return;
    // toggledButton takes the open state from the button alone, so the button must be set first; a
    // panel without one stays closed.
    if (toggleButton_) toggleButton_->setState(platform::Button::kOn);
    toggledButton();
}

void VQSettingsView::closeQuietly() {
    if (!isOpen_) return;
    if (toggleButton_) toggleButton_->setState(platform::Button::kOff);
    isOpen_ = false;
    if (viewWhenOpen_) viewWhenOpen_->setHidden(true);
    if (delegate_) delegate_->settingsViewClosed(*this);
    showContent(false);
    setHeight(headerHeight());
}

void VQSettingsView::makeSureHeightIsCorrect() {
    if (!isOpen_ && height() != headerHeight()) setHeight(headerHeight());
}

int VQSettingsView::compareYPosition(const VQSettingsView& other) const {
    // Never 0: two panels at the same y give -1 whichever is asked.
    return other.frameOrigin().y > frameOrigin().y ? 1 : -1;
}
