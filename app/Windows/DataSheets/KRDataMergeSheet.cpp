/*
 * Shows the clipboard's rows beside the table rows their keys matched, and lets the merge go ahead
 * when at least one key has a match. refresh() rebuilds the sentence at the top, the preview's
 * columns, the notice and the Merge button from the controller; the data source methods then
 * supply the cells. No part of the match is stored in the sheet: the methods read the controller
 * afresh, where match() holds a zero-based table row for a key, or a negative number for none.
 */
#include "app/Windows/DataSheets/KRDataMergeSheet.h"

#include <charconv>
#include <optional>
#include <utility>

#include "app/Document/KRDataMergeController.h"
#include "app/Model/Columns/AmbrelColumn.h"
#include "platform/UI/Application.h"
#include "platform/UI/Button.h"

namespace {

constexpr double kMergeWidth = 560, kMergeHeight = 400;

std::string plural(int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The clipboard column of an identifier "clip:<k>".
std::optional<size_t> clipboardColumn(const std::string& identifier) {
    // A search from position 0 backward can only find the prefix at the very start, so "xclip:2"
    // is refused.
    if (identifier.rfind("clip:", 0) != 0) return std::nullopt;
    size_t k = 0;
    const char* end = identifier.data() + identifier.size();
    // The number must reach the end of the identifier: "clip:12" gives 12, while "clip:",
    // "clip:2x" and "clip:-1" give nothing.
    const auto [at, error] = std::from_chars(identifier.data() + 5, end, k);
    if (error != std::errc() || at != end) return std::nullopt;
    return k;
}

}  // namespace

// With y going up, the buttons take 12 to 40, the base class's notice 46 to 66, the preview 72 to
// 350 and the description starts at 360. The description stays empty until refresh() fills it.
KRDataMergeSheet::KRDataMergeSheet(KRDataMergeController& model)
    : KRDataSheet("Merge by Key", kMergeWidth, kMergeHeight), model_(model) {
    description_ = addLabel(std::string(), {16, kMergeHeight - 40, kMergeWidth - 32, 22});
    preview_ = std::make_shared<KRSheetPreview>(*this);
    preview_->setFrame({16, 72, kMergeWidth - 32, kMergeHeight - 50 - 72});
    addView(preview_);
    addButton("Cancel", "cancel:", {kMergeWidth - 208, 12, 92, 28});
    mergeButton_ = addButton("Merge", "confirm:", {kMergeWidth - 108, 12, 92, 28});
}

bool KRDataMergeSheet::modelIsOpen() const { return model_.isOpen(); }

void KRDataMergeSheet::cancel() { model_.cancelSearchAction(); }

void KRDataMergeSheet::confirm() {
    // Return reaches this without passing the button, so disabling Merge is not enough. Without
    // keys both sides are 0, and that beeps too.
    if (model_.unmatchedKeys() == int64_t(model_.match().size())) {
        platform::Application::beep();
        return;
    }
    model_.performSearchAction();
}

void KRDataMergeSheet::refresh() {
    const auto& pasted = model_.pastedColumns();
    AmbrelColumn* match = model_.matchColumnObject();
    const std::string matchName = match ? match->displayName() : std::string();
    const std::string keyName = pasted.empty() ? std::string() : pasted.front()->displayName();
    description_->setStringValue("The clipboard's rows are matched by \u201C" + keyName + "\u201D to the rows of \u201C" +
                                 matchName + "\u201D holding the same text.");
    std::vector<KRSheetPreview::Column> columns{{"key", keyName.empty() ? std::string("Key") : keyName, 120},
                                                {"row", "Row in table", 90}};
    // Column 0 is the key, already shown as "key". The number in the identifier is the index into
    // pastedColumns(), which clipboardColumn() reads back.
    for (size_t k = 1; k < pasted.size(); ++k)
        columns.push_back({"clip:" + std::to_string(k), pasted[k]->displayName(), 110});
    preview_->setColumns(std::move(columns));
    // Of 5 keys with 2 missing the notice says "3 keys match; 2 keys match no row and are left
    // out".
    const int64_t keys = int64_t(model_.match().size()), missing = model_.unmatchedKeys();
    if (keys == 0 || missing == keys) {
        showMessage("No key matches a row of \u201C" + matchName + "\u201D: there is nothing to merge", true);
    } else if (missing > 0) {
        showMessage(plural(keys - missing, "key matches", "keys match") + "; " +
                        plural(missing, "key matches no row and is left out", "keys match no row and are left out"),
                    true);
    } else {
        showMessage(plural(keys, "key matches", "keys match") + " a row", false);
    }
    // The same condition as in confirm(), put the other way round; the two must change together.
    mergeButton_->setEnabled(keys > 0 && missing < keys);
    preview_->reload();
}

int64_t KRDataMergeSheet::numberOfRowsInTableView(platform::TableView&) { return int64_t(model_.keyColumn().size()); }

std::string KRDataMergeSheet::tableViewObjectValue(platform::TableView&, const std::string& column, int64_t row) {
    if (row < 0 || row >= int64_t(model_.keyColumn().size())) return std::string();
    if (column == "key") return model_.keyColumn()[size_t(row)];
    if (column == "row") {
        // A key beyond the end of match() counts as unmatched. Table row 0 is shown as "1".
        const int32_t at = size_t(row) < model_.match().size() ? model_.match()[size_t(row)] : -1;
        return at < 0 ? std::string("no match") : std::to_string(at + 1);
    }
    const std::optional<size_t> k = clipboardColumn(column);
    const auto& pasted = model_.pastedColumns();
    // A clipboard column may have fewer entries than the key column; its cells past the end stay
    // blank.
    if (!k || *k >= pasted.size() || row >= pasted[*k]->howManyEntries()) return std::string();
    return pasted[*k]->stringVersionToCopy(row);
}

// A negative row becomes a huge size_t and fails the size test, so it never indexes match().
void KRDataMergeSheet::tableViewWillDisplayCell(platform::TableView&, platform::TableCell& cell, const std::string&,
                                                int64_t row) {
    // The rows of keys that are left out, in grey.
    if (size_t(row) < model_.match().size() && model_.match()[size_t(row)] < 0) cell.setTextColor({0.55, 0.55, 0.55, 1});
}
