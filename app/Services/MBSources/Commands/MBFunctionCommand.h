/*
 * Maps each property of a function curve to a named entry of its command and leaves the work to
 * the entry operations of MBCommand. The class keeps no state of its own.
 */
#pragma once
// The wrapper of a function curve: its expression, ranges, fill and line.
#include "app/Services/MBSources/Commands/MBCommand.h"
#include "app/Services/MBSources/Commands/MBRange.h"

class MBFunctionCommand : public MBCommand {
public:
    using MBCommand::MBCommand;
    // The setters up to setCropYString hand the text over as given; nothing is parsed or checked
    // at this level.
    void setFunctionString(const std::string& text) { setStringForEntry(text, "Function"); }
    void setRangeString(const std::string& text) { setStringForEntry(text, "Range"); }
    void setFillFromFunctionString(const std::string& text) { setStringForEntry(text, "Fill From Function"); }
    void setIncludeInYString(const std::string& text) { setStringForEntry(text, "Include in Y"); }
    void setCropYString(const std::string& text) { setStringForEntry(text, "Crop Y"); }
    // Writes the same "Range" entry as setRangeString, from two numbers instead of text, so the
    // two are alternatives and not separate settings. setCropY and setCropYString share "Crop Y"
    // in the same way.
    void setRange(MBRange range) { setRangeForEntry(range.lower, range.upper, "Range"); }
    void setCropY(MBRange range) { setRangeForEntry(range.lower, range.upper, "Crop Y"); }
    std::shared_ptr<MBLineStyleSettings> line() { return lineSettingsForEntry("Line Style"); }
    std::shared_ptr<MBFillSettings> fill() { return fillSettingsForEntry("Fill"); }
};
