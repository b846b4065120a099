/*
 * Picks the sections of a converter out of its flat item list by the dynamic type of the items,
 * and assembles the task that reads one file. A section is a block followed by its entries, so the
 * order of the list carries the structure. setupForFile() asks the small finders for the header
 * actions, the parsers and the line rules, then binds a mask to the parsers it has just collected.
 * No state is kept between calls. subHeaderCheckFor() and terminationIn() interpret the line rules
 * for the code that reads the lines.
 */
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportSections.h"

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Header.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportMask.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Parser.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_SubHeaderCheck.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_UIBlocks.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using Items = DataDocumentTable_ImportSections::Items;
using EntryPtr = std::shared_ptr<DataDocumentTable_ImportEntry>;

// Gives null when no item is of kind T; the callers then fall back to no rule or to a default.
template <class T>
std::shared_ptr<T> firstOf(const Items& list) {
    for (const auto& item : list)
        if (auto found = std::dynamic_pointer_cast<T>(item)) return found;
    return nullptr;
}

// The entries right after the first block of kind T, while they are field,
// search or skip entries.
template <class T>
std::vector<EntryPtr> entriesAfter(const Items& list) {
    std::vector<EntryPtr> out;
    // Without a block of kind T, i stops at list.size() and the ++i of the next loop puts it past
    // the end, so the result is empty.
    size_t i = 0;
    while (i < list.size() && !std::dynamic_pointer_cast<T>(list[i])) ++i;
    for (++i; i < list.size(); ++i) {
        auto entry = std::dynamic_pointer_cast<DataDocumentTable_ImportEntry>(list[i]);
        // The first item that is not an entry closes the section: block, entry, entry, other item,
        // entry gives two entries.
        if (!entry) break;
        out.push_back(entry);
    }
    return out;
}

DataDocumentTable_ImportSections::Parsers parsersOf(const std::vector<EntryPtr>& entries) {
    DataDocumentTable_ImportSections::Parsers out;
    // An entry without a parser is left out, so an index into this result may differ from the
    // index into the entries.
    for (const auto& e : entries)
        if (auto p = e->parser()) out.push_back(p);
    return out;
}

}  // namespace

std::optional<DataDocumentTable_LineRule> DataDocumentTable_ImportSections::terminationInfoFrom(const Items& list) {
    auto block = firstOf<DataDocumentTable_Terminate_UIBlock>(list);
    return block ? block->terminationInfo() : std::nullopt;
}

std::optional<DataDocumentTable_LineRule> DataDocumentTable_ImportSections::subHeaderInfoFrom(const Items& list) {
    auto block = firstOf<DataDocumentTable_SubHeader_UIBlock>(list);
    return block ? block->subHeaderInfo() : std::nullopt;
}

std::vector<std::shared_ptr<DataDocumentTable_Header>> DataDocumentTable_ImportSections::headerControllersFrom(
    const Items& list) {
    std::vector<std::shared_ptr<DataDocumentTable_Header>> out;
    // Index 0 is the header block itself. The header items must follow it without a gap, because
    // the first item of another type ends the search.
    for (size_t i = 1; i < list.size(); ++i) {
        auto header = std::dynamic_pointer_cast<DataDocumentTable_Header>(list[i]);
        if (!header) break;
        out.push_back(header);
    }
    return out;
}

std::vector<std::shared_ptr<DataDocumentTable_Header_Action>> DataDocumentTable_ImportSections::headerParsersFrom(
    bool firstFile, const Items& list) {
    // Only a later file looks at the block's setting; the first file takes the header actions
    // whatever it says.
    if (!firstFile) {
        if (list.empty()) {
            VQMessageCenter::seriousErrorMessage("Unexpected");
            return {};
        }
        auto block = std::dynamic_pointer_cast<DataDocumentTable_Header_UIBlock>(list.front());
        if (block && block->shouldOnlyIncludeForFirstFile()) return {};
    }
    std::vector<std::shared_ptr<DataDocumentTable_Header_Action>> out;
    for (const auto& header : headerControllersFrom(list))
        if (auto action = header->headerParser()) out.push_back(action);
    return out;
}

std::vector<EntryPtr> DataDocumentTable_ImportSections::parserControllersForSubHeaderFrom(const Items& list) {
    return entriesAfter<DataDocumentTable_SubHeader_UIBlock>(list);
}

std::vector<EntryPtr> DataDocumentTable_ImportSections::parserControllersForRecordsFrom(const Items& list) {
    return entriesAfter<DataDocumentTable_Record_UIBlock>(list);
}

// Unlike entriesAfter(), this collects from the whole list, whichever block an entry stands under.
std::vector<EntryPtr> DataDocumentTable_ImportSections::allParseControllersFrom(const Items& list) {
    std::vector<EntryPtr> out;
    for (const auto& item : list)
        if (auto entry = std::dynamic_pointer_cast<DataDocumentTable_ImportEntry>(item)) out.push_back(entry);
    return out;
}

DataDocumentTable_ImportSections::Parsers DataDocumentTable_ImportSections::subHeaderParsersFrom(const Items& list) {
    return parsersOf(parserControllersForSubHeaderFrom(list));
}

DataDocumentTable_ImportSections::Parsers DataDocumentTable_ImportSections::contentParsersFrom(const Items& list) {
    return parsersOf(parserControllersForRecordsFrom(list));
}

std::vector<std::shared_ptr<DataDocumentTable_ImportMask>> DataDocumentTable_ImportSections::listOfMaskEntriesFrom(
    const Items& list) {
    std::vector<std::shared_ptr<DataDocumentTable_ImportMask>> out;
    for (const auto& item : list)
        if (auto mask = std::dynamic_pointer_cast<DataDocumentTable_ImportMask>(item); mask && mask->specifiesMask())
            out.push_back(mask);
    return out;
}

std::shared_ptr<DataDocumentTable_Mask_UIBlock> DataDocumentTable_ImportSections::maskParentFrom(const Items& list) {
    // Searches from the end, so the last mask block wins, and stops before index 0. With three
    // items i takes the values 2 and 1; a list of one item or none does not enter the body.
    for (size_t i = list.size(); i-- > 1;)
        if (auto block = std::dynamic_pointer_cast<DataDocumentTable_Mask_UIBlock>(list[i])) return block;
    return nullptr;
}

std::vector<EntryPtr> DataDocumentTable_ImportSections::listOfColumnDefinitions(const Items& list) {
    std::vector<EntryPtr> out;
    for (const auto& entry : allParseControllersFrom(list))
        if (entry->columnType()) out.push_back(entry);
    return out;
}

std::shared_ptr<DataDocumentTable_SubHeaderCheck> DataDocumentTable_ImportSections::subHeaderCheckFor(
    const std::optional<DataDocumentTable_LineRule>& rule) {
    if (!rule) return nullptr;
    // Another type gives no check, and the import then stops for no sub header.
    switch (rule->type) {
        case 3: return DataDocumentTable_SubHeaderCheck::checkIfLineContains(rule->string);
        case 2: return DataDocumentTable_SubHeaderCheck::checkIfLineStarts(rule->string);
        case 4: return DataDocumentTable_SubHeaderCheck::checkIfLineDoesNotStartWith(rule->string);
        default: return nullptr;
    }
}

std::optional<int64_t> DataDocumentTable_ImportSections::terminationIn(const std::optional<DataDocumentTable_LineRule>& rule,
                                                                      std::string_view line) {
    // An empty text is found at the start of every line, so without this test a rule of type 2 or
    // 3 would end the data at the first line.
    if (!rule || rule->string.empty()) return std::nullopt;
    // An offset of 0 is a match, so callers must test whether there is a value, not the value
    // itself. A type 3 rule with "END" gives 5 for the line "10,20END".
    if (rule->type == 2 && line.starts_with(rule->string)) return 0;
    if (rule->type == 3)
        if (size_t at = line.find(rule->string); at != std::string_view::npos) return int64_t(at);
    return std::nullopt;
}

bool DataDocumentTable_ImportSections::skipsEmptyLines(const Items& list) {
    auto block = firstOf<DataDocumentTable_Record_UIBlock>(list);
    return block ? block->shouldSkipEmptyLines() : DataDocumentTable_Record_UIBlock::kSkipEmptyLinesDefault;
}

// The choice about empty lines comes from the caller; the record block in the list is not asked
// for it here.
std::shared_ptr<DataDocumentTable_ImportTask> DataDocumentTable_ImportSections::setupForFile(const Items& list,
                                                                                          const std::string& path,
                                                                                          bool firstFile,
                                                                                          bool skipEmptyLines) {
    auto task = std::make_shared<DataDocumentTable_ImportTask>();
    task->url = path;
    task->header = headerParsersFrom(firstFile, list);
    task->subHeader = subHeaderParsersFrom(list);
    task->content = contentParsersFrom(list);
    task->skipEmptyLines = skipEmptyLines;
    task->termination = terminationInfoFrom(list);
    task->subHeaderInfo = subHeaderInfoFrom(list);
    const auto maskEntries = listOfMaskEntriesFrom(list);
    if (!maskEntries.empty()) {
        // The mask reads the very parsers this setup runs.
        Parsers dataColumns;
        // Sub header columns come before record columns in dataColumns, whatever their order in
        // the item list, and the mask entries are bound against this order.
        for (const auto* group : {&task->subHeader, &task->content})
            for (const auto& p : *group)
                if (p->isADataColumn()) dataColumns.push_back(p);
        DataDocumentTable_Mask::Entries tests;
        // An entry that yields no test is dropped, and the remaining tests still apply.
        for (const auto& entry : maskEntries)
            if (auto test = entry->createForParsingArrays(dataColumns)) tests.push_back(test);
        // Made even when no line gave a test: the type then decides alone
        // (all and none pass every record, any and not all pass none).
        auto parent = maskParentFrom(list);
        task->mask = DataDocumentTable_Mask::createWithEntriesType(
            std::move(tests), parent ? parent->maskType() : DataDocumentTable_Mask_UIBlock::kMaskTypeDefault);
    }
    return task;
}
