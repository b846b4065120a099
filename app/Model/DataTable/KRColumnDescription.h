#pragma once
// One column as an importer hands it to the table: its title, the kind of
// column to make ("String", "Date", "Group", anything else a number
// column), date settings, an optional mask, and its cells in one of three
// forms looked up in the order numbers ("Binary"), texts ("Strings"),
// packed UTF-8 ("UTF8" with "UTF8Offsets", or the distinct texts with
// per-row "References"). A group holds its member descriptions instead.
//
// The property-list form uses the keys above, the arrays in the containers'
// raw form; an import that already holds its cells packed (the delimited
// text reader) hands them over as they are, numbers it read included.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/KRImportedCells.h"
#include "platform/PropertyList/PropertyList.h"

class VQCharacterArrayContainer;
class VQDoubleArrayContainer;
class VQIntArrayContainer;

class KRColumnDescription {
public:
    using Bytes = std::shared_ptr<VQCharacterArrayContainer>;
    using Offsets = std::shared_ptr<VQIntArrayContainer>;
    using Numbers = std::shared_ptr<VQDoubleArrayContainer>;
    using Strings = std::vector<std::string>;

    // The content the description carries, after the lookup order.
    enum class Content { None, Binary, Strings, UTF8 };

    std::optional<std::string> name;
    std::string type;  // "String", "Date", "Group"; anything else a number column
    std::optional<platform::PropertyList> settings;  // a date column's settings
    Bytes mask;
    Numbers binary;
    std::optional<Strings> strings;
    // Packed texts: with `references` the distinct texts, else one per row
    // (`utf8Offsets` optional; the numbers an import read already may ride along).
    KRImportedCells utf8;
    Offsets references;
    std::vector<KRColumnDescription> columns;  // the members of a "Group"

    Content content() const;
    bool hasContent() const { return content() != Content::None; }
    bool isGroup() const { return type == "Group"; }
    // Rows the mask prepares a column for (0 without a mask).
    int64_t maskLength() const;
    // The mask when it has at least one byte, else one of `rows` ones.
    Bytes maskOrAllOf(int64_t rows) const;

    // The texts one per row, whatever the content form (numbers as the
    // 15-digit texts, masked rows empty); none when there is no content.
    std::optional<Strings> rowTexts() const;
    // The content as a column that takes packed texts wants it (one text per
    // row, starts checked); none for no content.
    std::optional<KRImportedCells> packedCells() const;

    // From the property-list form; none for what is not a dictionary.
    static std::optional<KRColumnDescription> fromPropertyList(const platform::PropertyList& list);
    platform::PropertyList toPropertyList() const;
};
