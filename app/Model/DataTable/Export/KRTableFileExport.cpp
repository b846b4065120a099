/*
 * Writes table columns into one VQDataFile as named entries. Each column is first filtered by
 * skipped, then sorted by kindOf, and writeColumn stores it in the layout of that kind. The
 * running number k links these steps: it names a column's entries and ends up as the column count
 * in the closing table entries. One ok flag runs through every write, so the first failure stops
 * all later ones.
 */
#include "app/Model/DataTable/Export/KRTableFileExport.h"

#include <algorithm>

#include "app/Model/Columns/AmbrelColumn.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

namespace {

enum class Kind { Unknown, Number, Date, UniqueText, RowText };

// The order of the tests decides: a column that is both number and string is stored as text, and
// unique texts are preferred to a text per row.
Kind kindOf(AmbrelColumn& c) {
    if (c.isNumberColumn() && !c.isStringColumn()) return c.isDateColumn() ? Kind::Date : Kind::Number;
    if (c.uniqueStringValuesExist()) return Kind::UniqueText;
    if (c.canComputeUTF8()) return Kind::RowText;
    return Kind::Unknown;
}

// These columns are left out without a message, unlike those of unknown kind.
bool skipped(AmbrelColumn& c) {
    const std::string type = c.type();
    return c.collapserType() != 0 || c.isRowNumberColumn() || type == "Divider" || type == "Text Block";
}

bool writeColumn(VQDataFile& file, AmbrelColumn& c, Kind kind, int k) {
    // The two name families count differently: the first column (k = 0) gets Var_0N and
    // SeqInfo_Var_1N.
    const std::string prefix = "Var_" + std::to_string(k);
    const std::string info = "SeqInfo_Var_" + std::to_string(k + 1);
    const std::string name = c.name().value_or(std::string());
    const std::string type = kind == Kind::Number ? "Number" : kind == Kind::Date ? "Date" : "Text";
    bool ok = file.writeString(name, prefix + "N") && file.writeString(name, info + "N") &&
              file.writeString(type, prefix + "V_T") && file.writeString(type, info + "T");
    switch (kind) {
        case Kind::Number:
        case Kind::Date: {
            auto mask = c.whichAreIncluded();
            if (!mask) mask = VQCharacterArrayContainer::createArrayOfLength(0);
            const char* m = mask->constCharPointer();
            // An empty mask, or one without a zero, gives no V_mask entry.
            const bool anyMissing = m && std::find(m, m + mask->length(), 0) != m + mask->length();
            if (anyMissing) ok = ok && file.writeCharacterArray(*mask, prefix + "V_mask");
            auto values = c.numberVersion();
            // An empty array stands in for a null one, so the V entry is written even for a column
            // without values.
            if (!values) values = VQDoubleArrayContainer::createArrayOfLength(0);
            ok = ok && file.writeDoubleArray(*values, prefix + "V");
            break;
        }
        case Kind::UniqueText: {
            auto packed = AmbrelColumn::utf8BytesFromStringList(c.uniqueStringValues());
            // V holds each row's position in the unique list, whose texts are packed in V_S.
            auto positions = c.numberOfStringInUniqueList();
            if (!positions) positions = VQIntArrayContainer::createArrayOfLength(0);
            ok = ok && file.writeCharacterArray(*packed, prefix + "V_S") && file.writeIntArray(*positions, prefix + "V");
            break;
        }
        case Kind::RowText: {
            auto bytes = c.utf8Bytes();
            if (!bytes) bytes = VQCharacterArrayContainer::createArrayOfLength(0);
            ok = ok && file.writeCharacterArray(*bytes, prefix + "V");
            break;
        }
        case Kind::Unknown: break;
    }
    return ok;
}

}  // namespace

bool KRTableFileExport::exportColumnsQXTable(const std::vector<AmbrelColumn*>& columns, const std::string& path) {
    auto file = VQDataFile::openNewFileWithName(path);
    if (!file) return false;
    int k = 0;
    int64_t rows = 0;
    bool ok = true;
    for (AmbrelColumn* c : columns) {
        if (!c || skipped(*c)) continue;
        // The kind is known before anything of the column is written, so a
        // column left out leaves no entries and the next one takes its number.
        const Kind kind = kindOf(*c);
        if (kind == Kind::Unknown) {
            VQMessageCenter::addMessage("Missing type (qxtable export)");
            continue;
        }
        ok = ok && writeColumn(*file, *c, kind, k);
        // Columns may differ in length; Var_R gets the longest, so lengths 3 and 5 give 5.
        rows = std::max(rows, c->howManyEntries());
        ++k;
    }
    // Written last because k and rows are final only after the loop; with no columns both are 0.
    ok = ok && file->writeNumber(double(rows), "Var_R") && file->writeNumber(double(k), "Var") &&
         file->writeNumber(double(k), "SeqInfo_Var_N") && file->writeString("Table", "Seq_Var");
    if (ok) file->addIndexBlock();
    if (!ok) VQMessageCenter::addMessage("The table file \"" + path + "\" could not be written whole; nothing was saved");
    // A file whose writes failed is not put in place by closeFile.
    file->closeFile();
    // Asked after closing, so a failure recorded while the index was added or the file closed also
    // gives false.
    return ok && !file->writeHasFailed();
}
