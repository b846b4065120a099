#pragma once
// The column wrappers that add the operations of one kind of column: the
// ordinary number column ("Ascii"), text columns ("String"), date columns
// ("Date") and expression columns ("Expression"). The factory of
// MBDataColumn picks them by the column's type; the thread rules are those
// of the base class.
#include <optional>
#include <string>
#include <vector>

#include "app/Services/MBSources/Columns/MBDataColumn.h"

class MBStandardDataColumn : public MBDataColumn {
public:
    using MBDataColumn::MBDataColumn;
};

class MBStringDataColumn : public MBDataColumn {
public:
    using MBDataColumn::MBDataColumn;
    // A copy of the row texts. Main thread only (elsewhere a report and none).
    std::optional<std::vector<std::string>> strings();
    // Every row replaced by the texts, without undo; recorded off the main thread.
    void setStrings(const std::vector<std::string>& texts);
};

class MBDateDataColumn : public MBDataColumn {
public:
    using MBDataColumn::MBDataColumn;
    // A full date display by the names of its date and time formats
    // ("Y-M-D", "h:m (24h)", ...); a name that is none or unknown leaves
    // that part as it is. The host calls this on the main thread.
    void setFullDateTimeFormat(const std::optional<std::string>& date, const std::optional<std::string>& time);
    // The settings that names give: {"Date Type": 1, "Full Format Date": code, "Full Format Time": code}.
    static platform::PropertyList fullDateSettings(const std::optional<std::string>& date,
                                                   const std::optional<std::string>& time);
};

class MBExpressionDataColumn : public MBDataColumn {
public:
    using MBDataColumn::MBDataColumn;
    // Main thread only (elsewhere a report and none).
    std::optional<std::string> expressionString();
    // What is wrong with the present expression text; empty when it reads.
    std::optional<std::string> errorString();
    // Through the settings by name ("Expression", "Minimum Length"), with an
    // undo step; recorded off the main thread.
    void setExpressionString(const std::string& text);
    void setNumberOfRowsString(const std::string& text);
};

// A wrapper without operations of its own; the factory never makes it.
class MBDataColumnGroup : public MBDataColumn {
public:
    using MBDataColumn::MBDataColumn;
};
