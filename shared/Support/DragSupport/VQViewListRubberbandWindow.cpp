/*
 * Hosts the content view that draws the band's edges and passes the edge flags on to it. The flags
 * are dropped while there is no content view, so prepare must come first.
 */
#include "shared/Support/DragSupport/VQViewListRubberbandWindow.h"

void VQViewListRubberbandWindow::prepare() {
    myContent_ = std::make_shared<VQRubberBandContentView>();
    setContentView(myContent_);
    myContent_->setFrame({0, 0, frame().width, frame().height});
}

void VQViewListRubberbandWindow::setDrawXMIN(bool flag) {
    if (myContent_) myContent_->setDrawXmin(flag);
}
void VQViewListRubberbandWindow::setDrawYMIN(bool flag) {
    if (myContent_) myContent_->setDrawYmin(flag);
}
void VQViewListRubberbandWindow::setDrawXMAX(bool flag) {
    if (myContent_) myContent_->setDrawXmax(flag);
}
void VQViewListRubberbandWindow::setDrawYMAX(bool flag) {
    if (myContent_) myContent_->setDrawYmax(flag);
}

void VQViewListRubberbandWindow::setFrameAndDisplay(const platform::GraphicsRect& frame) {
    setFrame(frame);
    // Placed at 0, 0 because the content's frame is relative to the window, not the screen.
    if (myContent_) myContent_->setFrame({0, 0, frame.width, frame.height});
    ++displays_;
}
