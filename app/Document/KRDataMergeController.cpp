/*
 * Merges the columns on the pasteboard into a table by matching texts instead of row positions.
 * The first pasted column holds keys, which are looked up in the first column passed in; the other
 * pasted columns supply the values. applyToColumns checks the input, gathers the columns and
 * computes match_, which holds a row for each key or -1. performSearchAction then writes the
 * values as one undo stream, and sheetEnded lets go of the columns. Without a successful
 * applyToColumns before it, performSearchAction only ends the sheet.
 */
#include "app/Document/KRDataMergeController.h"

#include <algorithm>
#include <functional>
#include <map>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRColumnTypes.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Application.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
struct Sorted {
    uint64_t hash;
    int32_t row;
};
uint64_t hashOf(const std::string& text) { return uint64_t(std::hash<std::string>{}(text)); }
}  // namespace

// Members are changed only after the last check, so a refused call leaves the earlier state as it
// was.
bool KRDataMergeController::applyToColumns(const std::vector<AmbrelColumn*>& columns) {
    if (columns.empty() || !columns.front()) {
        platform::Application::beep();
        return false;
    }
    AmbrelColumn* first = columns.front();
    if (!first->isStringColumn() || first->collapserType() != 0) {
        VQMessageCenter::addMessage("Merge needs a text column");
        platform::Application::beep();
        return false;
    }
    auto board = platform::Pasteboard::generalPasteboard();
    auto data = board->dataForType(DataDocumentTable::kColumnDataType);
    if (!data) return false;
    auto list = platform::PropertyListCodec::fromData(*data);
    if (!list || !list->isArray()) return false;
    std::vector<std::shared_ptr<AmbrelColumn>> pasted;
    for (const platform::PropertyList& entry : list->asArray())
        if (entry.isDictionary())
            if (auto c = AmbrelColumn::createCopyColumnForDocument(entry, nullptr); c && c->collapserType() == 0)
                pasted.push_back(c);
    // One column of keys and at least one of values are needed. Entries that were dropped above
    // don't count, so the first column that remains supplies the keys.
    if (pasted.size() < 2) {
        platform::Application::beep();
        return false;
    }
    setMatchColumn(first->stringList());
    matchColumnObject_ = first;
    serialNumberForMatch_ = first->serialNumber();
    keyColumn_ = pasted.front()->stringList();
    // Brings the list to the column's entry count, cutting it or padding it with empty texts, so
    // that a key's index is also the index of its row in the other pasted columns.
    keyColumn_.resize(size_t(pasted.front()->howManyEntries()));
    columnsToBePasted_ = std::move(pasted);
    targets_.assign(columns.begin() + 1, columns.end());
    // Removing a column moves the later ones up. With targets A, a row number column and B, the
    // first pasted values go to A and the second to B.
    std::erase_if(targets_, [](AmbrelColumn* c) { return !c || c->collapserType() != 0 || c->isRowNumberColumn(); });
    computeMatch();
    open_ = true;
    return true;
}

void KRDataMergeController::setMatchColumn(std::vector<std::string> texts) { matchColumn_ = std::move(texts); }

// Sorts the rows by hash and finds each key by binary search, which avoids comparing every key
// with every row. For match texts a, b, a the key "a" gives row 0 and the key "c" gives -1.
void KRDataMergeController::computeMatch() {
    const int32_t rows = int32_t(std::min<size_t>(matchColumn_.size(), INT32_MAX));
    std::vector<Sorted> sorted;
    sorted.reserve(size_t(rows));
    for (int32_t i = 0; i < rows; ++i) sorted.push_back({hashOf(matchColumn_[size_t(i)]), i});
    // Stable, so rows with equal hashes keep their order and the topmost matching row wins.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) { return a.hash < b.hash; });
    match_.assign(keyColumn_.size(), -1);
    for (size_t e = 0; e < keyColumn_.size(); ++e) {
        const uint64_t h = hashOf(keyColumn_[e]);
        auto [from, to] = std::equal_range(sorted.begin(), sorted.end(), Sorted{h, 0},
                                           [](const Sorted& a, const Sorted& b) { return a.hash < b.hash; });
        // Different texts can share a hash, so the text itself decides.
        for (auto it = from; it != to; ++it)
            if (matchColumn_[size_t(it->row)] == keyColumn_[e]) {
                match_[e] = it->row;
                break;
            }
    }
}

int64_t KRDataMergeController::unmatchedKeys() const { return int64_t(std::count(match_.begin(), match_.end(), -1)); }

void KRDataMergeController::performSearchAction() {
    if (!open_ || !table_.allowChange()) return sheetEnded();
    // All targets are checked before anything is written; one locked column stops the merge with
    // the table unchanged.
    for (AmbrelColumn* t : targets_)
        if (t->isLocked() || !t->canBeModified()) {
            KRFloatingAlert::createAlertWithStringForView("A column is locked", nullptr);
            return sheetEnded();
        }
    // The match column changed while the sheet was up: match against what it holds now.
    if (matchColumnObject_ && matchColumnObject_->serialNumber() != serialNumberForMatch_) {
        setMatchColumn(matchColumnObject_->stringList());
        serialNumberForMatch_ = matchColumnObject_->serialNumber();
        computeMatch();
    }
    KRDocumentLink* document = table_.document();
    if (document) document->startingAnUndoStream();
    // New columns go right after the last target, or at the end of the table when there is none.
    int64_t insertAt = targets_.empty() ? table_.numberOfColumns() : table_.indexOfColumn(targets_.back()) + 1;
    // Starts at 1 because column 0 holds the keys; pasted column k belongs to target k - 1. With
    // one target and three value columns, the first fills the target and the other two are
    // inserted side by side.
    for (size_t k = 1; k < columnsToBePasted_.size(); ++k) {
        AmbrelColumn& values = *columnsToBePasted_[k];
        // Row → text; a row that several keys match takes the last key's values.
        std::map<int64_t, std::string> cells;
        // A value column shorter than the keys supplies empty text, and that still replaces the
        // cell in the matched row.
        for (size_t e = 0; e < match_.size(); ++e)
            if (match_[e] >= 0) cells[match_[e]] = int64_t(e) < values.howManyEntries() ? values.stringVersionToCopy(int64_t(e)) : std::string();
        if (k - 1 < targets_.size()) {
            KRIndexSet rows;
            platform::PropertyList::Array entries;
            for (const auto& [row, text] : cells) {
                rows.push_back(row);
                entries.push_back(platform::PropertyList::string(text));
            }
            // Entries and Indices run in parallel, in ascending row order from the map. Rows that
            // no key matched are not listed.
            if (!rows.empty())
                targets_[k - 1]->replaceRowEntries(platform::PropertyList::dictionary(
                    {{"Entries", platform::PropertyList::array(std::move(entries))},
                     {"Indices", KRIndexSetToPropertyList(rows)}}));
            continue;
        }
        // Long enough for the last matched row, with empty text in the gaps: matches in rows 1 and
        // 4 give five texts, of which 0, 2 and 3 are empty.
        std::vector<std::string> texts(cells.empty() ? 0 : size_t(cells.rbegin()->first + 1));
        for (const auto& [row, text] : cells) texts[size_t(row)] = text;
        std::shared_ptr<AmbrelColumn> fresh;
        if (values.isStringColumn()) fresh = KRDataColumnString::createFromListForDocument(texts, document);
        else fresh = KRDataColumnSpecified::createFromListForDocument(texts, document);
        fresh->setNameRecordUndo(values.displayName(), false);
        table_.insertColumnAt(fresh, insertAt++, true);
    }
    table_.setActionName("Merge");
    if (document) document->endingAnUndoStream();
    // Counts key entries, not distinct texts: a missing key that occurs twice counts as two.
    if (const int64_t missing = unmatchedKeys())
        VQMessageCenter::addMessageLongVersion(
            "Merge", std::to_string(missing) + " of the keys did not match a row and were left out.");
    sheetEnded();
}

// Also the way out for a refused merge. match_ and the key texts stay until the next
// applyToColumns replaces them; with open_ false they are not applied.
void KRDataMergeController::sheetEnded() {
    open_ = false;
    matchColumnObject_ = nullptr;
    targets_.clear();
    columnsToBePasted_.clear();
}

// Keeps one controller for each table, created on first use and owned by the table as its tool. If
// the tool under this key is of another type, the cast gives null and a new controller is set in
// its place.
KRDataMergeController& KRDataMergeController::mergeControllerOf(DataDocumentTable& table) {
    static constexpr const char* kKey = "Data Merge";
    if (auto* existing = dynamic_cast<KRDataMergeController*>(table.tool(kKey))) return *existing;
    return static_cast<KRDataMergeController&>(table.setTool(kKey, std::make_unique<KRDataMergeController>(table)));
}
