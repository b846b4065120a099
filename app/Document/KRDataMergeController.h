#pragma once
// The merge of clipboard rows into the table by a key column: the first
// selected table column is a text column whose cells are the match values,
// the first clipboard column holds the keys, and every key is matched to the
// first table row holding the same text (one hash per row, a sort, and a
// binary search per key).
//
// A confirmed merge writes, for every matched key, the values of the other
// clipboard columns into that row: into the selected table columns after the
// match column, in order, and past them into new columns named after the
// clipboard's; one undo step "Merge". Keys without a match are counted and
// reported, not added. A headless sheet model. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Model/DataTable/DataDocumentTable.h"

class AmbrelColumn;

class KRDataMergeController : public KRDataTableTool {
public:
    explicit KRDataMergeController(DataDocumentTable& table) : table_(table) {}
    // The table's own (made on first use; it lives as long as the table).
    static KRDataMergeController& mergeControllerOf(DataDocumentTable& table);

    // Checks, reads the clipboard, computes the match and opens.
    bool applyToColumns(const std::vector<AmbrelColumn*>& columns);
    bool isOpen() const { return open_; }
    // match()[e]: the table row of key e, or -1.
    void computeMatch();
    const std::vector<int32_t>& match() const { return match_; }
    int64_t unmatchedKeys() const;

    // Match and key texts as the sheet reads them (tests set them directly).
    void setMatchColumn(std::vector<std::string> texts);
    void setKeyColumn(std::vector<std::string> texts) { keyColumn_ = std::move(texts); }
    // What the sheet shows while open: the keys, the clipboard's columns
    // (the keys' first), the match column and the columns written into.
    const std::vector<std::string>& keyColumn() const { return keyColumn_; }
    const std::vector<std::shared_ptr<AmbrelColumn>>& pastedColumns() const { return columnsToBePasted_; }
    AmbrelColumn* matchColumnObject() const { return matchColumnObject_; }
    const std::vector<AmbrelColumn*>& targets() const { return targets_; }

    // Merge writes the matched values and ends; Cancel only ends.
    void performSearchAction();
    void cancelSearchAction() { sheetEnded(); }

private:
    void sheetEnded();

    DataDocumentTable& table_;
    bool open_ = false;
    AmbrelColumn* matchColumnObject_ = nullptr;
    std::vector<AmbrelColumn*> targets_;  // the selected columns after the match column
    std::vector<std::shared_ptr<AmbrelColumn>> columnsToBePasted_;
    int64_t serialNumberForMatch_ = 0;
    std::vector<std::string> matchColumn_;
    std::vector<std::string> keyColumn_;
    std::vector<int32_t> match_;
};
