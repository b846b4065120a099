#pragma once
// The application object. Its class operation registerKinds is the start-up
// that both modes of the program share: every kind that is chosen by a name
// read from a file (data-file formats, variable kinds, colour and marker
// schemes) is registered, the text library is prepared, the lists learn to
// show their refusals in the floating alert and the cache budget learns how
// to ask the open documents for memory. Calling it again changes nothing.
//
// The object itself is the interactive application's: made once (mainApp),
// it reads its switches from the settings, learns the kind of build from
// the build marks of the resource folder, prepares the user's templates
// folder, prunes the main menu by the kind of build when launching has
// finished and, in a pre-release build, starts the listeners of the
// streamed commands. Appearance changes reach every open document.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Windows/Application/VQDataApp.h"
#include "platform/PropertyList/PropertyList.h"

class AmbrelDocument;
class DataDocumentTable;
class KRAmbrelCloudController;
class KRAmbrelScratch;
class MBExampleScriptsController;
class MBScriptTemplateController;
class KRDataObjectDocument;
class KRPreferencesController;
class VQOnlineHelpWindow;
class VQQuickLook;

namespace platform {
class Menu;
class MenuItem;
class TextField;
class View;
}  // namespace platform

class VQAmbrelApp : public VQDataApp {
public:
    static void registerKinds();

    // ---- the object ----
    // The shared object; none before it is made.
    static VQAmbrelApp* mainApp();
    // Makes the shared object (once; later calls answer the same one).
    static VQAmbrelApp& createMainApp();
    // Tests only: the shared object and the cached build kind go.
    static void resetForTesting();

    bool snapToGridOn() const { return snapToGridOn_; }
    bool hoverInformationOn() const { return hoverInformationOn_; }

    // ---- web pages and help ----
    // Settings of the installation: "https" sites (the maker's, the
    // community's, the video service's), the forum's folder on the maker's
    // site and the feedback address.
    static constexpr const char* kMainSiteSetting = "Main Web Site Address";
    static constexpr const char* kCommunitySiteSetting = "Community Site Address";
    static constexpr const char* kVideoSiteSetting = "Video Site Address";
    static constexpr const char* kForumFolderSetting = "Forum Folder";
    static constexpr const char* kFeedbackSetting = "Feedback Email Address";
    // The site without a trailing "/"; none unless it is an "https" address.
    static std::optional<std::string> siteAddress(const char* setting);
    static std::optional<std::string> addressOnSite(const char* setting, const std::string& path);
    // Opens the address with the default application; none is ignored.
    static void displayOnlinePath(const std::optional<std::string>& address);
    // A text without "http" is a page below the help base address.
    void displayOnlineHelpPath(const std::string& text);
    std::optional<std::string> helpName() const;
    enum class Page { Help, DataInputHelp, GettingStarted, CommandLine, Community, Forum, KnowledgeBase, News,
                      VideoChannel };
    // The program's own pages (getting started, data input) open in the help
    // browser on the guides installed with the program, the others with the
    // default application.
    void showPage(Page page);
    // The help browser at a page of the installed guides; false without them.
    bool showInstalledGuide(const std::string& page);
    // The resource "Manual.pdf" with the default application; false without it.
    bool showManual() const;
    // "Contents/Resources" of the resource folder: the manual and images.
    static std::string resourceFolder();
    // A new message to the feedback address, "<program> Feedback" as subject.
    void emailFeedback() const;
    // An "ambrl://" address (percent escapes removed): the example name of
    // "ambrl://example/<name>"; every request is accepted and none acts yet.
    std::optional<std::string> handleURLRequestString(const std::string& text) override;
    // The help browser: a first request for a download ("dmg", "pdf", "zip",
    // "bz2") opens in the default application and one for a data file
    // ("mat", "qxbin") is refused with a message (no identifier for either);
    // others get a fresh identifier.
    struct InitialRequest {
        std::optional<int64_t> identifier;
    };
    static InitialRequest initialRequestFor(const std::string& address);
    // What is sent for a request: "http" becomes "https", downloads are
    // cancelled (none), the forum's sign-up page becomes the application's.
    std::optional<std::string> requestToSend(const std::string& address) const;
    // A page asking for a new window: "ambrl" addresses are handled, others
    // open in the default browser.
    void newWindowRequest(const std::string& address);

    // ---- the application's own windows ----
    // The online help window (made on first use), and its two buttons' actions.
    VQOnlineHelpWindow& onlineHelpWindow();
    void openPageInBrowser();
    void reloadWebView();
    // The licence window (eulaWindow) shows the resource "End User
    // License.rtf" as it is stored, read on first display (empty without
    // it); it and the about window come to the front as key.
    void displayEULA();
    void showAboutWindow() { aboutWindow().makeKeyAndOrderFront(); }
    // The application quits once the current event has been handled.
    static void showTutorial();
    // An error of the domain "Ambrel", code 0, whose description is the
    // text, shown as a modal alert.
    struct ErrorAlert {
        std::string domain;
        int code = 0;
        std::string description;
    };
    void presentErrorString(const std::string& text) { presentedError_ = ErrorAlert{"Ambrel", 0, text}; }
    const std::optional<ErrorAlert>& presentedError() const { return presentedError_; }

    // ---- web requests (blocking; for worker threads) ----
    static constexpr double kRequestTimeoutSeconds = 20;
    // A PEM file of the certificates the program's requests trust in place
    // of the system's; empty for the system's.
    static constexpr const char* kCertificatesSetting = "HTTPS Certificates File";
    // The body of an "https" address (redirects to https only); none on any
    // failure and for every other address: the program's own requests never
    // travel in the clear.
    static std::optional<std::string> downloadData(const std::string& address);
    // The download read as a property list; none unless it is a dictionary.
    static std::optional<platform::PropertyList> getFromServer(const std::string& address);
    // A server's answer read as a property list (XML or binary); none unless a dictionary.
    static std::optional<platform::PropertyList> dictionaryFromAnswer(const std::string& body);
    // Posts the texts and numbers (as decimal texts) of the dictionary as a
    // form in UTF-8; the answer must be a property-list dictionary. Failures
    // go to the message centre ("Nothing came back", "Response was empty",
    // "Error = …, string = …", "Not a dictionary") and answer none.
    static std::optional<platform::PropertyList> postWithURLArguments(const std::string& address,
                                                                      const platform::PropertyList& arguments);
    static std::string applicationSupportFolder();

    // ---- newer builds ----
    // The new part of the server's change list against this build's: none
    // when there is nothing new or the answer is an error page.
    static std::optional<std::string> newChanges(const std::string& server, const std::string& local);
    // The pre-release check, blocking: the new changes when the newest
    // pre-release is not this build; none at any failure.
    static std::optional<std::string> changesOfNewerBeta(const std::string& creationDate);
    // The check on the calling thread, its result handed to the main thread
    // (reportChangesInWindow, not waited for); and on a thread of its own.
    static void checkForBetaVersion(const std::string& creationDate);
    static void periodicallyCheckForBetaVersion(const std::string& creationDate);
    // A pre-release build checks at launch and every ten hours.
    static constexpr int kBetaCheckIntervalSeconds = 36000;
    void startBetaChecks();
    // Keeps the text as the newest pre-release's changes and shows it unless
    // it is empty or snoozed ("ignorethis": the same text; otherwise a text
    // extending the snoozed one until "Snooze Beta Until"). Answers whether shown.
    bool reportChangesInWindow(const std::string& text);
    void newVersionAvailable();
    // The change-list window's text while it is shown.
    const std::optional<std::string>& changeListShown() const { return changeListShown_; }
    // "ignorethis", "oneweek", "twoweek", "threeweek" (any other: a week).
    void slectedSnoozeOption(const std::string& identifier);
    // The update window's snooze: closes it and stores "Snooze" a week from
    // now, written to the settings file at once.
    void snooze();
    // A newer release: its versions page opens and the update item says so.
    void foundANewVersion(const std::string& number);
    void bringUpdateWindowToFront();
    void showReleaseNotes();
    void goToDownloadPage();
    void goToBetaPage();
    void downloadNow();
    void downloadBetaNow();
    // A download's folder holding just one ".zip": unpacked there through
    // the archive layer, then its first ".ambrl" entry opens as a new
    // untitled document. Answers whether a document opened.
    bool finishedDownloadingFilePutInto(const std::string& folder);
    bool finishedCompressingFileInside(const std::string& folder);
    // Seconds since 1970 for the snooze times (tests set their own).
    static void setClockForTesting(std::function<double()> now);

    // ---- menu items ----
    // What the version checks learnt; read for the titles of the update items.
    struct VersionState {
        bool newerReleaseAvailable = false;
        int newestRelease = 0;
        std::optional<std::string> betaChanges;  // lines ended by "\n"
    };
    const VersionState& versionState() const { return versions_; }
    VersionState& versionState() { return versions_; }
    // Enables (and titles or checks) the application's own items; none for
    // an item whose action is not the application's (the default applies).
    std::optional<bool> validateMenuItem(platform::MenuItem& item) const;
    // Selects the rows the text names in the table; the texts of the entries
    // that cannot be read go together into a floating alert at the field.
    // False when no row was gathered (the selection is left as it was).
    bool selectRowNumber(DataDocumentTable& table, const std::string& text, const platform::View* field);
    // The data-object menus (their parent item's tag): one item per open
    // data-object document, tagged with its position in the list. Adding the
    // selected columns is enabled where the object's structure takes them
    // (numbers into "Binary", texts into "String" columns, at least one,
    // none of the wrong kind, no name twice); "No open data objects" alone
    // without documents.
    static constexpr int kAddColumnsToDataObjectTag = 199;
    static constexpr int kAddDataObjectToTableTag = 200;
    void fillDataObjectMenu(platform::Menu& menu, int parentTag, DataDocumentTable* table,
                            const std::vector<KRDataObjectDocument*>& documents);
    // An item's tag outside the list adds nothing (false).
    static bool addColumnsToDataObject(const platform::MenuItem& item, DataDocumentTable& table,
                                       const std::vector<KRDataObjectDocument*>& documents);
    static bool addDataObjectToTable(const platform::MenuItem& item, DataDocumentTable& table,
                                     const std::vector<KRDataObjectDocument*>& documents);
    // The open data-object documents, each once per package: opening one
    // already open shows it again; none (reported) for a package that does
    // not read as a data object. Closing lets its object go.
    KRDataObjectDocument* openDataObjectDocument(const std::string& path);
    std::vector<KRDataObjectDocument*> dataObjectDocuments() const;
    void closeDataObjectDocument(KRDataObjectDocument* document);
    // The switches, each kept in the settings ("Snap To Grid", "Hover On",
    // "Show Help PostIts"); hover posts "KRToggledHover". Switching the help
    // notes on makes a new document (answers the new state).
    void toggleSnapToGrid();
    void toggleHoverTool();
    // The loupe's switch and radii are the shared loupe settings'.
    void toggleLoupeTool();
    void loupeIncreaseDestination();
    void loupeDecreaseDestination();
    void loupeIncreaseSource();
    void loupeDecreaseSource();
    bool magnificationOn() const;
    double magnificationSmallRadius() const;
    double magnificationLargeRadius() const;
    void setMagnificationSmallRadius(double radius);
    void setMagnificationLargeRadius(double radius);
    bool showHelpPostIts();

    // ---- the document in front and the companions ----
    // The document controller's current document; none without one.
    static AmbrelDocument* currentDocument();
    // The row-selection panel's field, and its action: the rows its text
    // names are selected in the current document's table (nothing without one).
    platform::TextField& selectRowNumberField();
    bool selectRowNumber();
    // The quick look of the current document's columns (one for the whole
    // run, made on first use by the maker the program installs; none
    // without one): opened or closed, and filled again.
    static void setQuickLookMaker(std::function<std::unique_ptr<VQQuickLook>()> maker);
    VQQuickLook* quickLook();
    void toggleQuickLook();
    void updateQuickLook();
    KRPreferencesController& preferences() const;
    // The online image service's controller, made on first use.
    std::shared_ptr<KRAmbrelCloudController> cloudController() const;
    void bringUpCloudWindow() const;
    // The menus of the built-in templates, of the user's templates (with the
    // item that opens their folder in the file manager, where the desktop
    // has one) and of the examples folders, made on first use.
    MBScriptTemplateController& builtInTemplateMenu();
    MBScriptTemplateController& userTemplateMenu();
    MBExampleScriptsController& exampleMenu();
    // The search over all documents (the one made before, or a new one kept
    // to the end of the process) and the template gallery, brought to the front.
    static void bringUpDocumentSearch();
    static void showTemplateGallery();
    KRAmbrelScratch& scratch() const;
    // No colour well of any open document stays linked to the colour panel.
    static void deactivateAllColorWells();
    // The document controller keeps a bookmark of the file.
    static void addInfoForFile(const std::string& path);
    // Menu items without a target whose actions the front document's window
    // carries out ("printDocument:", "saveMovieFrames:", "createQTMovie:"):
    // the router the program sets hands them on. False for other items, or
    // when no router or document takes the item.
    using DocumentActionRouter = std::function<bool(platform::MenuItem& item)>;
    // The router also takes the actions the predicate names (the window's
    // forwarded table and graph actions).
    void setDocumentActionRouter(DocumentActionRouter router,
                                 std::function<bool(const std::string& action)> alsoRoutes = {});
    bool sendToFrontDocument(platform::MenuItem& item);
    static bool isDocumentWindowAction(const std::string& action);

    // ---- the kind of build ----
    // A pre-release build: "CreationDate.txt" (else "CreationDate") in the
    // resource folder's "Contents/Library" holds text. The release version:
    // any other build, and a pre-release that holds "GoldenMaster".
    static bool thisIsABetaVersion();
    static bool thisIsTheReleaseVersion();
    // The creation-date text; none when neither file exists.
    static std::optional<std::string> creationDate();
    // "Release", or the creation-date text of a pre-release build.
    static std::string buildDate();
    static int myBuildNumber() { return 69; }
    // The setting "Developer Mode".
    bool runningAsDeveloper() const;

    // ---- start-up ----
    // Once: the message centre's description and report sending, the
    // application-name label, the user's templates folder (made, or moved
    // from where earlier versions kept it).
    void awakeFromNib();
    const std::string& applicationNameLabel() const { return nameLabel_; }
    // The templates of the resource folder, and the user's own.
    std::string builtInTemplatesFolder() const;
    const std::string& userTemplatesFolder() const { return userTemplates_; }
    // The main menu pruned by the kind of build, the command icons put on
    // the add-command items and, in a pre-release build, the listeners of
    // the streamed commands started.
    void applicationDidFinishLaunching(platform::Menu& mainMenu);
    // What starts the listeners of the streamed commands; the streaming
    // module sets it. Without one nothing is started.
    static void setListenerStarter(std::function<void()> starter);

    // ---- appearance and redraws ----
    // From any thread: every open document's listeners hear darkModeChanged
    // on the main thread.
    void darkModeChangedNotification();
    void darkModeChangedOnMainThread();
    void darkModeChanged() {}
    // Every document redraws everything ("KRDeepRedraw").
    void redrawEverything();

    // ---- the desktop's requests (VQAmbrelApp+Files.cpp) ----
    // A file handed over by the desktop (opened with the program, dropped on
    // its icon): the document controller opens and shows it. False, with
    // the reason given to the message centre, when it cannot.
    bool applicationOpenFile(const std::string& path);
    // What to do with a document that has unsaved changes when the program
    // is asked to quit; the program's review asks the user.
    enum class UnsavedChoice { Save, Discard, Cancel };
    using UnsavedReview = std::function<UnsavedChoice(AmbrelDocument& document)>;
    void setUnsavedReview(UnsavedReview review) { unsavedReview_ = std::move(review); }
    // Whether the program may quit now: each open document with unsaved
    // changes is reviewed in turn; a cancel, a save that fails, or a
    // document with changes and no review to ask keeps the program running.
    bool applicationShouldTerminate();
    // The review of the program without windows, where nobody can be asked:
    // nothing is thrown away. A document with a file of its own is saved
    // there; an untitled one is written into the recovered-documents folder
    // (the user is told where) and then let go; one that cannot be written
    // keeps the program running.
    static UnsavedChoice keepUnsavedChanges(AmbrelDocument& document);
    // "<application support>/Ambrel/Recovered Documents".
    static std::string recoveredDocumentsFolder();

    // The temporary area's orphan check ran: noted in the system log.
    static void callbackFromOrphanCheck();

    ~VQAmbrelApp() override;

private:
    VQAmbrelApp();
    void prepareTemplatesFolder();
    static void forgetBuildMarks();

    bool snapToGridOn_ = true;
    bool hoverInformationOn_ = true;
    bool awoken_ = false;
    VersionState versions_;
    std::optional<std::string> changeListShown_;
    uint64_t betaTimer_ = 0;
    std::shared_ptr<platform::TextField> selectRowNumberField_;
    std::unique_ptr<VQQuickLook> quickLook_;
    std::unique_ptr<MBScriptTemplateController> builtInTemplateMenu_, userTemplateMenu_;
    std::unique_ptr<MBExampleScriptsController> exampleMenu_;
    std::unique_ptr<VQOnlineHelpWindow> onlineHelpWindow_;
    bool eulaLoaded_ = false;
    std::optional<ErrorAlert> presentedError_;
    DocumentActionRouter documentActions_;
    std::function<bool(const std::string&)> alsoRoutes_;
    UnsavedReview unsavedReview_;
    std::string nameLabel_;
    std::string userTemplates_;
};
