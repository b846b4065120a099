// The gallery's search over template titles, its categories and the counts shown.
#include "app/Settings/Templates/KROpenTemplateController.h"

#include <algorithm>

#include "platform/Settings/Settings.h"
#include "platform/Text/AsciiCase.h"
#include "shared/Inputs/VQNumberFormatter.h"

namespace {

// Text of nothing but white space gives an empty string, which applySearch takes as no search.
std::string lowerTrimmed(const std::string& text) {
    const std::string out = platform::asciiLowercase(text);
    const char* space = " \t\r\n\f\v";
    const size_t b = out.find_first_not_of(space);
    if (b == std::string::npos) return {};
    return out.substr(b, out.find_last_not_of(space) - b + 1);
}

// The set keeps a repeated word once, so it is graded once. Two spaces in a row yield an empty
// word, which applySearch skips; a tab between words does not split them.
std::set<std::string> splitAtSpaces(const std::string& text) {
    std::set<std::string> words;
    for (size_t start = 0;;) {
        const size_t end = text.find(' ', start);
        words.insert(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return words;
        start = end + 1;
    }
}

// UTF-16 code units of a UTF-8 text.
int64_t utf16Length(const std::string& text) {
    int64_t units = 0;
    for (unsigned char c : text) {
        // Continuation bytes are skipped, so characters are counted by their first byte. One from
        // 0xF0 up starts a four-byte character, which takes two UTF-16 units: "é" counts 1, an
        // emoji such as a smiley 2.
        if ((c & 0xC0) == 0x80) continue;
        units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

// A category key is the category number as decimal text.
bool inCategory(const KRTemplateEntry& entry, const std::string& key) {
    return std::to_string(entry.categoryType()) == key;
}

}  // namespace

void KROpenTemplateController::applySearch(const std::string& fieldText) {
    const std::string query = lowerTrimmed(fieldText);
    // The same query again does nothing. A caller whose records changed must clear
    // currentSearchString_ first, as doneCheckingServer does.
    if (query == currentSearchString_) return;
    currentSearchString_ = query;
    found_.clear();
    if (!query.empty()) {
        const auto words = splitAtSpaces(query);
        for (auto* entry : combined_) {
            // The grade is the sum of the squared lengths of the words found, so long words weigh
            // more: for "bar chart" a record with both gets 9 + 25 = 34, one with only "chart" 25.
            // One matching word is enough to be listed.
            int64_t grade = 0;
            for (const auto& word : words)
                if (!word.empty() && entry->textForSearching().find(word) != std::string::npos)
                    grade += utf16Length(word) * utf16Length(word);
            // Capped so that the cast to 32 bits cannot overflow.
            entry->setSearchGrade(static_cast<int32_t>(std::min<int64_t>(grade, INT32_MAX)));
            if (grade >= 1) {
                found_.push_back(entry);
                entry->isIncludedInList();
            } else {
                entry->notIncludedInList();
            }
        }
        // Best grade first, then the newest; records equal in both keep their order from
        // combined_.
        std::stable_sort(found_.begin(), found_.end(), [](const KRTemplateEntry* a, const KRTemplateEntry* b) {
            if (a->searchGrade() != b->searchGrade()) return a->searchGrade() > b->searchGrade();
            return a->created() > b->created();
        });
    } else {
        // found_ stays empty here, since filterSource hands out combined_ when there is no query.
        for (auto* entry : combined_) entry->isIncludedInList();
    }
    // The rows first, then the counts: the label counts the rows it shows.
    updateCategoryFiltering();
    updateFileCount();
}

std::optional<std::set<std::string>> KROpenTemplateController::searchWords() const {
    if (currentSearchString_.empty()) return std::nullopt;
    return splitAtSpaces(currentSearchString_);
}

std::vector<KRTemplateEntry*> KROpenTemplateController::filterSource() const {
    return currentSearchString_.empty() ? combined_ : found_;
}

void KROpenTemplateController::updateCategoryFiltering() {
    const auto source = filterSource();
    const int64_t row = selectedCategoryRow_.value_or(0);
    // Row 0 is "All", so row r stands for categoryOrder_[r - 1]. A row past the end, as after the
    // categories have become fewer, shows everything.
    if (row <= 0 || row > static_cast<int64_t>(categoryOrder_.size())) {
        entriesInCategory_ = source;
    } else {
        const std::string& key = categoryOrder_[static_cast<size_t>(row - 1)];
        entriesInCategory_.clear();
        for (auto* entry : source)
            if (inCategory(*entry, key)) entriesInCategory_.push_back(entry);
    }
    reloadFileList();
}

// The rows are bound to their cards again when the list asks for them;
// cards beyond the rows leave the list and their records forget them.
void KROpenTemplateController::reloadFileList() {
    ++fileListReloads_;
    while (cards_.size() > entriesInCategory_.size()) {
        // A slot can be null, because viewForFileRow grows the list with empty slots up to the row
        // asked for.
        if (cards_.back()) cards_.back()->viewWillMoveToSuperview(true);
        cards_.pop_back();
    }
}

std::string KROpenTemplateController::categoryRowTitle(int64_t row) const {
    if (row == 0) return "All";
    if (row < 0 || row > static_cast<int64_t>(categoryOrder_.size())) return {};
    auto found = categoryNames_.find(categoryOrder_[static_cast<size_t>(row - 1)]);
    return found == categoryNames_.end() ? std::string() : found->second;
}

void KROpenTemplateController::updateFileCount() {
    const int64_t n = static_cast<int64_t>(entriesInCategory_.size());
    const std::string count = n == 0 ? std::string() : n == 1 ? "1 file" : VQNumberFormatter::convertToLocalizedCount(n) + " files";
    if (!currentSearchString_.empty())
        label_ = n == 0 ? "Nothing found" : "Found " + count;
    else
        label_ = count;
    // The counts follow the search but not the chosen category, so the other rows keep theirs. A
    // record whose category is not in categoryOrder_ counts only under "All".
    const auto source = filterSource();
    countInEachCategory_.assign(categoryOrder_.size() + 1, 0);
    countInEachCategory_[0] = static_cast<int64_t>(source.size());
    for (size_t r = 0; r < categoryOrder_.size(); ++r) {
        const std::string& key = categoryOrder_[r];
        for (auto* entry : source)
            countInEachCategory_[r + 1] += inCategory(*entry, key);
    }
    // The remembered category is chosen the first time categories are known
    // (a first start learns them only from the server).
    if (finishedSelectingDefault_ || categoryOrder_.empty()) return;
    // Set before the nested call below, which then returns at the check above instead of choosing
    // again.
    finishedSelectingDefault_ = true;
    std::string remembered = platform::Settings::string(kSelectedCategorySetting);
    if (remembered.empty()) remembered = "Basic";
    std::optional<int64_t> row;
    if (remembered == "All") {
        row = 0;
    } else {
        for (size_t r = 0; r < categoryOrder_.size() && !row; ++r)
            if (categoryRowTitle(static_cast<int64_t>(r + 1)) == remembered) row = static_cast<int64_t>(r + 1);
    }
    // No selection and row 0 show the same records but are not equal, so a remembered "All" still
    // sets the row.
    if (row && row != selectedCategoryRow_) {
        selectedCategoryRow_ = row;
        ++fileListScrolls_;
        updateCategoryFiltering();
        updateFileCount();  // the label of the rows now shown
    }
}

void KROpenTemplateController::selectCategoryRow(std::optional<int64_t> row) {
    selectedCategoryRow_ = row;
    updateCategoryFiltering();
    ++fileListScrolls_;
    updateFileCount();
    // Nothing is stored until the remembered category has had its turn, which needs known
    // categories; no row stores nothing either.
    if (!finishedSelectingDefault_ || !row) return;
    const std::string title = categoryRowTitle(*row);
    // The title is stored, not the row number, so the category is found again when the order of
    // the rows changes.
    if (!title.empty()) platform::Settings::setString(kSelectedCategorySetting, title);
}
