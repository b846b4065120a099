#pragma once
// Where the values of one value index of an import go: a column of the
// table at a position. A column that takes packed texts (numbers, texts,
// dates) gets its cells gathered into one NUL-terminated stream and handed
// over in one call at the end, or takes the cells the parallel reader
// joined; any other column is written cell by cell. Afterwards the sink
// names the cells that did not read as numbers, for the import's report.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/KRImportedCells.h"
#include "app/Model/DataTable/Import/KRDelimitedParallelReader.h"

class AmbrelColumn;
struct KRImportReport;

class KRImportColumnSink {
public:
    KRImportColumnSink(std::shared_ptr<AmbrelColumn> column, int64_t position);

    AmbrelColumn& column() const { return *column_; }
    int64_t position() const { return position_; }
    // How the parallel reader is to join this column's cells.
    KRDelimitedParallelReader::CellKind cellKind() const;

    // One row's value (taken: the value may be moved from).
    void add(int64_t row, std::string& value);
    // Whether `more` bytes would take the packed cells past what a column
    // holds (its starts are 32-bit).
    bool full(size_t more) const { return int64_t(bytes_.size() + more + 1) > kLargestStream; }
    // The gathered cells in one piece (trailing empty rows dropped), for a
    // column that takes packed texts and was not handed joined cells.
    std::optional<KRImportedCells> gatheredCells();
    // Keeps what the report needs of the cells the parallel reader joined
    // (numbers read already; its starts fit its cells by the way they were written).
    void noteJoined(const KRDelimitedParallelReader::Column& cells);

    // The cells of a number column that did not read as numbers, and a text
    // column whose cells are mostly numbers with a decimal comma, into the report.
    void noteValuesThatAreNotNumbers(KRImportReport& report) const;

private:
    static constexpr int64_t kLargestStream = INT32_MAX - 1;

    const char* packed() const;
    const int32_t* starts() const;
    int64_t startCount() const;
    bool packedHoldsComma() const;
    void noteDecimalCommaTexts(KRImportReport& report) const;

    std::shared_ptr<AmbrelColumn> column_;
    int64_t position_ = 0;
    KRImportedCellForm form_ = KRImportedCellForm::None;
    bool packs_ = false;  // the column takes packed texts (else it is written cell by cell)
    std::string bytes_;             // packed NUL-terminated cells (packing forms)
    std::vector<int32_t> offsets_;  // start of each row's cell
    int64_t lastNonEmptyRow_ = -1;
    size_t endOfLastNonEmpty_ = 0;
    bool joined_ = false;  // the parallel reader handed the cells over
    // The cells as the parallel reader joined them (none without texts).
    std::shared_ptr<VQCharacterArrayContainer> joinedBytes_;
    std::shared_ptr<VQIntArrayContainer> joinedOffsets_;
    bool joinedHasComma_ = false;
};
