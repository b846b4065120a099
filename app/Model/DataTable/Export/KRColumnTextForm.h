#pragma once
// The text form of table columns: one line of titles, then one line per row
// with one field per column, separated by tabs. The single definition of
// table data as text, used by copying as text and by the file export.
//
// Columns with typed storage (texts, unique lists, values) are converted
// from a snapshot of that storage, split over the processors when the table
// is large; a column that has none makes the whole list go row by row
// through the columns' own row texts.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class AmbrelColumn;
class VQUTF8String;
namespace platform {
class OperationQueue;
}

class KRColumnTextForm {
public:
    using Columns = std::vector<AmbrelColumn*>;
    using Rows = std::vector<int64_t>;  // ascending, each once

    // Which columns a text conversion takes, and whether it must go row by row.
    struct Choice {
        Columns columns;
        bool rowByRow = false;
    };
    // Group markers, row numbers, dividers and text blocks are skipped; a
    // column taken from a command is left out and makes the choice go row by
    // row, as does any other column without typed storage whose type is not
    // one of `typedTypes`.
    static Choice chooseColumns(const Columns& columns, const std::vector<std::string>& typedTypes);
    static const std::vector<std::string>& typedColumnTypes();

    // The text of the columns' rows (every row for none), on the calling
    // thread's behalf; `queue` (or a queue of its own) runs the parts.
    static std::string stringFormForColumns(const Columns& columns, const std::optional<Rows>& rows,
                                            platform::OperationQueue* queue = nullptr);
    // The typed converter, for columns already reduced to the writable ones.
    static std::string stringFormForColumnsThreaded(const Columns& columns, const std::optional<Rows>& rows,
                                                    platform::OperationQueue* queue = nullptr);
    // Row by row through the columns' texts; a title line is always written
    // and trailing empty fields keep their separators. `csv`: commas, and
    // texts quoted as CSV does.
    static std::string stringFormForColumnsOld(const Columns& columns, const std::optional<Rows>& rows,
                                               bool csv = false);

    // The processors the typed converter splits over (tests set it).
    static int64_t processorCount();
    static void setProcessorCountForTesting(int64_t count);  // 0: the machine's
};
