#pragma once
// The scroll view around a sheet preview. Every press in it, also beside
// and below the sheet, goes to the preview, so that a press outside the
// cells clears the selection (or, with Shift, keeps it).
#include "platform/UI/ScrollView.h"

class KRXLSheetViewScroller : public platform::ScrollView {
public:
    void mouseDown(const platform::Event& event) override;
    // Control-presses too (the window sends them as context-menu requests).
    void rightMouseDown(const platform::Event& event) override;
};
