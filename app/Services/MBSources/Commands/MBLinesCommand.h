/*
 * Maps the properties of a lines command to its named entries, with no state of its own. Values
 * and extents can each come from a data column or from typed text, and the two sources are
 * separate entries.
 */
#pragma once
// The wrapper of a lines command (lines at values, with optional extents
// and labels): its columns, value texts, line style and mask.
#include "app/Services/MBSources/Commands/MBCommand.h"

class MBLinesCommand : public MBCommand {
public:
    using MBCommand::MBCommand;
    void setLineType(int32_t tag) { selectTagForEntry(tag, "Line Type"); }
    void setLabelPosition(int32_t tag) { selectTagForEntry(tag, "Label Position"); }
    // A column for the line values goes to "Values", while setValueListString fills "Number List".
    // The extents are split alike: "From" and "To" take columns, "From Value" and "To Value" take
    // text. Mixing up two such names would send a column to a text entry.
    void setValueColumn(const std::shared_ptr<MBDataColumn>& c) { selectColumnForEntry(c, "Values"); }
    void setLowerColumn(const std::shared_ptr<MBDataColumn>& c) { selectColumnForEntry(c, "From"); }
    void setUpperColumn(const std::shared_ptr<MBDataColumn>& c) { selectColumnForEntry(c, "To"); }
    void setLabelColumn(const std::shared_ptr<MBDataColumn>& c) { selectColumnForEntry(c, "Label"); }
    void setValueListString(const std::string& text) { setStringForEntry(text, "Number List"); }
    void setLowerValueString(const std::string& text) { setStringForEntry(text, "From Value"); }
    void setUpperValueString(const std::string& text) { setStringForEntry(text, "To Value"); }
    void setLabelOffsetString(const std::string& text) { setStringForEntry(text, "Label Offset"); }
    std::shared_ptr<MBLineStyleSettings> line() { return lineSettingsForEntry("Line Style"); }
    std::shared_ptr<MBMaskSettings> mask() { return maskSettingsForEntry("Mask"); }
};
