#pragma once
// The preview of one worksheet in the spreadsheet import sheet, as a model:
// the sheet it shows (kept alive by the view) and the block of cells the
// user selected in it. Without a selection the ranges are the sheet's used
// area. The importer hears of every change of the selection.
#include <functional>
#include <memory>

#include "app/XLS/KRXLSSheet.h"

class KRXLSheetView {
public:
    // The sheet shown; none lets go of it. The selection is cleared.
    void setSheet(std::unique_ptr<KRXLSSheet> sheet);
    const KRXLSSheet* sheet() const { return sheet_.get(); }

    bool selectionActive() const { return selectionActive_; }
    // The selected block (rows and columns inclusive, as a start and a
    // length), or the sheet's used ranges without a selection; empty
    // without a sheet.
    KRXLSRange rowRange() const;
    KRXLSRange columnRange() const;

    // What a press and drag over the cells ends in: the block between two
    // corners, in sheet indices (the corners in either order).
    void selectRegion(int row, int column, int otherRow, int otherColumn);
    void clearSelection();

    void setSelectionChanged(std::function<void()> callback) { selectionChanged_ = std::move(callback); }

private:
    void changed() {
        if (selectionChanged_) selectionChanged_();
    }

    std::unique_ptr<KRXLSSheet> sheet_;
    bool selectionActive_ = false;
    int minRegionRow_ = 0, maxRegionRow_ = 0, minRegionCol_ = 0, maxRegionCol_ = 0;
    std::function<void()> selectionChanged_;
};
