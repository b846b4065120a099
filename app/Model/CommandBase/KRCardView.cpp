/*
 * Sets a card's look once, and lets only presses off a control reach VQDragView's handling.
 */
#include "app/Model/CommandBase/KRCardView.h"

KRCardView::KRCardView() {
    setBackgroundRole(platform::InterfaceColor::ControlBackground);
    setBorderColor(std::nullopt);
    setDrawBorder(true);
}

void KRCardView::mouseDown(const platform::Event& event) {
    if (pressIsOnControl(event)) return;
    VQDragView::mouseDown(event);
}
