#pragma once
// Search and replace in the cells of number, text and date columns: the
// search text replaced under a match rule (tags 2 begins with, 3 ends with,
// 4 begins with and as long as the search text, 5 regular expression with a
// template; any other: contains), then the switchable clean-ups and lower
// case. The preview shows each cell as it would become; Replace writes the
// changed columns back as one undo step "Search and Replace".
//
// A headless sheet model: the fields and check boxes are members. A regular
// expression runs under ICU's time limit per cell and the progress bar's
// stop request; a stop leaves the table as it was and says why. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/DataTable/Paste/KRTextCleanups.h"
#include "platform/Regex/Regex.h"

#include "app/Model/DataTable/DataDocumentTable.h"

class AmbrelColumn;
class VQProgress;

class KRSearchReplaceColumnController : public KRDataTableTool {
public:
    using Strings = std::vector<std::string>;
    using IndexSet = std::vector<int64_t>;
    // From this many cells on, a replacement shows the progress bar.
    static constexpr size_t kCellsForProgress = 100000;

    explicit KRSearchReplaceColumnController(DataDocumentTable& table) : table_(table) {}
    // The table's own (made on first use; it lives as long as the table).
    static KRSearchReplaceColumnController& searchControllerOf(DataDocumentTable& table);

    // ---- the sheet's controls ----
    std::string searchField;
    std::string replaceField;
    bool ignoreCase = false;
    int matchType = 1;
    KRTextCleanups::Switches cleanups;  // quotes … non-numbers
    bool lowerCase = false;

    // Collects the cells of the given columns (the selected rows, else the
    // rows a search shows, else all) and opens; false for a read-only document.
    bool applyToColumns(const std::vector<AmbrelColumn*>& columns);
    bool isOpen() const { return open_; }
    const std::vector<AmbrelColumn*>& columnsAffected() const { return columnsAffected_; }

    // Every text transformed, or none when no text changed (a matched or
    // cleaned text counts as changed even when it came out the same).
    // Stopped (none, stopped() true) by the time limit or the progress bar.
    std::optional<Strings> applyToStrings(const Strings& texts, VQProgress* progress = nullptr);
    // Why the last transformation stopped; empty when it ran to the end.
    const std::string& stopReason() const { return stopReason_; }

    // ---- the preview ----
    int64_t numberOfRows() const { return maximumRowNumber_; }
    // Identifiers "row#" (row numbers) and "col:<i>".
    std::string objectValue(const std::string& identifier, int64_t row);
    // Whether the preview draws the cell in the change colour.
    bool cellChanged(const std::string& identifier, int64_t row);

    // ---- the buttons ----
    void performSearchAction();
    void cancelSearchAction() { sheetEnded(); }

private:
    enum class Step { Unchanged, Changed, Stopped };
    // The pattern the search text and rule make.
    std::string pattern() const;
    // One text through the steps, with a matcher of the running thread;
    // `reason` says why it stopped.
    Step transform(std::string& text, platform::Regex* regex, std::string& reason) const;
    // The preview's matcher (main thread), compiled once per search.
    platform::Regex* previewRegex();
    std::optional<size_t> columnOfIdentifier(const std::string& identifier) const;
    void sheetEnded();

    DataDocumentTable& table_;
    bool open_ = false;
    std::vector<AmbrelColumn*> columnsAffected_;
    std::vector<Strings> originalStringColumns_;
    int64_t maximumRowNumber_ = 0;
    std::optional<IndexSet> rowIndices_;
    std::string stopReason_;
    // The pattern of the current search, compiled once per search text and rule.
    std::optional<platform::Regex> regex_;
    std::string regexKey_;
    std::string regexError_;
};
