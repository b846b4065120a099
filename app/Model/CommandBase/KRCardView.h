#pragma once
// A card of a card list (KRCardList) in a command row's settings area: a
// drag view drawn on the controls' background with a border, holding an
// item's heading and its setting lines. A press on the heading (or anywhere
// off a control) selects the card, and moved, drags it within its list; a
// press in one of its fields, wells, pop-ups or buttons is that control's:
// it neither selects the card nor drags it.
#include "shared/Support/DragSupport/VQDragView.h"

class KRCardView : public VQDragView {
public:
    KRCardView();
    void mouseDown(const platform::Event& event) override;
};
