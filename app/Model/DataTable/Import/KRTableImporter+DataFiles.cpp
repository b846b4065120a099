// Binary and MATLAB data files into the table: their number vectors become
// binary columns, matched to the target columns by name.
#include <algorithm>

#include "app/Model/Columns/KRColumnText.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/Application.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace {

// The number vectors of a data file: {name, m, n} of every variable that is
// not a text, has o = 1 and is a row or a column of more than one value.
struct Vector {
    std::string name;
    int64_t m = 0, n = 0;
};
// With allowSingleValues the whole shape test is skipped, so a 3 x 4 matrix passes as well as a 1
// x 1 value; without it both are dropped and only shapes such as 1 x 5 or 5 x 1 remain. The result
// is sorted by name without regard to case, which sets the order in which the callers make or fill
// columns.
std::vector<Vector> numberVectors(VQDataFile& file, bool allowSingleValues) {
    std::vector<Vector> out;
    for (const auto& name : file.variablesNames()) {
        int64_t m = 0, n = 0, o = 0;
        if (file.isAString(name) || !file.getSizeOfVariable(name, m, n, o) || o != 1 || m <= 0) continue;
        if (!allowSingleValues && !((n == 1 && m > 1) || (m == 1 && n > 1))) continue;
        out.push_back({name, m, n});
    }
    std::sort(out.begin(), out.end(), [](const Vector& a, const Vector& b) { return KRLessCaseInsensitive(a.name, b.name); });
    return out;
}

// A variable's numbers as one column (row vectors and matrices flattened).
std::shared_ptr<VQDoubleArrayContainer> vectorValues(VQDataFile& file, const std::string& name) {
    // The values are copied in stored order into a container created by length alone, so the row
    // and column shape is not carried over. Null means the variable could not be read, and the
    // callers then skip it.
    auto values = file.readDoubleArray(name);
    if (!values) return nullptr;
    const int64_t count = values->length();
    auto column = VQDoubleArrayContainer::createArrayOfLength(uint64_t(count));
    if (count > 0) std::copy_n(values->constDoublePointer(), count, column->mutableDoublePointer());
    return column;
}

}  // namespace

std::shared_ptr<VQDataFile> KRTableImporter::openDataFile(const std::string& path) {
    // The formats are registered before the file is opened. A failure beeps here, so the callers
    // just return.
    VQDataFileFormats::registerAll();
    auto file = VQDataFile::openFileName(path);
    if (!file || !file->fileIsValid()) {
        platform::Application::beep();
        return nullptr;
    }
    return file;
}

std::optional<platform::PropertyList> KRTableImporter::getColumnsFromBinaryFile(const std::string& path) {
    auto file = openDataFile(path);
    if (!file) return std::nullopt;
    auto vectors = numberVectors(*file, true);
    if (vectors.empty()) return std::nullopt;
    platform::PropertyList::Array list;
    for (const auto& v : vectors) {
        auto values = vectorValues(*file, v.name);
        if (!values) continue;
        platform::PropertyList::Dictionary d{{"Name", platform::PropertyList::string(v.name)}};
        // The numbers in the containers' raw form ("Data", "m", "n", "o").
        d.emplace_back("Binary", values->convertToRawFormat());
        list.push_back(platform::PropertyList::dictionary(std::move(d)));
    }
    return platform::PropertyList::dictionary({{"Column List", platform::PropertyList::array(std::move(list))}});
}

// An empty list can mean that the file did not open, that it holds no number vectors, or that none
// of them could be read.
std::vector<KRTableImporter::ColumnPtr> KRTableImporter::columnsOfDataFile(const std::string& path) {
    std::vector<ColumnPtr> columns;
    auto file = openDataFile(path);
    if (!file) return columns;
    for (const auto& v : numberVectors(*file, true)) {
        auto values = vectorValues(*file, v.name);
        if (!values) continue;
        auto column = KRDataColumnBinary::createWithNumbersMaskLength(values, nullptr, values->length(), nullptr);
        column->setNameRecordUndo(v.name, false);
        columns.push_back(column);
    }
    return columns;
}

// Works in two passes: vectors are first matched to targets by exact name, then the others fill
// the remaining targets in order, and what is left over is inserted as new columns. With targets 2
// and 3 titled "b" and "x" and vectors a, b and c, b goes to 2, a to 3 and c into a new column at
// 4. No result means the import stopped before changing a column.
std::optional<KRTableImporter::IndexSet> KRTableImporter::importBinaryFileOverwriteColumns(
    const std::string& path, const std::optional<IndexSet>& givenTargets) {
    auto file = openDataFile(path);
    if (!file) return std::nullopt;
    DataDocumentTable& table = table_;
    KRDocumentLink* document = table.document();
    IndexSet targets = givenTargets.value_or(IndexSet{});
    if (targets.empty() && table.maximumRowNumberDisplayed() == 0) targets = table.displayedColumnIndexesExceptRowNumber();
    std::sort(targets.begin(), targets.end());
    // Taken from the last target before the unusable ones are filtered out. New columns thus land
    // behind every target, and inserting them does not shift the positions still held in the free
    // list.
    int64_t insertPosition = targets.empty() ? table.numberOfColumns() : targets.back() + 1;
    IndexSet usable;
    for (int64_t p : targets) {
        AmbrelColumn* c = table.columnNumber(p);
        if (!c) continue;
        // One locked target stops the whole import. This is checked before the first write, so no
        // column is left half imported.
        if (c->isLocked()) {
            KRFloatingAlert::createAlertWithStringForView("Can't overwrite a locked column", nullptr);
            platform::Application::beep();
            return std::nullopt;
        }
        if (p > 0 && c->canBeModified() && !c->isRowNumberColumn()) usable.push_back(p);
    }
    auto vectors = numberVectors(*file, false);
    if (vectors.empty()) return std::nullopt;
    table.clearColumnCache();

    // Vectors whose name is a target's title go there; the rest in name order.
    std::vector<std::pair<Vector, int64_t>> paired;
    std::vector<Vector> unpaired;
    // Holds the targets not yet taken. Each match removes its entry, so two vectors of the same
    // name cannot land in the same column.
    std::vector<int64_t> free = usable;
    for (const auto& v : vectors) {
        auto it = std::find_if(free.begin(), free.end(),
                               [&](int64_t p) { return table.columnNumber(p)->name().value_or("") == v.name; });
        if (it != free.end()) {
            paired.emplace_back(v, *it);
            free.erase(it);
        } else {
            unpaired.push_back(v);
        }
    }
    IndexSet written;
    // A binary column takes the numbers; any other kind of target is replaced by one.
    auto writeInto = [&](const Vector& v, int64_t p, bool takeName) {
        auto values = vectorValues(*file, v.name);
        if (!values) return;
        ColumnPtr column = table.sharedColumn(table.columnNumber(p));
        // The snapshot has to be taken before the column is renamed, replaced or filled, because
        // the undo step puts back exactly this state at position p.
        platform::PropertyList snapshot = column->versionForCopy();
        table.registerUndo([p, snapshot](DataDocumentTable& t) { t.overwriteColumnNumberWithData(p, snapshot); });
        if (column->importedCellForm() != KRImportedCellForm::Numbers) {
            auto binary = KRDataColumnBinary::createEmptyFor(document);
            binary->setNameRecordUndo(v.name, false);
            binary->setWidth(column->width());
            table.replaceColumnAtPositionWith(p, binary);
            // From here on the local pointer must mean the replacement; otherwise the numbers
            // would go into the column that was just taken out of the table.
            column = binary;
        } else if (takeName) {
            column->setNameRecordUndo(v.name, false);
        }
        KRImportedCells cells;
        cells.numbers = values;
        column->takeImportedCells(cells);
        written.push_back(p);
    };
    // These targets already bear the vector's name, so no renaming is asked for.
    for (const auto& [v, p] : paired) writeInto(v, p, false);
    for (const auto& v : unpaired) {
        if (!free.empty()) {
            writeInto(v, free.front(), true);
            free.erase(free.begin());
            continue;
        }
        auto values = vectorValues(*file, v.name);
        // An unreadable vector adds no column and leaves the insert position as it is, so the new
        // columns follow each other without a gap.
        if (!values) continue;
        auto column = KRDataColumnBinary::createEmptyFor(document);
        column->setNameRecordUndo(v.name, false);
        column->overwriteDataMask(values, nullptr);
        table.insertColumnAt(column, insertPosition, true);
        written.push_back(insertPosition++);
    }
    // Matched columns were written first, so the positions can be out of order here.
    std::sort(written.begin(), written.end());
    table.performDataTableSync();
    table.selectColumnNumbers(written);
    if (document) document->parameterListChanged();
    table.updateColumnExpressions();
    table.recomputeNumberOfRows();
    if (document) document->updateGraphicWhenPossible();
    return written;
}
