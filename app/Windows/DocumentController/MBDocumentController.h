#pragma once
// The application's document controller: it tells the kind of a file by the
// table of import formats, opens documents and data files (a data file opens
// as a new untitled document with the data imported, as the Import action
// reads it: the two take the same files), makes new untitled documents
// from the user's template, chooses the default save format and keeps the
// recent-documents list, which template openings stay out of. The open
// documents belong to it until they are closed. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Windows/DocumentController/KRAutosaveFolder.h"
#include "platform/UI/Control.h"

namespace platform {
class Menu;
class RunLoop;
}
class AmbrelDocument;
class KRDataObjectDocument;

class MBDocumentController : public platform::ControlTarget {
public:
    // The type identifiers of the package and the single-file document.
    static constexpr const char* kPackageType = "org.ambrel.ambrel.package";
    static constexpr const char* kSingleFileType = "org.ambrel.ambrel.file";
    // The older name of the package type, also the type of data files opened as documents.
    static constexpr const char* kAmbrelDocument = "Ambrel Document";
    static constexpr const char* kTicketType = "Ambrel Ticket";
    static constexpr const char* kDataStoreType = "DataStore Document";
    static constexpr double kAutosavingDelay = 30;

    static MBDocumentController& sharedDocumentController();
    MBDocumentController();
    ~MBDocumentController() override;
    MBDocumentController(const MBDocumentController&) = delete;
    MBDocumentController& operator=(const MBDocumentController&) = delete;

    // By the table of import formats: the program's documents and tickets,
    // a data-store document (also any folder holding "DataObject.plist"),
    // kAmbrelDocument for every data file the import reads; none for a kind
    // of file the program does not read.
    static std::optional<std::string> typeForContentsOfURL(const std::string& path);
    // "Default File Format": 0 (or none) the package, 1 the single file;
    // any other value the framework's default, the package.
    static std::string defaultType();
    static std::string displayNameForType(const std::string& type);

    // Opens a document, or a data file as a new untitled document with its
    // data imported; none (with *error) when nothing could be opened. A file
    // the import refuses (a kind nothing reads, binary data under a text
    // name) is refused with the import's message and opens no document, and
    // so is one nothing could be read from (the new document goes unshown).
    AmbrelDocument* openDocumentWithContentsOfURL(const std::string& path, bool display, std::string* error);
    // A data-store object (a ".dobject" folder, or any folder holding
    // "DataObject.plist") opens in its own editor, kept beside the documents
    // (the same folder twice: the editor already open). It enters the recent
    // list unless its object is kept inside the data store. A folder that
    // holds no readable object still opens, empty.
    KRDataObjectDocument* openDataObjectWithContentsOfURL(const std::string& path, std::string* error);
    std::vector<KRDataObjectDocument*> dataObjectDocuments() const;
    void closeDataObjectDocument(KRDataObjectDocument* document);
    // Opened through the framework: packages and data-store documents enter
    // the recent list, anything else stays out of it.
    AmbrelDocument* openDocumentWithURL(const std::string& path, std::string* error);
    // The open document of that file; none when it is not open.
    AmbrelDocument* documentForURL(const std::string& path) const;
    // A new untitled document: a copy of the user's template when there is one.
    AmbrelDocument* openUntitledDocumentAndDisplay(bool display, std::string* error);
    void closeDocument(AmbrelDocument* document);
    std::vector<AmbrelDocument*> documents() const;
    // Whether the document is one of those open (a window that outlived its document asks).
    bool isOpen(const AmbrelDocument* document) const;
    // The document in front, which the application's menu items act on: the
    // one whose window became key last, else the newest opened or made;
    // after it closes, the newest of those left. None without documents.
    AmbrelDocument* currentDocument() const { return current_; }
    // Its window became key (a document the controller does not hold is ignored).
    void documentBecameKey(AmbrelDocument* document);
    // "Ambrel/New.ambrl" in the user's application-support folder.
    static std::optional<std::string> templateFile();

    // Whether an untitled document is made at launch; otherwise the template
    // gallery is asked for and shown.
    bool applicationShouldOpenUntitledFile();
    // The application's one template gallery, shown (made the first time).
    static void showTemplateGallery();
    bool templateGalleryRequested() const { return templateGalleryRequested_; }

    // The recent-documents list, newest first, at most kMaximumRecent
    // entries; template openings stay out of it. It is kept in
    // "Ambrel/recent.plist" beside the bookmarks, written whole or not at all.
    static constexpr size_t kMaximumRecent = 20;
    void noteNewRecentDocument(const std::string& path);
    // A file taken out of the list (one found missing), and the whole list emptied.
    void removeRecentDocument(const std::string& path);
    void clearRecentDocuments();
    const std::vector<std::string>& recentDocuments() const { return recent_; }
    void stopPuttingEntriesInRecentMenu() { ignoreNewDocuments_ = true; }
    void startPuttingEntriesInRecentMenu() { ignoreNewDocuments_ = false; }

    // The bookmarks of "Ambrel/bookmarks.plist" (path -> data), read when the
    // controller is made. This platform needs no security scope to open a
    // file again, so a bookmark is the plain path; a new one is kept in
    // memory and written back to the file.
    void addInfoForFile(const std::string& path);
    std::optional<std::string> resolveBookmarkedFile(const std::string& path) const;

    // What gives a shown document its window's model; the program sets the
    // window module's maker. Without one, documents are shown without a model.
    using WindowMaker = std::function<void(AmbrelDocument& document, bool newWindow)>;
    static void setWindowMaker(WindowMaker maker);

    // ---- autosaving (MBDocumentController+Autosave.cpp) ----
    // Once started, every autosaving delay the open documents with changes
    // not yet autosaved are written aside into the user's autosave folder
    // (KRAutosaveFolder), titled and untitled alike, through the document's
    // own writer; their own files are never touched. An autosave goes when
    // its document is saved, closed without changes or its changes are
    // thrown away; the autosaves of a program that died are offered at the
    // next start. The delay is the user default "Autosaving Delay" in
    // seconds (the display tests shorten it), kAutosavingDelay when it is
    // unset or not positive.
    static double autosavingDelay();
    // In `folder` (none: the user's); false, with the reason, when the
    // folder cannot be used (nothing is autosaved then).
    bool startAutosaving(platform::RunLoop& loop, std::string* error,
                         const std::optional<std::string>& folder = std::nullopt);
    // The session ends: what is still autosaved is offered at the next start.
    void stopAutosaving();
    bool autosaving() const { return autosaves_ != nullptr; }
    // Every document with changes not yet autosaved, autosaved now, unless a
    // change is under way (it waits for the next turn, as a document that is
    // read-only or being read does); one whose file holds all of it again
    // lets its autosave go. A document whose autosave fails keeps its
    // changes unautosaved, so the next turn tries again; the failure is told
    // once (in the message centre and to the failure teller) until one of
    // its autosaves succeeds again. Answers how many failed.
    int autosaveDocuments();
    bool autosaveDocument(AmbrelDocument& document, std::string* error);
    // What the user is told when a document could not be autosaved.
    struct AutosaveFailure {
        std::string message, information;
    };
    static AutosaveFailure autosaveFailure(const AmbrelDocument& document, const std::string& folder,
                                           const std::string& reason);
    // Who tells it: the program shows it in the document's window. Called
    // from inside the autosave turn (what it shows waits for the turn's end).
    using AutosaveFailureTeller = std::function<void(AmbrelDocument& document, const AutosaveFailure& failure)>;
    void setAutosaveFailureTeller(AutosaveFailureTeller teller) { autosaveFailureTeller_ = std::move(teller); }
    // The user threw the document's changes away: its autosave goes too.
    void discardAutosave(AmbrelDocument& document);
    // The autosaves programs that died left behind, oldest first (none
    // before autosaving started): those to offer, and those a reopening
    // failed for (or that a program died reopening), which are never offered
    // again but told once (unopenedOffer) and then moved aside or discarded.
    std::vector<KRAutosaveFolder::Entry> recoverableDocuments() const;
    std::vector<KRAutosaveFolder::Entry> unopenedDocuments() const;
    // Each opened from its autosave and shown, as the document of its own
    // file (or untitled) with the changes its file lacks, its autosave kept
    // as this program's. Each is marked as not opened before it is read (a
    // program that dies reading it leaves it marked); one that cannot be
    // read stays marked with its reason and comes back in *unopened, and
    // what else went wrong in *failures.
    std::vector<AmbrelDocument*> reopenRecoveredDocuments(const std::vector<KRAutosaveFolder::Entry>& entries,
                                                          std::vector<std::string>* failures,
                                                          std::vector<KRAutosaveFolder::Entry>* unopened = nullptr);
    void discardRecoveredDocuments(const std::vector<KRAutosaveFolder::Entry>& entries);
    // Moved out of the autosave folder into `folder` (KRAutosaveFolder::moveOut):
    // the paths they went to; one that could not be moved stays, its reason in *failures.
    std::vector<std::string> keepRecoveredDocumentsAside(const std::vector<KRAutosaveFolder::Entry>& entries,
                                                         const std::string& folder, std::vector<std::string>* failures);
    // What the program asks about them: the heading, the list of documents
    // and the buttons, in the order of the answers.
    struct RecoveryOffer {
        enum Answer { Reopen = 0, NotNow = 1, Discard = 2 };
        std::string message, information;
        std::vector<std::string> buttons;
    };
    static RecoveryOffer recoveryOffer(const std::vector<KRAutosaveFolder::Entry>& entries);
    // What the program says of autosaves that could not be opened, once:
    // each with its reason, the buttons Keep Aside (into `folder`) and Discard.
    struct UnopenedOffer {
        enum Answer { KeepAside = 0, Discard = 1 };
        std::string message, information;
        std::vector<std::string> buttons;
    };
    static UnopenedOffer unopenedOffer(const std::vector<KRAutosaveFolder::Entry>& entries, const std::string& folder);

    // A menu "Ambrel" with "New File" (action "newDocument:", aimed at the controller).
    std::shared_ptr<platform::Menu> applicationDockMenu();
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // Tests only: a controller read anew from the application-support folder.
    static void resetForTesting();

private:
    static WindowMaker& windowMaker();
    // What the lower modules open documents through: templates as untitled
    // documents, the search window's and the gallery's documents, the
    // gallery's import and the table's examples button.
    static void installOpeners();
    AmbrelDocument* adopt(std::unique_ptr<AmbrelDocument> document, bool display, bool newWindow);
    AmbrelDocument* openThroughTheFramework(const std::string& path, std::string* error);
    AmbrelDocument* openTableFile(const std::string& path, bool spreadsheet, std::string* error);
    AmbrelDocument* openDataFile(const std::string& path, std::string* error);
    // A document made without its window gets it.
    AmbrelDocument* show(AmbrelDocument* document);
    // A document a data file was read into in vain goes, unshown; none, with *error.
    AmbrelDocument* discardUnread(AmbrelDocument* document, const std::string& why, std::string* error);
    static std::string refusal(const std::string& path);
    void saveRecentDocuments() const;
    // A document closes: without changes its autosave goes; with changes
    // nobody reviewed, its autosave stays to be offered again.
    void autosaveOnClose(AmbrelDocument& document);
    void documentWasSaved(const void* object);

    std::vector<std::unique_ptr<AmbrelDocument>> documents_;
    struct OpenDataObject {
        std::string path;
        std::unique_ptr<KRDataObjectDocument> document;
    };
    std::vector<OpenDataObject> dataObjects_;
    AmbrelDocument* current_ = nullptr;
    std::vector<std::string> recent_;
    std::map<std::string, std::string> bookmarkForFiles_;
    bool ignoreNewDocuments_ = false;
    bool templateGalleryRequested_ = false;
    std::unique_ptr<KRAutosaveFolder> autosaves_;
    platform::RunLoop* autosaveLoop_ = nullptr;
    uint64_t autosaveTimer_ = 0;
    std::vector<const AmbrelDocument*> autosaveFailureTold_;
    AutosaveFailureTeller autosaveFailureTeller_;
};
