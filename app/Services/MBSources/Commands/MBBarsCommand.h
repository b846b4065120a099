#pragma once
// The wrapper of a simple bars command: its type, style, categories and
// spacing, its list of bar rows (one value column each, with error and label
// columns), clicks on bars and changes of the bar type told to the delegate.
#include "app/Services/MBSources/Commands/MBCommand.h"

class KRSimpleBarsLink;

class MBBarsCommand : public MBCommand {
public:
    using MBCommand::MBCommand;

    void setBarType(int32_t tag) { selectTagForEntry(tag, "Bar Type"); }
    int32_t barType() { return selectedTagForEntry("Bar Type"); }
    void setBarFill(int32_t tag) { selectTagForEntry(tag, "Style"); }
    void setLabelColumn(const std::shared_ptr<MBDataColumn>& c) {
        if (!isDisconnected()) selectColumnForEntry(c, "Categories");
    }
    void setPositionOffset(double value) { setNumberForEntry(value, "Position Offset"); }
    void setBetweenBars(double value) { setNumberForEntry(value, "Between Bars"); }
    void setPositionOffsetString(const std::string& text) { setStringForEntry(text, "Position Offset"); }
    void setBetweenBarsString(const std::string& text) { setStringForEntry(text, "Between Bars"); }
    std::shared_ptr<MBMaskSettings> mask() { return maskSettingsForEntry("Mask"); }

    // ---- the bar rows, from 0; each change recorded off the main thread ----
    // Refused off the main thread (0).
    int64_t howManyBars();
    // The wrappers' columns in order (wrappers without one left out); an empty list changes nothing.
    void setColumns(const std::vector<std::shared_ptr<MBDataColumn>>& columns);
    void addBar();
    void moveBarFromTo(int64_t from, int64_t to);
    void removeBar(int64_t index);
    void selectColumnForBarNumber(const std::shared_ptr<MBDataColumn>& column, int64_t bar);
    // The same wrapper (or none) twice: one column for both sides (error type
    // 1); else separate columns (type 2).
    void selectPositiveErrorColumnNegativeErrorColumnForBarNumber(const std::shared_ptr<MBDataColumn>& positive,
                                                                  const std::shared_ptr<MBDataColumn>& negative,
                                                                  int64_t bar);
    void selectLabelColumnForBarNumber(const std::shared_ptr<MBDataColumn>& column, int64_t bar);

    // "Bar Type" tells barsCommand:typeChanged:.
    void reportChange(const platform::PropertyList& info) override;
    bool checkForHitInThisCommand() override;
    // "Simple Bars Row" and "Simple Bars Column" of the hit tell
    // clickedInBars:column:bar:row: when that bar exists (taken), else not taken.
    bool handleMouseClickAtHitInfo(_Point2D point, const platform::PropertyList& hitInfo) override;

private:
    KRSimpleBarsLink* bars() const;
    template <class F>
    void onBars(F work);
};
