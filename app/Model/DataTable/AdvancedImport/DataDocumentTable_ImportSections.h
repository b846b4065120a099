#pragma once
// Finds the sections of a converter's flat entry list (index 0 is the
// header block) and builds the parse setup of one file from them. The
// engine container and the sheet's controller both read their lists here.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportTask.h"

class DataDocumentTable_Header;
class DataDocumentTable_ImportEntry;
class DataDocumentTable_ImportItem;
class DataDocumentTable_ImportMask;
class DataDocumentTable_Mask_UIBlock;
class DataDocumentTable_SubHeaderCheck;

class DataDocumentTable_ImportSections {
public:
    using Items = std::vector<std::shared_ptr<DataDocumentTable_ImportItem>>;
    using Parsers = std::vector<std::shared_ptr<DataDocumentTable_Parser>>;

    static std::optional<DataDocumentTable_LineRule> terminationInfoFrom(const Items& list);
    static std::optional<DataDocumentTable_LineRule> subHeaderInfoFrom(const Items& list);
    static std::vector<std::shared_ptr<DataDocumentTable_Header>> headerControllersFrom(const Items& list);
    // The header actions for the first file of an import, or a later one
    // (none when the header block applies to the first file only).
    static std::vector<std::shared_ptr<DataDocumentTable_Header_Action>> headerParsersFrom(bool firstFile,
                                                                                           const Items& list);
    static std::vector<std::shared_ptr<DataDocumentTable_ImportEntry>> parserControllersForSubHeaderFrom(const Items& list);
    static std::vector<std::shared_ptr<DataDocumentTable_ImportEntry>> parserControllersForRecordsFrom(const Items& list);
    static std::vector<std::shared_ptr<DataDocumentTable_ImportEntry>> allParseControllersFrom(const Items& list);
    static Parsers subHeaderParsersFrom(const Items& list);
    static Parsers contentParsersFrom(const Items& list);
    static std::vector<std::shared_ptr<DataDocumentTable_ImportMask>> listOfMaskEntriesFrom(const Items& list);
    static std::shared_ptr<DataDocumentTable_Mask_UIBlock> maskParentFrom(const Items& list);
    // The field entries with a column type, in list order: what a mask
    // entry's "Column" counts in.
    static std::vector<std::shared_ptr<DataDocumentTable_ImportEntry>> listOfColumnDefinitions(const Items& list);
    // The record block's "Skip Empty Lines" (its default without a block).
    static bool skipsEmptyLines(const Items& list);

    // The sub-header check of a rule: type 3 contains, 2 starts with, 4 does
    // not start with the text; none otherwise.
    static std::shared_ptr<DataDocumentTable_SubHeaderCheck> subHeaderCheckFor(
        const std::optional<DataDocumentTable_LineRule>& rule);
    // Where a line ends the data: the byte where the rule's text begins
    // (type 2 at the start, 3 anywhere); none when it does not.
    static std::optional<int64_t> terminationIn(const std::optional<DataDocumentTable_LineRule>& rule,
                                                std::string_view line);

    // A parse setup of its own for one file: new parsers, and the mask bound
    // to them. `firstFile` chooses the header actions.
    static std::shared_ptr<DataDocumentTable_ImportTask> setupForFile(const Items& list, const std::string& path,
                                                                      bool firstFile, bool skipEmptyLines);
};
