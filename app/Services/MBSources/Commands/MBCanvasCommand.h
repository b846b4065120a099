#pragma once
// The wrapper of a graph's canvas settings: title, drawing size, stacking,
// background export and margins by their entries.
#include "app/Services/MBSources/Commands/MBCommand.h"

class MBCanvasCommand : public MBCommand {
public:
    using MBCommand::MBCommand;

    void setTitle(const std::string& text) { setStringForEntry(text, "Title"); }
    std::string title() { return getStringForEntry("Title").value_or(""); }
    // A given size ("5in,3in"): the size method switches to tag 2 first.
    void setSizeString(const std::string& text) {
        selectTagForEntry(2, "Drawing Size Method");
        setStringForEntry(text, "Drawing Size");
    }
    std::string sizeString() { return getStringForEntry("Drawing Size").value_or(""); }
    // The automatic size (tag 1); the stored size text stays.
    void setAutomaticSize() { selectTagForEntry(1, "Drawing Size Method"); }
    void setMagnification(int32_t tag) { selectTagForEntry(tag, "Drawing Magnification"); }
    void setStacking(int32_t tag) { selectTagForEntry(tag, "Stacking Choice"); }
    void setShouldExportBackground(bool flag) { selectButtonForEntry(flag, "Export Background"); }
    // The room of the tick labels belongs to the graph's main axis settings,
    // which these reach ("X Label Height", "Y Label Width").
    void setSpaceForX(int32_t tag) { setTagOfMainAxis(tag, "X Label Height"); }
    void setSpaceForY(int32_t tag) { setTagOfMainAxis(tag, "Y Label Width"); }
    void setMarginBelow(const std::string& text) { setStringForEntry(text, "Below"); }
    void setMarginAbove(const std::string& text) { setStringForEntry(text, "Above"); }
    void setMarginRight(const std::string& text) { setStringForEntry(text, "Right"); }
    void setMarginLeft(const std::string& text) { setStringForEntry(text, "Left"); }

private:
    void setTagOfMainAxis(int32_t tag, const std::string& entry);
};
