#pragma once
// The steps by which described columns enter a table: each is placed (a
// target column emptied for it, with its snapshot as the undo step, or a
// new column inserted, with its removal as the undo step), filled in one
// piece where the column has a bulk entry, then titled, and the table told
// once at the end. Targets that cannot be modified are passed over; past
// the last one new columns follow it.
//
// The table's insert operation runs all the steps for a description list;
// the delimited-text import places its columns as it meets them, fills
// them with the cells it gathered and titles them from its title row.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AmbrelColumn;
class DataDocumentTable;
class KRColumnDescription;
struct KRImportedCells;

class KRColumnInserter {
public:
    using IndexSet = std::vector<int64_t>;
    using ColumnPtr = std::shared_ptr<AmbrelColumn>;

    struct Options {
        // Numbers go into binary columns and texts into text columns,
        // targets of another kind replaced.
        bool createBinaryColumns = false;
        // Register the placement steps (a new column's removal, a target's snapshot).
        bool undoOfPlacement = true;
        // Register the old titles of retitled columns.
        bool recordUndo = true;
        // New columns are number columns whatever the description's type.
        bool newColumnsAreNumbers = false;
        // A target of a table that shows rows takes the description's title when placed.
        bool retitleTargets = true;
        // A description without a title leaves the column's title alone
        // (else it is given the empty title).
        bool untitledKeepsTitle = false;
        // Numbers written into text-keeping columns as 15-significant-digit texts.
        bool numbersAsFifteenDigitTexts = false;
    };

    // Targets ascending (positions); new columns go at `insertPosition`, or
    // right after the last target while targets remain.
    KRColumnInserter(DataDocumentTable& table, IndexSet targets, int64_t insertPosition, Options options);
    KRColumnInserter(const KRColumnInserter&) = delete;
    KRColumnInserter& operator=(const KRColumnInserter&) = delete;

    // Places the next described column (its type, settings, title and mask
    // length are read; its cells are not) and answers its index k.
    size_t place(const KRColumnDescription& description);
    size_t placedCount() const { return placed_.size(); }
    int64_t positionOf(size_t k) const { return placed_[k].position; }
    const ColumnPtr& columnOf(size_t k) const { return placed_[k].column; }
    bool isTarget(size_t k) const { return placed_[k].target; }
    // The column at k, not yet filled, made again of the kind the
    // description gives (for a kind decided once all its cells are read);
    // a target is replaced in the table, its title and width kept.
    void remake(size_t k, const KRColumnDescription& description);

    // Fills column k with the description's content by the column's kind.
    void fill(size_t k, const KRColumnDescription& description);
    // Fills column k with cells in the form the column takes them.
    void fillWithImportedCells(size_t k, const KRImportedCells& cells);
    // Column k's title, applied at the end whether or not it was a target.
    void setTitle(size_t k, const std::string& title);

    // Titles, refreshes, selection and the title undo; the written positions (ascending).
    IndexSet finish(bool selectColumns);

private:
    struct Placed {
        int64_t position = 0;
        ColumnPtr column;
        std::optional<std::string> title;
        bool target = false;
        bool lateTitle = false;
        bool titleGiven = false;  // by the description or the title row, blank or not
    };

    std::optional<int64_t> nextTarget();
    ColumnPtr takeTarget(int64_t position, const KRColumnDescription& description);
    ColumnPtr insertNew(int64_t position, const KRColumnDescription& description);
    // New columns wait side by side and go into the table together before
    // anything else is done with them: inserted one at a time, each would
    // have the table look at all its columns (a file of 20,000 columns).
    void insertWaitingColumns();
    ColumnPtr newColumnFor(const KRColumnDescription& description);
    // A date column of the description's settings.
    ColumnPtr dateColumnFor(const KRColumnDescription& description);
    // The column at k replaced by an empty one of the other kind (same title and width).
    void replaceWith(size_t k, const ColumnPtr& fresh);
    void fillFromTexts(size_t k, const KRColumnDescription& description);
    void fillFromNumbers(size_t k, const KRColumnDescription& description);
    void writeCellByCell(AmbrelColumn& column, const std::vector<std::string>& texts, const KRColumnDescription& d);
    void applyTitle(Placed& p, std::map<int64_t, std::string>& oldTitles);

    DataDocumentTable& table_;
    IndexSet targets_;
    int64_t insertPosition_;
    Options options_;
    bool showedNoRows_;
    bool overwriting_;
    std::vector<Placed> placed_;
    std::vector<AmbrelColumn*> changed_;
    std::vector<ColumnPtr> waiting_;
    int64_t waitingAt_ = 0;
};
