// The documents of other programs into the table, each read by the
// converter its format's row names (Plot, netCDF and QIF files by their
// ending, Cricket Graph documents by their first bytes). Their columns go
// through the table's insert operation like a workbook's; the text form of
// Cricket Graph files goes through the line import.
#include <filesystem>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "app/Model/DataTable/ImportFormats/KRImportFormats.h"
#include "app/Model/DataTable/KRColumnDescriptionList.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace {

std::string fileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Texts become text columns and numbers number columns (binary ones when
// the reader asks for them).
KRColumnDescriptionList descriptionsOf(const KRImportedColumns& imported) {
    std::vector<KRColumnDescription> descriptions;
    for (size_t i = 0; i < imported.columns.size(); ++i) {
        KRColumnDescription d;
        // There may be fewer headers than columns; a column without one keeps the description's
        // default name.
        if (i < imported.headers.size()) d.name = imported.headers[i];
        // The else branch uses `std::get`, which throws for anything but Texts, so a further kind
        // of column would need a branch of its own here.
        if (const auto* numbers = std::get_if<KRImportedColumns::Numbers>(&imported.columns[i])) {
            auto array = VQDoubleArrayContainer::createArrayOfLength(numbers->size());
            // An empty column skips the copy but still gets an array of length zero and the type
            // "Number", so it stays a number column.
            if (!numbers->empty()) std::copy(numbers->begin(), numbers->end(), array->mutableDoublePointer());
            d.binary = array;
            d.type = "Number";
        } else {
            d.strings = std::get<KRImportedColumns::Texts>(imported.columns[i]);
            d.type = "String";
        }
        const std::vector<uint8_t>* mask = i < imported.masks.size() ? &imported.masks[i] : nullptr;
        // A mask is attached when there is one at this index and it is not empty. Its array takes
        // the mask's own length, which is not compared with the column's.
        if (mask && !mask->empty()) {
            auto bytes = VQCharacterArrayContainer::createArrayOfLength(int64_t(mask->size()));
            std::copy(mask->begin(), mask->end(), bytes->mutableCharPointer());
            d.mask = bytes;
        }
        descriptions.push_back(std::move(d));
    }
    KRColumnDescriptionList list = KRColumnDescriptionList::flat(std::move(descriptions));
    list.binary = imported.binary;
    return list;
}

// Text lines count as content from the second line on: with no columns, one line is nothing and
// two lines are something. A single column is enough to count as content, even if it has no rows.
bool holdsNothing(const KRImportedColumns& imported) {
    return imported.columns.empty() && (!imported.lines || imported.lines->size() <= 1);
}

}  // namespace

// The one place where both roads, into the table and into loose columns, run the converter, so
// that they share its messages and the reason kept in `failure_`.
std::optional<KRImportedColumns> KRTableImporter::otherDocumentColumns(const std::string& path,
                                                                      const KRImportFormat& format) {
    if (!format.converter) return std::nullopt;
    KRImportReading reading = format.converter(path);
    std::optional<KRImportedColumns> imported = std::move(reading.columns);
    std::string why = std::move(reading.why);
    // With `said` set the reason is kept for the caller and no message is added here; a failure
    // without it falls through to the message below.
    if (!imported && reading.said) {
        failure_ = why;
        return std::nullopt;
    }
    // Comes before the test for an empty result, so the notes are shown even when the document
    // turns out to hold nothing to import.
    if (imported && !imported->notes.empty()) {
        std::string text;
        for (const std::string& note : imported->notes) text += note + "\n";
        VQMessageCenter::addMessageLongVersion("Importing \"" + fileNameOf(path) + "\": not everything was imported",
                                               text);
    }
    // Dropping the result sends an empty document through the same failure branch as an unread
    // one, with its own reason.
    if (imported && holdsNothing(*imported)) {
        imported.reset();
        why = "it holds no columns that can be imported";
    }
    if (!imported) {
        failure_ = why;
        VQMessageCenter::addMessageLongVersion("The file \"" + fileNameOf(path) + "\" could not be imported",
                                               "Nothing was read: " + why + ".");
        return std::nullopt;
    }
    // Damage is no failure: the columns are still returned, and `cut_` lets the caller tell that
    // the file was not read to its end.
    if (!imported->damage.empty()) {
        cut_ = true;
        failure_ = imported->damage;
        VQMessageCenter::addMessageLongVersion("The file \"" + fileNameOf(path) + "\" is damaged",
                                               "Only what was read before the damage is imported: " +
                                                   imported->damage + ".");
    }
    return imported;
}

std::optional<KRTableImporter::IndexSet> KRTableImporter::importOtherDocument(const std::string& path,
                                                                              const KRImportFormat& format,
                                                                              const std::optional<IndexSet>& targets,
                                                                              int64_t startInserting,
                                                                              bool selectColumns, bool recordUndo) {
    auto imported = otherDocumentColumns(path, format);
    if (!imported) return std::nullopt;
    // Lines go first: when the converter gives them, any columns it also gave are not used.
    if (imported->lines) {
        std::vector<std::string> lines = std::move(*imported->lines);
        return insertLines(lines, true, targets, startInserting, true, recordUndo, selectColumns, nullptr);
    }
    IndexSet positions;
    // The insert fills `positions` through the pointer, and that set is the method's answer. The
    // `binary` flag goes in twice, inside the description list and as an argument.
    table_.insertColumnsOverwriteColumnsStartInsertingCreateBinaryColumnsColumnsWrittenSelectColumnsRecordUndo(
        descriptionsOf(*imported), targets, startInserting, imported->binary, &positions, selectColumns, recordUndo);
    return positions;
}

// Reads the document as `importOtherDocument` does, with the same messages, but hands the columns
// back to the caller without inserting them.
std::optional<std::vector<KRTableImporter::ColumnPtr>> KRTableImporter::otherDocumentAsColumns(
    const std::string& path, const KRImportFormat& format) {
    auto imported = otherDocumentColumns(path, format);
    if (!imported) return std::nullopt;
    if (imported->lines) return columnsOfLines(*imported->lines, nullptr);
    std::vector<ColumnPtr> columns;
    table_.addColumnsAndHeadersToList(descriptionsOf(*imported), columns);
    return columns;
}
