// The commands the executor handles itself: opening a document of the
// connect folder, appending and overwriting column data from a block,
// clearing the undo stack and showing the definitions.
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/Windows/Application/VQDataApp.h"
#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "app/Model/DataTable/Paste/DataDocumentTable_PasteSpecial.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "app/Services/Streaming/KRStreamingCommunication.h"
#include "app/Services/Streaming/KRStreamingText.h"
#include "app/Foundation/Utilities/TextViewer/VQBigTextFile.h"
#include "platform/Formatters/PlatformText.h"
#include "shared/Arrays/CharacterArray/CharacterArray.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"

namespace fs = std::filesystem;

namespace {

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}

std::vector<std::string> splitAtCommas(const std::string& list) { return KRSplitAt(list, ','); }

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ",") + n;
    return out;
}

// The lines of a block's text; none when the bytes are not UTF-8 text.
std::optional<std::vector<std::string>> linesOf(std::optional<std::string_view> text) {
    // Read where they are: a block may hold hundreds of megabytes.
    if (text && !platform::isValidUTF8(*text)) return std::nullopt;
    return VQBigTextFile::splitStringIntoLines(text ? std::optional<std::string>(*text) : std::nullopt);
}

std::optional<std::vector<std::string>> blockLines(const KRStreamingEntry& entry) {
    if (entry.data) {
        if (!platform::isValidUTF8(*entry.data)) return std::nullopt;
        return VQBigTextFile::splitStringIntoLines(entry.data);
    }
    return linesOf(KRStreamingBlockText(entry));
}

// A block that came in a buffer of its own, taken over as an array of bytes
// (none for a block of text).
KRStreamingCommunication::Lines takeBuffer(const KRStreamingEntry& entry) {
    if (!entry.buffer || !entry.buffer->bytes) return nullptr;
    MutableCharacterArray array(entry.buffer->bytes.release(), long(entry.buffer->size), 1, 1, VQAdoptBuffer{});
    return VQCharacterArrayContainer::createArrayWithMutableObject(array);
}

// A document of the application's own, opened as a new untitled copy of the
// file (a template), without entering the recent-documents list.
AmbrelDocument* createTemplateFromName(const std::string& path) {
    MBDocumentController& controller = MBDocumentController::sharedDocumentController();
    controller.stopPuttingEntriesInRecentMenu();
    std::string error;
    AmbrelDocument* document = controller.openDocumentWithContentsOfURL(path, true, &error);
    controller.startPuttingEntriesInRecentMenu();
    if (document) document->makeUntitled();
    return document;
}

}  // namespace

// ---- open ----

namespace {

// The path with every link and ".." resolved, when it names something strictly
// inside the folder (itself resolved); none otherwise, or when either is missing.
std::optional<fs::path> resolvedInside(const fs::path& folder, const fs::path& path) {
    std::error_code ec;
    const fs::path base = fs::canonical(folder, ec);
    if (ec || base.empty()) return std::nullopt;
    const fs::path file = fs::canonical(path, ec);
    if (ec) return std::nullopt;
    const auto inside = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    if (inside.first != base.end() || inside.second == file.end()) return std::nullopt;
    return file;
}

fs::path connectFolder() { return fs::path(homeFolder()) / "AmbrelConnect"; }

// What the connector tool hands over: a document it linked or copied straight
// into the application's temporary folder. Nothing else there (the program's
// own temporary files and folders) may be named.
std::optional<fs::path> handedOverDocument(const std::string& file) {
    const fs::path area = VQDataApp::nameOfTempDirectory();
    std::optional<fs::path> path = resolvedInside(area, file);
    std::error_code ec;
    if (!path || path->extension() != ".ambrl" || path->parent_path() != fs::canonical(area, ec)) return std::nullopt;
    return path;
}

}  // namespace

std::optional<std::string> KRStreamingCommunication::openPathFor(const std::string& file) const {
    if (homeFolder().empty() || file.empty() || file[0] == '.' || file.find_first_of("/~") != std::string::npos)
        return std::nullopt;
    // A link planted in the folder may not lead out of it.
    const std::optional<fs::path> path = resolvedInside(connectFolder(), connectFolder() / file);
    if (!path) return std::nullopt;
    return path->string();
}

namespace {

// Why a plain name of the connect folder cannot be opened.
std::string openRefusal(const std::string& file) {
    const char* inFolder = "error: File has to be in ~/AmbrelConnect/";
    if (homeFolder().empty() || file.empty() || file[0] == '.' || file.find_first_of("/~") != std::string::npos)
        return inFolder;
    std::error_code ec;
    const fs::path named = connectFolder() / file;
    if (fs::is_symlink(fs::symlink_status(named, ec)))
        return "error: \"" + file + "\" in ~/AmbrelConnect/ is a link that leads out of the folder or to nothing; "
               "it was not opened";
    if (!fs::exists(named, ec)) return "error: There is no file \"" + file + "\" in ~/AmbrelConnect/";
    return inFolder;
}

}  // namespace

void KRStreamingCommunication::handleOpen(const KRStreamingEntry& entry) {
    std::optional<std::string> path = openPathFor(entry.file);
    // The connector names a full path: its hand-over in the temporary folder,
    // or a file of the connect folder, once every link and ".." is resolved.
    if (!path && entry.fromConnector && !entry.file.empty() && entry.file[0] == '/') {
        std::optional<fs::path> named = resolvedInside(connectFolder(), entry.file);
        if (!named) named = handedOverDocument(entry.file);
        if (named) path = named->string();
    }
    // The connector that handed the file over hears how it went.
    // so does one whose streamed "open" line failed.
    auto refuse = [&](const std::string& text) {
        recordError(entry, text);
        if (entry.reportResult)
            entry.reportResult(text);
        else if (entry.owner != 0 && ownerFailure_)
            ownerFailure_(entry.owner, text);
    };
    if (!path) return refuse(entry.fromConnector ? "error: File has to be in ~/AmbrelConnect/" : openRefusal(entry.file));
    AmbrelDocument* document = createTemplateFromName(*path);
    if (!document) return refuse("error: Failed to open the file");
    setDocumentFocus(document);
    record(entry, "Opened the file", false);
    if (entry.reportResult) entry.reportResult("Opened the file");
    focusChanged();
}

// ---- append and overwrite ----

KRStreamingCommunication::BlockTargets KRStreamingCommunication::blockTargets(const std::string& list,
                                                                            DataDocumentTable& table,
                                                                            size_t limit) {
    BlockTargets targets;
    std::vector<std::string> missing, refused;
    for (const std::string& name : splitAtCommas(list)) {
        AmbrelColumn* column = columnWithNameInTable(name, table);
        if (!column) {
            missing.push_back(name);
        } else if (column->canBeModified()) {
            if (targets.columns.size() < limit) targets.columns.push_back(column);
        } else {
            refused.push_back(name);
        }
    }
    if (!refused.empty())
        targets.refusal = "error: The column(s) " + joined(refused) + " can't be modified.";
    else if (!missing.empty())
        targets.refusal = "error: The column(s) " + joined(missing) + " can't be found.";
    return targets;
}

namespace {

// The row a block goes to: the end of the longest modifiable column it names.
int64_t appendRow(const std::string& list, DataDocumentTable& table) {
    int64_t row = 0;
    for (const std::string& name : splitAtCommas(list))
        if (AmbrelColumn* c = KRStreamingCommunication::columnWithNameInTable(name, table); c && c->canBeModified())
            row = std::max(row, c->howManyEntries());
    return row;
}

}  // namespace

// A large block of plain number lines for a number column goes in as one
// stream of bytes read on every processor, instead of a text per line; what
// lands in the table is the same. A block in a buffer of its own becomes the
// column's texts as it is. Anything else takes the general route.
bool KRStreamingCommunication::appendPlainNumbers(const KRStreamingEntry& entry, const Lines& taken,
                                                  AmbrelDocument& document) {
    constexpr size_t kLargeBlock = size_t(1) << 16;
    const std::optional<std::string_view> text =
        taken ? std::optional<std::string_view>(std::in_place, taken->constCharPointer(), size_t(taken->length()))
              : KRStreamingBlockText(entry);
    if (!text || text->size() < kLargeBlock) return false;
    DataDocumentTable& table = document.dataTable();
    // A block of one value per line fills the first column it names.
    BlockTargets targets = blockTargets(entry.columns, table, 1);
    if (targets.refusal || targets.columns.empty()) return false;
    if (targets.columns.front()->className() != "KRDataColumnSpecified") return false;
    auto fresh = taken ? KRDataColumnSpecified::createFromLinesOfPlainNumbers(taken, &document)
                       : KRDataColumnSpecified::createFromLinesOfPlainNumbers(*text, &document);
    if (!fresh) return false;
    const int64_t lineCount = fresh->howManyEntries();
    KRTableImporter(table).performOverwriteRowsOverwriteColumnsWithColumns({appendRow(entry.columns, table)},
                                                                          targets.columns, {fresh});
    record(entry, "appended " + entry.columns + " with " + std::to_string(lineCount) + " lines", false);
    return true;
}

void KRStreamingCommunication::handleAppend(const KRStreamingEntry& entry) {
    AmbrelDocument* document = currentFile();
    if (!document) return recordError(entry, "error: Need to create or open a file before appending data.");
    // Refused number lines leave the taken bytes as they came: the general route reads them there.
    const Lines taken = takeBuffer(entry);
    if (appendPlainNumbers(entry, taken, *document)) return;
    std::optional<std::vector<std::string>> lines =
        taken ? linesOf(std::string_view(taken->constCharPointer(), size_t(taken->length()))) : blockLines(entry);
    if (!lines) return recordError(entry, "error: The data block is not UTF-8 text.");
    const size_t lineCount = lines->size();
    // Every line of a block is data (no comment lines, no title row), split
    // at tabs, commas or spaces. The converter always answers columns, so
    // "Nothing imported." is never the result here.
    std::vector<std::vector<std::string>> converted =
        DataDocumentTable_PasteSpecial::convertLinesToColumns(*lines, true, true, true, nullptr);
    if (converted.empty()) return;
    DataDocumentTable& table = document->dataTable();
    // Every modifiable column named counts toward the row the data go to.
    const int64_t startRow = appendRow(entry.columns, table);
    BlockTargets targets = blockTargets(entry.columns, table, converted.size());
    if (targets.refusal) return recordError(entry, *targets.refusal);
    std::vector<KRTableImporter::ColumnPtr> fresh;
    for (size_t i = 0; i < targets.columns.size(); ++i) {
        auto column = KRDataColumnString::createNonGraphicalEmptyFor(document);
        column->replaceData(&converted[i]);
        fresh.push_back(column);
    }
    KRTableImporter(table).performOverwriteRowsOverwriteColumnsWithColumns({startRow}, targets.columns, fresh);
    record(entry, "appended " + entry.columns + " with " + std::to_string(lineCount) + " lines", false);
}

void KRStreamingCommunication::handleOverwrite(const KRStreamingEntry& entry) {
    AmbrelDocument* document = currentFile();
    if (!document) return recordError(entry, "error: Need to create or open a file before adding data.");
    DataDocumentTable& table = document->dataTable();
    BlockTargets targets = blockTargets(entry.columns, table, SIZE_MAX);
    if (targets.refusal) return recordError(entry, *targets.refusal);
    std::optional<std::vector<std::string>> lines = blockLines(entry);
    if (!lines) return recordError(entry, "error: The data block is not UTF-8 text.");
    const size_t lineCount = lines->size();
    KRTableImporter::IndexSet positions;
    for (AmbrelColumn* c : targets.columns)
        if (auto at = table.locationOfColumn(c)) positions.push_back(*at);
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    document->startingAnUndoStream();
    KRTableImporter(table).insertLines(*lines, false, positions, -1, false, false, true, false, nullptr);
    document->endingAnUndoStream();
    record(entry, "overwrote " + entry.columns + " with " + std::to_string(lineCount) + " lines", false);
}

// ---- clear undo, show ----

void KRStreamingCommunication::handleClearUndo(const KRStreamingEntry& entry) {
    if (AmbrelDocument* document = currentFile())
        if (platform::UndoManager* undo = document->undoManager()) undo->removeAllActions();
    record(entry, "cleared the undo stack.", false);
}

void KRStreamingCommunication::handleShow(const KRStreamingEntry& entry) {
    if (entry.what != "definitions") return recordError(entry, "error: Invalid argument for show");
    if (AmbrelDocument* document = currentFile()) document->openParameterDrawer();
    record(entry, "showed definitions", false);
}
