/*
 * Builds the text of a set of columns as one string. stringFormForColumns reduces the columns with
 * chooseColumns and then takes one of two routes: the typed one makes conversion records and runs
 * converters over row ranges, the other asks the columns for their strings cell by cell. Without a
 * row set, both write as many rows as the longest column has. They differ in the title line, which
 * the typed route drops when no column has a name.
 */
#include "app/Model/DataTable/Export/KRColumnTextForm.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/Export/DataDocumentTable_ConvertColumns.h"
#include "platform/OperationQueue/OperationQueue.h"
#include "platform/SystemLog/SystemLog.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Utilities/VQUTF8String.h"

namespace {

// A value above 0 replaces the machine's processor count in processorCount(); 0 or less leaves it
// in force.
std::atomic<int64_t> processorsForTesting{0};

bool isSkipped(AmbrelColumn& c) {
    const std::string type = c.type();
    return c.collapserType() != 0 || c.isRowNumberColumn() || type == "Divider" || type == "Text Block";
}

bool hasTypedStorage(AmbrelColumn& c) {
    return c.uniqueStringValuesExist() || c.canComputeUniqueStringValues() || c.canComputeUTF8() ||
           c.isNumberColumn();
}

// Row number columns do not count towards the length, so a list of nothing else, like an empty
// list, has 0 rows.
int64_t longestColumn(const KRColumnTextForm::Columns& columns) {
    int64_t rows = 0;
    for (AmbrelColumn* c : columns)
        if (!c->isRowNumberColumn()) rows = std::max(rows, c->howManyEntries());
    return rows;
}

}  // namespace

const std::vector<std::string>& KRColumnTextForm::typedColumnTypes() {
    static const std::vector<std::string> types = {"Ascii", "Date", "String", "Expression", "Plot Action", "Binary"};
    return types;
}

int64_t KRColumnTextForm::processorCount() {
    const int64_t forced = processorsForTesting.load();
    return forced > 0 ? forced : platform::OperationQueue::processorCount();
}

void KRColumnTextForm::setProcessorCountForTesting(int64_t count) { processorsForTesting = count; }

// The order of the tests matters. Skipped columns go first, whatever their storage; then typed
// storage wins over the type name, so a "From Command" column with unique values is kept and does
// not force the row-by-row route. One column that sets rowByRow sets it for the whole list.
KRColumnTextForm::Choice KRColumnTextForm::chooseColumns(const Columns& columns,
                                                         const std::vector<std::string>& typedTypes) {
    Choice choice;
    for (AmbrelColumn* c : columns) {
        if (!c || isSkipped(*c)) continue;
        if (hasTypedStorage(*c)) {
            choice.columns.push_back(c);
            continue;
        }
        const std::string type = c->type();
        if (type == "From Command") {
            choice.rowByRow = true;
            continue;
        }
        // The column is kept either way. An "Ascii" column without typed storage stays on the
        // typed route, where forColumn decides whether it fits; a type outside the list switches
        // the route.
        choice.columns.push_back(c);
        if (std::find(typedTypes.begin(), typedTypes.end(), type) == typedTypes.end()) choice.rowByRow = true;
    }
    return choice;
}

std::string KRColumnTextForm::stringFormForColumns(const Columns& columns, const std::optional<Rows>& rows,
                                                   platform::OperationQueue* queue) {
    const auto start = std::chrono::steady_clock::now();
    const Choice choice = chooseColumns(columns, typedColumnTypes());
    std::string text = choice.rowByRow ? stringFormForColumnsOld(choice.columns, rows)
                                       : stringFormForColumnsThreaded(choice.columns, rows, queue);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    platform::SystemLog::note("Convert to text (" + std::to_string(std::llround(ms)) + " ms)");
    return text;
}

std::string KRColumnTextForm::stringFormForColumnsThreaded(const Columns& columns, const std::optional<Rows>& rows,
                                                           platform::OperationQueue* queue) {
    std::string title;
    bool anyName = false;
    bool firstName = true;
    auto records = std::make_shared<std::vector<KRColumnConversionRecord>>();
    for (AmbrelColumn* c : columns) {
        if (c->isRowNumberColumn()) continue;
        const std::string name = c->displayName();
        // One name is enough for a title line: "A", "" and "C" give A, tab, tab, C. If all names
        // are empty, firstLine stays unset and the text starts with the first row.
        anyName = anyName || !name.empty();
        // A flag is used because the title is still empty after a nameless first column, which
        // needs its tab all the same.
        if (!firstName) title += '\t';
        title += name;
        firstName = false;
        bool fits = true;
        // Shared containers will do here, since this call returns only after the conversion has
        // ended. A column that does not fit is reported, but its record stays in the list, so
        // records and titles keep the same count and order.
        records->push_back(KRColumnConversionRecord::forColumn(*c, KRColumnConversionRecord::Snapshot::Shared, &fits));
        if (!fits) VQMessageCenter::seriousErrorMessage("Can't copy " + c->type() + " - please report");
    }
    title += '\n';
    std::optional<std::string> firstLine;
    if (anyName) firstLine = title;
    const int64_t count = longestColumn(columns);
    const int64_t processors = processorCount();

    using Convert = DataDocumentTable_ConvertColumns;
    // A row set is converted in one piece, as is a small table: 4 columns of 2500 rows make 10000
    // cells and stay on this thread, while 2501 rows make 10004 and are split.
    if (rows || processors <= 1 || int64_t(records->size()) * count <= 10000) {
        auto indices = rows ? std::make_shared<const Rows>(*rows) : nullptr;
        Convert whole(records, firstLine, indices, {0, count});
        whole.main();
        return whole.result() ? whole.result()->asString() : std::string();
    }
    // One part per processor; the caller waits for all of them and joins
    // them in row order, whatever order they finished in.
    const int64_t step = count / processors + 1;
    std::vector<std::unique_ptr<Convert>> parts;
    for (int64_t k = 0; k < processors; ++k) {
        const int64_t from = std::min(k * step, count);
        const int64_t to = std::min((k + 1) * step, count);
        parts.push_back(std::make_unique<Convert>(records, k == 0 ? firstLine : std::nullopt, nullptr,
                                                  Convert::RowRange{from, to - from}));
    }
    std::unique_ptr<platform::OperationQueue> own;
    if (!queue) {
        own = std::make_unique<platform::OperationQueue>(processors);
        queue = own.get();
    }
    // The operations hold plain pointers into `parts`, so the wait below must come before `parts`
    // or the local queue goes out of scope.
    for (auto& part : parts) queue->addOperation([p = part.get()] { p->main(); });
    queue->waitUntilAllOperationsAreFinished();
    std::string text;
    for (auto& part : parts)
        if (part->result()) text.append(part->result()->view());
    return text;
}

// Filters again because it can be called without chooseColumns. Row number columns pass this
// filter and get a field, though they add nothing to the row count.
std::string KRColumnTextForm::stringFormForColumnsOld(const Columns& columns, const std::optional<Rows>& rows,
                                                      bool csv) {
    std::vector<AmbrelColumn*> out;
    for (AmbrelColumn* c : columns) {
        const std::string type = c->type();
        if (c->collapserType() != 0 || type == "Divider" || type == "Text Block") continue;
        out.push_back(c);
    }
    const char separator = csv ? ',' : '\t';
    auto buffer = VQUTF8String::createEmptyUTF8String();
    VQUTF8String& text = *buffer;
    auto append = [&](const std::string& field) {
        if (csv) text.appendUTF8ForCSV(field.data(), int64_t(field.size()));
        else text.appendString(field);
    };
    for (size_t i = 0; i < out.size(); ++i) {
        append(out[i]->displayName());
        if (i + 1 < out.size()) text.appendCharacter(separator);
    }
    text.appendCharacter('\n');
    std::vector<std::optional<AmbrelColumn::Strings>> ready;
    // Runs parallel to `out`: an empty optional marks a column that writeRow must ask for each
    // cell.
    for (AmbrelColumn* c : out) ready.push_back(c->stringVersionForRowsIfCheap());
    auto writeRow = [&](int64_t row) {
        for (size_t i = 0; i < out.size(); ++i) {
            if (ready[i]) {
                // A row past the end of the list writes no text, but its separator still follows.
                // A 3-row column beside a 5-row one thus gets two empty fields, and the fields
                // after it stay in place.
                if (row >= 0 && row < int64_t(ready[i]->size())) append((*ready[i])[size_t(row)]);
            } else if (auto cell = out[i]->stringVersionForRow(row)) {
                append(*cell);
            }
            if (i + 1 < out.size()) text.appendCharacter(separator);
        }
        text.appendCharacter('\n');
    };
    if (rows) {
        for (int64_t row : *rows) writeRow(row);
    } else {
        const int64_t count = longestColumn(out);
        for (int64_t row = 0; row < count; ++row) writeRow(row);
    }
    return text.asString();
}
