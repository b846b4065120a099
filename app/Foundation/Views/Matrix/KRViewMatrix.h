#pragma once
// A view that lays its subviews out in rows, left to right, wrapping at the
// width of the clip view it sits in, and sizes itself around them (at least
// as large as the clip view). It places them again whenever the clip view's
// frame changes. Flipped: y grows downward. Main thread only.
#include <memory>
#include <vector>

#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/UI/View.h"

class KRViewMatrix : public platform::View {
public:
    KRViewMatrix();
    ~KRViewMatrix() override;

    bool isFlipped() const override { return true; }
    // None posts a debug message and adds nothing; a view is appended, all
    // views are placed and the clip view filled.
    void addSubview(const std::shared_ptr<platform::View>& view) override;
    const std::vector<std::shared_ptr<platform::View>>& viewList() const { return viewList_; }

    // Places the views in wrapping rows (only inside a clip view), then fits
    // the frame around them.
    void forcePlacement();
    // The largest right and bottom edges of the views ((1, 1) for none),
    // raised to the clip view's size.
    void fitFrameAroundList();
    // Grows (never shrinks) to fill the clip view.
    void fillUpClippingView();
    void superviewSizeChanged() { forcePlacement(); }

protected:
    void viewWillMoveToSuperview(platform::View* newSuperview) override;

private:
    // The clip view the matrix sits in, or is about to move into.
    platform::View* clipView() const;
    void watch(platform::View* superview);

    std::vector<std::shared_ptr<platform::View>> viewList_;
    platform::View* movingInto_ = nullptr;
    bool moving_ = false;
    platform::NotificationCenter::Token watchToken_ = 0;
};
