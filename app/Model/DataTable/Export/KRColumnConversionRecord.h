#pragma once
// A snapshot of one column's storage in the form the text and spreadsheet
// writers walk by index: the packed row texts with their offsets, the unique
// texts with each row's position among them, or the values with their
// presence mask. Built on the main thread, then only read (also from worker
// threads); the containers it holds are kept alive by it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Formatters/PlatformDateFormatter.h"

class AmbrelColumn;
class VQCharacterArrayContainer;
class VQIntArrayContainer;
class VQDoubleArrayContainer;

struct KRColumnConversionRecord {
    enum class Form { Empty, DirectText, UniqueList, Numbers };

    Form form = Form::Empty;
    std::shared_ptr<const VQCharacterArrayContainer> bytes;   // "UTF8" or "Unique"
    std::shared_ptr<const VQIntArrayContainer> offsets;       // "Offsets" or "UniqueOffsets"
    std::shared_ptr<const VQIntArrayContainer> reference;     // "Reference"
    std::shared_ptr<const VQDoubleArrayContainer> values;     // "Binary"
    std::shared_ptr<const VQCharacterArrayContainer> mask;    // "Mask"
    int64_t entries = 0;                                      // "#"
    std::string type;                                         // "Type"
    std::string name;                                         // "Name" (file exports)
    bool isDate = false;
    // "Date Formatter": the values of a date column without row texts are
    // written as dates with it (rule 4 of the record's forms).
    std::optional<platform::PlatformDateFormatter> dateFormatter;
    // The spreadsheet's kind of the column ("Number", "Date" or "Text") and
    // its note, trimmed; set by forSheetColumn only.
    std::string sheetType;
    std::string note;

    // How copies are taken: the text export reads in the background while
    // the user may edit, so it takes copies; a copy to the pasteboard reads
    // the column's own containers at once.
    enum class Snapshot { Shared, Copied };

    // The first rule that holds: row numbers give an empty record; a kept
    // unique list; row texts as UTF-8; values and mask; a unique list that
    // can be computed. A column that fits none gives an empty record and
    // `fits` false.
    static KRColumnConversionRecord forColumn(AmbrelColumn& column, Snapshot snapshot, bool* fits = nullptr);

    // The record of the spreadsheet export, always of copies: values and
    // mask of a number column, else its texts. A text column without usable
    // texts gives none ("Missing type (xls export)"), as does a number column
    // without values or mask (silently).
    static std::optional<KRColumnConversionRecord> forSheetColumn(AmbrelColumn& column);

    // The rows the record holds (for texts and numbers).
    int64_t length() const;
    // The text of a row of a text form (empty outside the record or for a
    // row without text); `present` tells whether the row has a text at all.
    std::string_view textOfRow(int64_t row, bool* present = nullptr) const;
    // The value of a row of the number form; false when the row is missing.
    bool valueOfRow(int64_t row, double& value) const;
    // The date text of a row of a number form with a date formatter; empty
    // for a missing row or a value the formatter cannot write.
    std::string dateTextOfRow(int64_t row) const;
};
