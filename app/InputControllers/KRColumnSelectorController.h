#pragma once
// The setting that chooses a column of the table (the data or label column
// of a drawing command), as far as other settings need it so far: whether a
// column is chosen and which, and whether date and text columns may be
// chosen. Choosing a column broadcasts the change to the setting's clients.
#include <string>

#include "app/InputControllers/KRInputController.h"

class KRColumnLink;

class KRColumnSelectorController : public KRInputController {
public:
    std::string className() const override { return "KRColumnSelectorController"; }

    bool somethingSelected() const { return selectedColumn_ != nullptr; }
    // The chosen column (not owned), or none.
    KRColumnLink* selectedColumn() const { return selectedColumn_; }
    void setSelectedColumn(KRColumnLink* column);

    bool allowDates() const { return allowDates_; }
    void setAllowDates(bool flag) { allowDates_ = flag; }
    bool allowStrings() const { return allowStrings_; }
    void setAllowStrings(bool flag) { allowStrings_ = flag; }

    // Marks the column pop-up for rebuilding.
    virtual void updateMenu() { ++menuUpdates_; }
    int menuUpdates() const { return menuUpdates_; }
    // The drawing command the setting belongs to, or none.
    DataDrawingCommand* usedInsideCommand() { return insideDrawingCommand(); }

private:
    KRColumnLink* selectedColumn_ = nullptr;
    bool allowDates_ = false;
    bool allowStrings_ = false;
    int menuUpdates_ = 0;
};
