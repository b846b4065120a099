#pragma once
// A drag view with a disclosure triangle that shows or hides a settings view
// under the row. The heights travel with the state: closing records the
// open height from the current box, opening restores it. A new view is open,
// with a closed height of 22 until an inlined view is set.
#include <memory>

#include "platform/UI/Button.h"
#include "shared/Support/DragSupport/VQDragView.h"

class VQDragViewWithToggle : public VQDragView, public platform::ControlTarget {
public:
    static constexpr double kDefaultClosedHeight = 22;

    VQDragViewWithToggle();
    ~VQDragViewWithToggle() override;

    virtual bool isOpen() const { return toggleOpen_; }
    virtual void open();
    virtual void close();
    // Opens or closes when the state differs, and sets the triangle.
    virtual void setOpen(bool open);
    // The triangle's action.
    virtual void toggleDisclosure();
    // Both tell the owner (toggledDragView).
    void didOpen();
    void didClose();

    double heightWhenOpen() const { return heightWhenOpen_; }
    double heightWhenClosed() const { return heightWhenClosed_; }
    const std::shared_ptr<platform::View>& viewToToggle() const { return viewToToggle_; }
    // The view's current height becomes the open height (the row is laid out open).
    virtual void setViewToToggle(const std::shared_ptr<platform::View>& view);
    std::shared_ptr<platform::View> inlinedView() const { return inlinedView_.lock(); }
    // The inlined view's height becomes the closed height (0 for none).
    virtual void setInlinedView(const std::shared_ptr<platform::View>& view);
    const std::shared_ptr<platform::Button>& disclosureTriangle() const { return disclosureTriangle_; }
    virtual void changeToggleViewSizeBy(double amount);
    virtual void changeInlinedViewSizeBy(double amount);

    void setEmptySpaceOnRight(double space) override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    // After the height changed: the view list, the delegate, a redraw.
    void heightChanged();
    void scrollIntoSight();
    void tellOwnerToggled();

    bool toggleOpen_ = true;
    double heightWhenClosed_ = kDefaultClosedHeight;
    double heightWhenOpen_ = 0;
    std::shared_ptr<platform::View> viewToToggle_;
    std::weak_ptr<platform::View> inlinedView_;
    std::shared_ptr<platform::Button> disclosureTriangle_;
};
