#pragma once
// The function library's list: rows of text as KRTextRowsView draws them,
// whose delete and forward-delete keys delete the selected entry.
#include <functional>

#include "app/Foundation/Views/KRTextRowsView.h"

class KRFunctionRowsView : public KRTextRowsView {
public:
    void setDeleteRequested(std::function<void()> requested) { deleteRequested_ = std::move(requested); }
    void keyDown(const platform::Event& event) override;

private:
    std::function<void()> deleteRequested_;
};
