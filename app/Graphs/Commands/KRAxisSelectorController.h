#pragma once
// The setting of every graph command that holds the x and y axis it is
// drawn against ("Axis" = {"Which X", "Which Y"}): 0 is the main axis, 1 to
// n the graph's additional axes of that direction in list order.
#include <cstdint>
#include <memory>
#include <string>

#include "app/Settings/InputControllers/KRInputController.h"

class MBAxisSelector;

class KRAxisSelectorController : public KRInputController {
public:
    KRAxisSelectorController() = default;
    std::string className() const override { return "KRAxisSelectorController"; }

    // Axes of each direction, the main one included (1 and 1 at first).
    int64_t numberOfX() const { return numberOfX_; }
    int64_t numberOfY() const { return numberOfY_; }
    // The chosen numbers; the last axis when the stored number is not below the count.
    int64_t selectedX() const { return selectedX_ < numberOfX_ ? selectedX_ : numberOfX_ - 1; }
    int64_t selectedY() const { return selectedY_ < numberOfY_ ? selectedY_ : numberOfY_ - 1; }
    int64_t storedX() const { return selectedX_; }
    int64_t storedY() const { return selectedY_; }
    bool affectsAllRows() const { return affectsAllRows_; }
    bool affectsAllColumns() const { return affectsAllColumns_; }
    // The grid shows the cells the command spans besides its own.
    void setAffectsAllRows(bool flag);
    void setAffectsAllColumns(bool flag);

    // Nothing for the same pair; else the old pair recorded for undo when
    // asked, the new one held in 0 … count − 1, and the change announced.
    void setSelectedXSelectedYRecordUndoSendChanges(int64_t x, int64_t y, bool recordUndo, bool sendChanges);
    void setSelectedXSelectedY(int64_t x, int64_t y) { setSelectedXSelectedYRecordUndoSendChanges(x, y, false, true); }
    // Selects the pair, with undo when asked, and always announces it.
    void setSelectedXSelectedYRecordUndo(int64_t x, int64_t y, bool recordUndo) {
        setSelectedXSelectedYRecordUndoSendChanges(x, y, recordUndo, true);
    }
    // The undo step: {"I": x, "J": y}.
    void setSelection(const platform::PropertyList& argument);
    // The grid of the axes on the command's settings line, made on first
    // use (60 by 40 points), showing the chosen pair.
    const std::shared_ptr<MBAxisSelector>& axisSelectorView();
    // The grid's pair on a release over it: taken, with undo, in one undo
    // step of the document; on a read-only document the grid shows the
    // chosen pair again.
    void changedSelection(MBAxisSelector& view);
    // Additional axes of each direction.
    void setAxisWithXCountYCount(int64_t xCount, int64_t yCount);
    // An x axis is about to go: a command on it moves one down.
    void willRemoveXAxis(int64_t number);
    void willRemoveYAxis(int64_t number);

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    // A dictionary; "Which X" and "Which Y" as integers, missing ones and
    // negative ones read as 0 (a negative number would index before the
    // first axis).
    void setFromPropertyList(const platform::PropertyList& value) override;
    // Numbers beyond the axes present are clamped (reported while reading).
    void establishDependencyConnections() override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

private:
    platform::PropertyList pair() const;
    void showPair();
    std::shared_ptr<MBAxisSelector> view_;
    int64_t numberOfX_ = 1, numberOfY_ = 1;
    int64_t selectedX_ = 0, selectedY_ = 0;
    bool affectsAllRows_ = false, affectsAllColumns_ = false;
};
