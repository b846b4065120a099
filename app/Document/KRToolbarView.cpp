/*
 * Keeps the view's square frame in step with its control size.
 */
#include "app/Document/KRToolbarView.h"

void KRToolbarView::setControlSize(ControlSize size) {
    size_ = size;
    const double side = size == ControlSize::Small ? 24 : 32;
    setFrameSize(side, side);
}
