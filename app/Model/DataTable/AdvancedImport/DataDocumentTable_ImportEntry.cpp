/*
 * Turns an entry's stored settings into a parser. A value entry first picks how its field is cut,
 * lets its kind add its own steps, then sets what an empty field becomes; search and skip entries
 * build their parser in one call. Every parser is handed the entry it was built from, and a value
 * entry that is not included still parses but is told to create no column.
 */
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntry.h"

#include <climits>
#include <cmath>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportLines.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ParserKinds.h"
#include "app/Model/Columns/AmbrelColumn.h"
#include "platform/UI/TableView.h"

using platform::PropertyList;

int DataDocumentTable_countFrom(double value) {
    if (!std::isfinite(value) || value <= 0) return 0;
    double r = std::round(value);
    // The bound is checked while the value is still a double, since converting one that does not
    // fit an int is undefined. 2.5 becomes 3, and 1e12 becomes INT_MAX.
    return r >= double(INT_MAX) ? INT_MAX : int(r);
}

PropertyList DataDocumentTable_ImportEntry::columnInformation() const {
    PropertyList info = PropertyList::dictionary();
    info.set("Name", PropertyList::string(name()));
    return info;
}

void DataDocumentTable_ImportEntry::modifyCell(platform::TableCell& cell, const std::string& text) const {
    cell.setTextColor(textFitsKind(text) ? AmbrelColumn::mainTextColorForTable() : platform::GraphicsColor{1, 0, 0, 1});
}

std::shared_ptr<DataDocumentTable_Parser> DataDocumentTable_ImportValueEntry::cuttingParser(bool mayCross) const {
    const int choice = tag("Choice", 1);
    switch (choice) {
        case 2:
            return DataDocumentTable_Parser_UntilMatch::createWithMatchSkipMatchAllowReturns(
                text("Match"), flag("Skip over Match", false), mayCross);
        case 3: return DataDocumentTable_Parser_FixedWidth::createWithWidth(DataDocumentTable_countFrom(number("Fixed Width")));
        case 6: return DataDocumentTable_Parser_EndOfLine::create();
        default: {
            // Tags 4 and 5 pass through; 1 and any tag without a case, such as 9, become 1.
            auto parser = DataDocumentTable_Parser_Automatic::createWithTag(choice == 4 || choice == 5 ? choice : 1);
            parser->setAllowToCrossBoundary(mayCross);
            return parser;
        }
    }
}

std::shared_ptr<DataDocumentTable_Parser> DataDocumentTable_ImportValueEntry::parser() const {
    auto parser = cuttingParser(mayCrossLines());
    addSteps(*parser);
    // The menu's tags are not the parser's codes: 2 and 3 stay as they are, 4 becomes 1, and 1 or
    // an unknown tag becomes 0. Only 2 carries a text.
    switch (tag("If Empty", 1)) {
        case 2: parser->setEmptySettingString(2, text("String If Empty")); break;
        case 3: parser->setEmptySettingString(3, ""); break;
        case 4: parser->setEmptySettingString(1, ""); break;
        default: parser->setEmptySettingString(0, ""); break;
    }
    parser->setEntry(this);
    if (!isIncluded()) parser->setCreatesColumn(false);
    return parser;
}

std::shared_ptr<DataDocumentTable_Parser> DataDocumentTable_Search::parser() const {
    // The visible tab sign stands for a tab, which a text field cannot hold.
    std::string wanted = text("Search For");
    static constexpr std::string_view kTabSign = "\xE2\x87\xA5";
    // The sign is three bytes and its tab one, so the search goes on right behind the tab: in a
    // text that starts with the sign, it resumes at 1.
    for (size_t at = wanted.find(kTabSign); at != std::string::npos; at = wanted.find(kTabSign, at + 1))
        wanted.replace(at, kTabSign.size(), "\t");
    auto parser = DataDocumentTable_Parser_Search::createWithStringWhereOptionSkipOption(wanted, tag("Where", 1),
                                                                                       tag("Then What", 2));
    parser->setEntry(this);
    return parser;
}

std::shared_ptr<DataDocumentTable_Parser> DataDocumentTable_Skip::parser() const {
    auto parser = DataDocumentTable_Parser_Skip::createWithLinesCharacters(DataDocumentTable_countFrom(number("Lines")),
                                                                          DataDocumentTable_countFrom(number("Characters")));
    parser->setEntry(this);
    return parser;
}
