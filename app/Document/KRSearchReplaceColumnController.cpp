/*
 * Runs a search and replace over the text of several table columns, with a preview per cell.
 * applyToColumns copies the texts of the chosen rows, and both the preview and the final run work
 * from these copies. transform does the work on one text for both, so a cell previews what the
 * replacement writes. performSearchAction writes the results back as one undo stream, and
 * sheetEnded then drops the copies and the column pointers. Those pointers are not owned, so the
 * columns must outlive the time between applyToColumns and sheetEnded.
 */
#include "app/Document/KRSearchReplaceColumnController.h"

#include <algorithm>
#include <atomic>
#include <charconv>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRColumnTypes.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Import/KRProgressBarScope.h"
#include "core/Support/QXParallelChunks.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/TaskMonitor/VQProgressCPP.h"

namespace {
// Counted within each chunk, so after one chunk stops, another handles fewer than 1000 further
// cells before it notices.
constexpr size_t kCellsBetweenStopChecks = 1000;
constexpr int64_t kCellsPerChunk = 20000;
}  // namespace

// Answers false, with the earlier state untouched, when the table allows no change. Selected rows
// take precedence; without a selection an active search limits the work to the displayed rows;
// otherwise rowIndices_ stays without a value, which means every row.
bool KRSearchReplaceColumnController::applyToColumns(const std::vector<AmbrelColumn*>& columns) {
    if (!table_.allowChange()) return false;
    columnsAffected_.clear();
    originalStringColumns_.clear();
    maximumRowNumber_ = 0;
    rowIndices_.reset();
    const IndexSet selected = table_.selectedRows();
    if (!selected.empty()) {
        rowIndices_ = table_.mapSelectedRowsToUnderlyingRows(selected);
    } else if (table_.searchIsActive()) {
        IndexSet shown;
        for (int64_t r = 0; r < table_.maximumRowNumberDisplayed(); ++r) shown.push_back(r);
        rowIndices_ = table_.mapSelectedRowsToUnderlyingRows(shown);
    }
    // performSearchAction pairs the texts with the first rows of this list, which holds only in
    // ascending order: rows past a short column's end are then all at the tail.
    if (rowIndices_) std::sort(rowIndices_->begin(), rowIndices_->end());
    for (AmbrelColumn* c : columns) {
        if (!c) continue;
        const std::string type = c->type();
        if (type != "Ascii" && type != "String" && type != "Date") continue;
        Strings all = c->stringList();
        Strings texts;
        if (!rowIndices_) {
            texts = std::move(all);
        } else {
            // Row r here is an underlying row, but its text lands at the next free place. Rows 2,
            // 5 and 40 of a column with 10 texts give two texts, at places 0 and 1.
            for (int64_t r : *rowIndices_)
                if (r >= 0 && r < int64_t(all.size())) texts.push_back(all[size_t(r)]);
        }
        maximumRowNumber_ = std::max<int64_t>(maximumRowNumber_, int64_t(texts.size()));
        columnsAffected_.push_back(c);
        originalStringColumns_.push_back(std::move(texts));
    }
    open_ = true;
    return true;
}

// ---- transforming ----------------------------------------------------------------------------

std::string KRSearchReplaceColumnController::pattern() const {
    // Types other than 5 quote the search text, so "a.b" finds only a real dot; 2 and 4 tie it to
    // the start and 3 to the very end. Type 5 takes the text as a regular expression.
    switch (matchType) {
        case 2:
        case 4: return "^" + platform::regexQuoted(searchField);
        case 3: return platform::regexQuoted(searchField) + "\\z";
        case 5: return searchField;
        default: return platform::regexQuoted(searchField);
    }
}

platform::Regex* KRSearchReplaceColumnController::previewRegex() {
    if (searchField.empty()) return nullptr;
    // The letter keeps the type's digits apart from a search text that starts with digits. A
    // pattern that failed to compile is remembered too, with its error, and is not tried again
    // until the key changes.
    const std::string key = std::to_string(matchType) + (ignoreCase ? "i" : "c") + searchField;
    if (key != regexKey_) {
        regexKey_ = key;
        regexError_.clear();
        regex_ = platform::Regex::compile(pattern(), ignoreCase, &regexError_);
    }
    return regex_ ? &*regex_ : nullptr;
}

// Changes the text in place. On Stopped the text is left as it was, and the reason stays empty
// when the cause is a missing regex.
KRSearchReplaceColumnController::Step KRSearchReplaceColumnController::transform(std::string& text,
                                                                                 platform::Regex* regex,
                                                                                 std::string& reason) const {
    bool changed = false;
    if (!searchField.empty()) {
        if (!regex) return Step::Stopped;
        // Only type 5 passes the replacement on as typed; for the others it becomes a literal
        // template, matching the quoting in pattern().
        const std::string replacement = matchType == 5 ? replaceField : platform::regexLiteralTemplate(replaceField);
        std::string out;
        switch (regex->replaceAll(text, replacement, out)) {
            case platform::Regex::Outcome::Matched:
                text = std::move(out);
                changed = true;
                break;
            case platform::Regex::Outcome::NoMatch: break;
            case platform::Regex::Outcome::TimedOut:
                reason = "The regular expression took too long on one text and was stopped";
                return Step::Stopped;
            case platform::Regex::Outcome::Failed:
                reason = regex->errorText();
                return Step::Stopped;
        }
    }
    // The cleanups stand first in the expression because "||" would skip them once a replacement
    // had set changed.
    changed = KRTextCleanups::apply(cleanups, text) || changed;
    // Lowercasing comes last, so it reaches the inserted text too: "Cat" replaced by "DOG" ends as
    // "dog".
    if (lowerCase) {
        std::string lower = platform::lowercaseUTF8(text);
        if (lower != text) {
            text = std::move(lower);
            changed = true;
        }
    }
    return changed ? Step::Changed : Step::Unchanged;
}

// No value means either that nothing changed or that the run was stopped; stopReason_ tells the
// two apart. Compiling once up front reports a bad pattern before any chunk starts.
std::optional<KRSearchReplaceColumnController::Strings> KRSearchReplaceColumnController::applyToStrings(
    const Strings& texts, VQProgress* progress) {
    stopReason_.clear();
    if (!searchField.empty() && !previewRegex()) {
        stopReason_ = regexError_;
        return std::nullopt;
    }
    Strings out = texts;
    const int64_t n = int64_t(out.size());
    // Each chunk matches with a matcher of its own; the calling thread's
    // chunk shows the progress and asks for a stop, which ends every chunk.
    const int chunks = QXChunkCountFor(n, kCellsPerChunk);
    std::vector<std::string> reasons(size_t(std::max(chunks, 1)));
    // One char per chunk rather than vector<bool>, whose packed bits would make neighbouring
    // chunks write to the same memory.
    std::vector<char> changed(reasons.size(), 0);
    std::atomic<bool> stop{false};
    QXRunChunks(n, chunks, [&](int64_t begin, int64_t end, int chunk) {
        std::optional<platform::Regex> own;
        if (!searchField.empty()) own = platform::Regex::compile(pattern(), ignoreCase);
        platform::Regex* regex = own ? &*own : nullptr;
        for (int64_t i = begin; i < end; ++i) {
            if ((i - begin) % int64_t(kCellsBetweenStopChecks) == 0) {
                if (chunk == 0 && progress) {
                    progress->updatePercentage(float(double(i - begin) / double(end - begin)));
                    if (progress->userHasAborted()) {
                        reasons[0] = "The search and replace was stopped";
                        stop = true;
                    }
                }
                if (stop) return;
            }
            switch (transform(out[size_t(i)], regex, reasons[size_t(chunk)])) {
                case Step::Changed: changed[size_t(chunk)] = 1; break;
                case Step::Unchanged: break;
                case Step::Stopped: stop = true; return;
            }
        }
    });
    // If several chunks gave a reason, the one from the lowest chunk is reported, and the partly
    // transformed copy is dropped.
    for (const std::string& r : reasons)
        if (!r.empty()) {
            stopReason_ = r;
            return std::nullopt;
        }
    if (std::find(changed.begin(), changed.end(), 1) == changed.end()) return std::nullopt;
    return out;
}

// ---- the preview -----------------------------------------------------------------------------

std::optional<size_t> KRSearchReplaceColumnController::columnOfIdentifier(const std::string& identifier) const {
    // "col:2" gives 2, while "col:", "col:2x" and an index past the kept columns give none.
    if (identifier.size() <= 4 || identifier.compare(0, 4, "col:") != 0) return std::nullopt;
    size_t i = 0;
    const auto [end, error] = std::from_chars(identifier.data() + 4, identifier.data() + identifier.size(), i);
    if (error != std::errc() || end != identifier.data() + identifier.size() || i >= originalStringColumns_.size())
        return std::nullopt;
    return i;
}

std::string KRSearchReplaceColumnController::objectValue(const std::string& identifier, int64_t row) {
    // Rows count from 0 but show from 1. The row is a place among the kept texts, not an
    // underlying row of the table.
    if (identifier.empty() || identifier == "row#") return std::to_string(row + 1);
    const auto column = columnOfIdentifier(identifier);
    if (!column || row < 0 || row >= int64_t(originalStringColumns_[*column].size())) return std::string();
    std::string text = originalStringColumns_[*column][size_t(row)];
    std::string shown = text;
    std::string reason;
    // A text the regex could not finish shows its original.
    if (transform(shown, previewRegex(), reason) == Step::Stopped) return text;
    return shown;
}

bool KRSearchReplaceColumnController::cellChanged(const std::string& identifier, int64_t row) {
    const auto column = columnOfIdentifier(identifier);
    if (!column || row < 0 || row >= int64_t(originalStringColumns_[*column].size())) return false;
    // Compares the texts themselves, so a match replaced by the same text does not count as
    // changed.
    return objectValue(identifier, row) != originalStringColumns_[*column][size_t(row)];
}

// ---- replacing -------------------------------------------------------------------------------

void KRSearchReplaceColumnController::performSearchAction() {
    if (!table_.allowChange()) return sheetEnded();
    size_t cells = 0;
    for (const Strings& texts : originalStringColumns_) cells += texts.size();
    // Every column is transformed before any is written, so a stop leaves the table whole.
    std::vector<std::optional<Strings>> results;
    {
        KRProgressBarScope bar(cells >= kCellsForProgress ? "Search and Replace" : "");
        for (const Strings& texts : originalStringColumns_) {
            results.push_back(applyToStrings(texts, bar.progress()));
            if (!stopReason_.empty()) {
                VQMessageCenter::addMessageLongVersion(stopReason_, "Nothing was replaced.");
                return sheetEnded();
            }
        }
    }
    KRDocumentLink* document = table_.document();
    bool opened = false;
    for (size_t i = 0; i < columnsAffected_.size(); ++i) {
        if (!results[i]) continue;
        const Strings& texts = *results[i];
        // The stream opens at the first column with a result, so a search that finds nothing
        // leaves no undo step.
        if (!opened && document) document->startingAnUndoStream();
        opened = true;
        KRIndexSet rows;
        if (rowIndices_) {
            // A column shorter than the selection takes only the leading rows: rows 2, 5 and 40
            // with two texts give 2 and 5.
            rows.assign(rowIndices_->begin(), rowIndices_->begin() + std::min(rowIndices_->size(), texts.size()));
        } else {
            for (size_t r = 0; r < texts.size(); ++r) rows.push_back(int64_t(r));
        }
        if (rows.size() != texts.size()) {
            VQMessageCenter::addMessage("Length mismatch for search/replace");
            continue;
        }
        platform::PropertyList::Array entries;
        for (const std::string& t : texts) entries.push_back(platform::PropertyList::string(t));
        columnsAffected_[i]->replaceRowEntries(platform::PropertyList::dictionary(
            {{"Entries", platform::PropertyList::array(std::move(entries))}, {"Indices", KRIndexSetToPropertyList(rows)}}));
    }
    if (opened) {
        table_.setActionName("Search and Replace");
        if (document) document->endingAnUndoStream();
    }
    sheetEnded();
}

// Also ends a refused or stopped run. The table's own search is applied again last, since replaced
// texts may match it differently.
void KRSearchReplaceColumnController::sheetEnded() {
    columnsAffected_.clear();
    originalStringColumns_.clear();
    rowIndices_.reset();
    maximumRowNumber_ = 0;
    open_ = false;
    table_.applySearchIfNeeded();
}

// Each table keeps one controller under this key, made at the first request; later calls get the
// same one with its settings.
KRSearchReplaceColumnController& KRSearchReplaceColumnController::searchControllerOf(DataDocumentTable& table) {
    static constexpr const char* kKey = "Search and Replace";
    if (auto* existing = dynamic_cast<KRSearchReplaceColumnController*>(table.tool(kKey))) return *existing;
    return static_cast<KRSearchReplaceColumnController&>(table.setTool(kKey, std::make_unique<KRSearchReplaceColumnController>(table)));
}
