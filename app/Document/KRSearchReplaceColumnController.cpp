#include "app/Document/KRSearchReplaceColumnController.h"

#include <algorithm>
#include <charconv>

#include "app/DataTable/Columns/AmbrelColumn.h"
#include "app/DataTable/Columns/KRColumnTypes.h"
#include "app/DataTable/DataDocumentTable.h"
#include "app/DataTable/Import/KRProgressBarScope.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/TaskMonitor/VQProgressCPP.h"

namespace {
constexpr size_t kCellsBetweenStopChecks = 1000;
}  // namespace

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

KRSearchReplaceColumnController::Step KRSearchReplaceColumnController::transform(std::string& text) {
    bool changed = false;
    if (!searchField.empty()) {
        const std::string key = std::to_string(matchType) + (ignoreCase ? "i" : "c") + searchField;
        if (key != regexKey_) {
            regexKey_ = key;
            regexError_.clear();
            std::string pattern;
            switch (matchType) {
                case 2:
                case 4: pattern = "^" + platform::regexQuoted(searchField); break;
                case 3: pattern = platform::regexQuoted(searchField) + "\\z"; break;
                case 5: pattern = searchField; break;
                default: pattern = platform::regexQuoted(searchField); break;
            }
            regex_ = platform::Regex::compile(pattern, ignoreCase, &regexError_);
        }
        if (!regex_) {
            stopReason_ = regexError_;
            return Step::Stopped;
        }
        const std::string replacement = matchType == 5 ? replaceField : platform::regexLiteralTemplate(replaceField);
        std::string out;
        switch (regex_->replaceAll(text, replacement, out)) {
            case platform::Regex::Outcome::Matched:
                text = std::move(out);
                changed = true;
                break;
            case platform::Regex::Outcome::NoMatch: break;
            case platform::Regex::Outcome::TimedOut:
                stopReason_ = "The regular expression took too long on one text and was stopped";
                return Step::Stopped;
            case platform::Regex::Outcome::Failed:
                stopReason_ = regex_->errorText();
                return Step::Stopped;
        }
    }
    changed = KRTextCleanups::apply(cleanups, text) || changed;
    if (lowerCase) {
        std::string lower = platform::lowercaseUTF8(text);
        if (lower != text) {
            text = std::move(lower);
            changed = true;
        }
    }
    return changed ? Step::Changed : Step::Unchanged;
}

std::optional<KRSearchReplaceColumnController::Strings> KRSearchReplaceColumnController::applyToStrings(
    const Strings& texts, VQProgress* progress) {
    stopReason_.clear();
    Strings out = texts;
    bool any = false;
    for (size_t i = 0; i < out.size(); ++i) {
        if (progress && i % kCellsBetweenStopChecks == 0) {
            progress->updatePercentage(float(double(i) / double(out.size())));
            if (progress->userHasAborted()) {
                stopReason_ = "The search and replace was stopped";
                return std::nullopt;
            }
        }
        switch (transform(out[i])) {
            case Step::Changed: any = true; break;
            case Step::Unchanged: break;
            case Step::Stopped: return std::nullopt;
        }
    }
    if (!any) return std::nullopt;
    return out;
}

// ---- the preview -----------------------------------------------------------------------------

std::optional<size_t> KRSearchReplaceColumnController::columnOfIdentifier(const std::string& identifier) const {
    if (identifier.size() <= 4 || identifier.compare(0, 4, "col:") != 0) return std::nullopt;
    size_t i = 0;
    const auto [end, error] = std::from_chars(identifier.data() + 4, identifier.data() + identifier.size(), i);
    if (error != std::errc() || end != identifier.data() + identifier.size() || i >= originalStringColumns_.size())
        return std::nullopt;
    return i;
}

std::string KRSearchReplaceColumnController::objectValue(const std::string& identifier, int64_t row) {
    if (identifier.empty() || identifier == "row#") return std::to_string(row + 1);
    const auto column = columnOfIdentifier(identifier);
    if (!column || row < 0 || row >= int64_t(originalStringColumns_[*column].size())) return std::string();
    std::string text = originalStringColumns_[*column][size_t(row)];
    std::string shown = text;
    if (transform(shown) == Step::Stopped) return text;
    return shown;
}

bool KRSearchReplaceColumnController::cellChanged(const std::string& identifier, int64_t row) {
    const auto column = columnOfIdentifier(identifier);
    if (!column || row < 0 || row >= int64_t(originalStringColumns_[*column].size())) return false;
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
        if (!opened && document) document->startingAnUndoStream();
        opened = true;
        KRIndexSet rows;
        if (rowIndices_) {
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

void KRSearchReplaceColumnController::sheetEnded() {
    columnsAffected_.clear();
    originalStringColumns_.clear();
    rowIndices_.reset();
    maximumRowNumber_ = 0;
    open_ = false;
    table_.applySearchIfNeeded();
}
