#pragma once
// The scroll view around a cell-based data table; a click only goes to the
// standard scroll view.
#include "platform/UI/ScrollView.h"

class KRScrollForTableView : public platform::ScrollView {
public:
    void mouseDown(const platform::Event& event) override { platform::ScrollView::mouseDown(event); }
};
