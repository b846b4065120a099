#pragma once
// One collapsible panel of the preferences window: a header row with a
// disclosure button and, while open, a content view under it. A panel has a
// fixed height or is resizable between a minimum and a maximum; it sits in a
// VQSettingsSplitView, which it tells when it opens or closes.
#include <memory>

#include "platform/UI/Button.h"
#include "platform/UI/View.h"

class VQSettingsView;

// Both hooks are optional.
class VQSettingsViewDelegate {
public:
    virtual ~VQSettingsViewDelegate() = default;
    virtual void settingsViewClosed(VQSettingsView& panel) {}
    // A view to put into the content while the panel is open; none: the content as it is.
    virtual std::shared_ptr<platform::View> viewForSettingsView(VQSettingsView& panel) { return nullptr; }
};

class VQSettingsView : public platform::View, public platform::ControlTarget {
public:
    static constexpr double kDefaultMinimum = 100;
    static constexpr double kDefaultMaximum = 100000;

    VQSettingsView();
    ~VQSettingsView() override;

    // ---- the parts (from the interface file) ----
    const std::shared_ptr<platform::Button>& toggleButton() const { return toggleButton_; }
    void setToggleButton(const std::shared_ptr<platform::Button>& button) { toggleButton_ = button; }
    const std::shared_ptr<platform::View>& topView() const { return topView_; }
    void setTopView(const std::shared_ptr<platform::View>& view) { topView_ = view; }
    const std::shared_ptr<platform::View>& contentView() const { return contentView_; }
    void setContentView(const std::shared_ptr<platform::View>& view) { contentView_ = view; }
    void setViewWhenOpen(const std::shared_ptr<platform::View>& view) { viewWhenOpen_ = view; }
    VQSettingsViewDelegate* delegate() const { return delegate_; }
    void setDelegate(VQSettingsViewDelegate* delegate) { delegate_ = delegate; }

    bool isOpen() const { return isOpen_; }
    double minimumHeight() const { return minHeight_; }
    double maximumHeight() const { return maxHeight_; }
    // A resizable panel is open with a minimum other than its maximum; a
    // flexible one is open and strictly between them.
    bool isResizable() const { return isOpen_ && minHeight_ != maxHeight_; }
    bool isFlexible() const { return isOpen_ && height() > minHeight_ && height() < maxHeight_; }
    double headerHeight() const { return topView_ ? topView_->height() : 0; }
    void setHeight(double h) { setFrameSize(width(), h); }

    void awakeFromNib() { setMinMaxSizes(); }
    // 100 and 100000 the first time; a panel whose content does not grow in
    // height keeps the height it was laid out with.
    void setMinMaxSizes();
    void setMinHeight(double height);
    // Once, by the split view: takes the button's state and the heights that go with it.
    void prepareForPlacement();
    // The button's action: the panel opens or closes and the split view makes room.
    void toggledButton();
    // Opens the panel from code (as a click on its button would).
    void openCollapser();
    // Closes without telling the split view (which calls it).
    void closeQuietly();
    void makeSureHeightIsCorrect();
    // 1 when the panel goes after the other one (the other lies higher in y), else -1.
    int compareYPosition(const VQSettingsView& other) const;

    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    void showContent(bool shown);

    std::shared_ptr<platform::Button> toggleButton_;
    std::shared_ptr<platform::View> topView_;
    std::shared_ptr<platform::View> contentView_;
    std::shared_ptr<platform::View> viewWhenOpen_;
    bool isOpen_ = false;
    VQSettingsViewDelegate* delegate_ = nullptr;
    double minHeight_ = 0;
    double maxHeight_ = 0;
};
