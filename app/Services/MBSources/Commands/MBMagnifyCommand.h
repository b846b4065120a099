#pragma once
// The wrapper of a magnification (zoom) box: what it shows, where it is
// anchored, its size, its frame line and its background.
#include "app/Services/MBSources/Commands/MBCommand.h"
#include "app/Services/MBSources/Commands/MBRange.h"

class MBMagnifyCommand : public MBCommand {
public:
    using MBCommand::MBCommand;
    void setAnchorType(int32_t tag) { selectTagForEntry(tag, "Anchor"); }
    void setAnchorString(const std::string& text) { setStringForEntry(text, "Offset"); }
    void setXRangeString(const std::string& text) { setStringForEntry(text, "X Range"); }
    void setYRangeString(const std::string& text) { setStringForEntry(text, "Y Range"); }
    void setXRange(MBRange range) { setRangeForEntry(range.lower, range.upper, "X Range"); }
    void setYRange(MBRange range) { setRangeForEntry(range.lower, range.upper, "Y Range"); }
    void setWidth(double value) { setNumberForEntry(value, "Zoom Width"); }
    void setHeight(double value) { setNumberForEntry(value, "Zoom Height"); }
    void setWidthString(const std::string& text) { setStringForEntry(text, "Zoom Width"); }
    void setHeightString(const std::string& text) { setStringForEntry(text, "Zoom Height"); }
    void setConnectState(bool flag) { selectButtonForEntry(flag, "Connect Boxes"); }
    void setDrawAxisLabels(bool flag) { selectButtonForEntry(flag, "Draw Axes"); }
    // The frame line, without undo steps; nothing when detached, recorded off the main thread.
    void setLineColorType(int32_t type);
    void setLineColor(const VQColor& color);
    void setLineWidth(double width);
    std::shared_ptr<MBFillSettings> backgroundFill() { return fillSettingsForEntry("Fill"); }

private:
    template <class Input, class F>
    void onInput(const char* entry, F work);
};
