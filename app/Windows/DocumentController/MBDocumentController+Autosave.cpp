// Autosaving: the changed documents written aside on a timer of the run
// loop, the autosaves kept in step with saves and closes, and those of a
// program that died offered and reopened at the next start.
#include "app/Windows/DocumentController/MBDocumentController.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "app/Document/AmbrelDocument.h"
#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace fs = std::filesystem;
using Entry = KRAutosaveFolder::Entry;

namespace {

constexpr const char* kDelaySetting = "Autosaving Delay";

double secondsNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Cuts the fraction of a second off and writes the time in the computer's own time zone.
std::string localTime(double seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::optional<std::string> fileOf(const AmbrelDocument& document) {
    if (document.fileName().empty()) return std::nullopt;
    return document.fileName();
}

// What programs that ended left behind: those a reopening failed for, or the others.
std::vector<Entry> leftBehindUnopened(const KRAutosaveFolder* autosaves, bool unopened) {
    // Before autosaving has started there is no folder to look in, which gives an empty list and
    // no error.
    if (!autosaves) return {};
    std::vector<Entry> found = autosaves->leftBehind();
    // Drops the entries whose mark differs from the one asked for. With unopened false, an entry
    // that carries a reason compares true with false and goes; one without a reason stays.
    std::erase_if(found, [unopened](const Entry& entry) { return entry.unopened.has_value() != unopened; });
    return found;
}

}  // namespace

// A setting that is zero or negative gives the built-in delay, so the timer never gets an interval
// that is not positive.
double MBDocumentController::autosavingDelay() {
    const double seconds = platform::Settings::number(kDelaySetting);
    return seconds > 0 ? seconds : kAutosavingDelay;
}

bool MBDocumentController::startAutosaving(platform::RunLoop& loop, std::string* error,
                                           const std::optional<std::string>& folder) {
    // A second start keeps the first folder, loop and timer and reports success, even when it
    // names another folder. stopAutosaving() has to come first to change them.
    if (autosaves_) return true;
    const std::optional<std::string> place = folder ? folder : KRAutosaveFolder::userFolder();
    if (!place) {
        if (error) *error = "There is no folder to autosave documents in (neither XDG_DATA_HOME nor HOME is set).";
        return false;
    }
    auto autosaves = std::make_unique<KRAutosaveFolder>(*place);
    // Opened while still a local object: when it fails, autosaves_ stays empty, the other methods
    // go on treating autosaving as not started, and a later call can try again.
    if (!autosaves->open(error)) return false;
    autosaves_ = std::move(autosaves);
    autosaveLoop_ = &loop;
    const auto delay = std::chrono::duration_cast<platform::RunLoop::Clock::duration>(
        std::chrono::duration<double>(autosavingDelay()));
    // The repeating timer and the observer below both hold a bare pointer to this controller, so
    // both must be gone before it is destroyed. stopAutosaving(), which the destructor calls, sees
    // to that.
    autosaveTimer_ = loop.scheduleTimer(delay, [this] { autosaveDocuments(); }, true);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, "KRDocumentSaved", nullptr, [this](const platform::Notification& n) { documentWasSaved(n.object); });
    return true;
}

// Undoes startAutosaving() and does nothing when autosaving is not running. Dropping the folder
// object ends the session, while the packages of documents still edited stay on the disk, for a
// later start to offer.
void MBDocumentController::stopAutosaving() {
    if (!autosaves_) return;
    if (autosaveLoop_ && autosaveTimer_) autosaveLoop_->cancel(autosaveTimer_);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    autosaveTimer_ = 0;
    autosaveLoop_ = nullptr;
    autosaves_.reset();
    autosaveFailureTold_.clear();
}

// One pass over the open documents. The result counts the documents whose autosave failed in this
// pass, including those the user has been told about before; documents put off to the next turn
// are not counted.
int MBDocumentController::autosaveDocuments() {
    // A modal panel runs the loop in the middle of a change: the next turn.
    if (KRDependencyBase::expectingChanges()) return 0;
    int failed = 0;
    for (AmbrelDocument* document : documents()) {
        // Its file holds all of it again (a revert to it, say): nothing to keep aside.
        if (!document->isDocumentEdited()) {
            discardAutosave(*document);
            continue;
        }
        // An autosave that went (its folder removed with it) is written again.
        std::error_code ec;
        // A document never autosaved has an empty path, for which is_directory() is false, so it
        // goes on to be written. The error code keeps a missing folder from throwing.
        if (!document->hasUnautosavedChanges() && fs::is_directory(document->autosavedContentsPath(), ec)) continue;
        // A background import writing into its table, a read under way: the next turn.
        if (document->isReadOnly() || document->beingRead() || document->closingScript()) continue;
        std::string error;
        // The user hears of a failure once until an autosave succeeds again. With the passes
        // failing, failing, succeeding and failing, the first and the fourth are told, because the
        // success takes the document off the list.
        const bool told = std::count(autosaveFailureTold_.begin(), autosaveFailureTold_.end(), document) > 0;
        if (autosaveDocument(*document, &error)) {
            std::erase(autosaveFailureTold_, document);
            continue;
        }
        ++failed;
        if (told) continue;
        autosaveFailureTold_.push_back(document);
        const AutosaveFailure failure = autosaveFailure(*document, autosaves_->folder(), error);
        VQMessageCenter::addMessageLongVersion(failure.message, failure.information);
        if (autosaveFailureTeller_) autosaveFailureTeller_(*document, failure);
    }
    return failed;
}

MBDocumentController::AutosaveFailure MBDocumentController::autosaveFailure(const AmbrelDocument& document,
                                                                            const std::string& folder,
                                                                            const std::string& reason) {
    char seconds[32];
    // Writes the shortest text for the number, without regard to the locale: 30.0 becomes "30" and
    // 2.5 becomes "2.5".
    const auto [end, ec] = std::to_chars(seconds, seconds + sizeof seconds, autosavingDelay());
    const std::string every = ec == std::errc() ? std::string(seconds, end) : std::string("30");
    AutosaveFailure failure;
    failure.message = "The document \u201C" + document.displayName() + "\u201D could not be autosaved.";
    // A reason that names the folder says where already.
    failure.information = reason.find(folder) != std::string::npos
                              ? reason
                              : "It could not be written into the autosave folder \u201C" + folder + "\u201D" +
                                    (reason.empty() ? std::string(".") : ": " + reason);
    // Added to both forms of the text above, so the user reads what is at stake whether or not the
    // reason named the folder.
    failure.information += "\n\nIts latest changes are only in Ambrel until you save it: should Ambrel end now, they "
                           "would be lost. Ambrel tries to autosave it again every " + every + " seconds.";
    return failure;
}

bool MBDocumentController::autosaveDocument(AmbrelDocument& document, std::string* error) {
    if (!autosaves_) {
        if (error) *error = "Autosaving has not started.";
        return false;
    }
    const fs::path kept = document.autosavedContentsPath();
    // True for a document never autosaved and for one whose package lies outside the current
    // folder. Otherwise the file name is taken from the kept path, so that a document goes on
    // using one package instead of gathering a new one at each turn.
    const bool first = kept.empty() || kept.parent_path() != fs::path(autosaves_->folder());
    const std::string name = first ? autosaves_->newName() : kept.filename().string();
    const std::optional<std::string> original = fileOf(document);
    // Entered before it is written: a program that dies while writing leaves
    // a package the index names (or none), never one nobody knows of, which
    // the folder would take for a leftover. A later autosave replaces its
    // package whole or not at all; a first one that fails leaves nothing.
    const Entry entry{name, original, document.displayName(), secondsNow(), {}, std::nullopt};
    if (!autosaves_->record(entry, error)) return false;
    const std::string path = autosaves_->pathOf(name);
    if (!document.writeToPathOfType(path, kAmbrelDocument, AmbrelDocument::SaveOperation::AutosaveElsewhere, error)) {
        // For a first autosave this takes back the entry recorded above. After a later one the
        // entry stays, because the earlier package it names is still there to be reopened.
        if (first) autosaves_->remove(name);
        return false;
    }
    // Set after the write has succeeded. A first attempt that fails leaves the path as it was, so
    // the next turn counts as a first one again and takes a new name.
    document.setAutosavedContentsPath(path);
    return true;
}

// Makes the document forget its autosave, and removes package and entry when they lie in the
// current folder. A package kept elsewhere, or kept when autosaving is stopped, is forgotten but
// left on the disk.
void MBDocumentController::discardAutosave(AmbrelDocument& document) {
    const fs::path kept = document.autosavedContentsPath();
    if (kept.empty()) return;
    if (autosaves_ && kept.parent_path() == fs::path(autosaves_->folder())) autosaves_->remove(kept.filename().string());
    document.setAutosavedContentsPath({});
}

void MBDocumentController::autosaveOnClose(AmbrelDocument& document) {
    // The list holds bare addresses. A new document could be given the address of a closed one,
    // and a failure of its own would then count as already told.
    std::erase(autosaveFailureTold_, &document);
    // An edited document keeps its autosave through a close. Code that means to throw the changes
    // away calls discardAutosave() before closing, as discardUnread() does.
    if (!document.isDocumentEdited()) discardAutosave(document);
}

// The sender is compared by address with the open documents and is not read itself, so a
// notification from some other object does nothing. A document that still counts as edited after
// the save keeps its autosave.
void MBDocumentController::documentWasSaved(const void* object) {
    for (AmbrelDocument* document : documents())
        if (document == object && !document->isDocumentEdited()) discardAutosave(*document);
}

std::vector<Entry> MBDocumentController::recoverableDocuments() const {
    return leftBehindUnopened(autosaves_.get(), false);
}

std::vector<Entry> MBDocumentController::unopenedDocuments() const {
    return leftBehindUnopened(autosaves_.get(), true);
}

// Takes each entry through the same steps: mark it, read the package, clear the mark, adopt the
// document. Packages that cannot be read go into *unopened with their reason; trouble with the
// index goes into *failures. Both may be null, and one bad entry does not stop the rest.
std::vector<AmbrelDocument*> MBDocumentController::reopenRecoveredDocuments(const std::vector<Entry>& entries,
                                                                           std::vector<std::string>* failures,
                                                                           std::vector<Entry>* unopened) {
    std::vector<AmbrelDocument*> opened;
    if (!autosaves_) return opened;
    const auto fail = [&](const std::string& text) {
        if (failures) failures->push_back(text);
    };
    for (const Entry& entry : entries) {
        const std::string path = autosaves_->pathOf(entry.name);
        std::string error;
        // Marked before it is read: should reading it end the program, the
        // next start tells it once instead of offering it again.
        Entry marked = entry;
        marked.unopened = KRAutosaveFolder::kEndedWhileReopening;
        // A mark that cannot be written is reported, but the reopening goes on: the user's changes
        // matter more than the mark.
        if (!autosaves_->record(marked, &error))
            fail("\u201C" + entry.title + "\u201D could not be marked as being reopened: " + error);
        std::unique_ptr<AmbrelDocument> document = AmbrelDocument::openDocument(path, &error);
        if (!document) {
            marked.unopened = error.empty() ? "It could not be read from \"" + path + "\"." : error;
            if (std::string why; !autosaves_->record(marked, &why))
                fail("\u201C" + entry.title + "\u201D could not be marked as unopened: " + why);
            // record() has made the entry this session's, so leftBehind() will not list it while
            // this program runs. The caller learns of it here.
            if (unopened) unopened->push_back(marked);
            continue;
        }
        document->noteRecoveredFrom(path, entry.original);
        // An untitled one keeps the name it went by (that of the data file it was read from).
        if (!entry.original) document->setUntitledName(entry.title);
        // Kept as this program's: a second crash offers it again.
        Entry taken = entry;
        taken.time = secondsNow();
        taken.unopened.reset();
        // Replaces the marked entry of the same name, with a new time and no reason. When that
        // fails the document is opened all the same and the failure is reported.
        if (!autosaves_->record(taken, &error))
            fail("\u201C" + entry.title + "\u201D was reopened, but its autosave could not be kept: " + error);
        // Goes straight to adopt(), past noteNewRecentDocument(), so the package in the autosave
        // folder does not turn up among the recent documents.
        opened.push_back(adopt(std::move(document), true, true));
    }
    return opened;
}

void MBDocumentController::discardRecoveredDocuments(const std::vector<Entry>& entries) {
    if (!autosaves_) return;
    for (const Entry& entry : entries) autosaves_->remove(entry.name);
}

std::vector<std::string> MBDocumentController::keepRecoveredDocumentsAside(const std::vector<Entry>& entries,
                                                                          const std::string& folder,
                                                                          std::vector<std::string>* failures) {
    std::vector<std::string> kept;
    if (!autosaves_) return kept;
    // Entries are moved one by one. One that cannot be moved keeps its package and entry and is
    // named in *failures, so the result may hold fewer paths than there were entries.
    for (const Entry& entry : entries) {
        std::string error;
        if (std::optional<std::string> path = autosaves_->moveOut(entry, folder, &error))
            kept.push_back(*path);
        else if (failures)
            failures->push_back("\u201C" + entry.title + "\u201D: " + error);
    }
    return kept;
}

MBDocumentController::RecoveryOffer MBDocumentController::recoveryOffer(const std::vector<Entry>& entries) {
    RecoveryOffer offer;
    offer.message = entries.size() == 1 ? std::string("A document was not saved when Ambrel last ended.")
                                        : std::to_string(entries.size()) + " documents were not saved when Ambrel last ended.";
    std::string list;
    for (const Entry& entry : entries) {
        list += "\u2022 " + entry.title;
        // Shows the folder the document's own file is in: "/home/me/Runs.ambrl" gives
        // "(/home/me)". An untitled document has no such file and gets no brackets.
        if (entry.original) list += " (" + fs::path(*entry.original).parent_path().string() + ")";
        list += ", autosaved " + localTime(entry.time) + "\n";
    }
    offer.information = "Their changes were autosaved:\n" + list +
                        "\nReopen opens them with those changes, to be saved; Not Now keeps them for the next start; "
                        "Discard throws the changes away.";
    offer.buttons = {"Reopen", "Not Now", "Discard"};
    return offer;
}

MBDocumentController::UnopenedOffer MBDocumentController::unopenedOffer(const std::vector<Entry>& entries,
                                                                        const std::string& folder) {
    UnopenedOffer offer;
    offer.message = entries.size() == 1
                        ? "The autosave of \u201C" + (entries.empty() ? std::string() : entries[0].title) +
                              "\u201D could not be reopened."
                        : std::to_string(entries.size()) + " autosaved documents could not be reopened.";
    std::string list;
    for (const Entry& entry : entries) {
        list += "\u2022 " + entry.title;
        if (entry.original) list += " (" + fs::path(*entry.original).parent_path().string() + ")";
        // Unlike the list in recoveryOffer(), each line ends with the reason the reopening failed,
        // which KRAutosaveFolder keeps in the entry.
        list += ", autosaved " + localTime(entry.time) + ": " + entry.unopened.value_or(std::string()) + "\n";
    }
    const std::string them = entries.size() == 1 ? "it" : "them";
    offer.information = list + "\nKeep Aside moves " + them + " into \u201C" + folder +
                        "\u201D, where File \u203A Open can try again; Discard throws " + them +
                        " away. Either way Ambrel offers " + them + " no more.";
    offer.buttons = {"Keep Aside", "Discard"};
    return offer;
}
