#pragma once
// The wrapper of a range (x and y intervals drawn as bands): intervals as
// ranges or text, interval types, columns, fills from data; it takes part in
// hit testing and tells its delegate of interval changes.
#include "app/Services/MBSources/Commands/MBCommand.h"
#include "app/Services/MBSources/Commands/MBRange.h"

class MBColorScheme;

class MBRangeCommand : public MBCommand {
public:
    using MBCommand::MBCommand;

    void setXIntervalType(int32_t tag) { selectTagForEntry(tag, "X Type"); }
    void setYIntervalType(int32_t tag) { selectTagForEntry(tag, "Y Type"); }
    void setXEverythingOverlapAxisNumbers(bool flag) { selectButtonForEntry(flag, "Overlap X Numbers"); }
    void setYEverythingOverlapAxisNumbers(bool flag) { selectButtonForEntry(flag, "Overlap Y Numbers"); }
    // The ordered range of the x (y) range input; 0 to 0 when it has none. Refused off the main thread.
    MBRange xInterval() { return interval(true); }
    MBRange yInterval() { return interval(false); }
    void setXInterval(MBRange r) { setRangeForEntry(r.lower, r.upper, "Xmin Xmax"); }
    void setYInterval(MBRange r) { setRangeForEntry(r.lower, r.upper, "Ymin Ymax"); }
    void setXIntervalString(const std::string& text) { setStringForEntry(text, "Xmin Xmax"); }
    std::string xIntervalString() { return getStringForEntry("Xmin Xmax").value_or(""); }
    void setYIntervalString(const std::string& text) { setStringForEntry(text, "Ymin Ymax"); }
    void setXAlternatesString(const std::string& text) { setStringForEntry(text, "X Start Stride"); }
    void setYAlternatesString(const std::string& text) { setStringForEntry(text, "Y Start Stride"); }
    void setXDatesType(int32_t tag) { selectTagForEntry(tag, "X Date Range Type"); }
    void setYDatesType(int32_t tag) { selectTagForEntry(tag, "Y Date Range Type"); }
    void setXDatesOddEven(int32_t tag) { selectTagForEntry(tag, "X Date Range Even/Odd"); }
    void setYDatesOddEven(int32_t tag) { selectTagForEntry(tag, "Y Date Range Even/Odd"); }
    void setXColumnsStart(const std::shared_ptr<MBDataColumn>& c) { selectColumnForEntry(c, "X Start"); }
    void setXColumnsEnd(const std::shared_ptr<MBDataColumn>& c) { selectColumnForEntry(c, "X End"); }
    void setYColumnsStart(const std::shared_ptr<MBDataColumn>& c) { selectColumnForEntry(c, "Y Start"); }
    void setYColumnsEnd(const std::shared_ptr<MBDataColumn>& c) { selectColumnForEntry(c, "Y End"); }
    // The fill switches to its colour-scheme style (tag 100) when it shows
    // another, then the column goes to "Color From". Recorded off the main thread.
    void setFillColorColumn(const std::shared_ptr<MBDataColumn>& column);
    // The same switch of the fill, then the scheme goes to "Color Scheme".
    void setFillColorScheme(const std::shared_ptr<MBColorScheme>& scheme);
    // Band edges on whole pixels; recorded off the main thread.
    void setRoundToNearestPixelBdry(bool flag);
    std::shared_ptr<MBFillSettings> fill() { return fillSettingsForEntry("Fill"); }
    std::shared_ptr<MBLineStyleSettings> line() { return lineSettingsForEntry("Line Style"); }
    void setDisableInteractiveChange(bool flag) { disableInteractiveChange_ = flag; }

    // Every click is offered; it is taken (and the range not dragged) when
    // the delegate forbids interactive changes.
    bool checkForHitInThisCommand() override { return true; }
    bool handleMouseClickAtHitInfo(_Point2D point, const platform::PropertyList& hitInfo) override;
    // "X Interval" tells xIntervalChanged:, "Y Interval" yIntervalChanged:.
    void reportChange(const platform::PropertyList& info) override;

private:
    MBRange interval(bool x);
    // Switches the fill to its colour-scheme style when it shows another.
    void fillFromData();
    bool disableInteractiveChange_ = false;
};
