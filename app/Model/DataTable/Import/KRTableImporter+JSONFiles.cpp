// A data file that holds JSON: an array of records is a table (one column
// per key, as a pasted JSON table gives it), anything else is refused with
// a message; it is never read as delimited text, which would make columns
// of brackets and braces. Binary data is refused here too, in the words
// every import road uses, and so is every kind of file nothing here reads.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/ImportFormats/KRImportFormats.h"
#include "app/Model/DataTable/Import/KRImportLines.h"
#include "app/Model/DataTable/Import/KRNewColumnKind.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "app/Model/DataTable/KRColumnDescriptionList.h"
#include "platform/PropertyList/PropertyListJSON.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Utilities/VQBigTextFileStream.h"

namespace {

using PL = platform::PropertyList;

// The most JSON read into memory to be parsed whole.
constexpr std::uintmax_t kLargestJSON = std::uintmax_t(256) << 20;

std::string nameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The first character after blanks and a byte-order mark; 0 for none.
char firstCharacter(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[512];
    in.read(head, sizeof head);
    std::string_view text(head, size_t(in.gcount()));
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const size_t at = text.find_first_not_of(" \t\r\n");
    return at == std::string_view::npos ? 0 : text[at];
}

// Text columns of records take the kind their cells decide (dates stay dates).
void decideTextColumns(PL& table) {
    PL* list = table.get("Column List");
    PL::Array* columns = list ? list->mutableArray() : nullptr;
    if (!columns) return;
    for (PL& column : *columns) {
        const PL* type = column.get("Type");
        const PL* strings = column.get("Strings");
        if (!type || !type->isString() || type->asString() != "String" || !strings || !strings->isArray()) continue;
        std::vector<std::string> cells;
        for (const PL& s : strings->asArray()) cells.push_back(s.isString() ? s.asString() : std::string());
        const auto decided = KRNewColumnKind::forCells(cells);
        if (decided.description.type != "Date") continue;
        column.set("Type", PL::string("Date"));
        column.set("Settings", *decided.description.settings);
    }
}

}  // namespace

bool KRTableImporter::saidNotText(const std::string& why, const std::string& path) {
    if (why != KRImportFileLines::kNotText) return false;
    VQMessageCenter::addMessage(KRImportFormats::notTextMessage(path));
    return true;
}

std::optional<std::string> KRTableImporter::refusalOf(const std::string& path) {
    const KRImportFormat& format = KRImportFormats::of(path);
    bool refused = format.reader == KRImportReader::None;
    if (!refused && format.isPlainText() && format.reader != KRImportReader::RichText) {
        std::string why;
        refused = !KRImportFileLines::open(path, &why) && why == KRImportFileLines::kNotText;
    }
    if (!refused) return std::nullopt;
    return KRImportFormats::notTextMessage(path);
}

void KRTableImporter::refuseUnreadable(const std::string& path) {
    failure_ = KRImportFileLines::kNotText;
    saidNotText(failure_, path);
}

std::optional<std::optional<KRTableImporter::IndexSet>> KRTableImporter::importJSONFile(
    const std::string& path, bool named, const std::optional<IndexSet>& targets, int64_t startAddingColumn,
    bool recordUndo) {
    const char first = firstCharacter(path);
    if (!named && first != '[' && first != '{') return std::nullopt;
    const std::string name = nameOf(path);
    const auto refuse = [&](const std::string& why) -> std::optional<std::optional<IndexSet>> {
        failure_ = why;
        VQMessageCenter::addMessageLongVersion("The file \"" + name + "\" could not be imported",
                                               "It " + why.substr(3) + "; nothing was imported from it.");
        return std::optional<IndexSet>();
    };
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kLargestJSON) {
        if (!named) return std::nullopt;
        return refuse(ec ? "it could not be read: " + ec.message() : "it is JSON larger than 256 MB");
    }
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!platform::PropertyListJSON::fromJSON(text)) {
        if (!named) return std::nullopt;
        if (VQBigTextFileStream::looksLikeBinary(text.data(), std::min<size_t>(text.size(), 65536))) {
            saidNotText(KRImportFileLines::kNotText, path);
            failure_ = KRImportFileLines::kNotText;
            return std::optional<IndexSet>();
        }
        return refuse("it is not valid JSON (" + platform::PropertyListJSON::lastError() + ")");
    }
    std::optional<PL> table = DataDocumentTable::parseJSONTable(text);
    if (!table)
        return refuse("it holds JSON that is not a table: an array of records (objects, one per row) is imported, "
                      "other JSON is not");
    decideTextColumns(*table);
    auto info = KRColumnDescriptionList::fromPropertyList(*table);
    if (!info) return refuse("it holds JSON records that make no columns");
    IndexSet written;
    table_.insertColumnsOverwriteColumnsStartInsertingCreateBinaryColumnsColumnsWrittenSelectColumnsRecordUndo(
        *info, targets, startAddingColumn, false, &written, recordUndo, recordUndo);
    if (written.empty()) return refuse("it holds JSON records with no values");
    reportCellsNotOfKind(path, written);
    return std::optional<IndexSet>(std::move(written));
}
