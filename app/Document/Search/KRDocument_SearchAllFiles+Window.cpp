// The window side of the document search: the filter, the result table that
// follows it with row moves, the selected document's panel and popover, and
// the path menu.
#include "app/Document/Search/KRDocument_SearchAllFiles.h"

#include "shared/Support/Misc/VQWindowAdditions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Event.h"
#include "platform/Text/AsciiCase.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Misc/VQWindowAdditions.h"

namespace {

// Guards documentOpener(), which setDocumentOpener writes and openFile copies.
std::mutex& openerLock() {
    static std::mutex m;
    return m;
}
std::function<bool(const std::string&)>& documentOpener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

// Text of nothing but white space gives an empty string, so callers need to test for emptiness
// only.
std::string trimmed(const std::string& text) {
    const char* space = " \t\r\n\f\v";
    const size_t b = text.find_first_not_of(space);
    if (b == std::string::npos) return {};
    return text.substr(b, text.find_last_not_of(space) - b + 1);
}

}  // namespace

// Collects the matching paths in the order of everyFileAvailable_ and leaves it to showResults to
// turn them into row changes.
void KRDocument_SearchAllFiles::updateSearch() {
    if (!ready()) return;
    // A limit that is switched off becomes an infinity, so the entries are compared with two
    // bounds in every case.
    const double minTime = filter_.findAfter ? filter_.after : -std::numeric_limits<double>::infinity();
    const double maxTime = filter_.findBefore ? filter_.before : std::numeric_limits<double>::infinity();
    std::vector<std::string> words;
    const std::string all = trimmed(platform::asciiLowercase(filter_.words));
    // Splits at single spaces and drops empty pieces: "red  fox" gives "red" at 0 to 3, nothing at
    // 4, "fox" at 5 to 8, then start is 9 and the loop ends. Empty text takes one pass and adds no
    // word.
    for (size_t start = 0; start <= all.size();) {
        size_t end = all.find(' ', start);
        if (end == std::string::npos) end = all.size();
        if (std::string word = trimmed(all.substr(start, end - start)); !word.empty()) words.push_back(word);
        start = end + 1;
    }
    const std::string folder = trimmed(platform::asciiLowercase(filter_.folder));
    const std::string file = trimmed(platform::asciiLowercase(filter_.fileName));
    // Without any condition each entry is taken without being asked.
    const bool everything = words.empty() && folder.empty() && file.empty() && !filter_.findAfter && !filter_.findBefore;
    std::vector<std::string> result;
    for (const auto& entry : everyFileAvailable_)
        if (everything || entry.foundInCombined(words, folder, file, minTime, maxTime))
            result.push_back(entry.fullFileName());
    showResults(result);
}

void KRDocument_SearchAllFiles::timeInformationChanged(bool afterPicker) {
    // A picker whose condition is off does not affect the limits, so the result would stay the
    // same.
    if (afterPicker ? !filter_.findAfter : !filter_.findBefore) return;
    updateSearch();
}

// Rows found later move up, rows not found are inserted, and what is left
// behind the result is removed: the table animates exactly these changes.
void KRDocument_SearchAllFiles::showResults(const std::vector<std::string>& result) {
    // Each recorded change counts its rows in the table as the changes before it left it, so they
    // must be replayed in order. Rows A B C with the result C A give Move 2 to 0 (C A B), nothing
    // for A, then Remove 2.
    rowChanges_.clear();
    auto& rows = entriesInResultTable_;
    for (size_t i = 0; i < result.size(); ++i) {
        // Rows before i already equal the result, so the search starts at i. Each pass leaves at
        // least i + 1 rows, which keeps the insertion at i within range.
        auto found = std::find(rows.begin() + static_cast<std::ptrdiff_t>(std::min(i, rows.size())), rows.end(), result[i]);
        if (found == rows.end()) {
            rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(i), result[i]);
            rowChanges_.push_back({RowChange::Kind::Insert, 0, static_cast<int64_t>(i)});
        } else if (static_cast<size_t>(found - rows.begin()) != i) {
            const int64_t from = found - rows.begin();
            // Taken out before the erase, which invalidates the iterator.
            std::string moved = std::move(*found);
            rows.erase(found);
            rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(i), std::move(moved));
            rowChanges_.push_back({RowChange::Kind::Move, from, static_cast<int64_t>(i)});
        }
    }
    // Removed from the end, so that no removal shifts the index of a later one.
    for (size_t r = rows.size(); r > result.size(); --r)
        rowChanges_.push_back({RowChange::Kind::Remove, static_cast<int64_t>(r - 1), 0});
    rows.resize(result.size());
    const size_t total = everyFileAvailable_.size();
    // Tested first: with no documents at all, 0 rows would also equal the total.
    if (rows.empty())
        firstColumnTitle_ = "No file found";
    else if (rows.size() == total)
        firstColumnTitle_ = "All Files (" + std::to_string(total) + ")";
    else
        firstColumnTitle_ = std::to_string(rows.size()) + " / " + std::to_string(total) + " Files match";
}

// Rows hold paths, not positions in everyFileAvailable_, so the entry is looked up by its path;
// null when the row is out of range or the path is no longer listed. The pointer leads into that
// vector and is good only until the list changes.
const KRDocument_SearchAllFiles::Entry* KRDocument_SearchAllFiles::entryForRow(int64_t row) const {
    if (row < 0 || row >= static_cast<int64_t>(entriesInResultTable_.size())) return nullptr;
    const std::string& path = entriesInResultTable_[static_cast<size_t>(row)];
    for (const auto& entry : everyFileAvailable_)
        if (entry.fullFileName() == path) return &entry;
    return nullptr;
}

std::string KRDocument_SearchAllFiles::resultCell(const std::string& column, int64_t row) const {
    const Entry* entry = entryForRow(row);
    if (!entry) return {};
    if (column == "File Name") return entry->fileName();
    if (column == "Path") return "file://" + entry->fullFileName();
    return {};
}

// The first showing starts the gathering. Later ones catch up on the saves noted while the window
// was hidden, for which scheduleFileUpdate posts nothing.
void KRDocument_SearchAllFiles::bringWindowToFront() {
    if (!loaded_) {
        loaded_ = true;
        visible_ = true;
        findAllFilesOnDisk();
        return;
    }
    applyPendingChanges();
    visible_ = true;
}

// No row, or one without an entry, clears the selection. The popover closes in each case, as its
// row belongs to the details shown so far.
void KRDocument_SearchAllFiles::selectResultRow(std::optional<int64_t> row) {
    closePopover();
    const Entry* entry = row ? entryForRow(*row) : nullptr;
    if (!entry) {
        entrySelected_.reset();
    } else {
        // The selection is kept as a path, so the same document at another row does not load its
        // content again.
        if (entrySelected_ && *entrySelected_ == entry->fullFileName()) return;
        entrySelected_ = entry->fullFileName();
    }
    updateSelectedFileInformation();
}

// Also called for an unchanged selection after a save, to load the content anew.
void KRDocument_SearchAllFiles::updateSelectedFileInformation() {
    currentFile_.reset();
    if (entrySelected_) currentFile_ = KRDocument_Search_FileContent::initWithFileName(*entrySelected_);
}

bool KRDocument_SearchAllFiles::doubleClickInTableForRow(int64_t row) {
    openFile(row);
    return true;
}

std::vector<std::string> KRDocument_SearchAllFiles::contextMenuTitles(const std::string& path) {
    return {"Open", "Show in Finder", "Move to Trash", "Move " + path + " to Trash"};
}

// The cell gets the path along with the row, so that entryBehindView can later tell whether the
// row still shows the same document.
std::shared_ptr<KRDocument_SearchAllFiles_Entry_Path> KRDocument_SearchAllFiles::pathCellForRow(int64_t row) {
    const Entry* entry = entryForRow(row);
    if (!entry) return nullptr;
    return std::make_shared<KRDocument_SearchAllFiles_Entry_Path>(*this, row, entry->fullFileName());
}

// Rows may have moved since the cell was made; a cell whose row now holds another path gives none,
// and a double click on it opens nothing.
std::optional<int64_t> KRDocument_SearchAllFiles::entryBehindView(const KRDocument_SearchAllFiles_Entry_Path& view) const {
    const Entry* entry = entryForRow(view.row());
    if (!entry || entry->fullFileName() != view.documentPath()) return std::nullopt;
    return view.row();
}

void KRDocument_SearchAllFiles::doubleClickedOnPath(const KRDocument_SearchAllFiles_Entry_Path& view) {
    if (auto row = entryBehindView(view)) openFile(*row);
}

// The opener is one for the whole process, shared by every search object.
void KRDocument_SearchAllFiles::setDocumentOpener(std::function<bool(const std::string&)> opener) {
    std::lock_guard<std::mutex> guard(openerLock());
    documentOpener() = std::move(opener);
}

void KRDocument_SearchAllFiles::openFile(int64_t row) {
    const Entry* entry = entryForRow(row);
    if (!entry) return;
    std::function<bool(const std::string&)> opener;
    {
        // Copied under the lock but called after its release, so an opener that sets another
        // opener does not deadlock.
        std::lock_guard<std::mutex> guard(openerLock());
        opener = documentOpener();
    }
    if (opener) opener(entry->fullFileName());
}

void KRDocument_SearchAllFiles::showFile(int64_t row) {
    if (const Entry* entry = entryForRow(row)) platform::Workspace::revealFile(entry->fullFileName());
}

// Whatever the outcome, the document leaves the list once the system has
// answered: a failed move leaves it on disk, to be found by the next reload.
void KRDocument_SearchAllFiles::moveToTrash(int64_t row) {
    const Entry* entry = entryForRow(row);
    if (!entry) return;
    std::weak_ptr<KRDocument_SearchAllFiles> weak = weak_from_this();
    // The path is kept rather than the row, which may belong to another document by the time the
    // system answers.
    const std::string path = entry->fullFileName();
    platform::Workspace::moveToTrash(path, [weak, path](bool) {
        // The list is the main thread's, so the removal is posted there; the weak pointer lets the
        // search go away in the meantime.
        platform::RunLoop::main().perform([weak, path] {
            if (auto self = weak.lock()) self->fileWasMovedToTrash(path);
        });
    });
}

// The key and row name the button: the same button again closes its popover, another one replaces
// it. The row counts in the selected document's columnList, not in the result table.
void KRDocument_SearchAllFiles::togglePopover(int64_t row, const std::string& key, unsigned modifierFlags) {
    if (popoverButton_ && popoverButton_->first == row && popoverButton_->second == key) {
        closePopover();
        return;
    }
    const auto* rows = currentFile_ ? &currentFile_->columnList() : nullptr;
    // A row without content returns before closePopover, so a popover already open stays.
    if (!rows || row < 0 || row >= static_cast<int64_t>(rows->size())) return;
    closePopover();
    const platform::PropertyList* property = (*rows)[static_cast<size_t>(row)].get("Property");
    const platform::PropertyList* text = property ? property->get(key) : nullptr;
    popoverButton_ = std::make_pair(row, key);
    popoverOnLeft_ = (modifierFlags & platform::ModifierFlags::kOption) != 0;
    // A missing or non-text property still opens the popover, with empty text.
    popoverText_ = text && text->isString() ? text->asString() : std::string();
    popoverLinks_ = platform::detectLinks(popoverText_);
    VQWindowAdditions::setVisualEffectForPopup(popoverBackground_);
}
