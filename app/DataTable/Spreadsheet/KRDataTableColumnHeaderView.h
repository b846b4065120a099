#pragma once
// The column title strip of the spreadsheet (not flipped: the titles lie
// along its bottom). Its drawing, renaming and resizing are the next step;
// the controller repaints its columns through it.
#include "platform/UI/View.h"

class KRDataTable;
class KRDataTableContentView;

class KRDataTableColumnHeaderView : public platform::View {
public:
    KRDataTable* controller() const { return controller_; }
    void setController(KRDataTable* controller) { controller_ = controller; }
    void disconnect() { controller_ = nullptr; }
    // {left, 0, width, height} of the display column; the zero rectangle outside.
    platform::GraphicsRect rectOfColumn(int64_t column) const;
    // Commits a title being renamed (none is open here yet).
    void clearUpEditing() {}
    bool currentlyEditing() const { return false; }

private:
    KRDataTable* controller_ = nullptr;
};
