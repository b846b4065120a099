/*
 * Opens, makes, tracks and closes the program's documents, and keeps the recent list and the
 * bookmarks on the disk. openDocumentWithContentsOfURL() chooses a road by the file's format:
 * documents are read as they are, data files are imported into a new untitled document, and data
 * objects go to their own editor. Table documents pass through adopt(), which makes documents_
 * their owner and the newest one current_. The pointers handed out are borrowed and end with
 * closeDocument(). ignoreNewDocuments_ keeps an opening out of the recent list while it is set.
 */
#include "app/Windows/DocumentController/MBDocumentController.h"

#include <algorithm>
#include <filesystem>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataSource/KRDataObjectDocument.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Import/KRImportPortionSheet.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "app/Model/DataTable/ImportFormats/KRImportFormats.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Document/Search/KRDocument_SearchAllFiles.h"
#include "app/Settings/TemplateMenus/MBScriptTemplateController.h"
#include "app/Settings/Templates/KROpenTemplateController.h"
#include "platform/Files/SpecialFile.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Menu.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace fs = std::filesystem;

namespace {

// Holds the shared controller in a slot that can be emptied: after resetForTesting() the next
// sharedDocumentController() builds a new one, which reads the files from the disk again.
std::unique_ptr<MBDocumentController>& sharedSlot() {
    static std::unique_ptr<MBDocumentController> controller;
    return controller;
}

using Opening = KRImportOpening;

// Gives the path whether or not the file or its folder exists, so the methods that write make the
// folder first. None means the platform names no support folder; callers then skip the reading or
// writing.
std::optional<fs::path> supportFile(const char* name) {
    auto folder = platform::Workspace::applicationSupportFolder();
    if (!folder) return std::nullopt;
    return fs::path(*folder) / "Ambrel" / name;
}

// Why a data file that gave nothing opens no document, with the reason the
// import gave, as the batch mode says it.
std::string failedImport(const std::string& path, const std::string& why) {
    return why.empty() ? "Nothing could be read from \"" + path +
                             "\": the file is missing, unreadable or holds no table this program reads."
                       : "The file \"" + path + "\" could not be imported: " + why + ".";
}

// A document read from "runs.csv" goes by "runs" until it is saved.
std::string untitledNameFor(const std::string& path) { return fs::path(path).stem().string(); }

}  // namespace

MBDocumentController& MBDocumentController::sharedDocumentController() {
    // The slot is filled after the constructor has returned. A constructor that called
    // sharedDocumentController() itself would find it empty and build another controller, without
    // end; installOpeners() calls it just inside the lambdas it hands out.
    if (!sharedSlot()) sharedSlot() = std::make_unique<MBDocumentController>();
    return *sharedSlot();
}

void MBDocumentController::resetForTesting() { sharedSlot().reset(); }

// Reads what earlier runs stored. A file that is missing or of the wrong shape leaves its list
// empty, and a single entry of the wrong kind is skipped without losing the others.
MBDocumentController::MBDocumentController() {
    installOpeners();
    if (auto file = supportFile("bookmarks.plist"))
        if (auto bookmarks = platform::PropertyListCodec::readFile(*file); bookmarks && bookmarks->isDictionary())
            for (const auto& [path, data] : bookmarks->entries())
                if (data.kind() == platform::PropertyList::Kind::Data)
                    bookmarkForFiles_[path] = std::string(data.asData().begin(), data.asData().end());
    if (auto file = supportFile("recent.plist"))
        if (auto recent = platform::PropertyListCodec::readFile(*file); recent && recent->isArray())
            for (const auto& entry : recent->asArray())
                if (entry.kind() == platform::PropertyList::Kind::String && recent_.size() < kMaximumRecent)
                    recent_.push_back(entry.asString());
}

// The timer and the observer hold a pointer to this controller, so they have to go while its
// members are still whole.
MBDocumentController::~MBDocumentController() { stopAutosaving(); }

// ---- kinds and formats ----

std::optional<std::string> MBDocumentController::typeForContentsOfURL(const std::string& path) {
    switch (KRImportFormats::of(path).opening) {
        case Opening::Package: return std::string(kPackageType);
        case Opening::SingleFile: return std::string(kSingleFileType);
        case Opening::Ticket: return std::string(kTicketType);
        case Opening::DataObject: return std::string(kDataStoreType);
        case Opening::Columns:
        // Files that are imported count as the document type, since a document is what comes of
        // them. A refused file leaves the switch and has no type.
        case Opening::Import: return std::string(kAmbrelDocument);
        case Opening::Refused: break;
    }
    return std::nullopt;
}

std::string MBDocumentController::defaultType() {
    auto value = platform::Settings::value("Default File Format");
    // A setting that is missing or not a number counts as 0. Exactly 1 chooses the single file;
    // any other number gives the package.
    const double format = value && std::holds_alternative<double>(*value) ? std::get<double>(*value) : 0;
    return format == 1 ? kSingleFileType : kPackageType;
}

std::string MBDocumentController::displayNameForType(const std::string& type) {
    if (type == kSingleFileType) return "Single File (.ambrls)";
    if (type == kPackageType) return "Package (.ambrl)";
    return type;
}

std::optional<std::string> MBDocumentController::templateFile() {
    auto file = supportFile("New.ambrl");
    if (!file) return std::nullopt;
    return file->string();
}

// ---- opening ----

MBDocumentController::WindowMaker& MBDocumentController::windowMaker() {
    // Shared by all controllers and empty until setWindowMaker() is called. Without a maker,
    // documents open and work with no window.
    static WindowMaker maker;
    return maker;
}

void MBDocumentController::setWindowMaker(WindowMaker maker) { windowMaker() = std::move(maker); }

// Passes a null document through, so a failed open can be handed in directly; documents_ and
// current_ then stay as they were.
AmbrelDocument* MBDocumentController::adopt(std::unique_ptr<AmbrelDocument> document, bool display, bool newWindow) {
    if (!document) return nullptr;
    // Shown documents get their window; the document keeps working the same
    // without graph views (commandLine() follows those, not the window).
    if (display && windowMaker()) windowMaker()(*document, newWindow);
    documents_.push_back(std::move(document));
    current_ = documents_.back().get();
    return current_;
}

AmbrelDocument* MBDocumentController::openThroughTheFramework(const std::string& path, std::string* error) {
    const auto type = typeForContentsOfURL(path);
    if (type && *type == kDataStoreType) {
        // Opened in its own editor: no table document comes of it.
        openDataObjectWithContentsOfURL(path, error);
        return nullptr;
    }
    if (!type) {
        if (error) *error = refusal(path);
        return nullptr;
    }
    AmbrelDocument* document = adopt(AmbrelDocument::openDocument(path, error), true, false);
    // Noted after a successful open, so a path that failed to open does not enter the recent list.
    if (document) noteNewRecentDocument(path);
    return document;
}

AmbrelDocument* MBDocumentController::openDocumentWithContentsOfURL(const std::string& path, bool display,
                                                                   std::string* error) {
    // Refused before anything reads it: a pipe nobody writes to would hold the program up for good.
    if (platform::isSpecialFile(path)) {
        if (error) *error = "The file \"" + path + "\" could not be opened: " + platform::kSpecialFileReason;
        return nullptr;
    }
    const KRImportFormat& format = KRImportFormats::of(path);
    switch (format.opening) {
        case Opening::DataObject:
            // The object is open when this succeeds, though null is returned, because there is no
            // table document to give.
            if (openDataObjectWithContentsOfURL(path, error)) addInfoForFile(path);
            return nullptr;
        case Opening::Package:
        case Opening::SingleFile: {
            AmbrelDocument* document = openThroughTheFramework(path, error);
            if (document) addInfoForFile(path);
            return document;
        }
        case Opening::Import: return openDataFile(path, error);
        // The flag tells a workbook from a plain column file; openTableFile() treats the groups
        // around their columns differently.
        case Opening::Columns: return openTableFile(path, format.reader == KRImportReader::Workbook, error);
        case Opening::Ticket:
        case Opening::Refused: break;
    }
    // Anything else (work tickets among them) stays out of the recent list.
    return openDocumentWithURL(path, error);
}

std::string MBDocumentController::refusal(const std::string& path) {
    return KRTableImporter::refusalOf(path).value_or("The file \"" + path +
                                                     "\" is not a kind of document this program opens.");
}

AmbrelDocument* MBDocumentController::openDataFile(const std::string& path, std::string* error) {
    // Refused as every import road refuses it, before a document is made for it.
    if (std::optional<std::string> refused = KRTableImporter::refusalOf(path)) {
        if (error) *error = *refused;
        return nullptr;
    }
    // Shown once something was read into it.
    AmbrelDocument* document = openUntitledDocumentAndDisplay(false, error);
    if (!document) return nullptr;
    KRTableImporter importer(document->dataTable());
    importer.importFileWithNameBinary(path, false);
    // A text nothing was read from offers its lines to pick in the new document.
    const bool picking = KRImportPortionSheet::portionSheetOf(document->dataTable()).isOpen();
    // One column or none counts as nothing read, unless the sheet for picking lines is open: then
    // the document must stay, since the user's choice is still to fill it.
    if (document->dataTable().numberOfColumns() <= 1 && !picking)
        return discardUnread(document, failedImport(path, importer.lastFailure()), error);
    document->setUntitledName(untitledNameFor(path));
    return show(document);
}

AmbrelDocument* MBDocumentController::show(AmbrelDocument* document) {
    // For documents made hidden. Unlike in adopt(), the document is already in documents_ and
    // current when its window is made.
    if (windowMaker()) windowMaker()(*document, true);
    return document;
}

AmbrelDocument* MBDocumentController::discardUnread(AmbrelDocument* document, const std::string& why,
                                                    std::string* error) {
    // Has to come before the close: closeDocument() keeps the autosave of an edited document, and
    // an import that broke off may have left this one edited.
    discardAutosave(*document);
    closeDocument(document);
    if (error) *error = why;
    return nullptr;
}

AmbrelDocument* MBDocumentController::openDocumentWithURL(const std::string& path, std::string* error) {
    const Opening opening = KRImportFormats::of(path).opening;
    if (opening == Opening::Package || opening == Opening::DataObject) return openThroughTheFramework(path, error);
    // While this is set noteNewRecentDocument() returns at once, so a work ticket opens without
    // entering the recent list.
    ignoreNewDocuments_ = true;
    AmbrelDocument* document = openThroughTheFramework(path, error);
    ignoreNewDocuments_ = false;
    return document;
}

KRDataObjectDocument* MBDocumentController::openDataObjectWithContentsOfURL(const std::string& path,
                                                                            std::string* error) {
    std::error_code ec;
    const bool exists = fs::exists(path, ec);
    // Both cases are refused here, and `exists` then chooses between the two messages: a plain
    // file is "not a folder", a missing path "could not be read".
    if (!exists || !fs::is_directory(path, ec)) {
        if (error) *error = "The data object \"" + path + (exists ? "\" is not a folder." : "\" could not be read");
        return nullptr;
    }
    // An object already open comes to the front again.
    for (const OpenDataObject& open : dataObjects_)
        if (open.path == path || fs::equivalent(open.path, path, ec)) {
            open.document->windowControllerDidLoadNib();
            return open.document.get();
        }
    auto document = std::make_unique<KRDataObjectDocument>();
    if (!document->readFromURL(path) || !document->object()) {
        if (error) *error = "The data object \"" + path + "\" could not be read";
        return nullptr;
    }
    document->windowControllerDidLoadNib();
    // An object kept inside the data store is reached through the store, not the recent list.
    if (!(document->object() && document->object()->savedInsideDataStore())) noteNewRecentDocument(path);
    // Listed after the reading has succeeded, so a failed object leaves no trace. The list holds
    // owning pointers, so documents given out earlier stay where they are when it grows.
    dataObjects_.push_back({path, std::move(document)});
    return dataObjects_.back().document.get();
}

std::vector<KRDataObjectDocument*> MBDocumentController::dataObjectDocuments() const {
    std::vector<KRDataObjectDocument*> list;
    for (const OpenDataObject& open : dataObjects_) list.push_back(open.document.get());
    return list;
}

// Destroys the document, and pointers to it from dataObjectDocuments() end with it. A pointer that
// is not in the list changes nothing.
void MBDocumentController::closeDataObjectDocument(KRDataObjectDocument* document) {
    std::erase_if(dataObjects_, [&](const OpenDataObject& open) { return open.document.get() == document; });
}

AmbrelDocument* MBDocumentController::documentForURL(const std::string& path) const {
    std::error_code ec;
    for (const auto& d : documents_)
        if (!d->fileName().empty() && fs::equivalent(d->fileName(), path, ec)) return d.get();
    return nullptr;
}

AmbrelDocument* MBDocumentController::openTableFile(const std::string& path, bool spreadsheet, std::string* error) {
    AmbrelDocument* document = openUntitledDocumentAndDisplay(false, error);
    if (!document) return nullptr;
    DataDocumentTable& table = document->dataTable();
    // Paired with endingAChangeEvent() below, which both outcomes reach. A return placed between
    // the two would leave the change event open.
    document->startingAChangeEvent();
    KRTableImporter importer(table);
    auto entries = importer.convertFileContentToColumnsAddFileGroup(path, !spreadsheet);
    // The outer pair goes when it is the sole group. Types 1, 0, 0, 2 become 0, 0; with 1, 0, 2,
    // 1, 0, 2 a second 1 is found and both groups stay. The size test asks for at least one entry
    // between the markers.
    if (entries && spreadsheet && entries->size() > 2 && entries->front()->collapserType() == 1 &&
        entries->back()->collapserType() == 2 &&
        std::none_of(entries->begin() + 1, entries->end(), [](const auto& e) { return e->collapserType() == 1; })) {
        // One group around the sheet's columns: the columns alone.
        entries->erase(entries->end() - 1);
        entries->erase(entries->begin());
    }
    const size_t least = spreadsheet ? 1 : 2;  // a file group: its marker and a column at least
    const bool imported = entries && entries->size() >= least;
    if (imported) {
        table.insertColumnsAt(*entries, table.numberOfColumns(), false);
        if (spreadsheet) table.syncDataTable();
    }
    document->endingAChangeEvent();
    // Comes after the change event has ended, because discardUnread() destroys the document and
    // `document` must not be used afterwards.
    if (!imported) return discardUnread(document, failedImport(path, importer.lastFailure()), error);
    document->setUntitledName(untitledNameFor(path));
    return show(document);
}

// Copies the template when there is one and makes an empty document otherwise. A document can come
// back with *error filled, when the template could not be read, so callers have to judge by the
// pointer.
AmbrelDocument* MBDocumentController::openUntitledDocumentAndDisplay(bool display, std::string* error) {
    std::error_code ec;
    if (auto file = templateFile(); file && fs::exists(*file, ec)) {
        stopPuttingEntriesInRecentMenu();
        std::unique_ptr<AmbrelDocument> copy = AmbrelDocument::openDocument(*file, error);
        startPuttingEntriesInRecentMenu();
        if (copy) {
            copy->makeUntitled();
            if (error) error->clear();
            return adopt(std::move(copy), display, true);
        }
        // A damaged template: the empty document, with the reason kept.
    }
    return adopt(AmbrelDocument::makeEmpty(false), display, true);
}

void MBDocumentController::closeDocument(AmbrelDocument* document) {
    // isOpen() compares addresses before the document is used, so null or a document already
    // closed gets no further than this test.
    if (document && isOpen(document)) autosaveOnClose(*document);
    std::erase_if(documents_, [&](const auto& d) { return d.get() == document; });
    // The document listed last takes over, which need not be the one used last;
    // documentBecameKey() corrects that when a window comes to the front.
    if (current_ == document) current_ = documents_.empty() ? nullptr : documents_.back().get();
}

void MBDocumentController::documentBecameKey(AmbrelDocument* document) {
    for (const auto& d : documents_)
        if (d.get() == document) current_ = document;
}

std::vector<AmbrelDocument*> MBDocumentController::documents() const {
    // A list of its own, so opening or closing a document does not disturb a loop over it. A
    // pointer in it still ends when its document is closed.
    std::vector<AmbrelDocument*> list;
    for (const auto& d : documents_) list.push_back(d.get());
    return list;
}

bool MBDocumentController::isOpen(const AmbrelDocument* document) const {
    for (const auto& d : documents_)
        if (d.get() == document) return true;
    return false;
}

// ---- launch, recent documents, bookmarks and the dock menu ----

bool MBDocumentController::applicationShouldOpenUntitledFile() {
    if (auto open = platform::Settings::value("Open Template Window On Launch");
        open && std::holds_alternative<bool>(*open)) {
        if (!std::get<bool>(*open)) return true;
        templateGalleryRequested_ = true;
        showTemplateGallery();
        return false;
    }
    if (platform::Settings::boolean("Show Help PostIts")) return true;
    templateGalleryRequested_ = true;
    showTemplateGallery();
    return false;
}

// The gallery lives to the end of the process and is never destroyed: its
// records' timers belong to the main run loop, which may be gone by the
// time static objects are destroyed.
void MBDocumentController::showTemplateGallery() {
    static auto* gallery = new std::shared_ptr<KROpenTemplateController>();
    // A controller already shared is taken over before a new one is made, so a second gallery does
    // not appear beside it.
    if (!*gallery) *gallery = KROpenTemplateController::sharedTemplateController();
    if (!*gallery) *gallery = KROpenTemplateController::create();
    (*gallery)->showWindow();
}

void MBDocumentController::installOpeners() {
    // A template opens as a document that has forgotten its file, so that
    // its first save asks for a place; it stays out of the recent list.
    MBScriptTemplateController::setDocumentCreator([](const std::string& path, std::string* error) {
        // Looked up at each call instead of capturing this, so the installed functions still work
        // after resetForTesting() has replaced the controller.
        MBDocumentController& controller = sharedDocumentController();
        controller.stopPuttingEntriesInRecentMenu();
        AmbrelDocument* document = controller.openDocumentWithContentsOfURL(path, true, error);
        if (document) document->makeUntitled();
        controller.startPuttingEntriesInRecentMenu();
        return document != nullptr;
    });
    auto open = [](const std::string& path) {
        std::string error;
        AmbrelDocument* document = sharedDocumentController().openDocumentWithContentsOfURL(path, true, &error);
        // An empty reason stays silent: a data object that opened in its own editor also gives
        // null here, and is no failure to report.
        if (!document && !error.empty()) VQMessageCenter::addMessage(error);
        return document != nullptr;
    };
    KRDocument_SearchAllFiles::setDocumentOpener(open);
    // Starts from the hooks already set and replaces four of them, so others set elsewhere
    // survive.
    KROpenTemplateController::Hooks hooks = KROpenTemplateController::hooks();
    hooks.recentDocuments = [] { return sharedDocumentController().recentDocuments(); };
    hooks.openRecentDocument = open;
    hooks.importFile = [] {
        std::string error;
        if (AmbrelDocument* document = sharedDocumentController().openUntitledDocumentAndDisplay(true, &error))
            KRTableImporter(document->dataTable()).importFile();
    };
    hooks.newDocument = [] {
        std::string error;
        if (!sharedDocumentController().openUntitledDocumentAndDisplay(true, &error))
            VQMessageCenter::addMessage("No document could be made" + (error.empty() ? std::string() : ": " + error));
    };
    KROpenTemplateController::setHooks(std::move(hooks));
    KRDataTable::setHelpHooks(&MBDocumentController::showTemplateGallery, nullptr);
}

void MBDocumentController::noteNewRecentDocument(const std::string& path) {
    if (ignoreNewDocuments_) return;
    // Erased before it is inserted, so a path stands in the list once: noting c in a, b, c gives
    // c, a, b. The cut below then drops the oldest when the list has grown too long.
    std::erase(recent_, path);
    recent_.insert(recent_.begin(), path);
    if (recent_.size() > kMaximumRecent) recent_.resize(kMaximumRecent);
    saveRecentDocuments();
}

void MBDocumentController::removeRecentDocument(const std::string& path) {
    if (std::erase(recent_, path) > 0) saveRecentDocuments();
}

void MBDocumentController::clearRecentDocuments() {
    recent_.clear();
    saveRecentDocuments();
}

void MBDocumentController::saveRecentDocuments() const {
    auto file = supportFile("recent.plist");
    if (!file) return;
    platform::PropertyList list = platform::PropertyList::array();
    for (const auto& path : recent_) list.push(platform::PropertyList::string(path));
    std::error_code ec;
    fs::create_directories(file->parent_path(), ec);
    // A list that cannot be written is only lost for the next launch.
    platform::PropertyListCodec::writeFile(*file, list);
}

void MBDocumentController::addInfoForFile(const std::string& path) {
    if (path.empty()) return;
    auto found = bookmarkForFiles_.find(path);
    // The path itself is stored as the bookmark's data. When it is already there the method ends
    // early, which spares writing the whole file again.
    if (found != bookmarkForFiles_.end() && found->second == path) return;
    bookmarkForFiles_[path] = path;
    auto file = supportFile("bookmarks.plist");
    if (!file) return;
    platform::PropertyList dictionary = platform::PropertyList::dictionary();
    for (const auto& [key, data] : bookmarkForFiles_)
        dictionary.set(key, platform::PropertyList::data(std::vector<uint8_t>(data.begin(), data.end())));
    std::error_code ec;
    fs::create_directories(file->parent_path(), ec);
    platform::PropertyListCodec::writeFile(*file, dictionary);
}

std::optional<std::string> MBDocumentController::resolveBookmarkedFile(const std::string& path) const {
    // Says whether the path was ever noted by addInfoForFile(); it does not look whether the file
    // is still on the disk.
    if (path.empty() || !bookmarkForFiles_.count(path)) return std::nullopt;
    return path;
}

std::shared_ptr<platform::Menu> MBDocumentController::applicationDockMenu() {
    auto menu = std::make_shared<platform::Menu>("Ambrel");
    auto item = platform::MenuItem::create("New File");
    item->setTarget(this);
    // Must stay the same text as the one performAction() compares with, or choosing the item does
    // nothing.
    item->setAction("newDocument:");
    menu->addItem(item);
    return menu;
}

void MBDocumentController::performAction(const std::string& action, platform::ActionSender&) {
    if (action == "newDocument:") openUntitledDocumentAndDisplay(true, nullptr);
}
