// What the application's menu items act on: the document in front (the
// document controller's current document) and the companions the
// application keeps or makes on first use — the quick look, the
// preferences, the online image service's window, the template and example
// menus, the search over all documents and the scratch pad.
#include "app/Windows/Application/VQAmbrelApp.h"

#include <filesystem>
#include <optional>
#include "app/Windows/Application/VQQuickLook.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "app/Document/Search/KRDocument_SearchAllFiles.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Foundation/Utilities/Cloud/KRAmbrelCloudController.h"
#include "app/Foundation/Utilities/KRAmbrelScratch.h"
#include "app/Settings/TemplateMenus/MBExampleScriptsController.h"
#include "app/Settings/TemplateMenus/MBScriptTemplateController.h"
#include "platform/UI/TextField.h"
#include "platform/Workspace/Workspace.h"

AmbrelDocument* VQAmbrelApp::currentDocument() {
    return MBDocumentController::sharedDocumentController().currentDocument();
}

platform::TextField& VQAmbrelApp::selectRowNumberField() {
    if (!selectRowNumberField_) selectRowNumberField_ = std::make_shared<platform::TextField>();
    return *selectRowNumberField_;
}

bool VQAmbrelApp::selectRowNumber() {
    AmbrelDocument* document = currentDocument();
    if (!document) return false;
    platform::TextField& field = selectRowNumberField();
    return selectRowNumber(document->dataTable(), field.stringValue(), &field);
}

namespace {
std::function<std::unique_ptr<VQQuickLook>()>& quickLookMaker() {
    static std::function<std::unique_ptr<VQQuickLook>()> maker;
    return maker;
}
}  // namespace

void VQAmbrelApp::setQuickLookMaker(std::function<std::unique_ptr<VQQuickLook>()> maker) {
    quickLookMaker() = std::move(maker);
}

VQQuickLook* VQAmbrelApp::quickLook() {
    if (!quickLook_ && quickLookMaker()) quickLook_ = quickLookMaker()();
    return quickLook_.get();
}

void VQAmbrelApp::toggleQuickLook() {
    if (VQQuickLook* preview = quickLook()) preview->toggleQuickLook(currentDocument());
}

void VQAmbrelApp::updateQuickLook() {
    if (VQQuickLook* preview = quickLook()) preview->updateQuickLook(currentDocument());
}

KRPreferencesController& VQAmbrelApp::preferences() const { return KRPreferencesController::sharedPreferences(); }

std::shared_ptr<KRAmbrelCloudController> VQAmbrelApp::cloudController() const {
    return KRAmbrelCloudController::loadShared();
}

void VQAmbrelApp::bringUpCloudWindow() const { cloudController()->bringToFront(); }

MBScriptTemplateController& VQAmbrelApp::builtInTemplateMenu() {
    if (!builtInTemplateMenu_) {
        builtInTemplateMenu_ = std::make_unique<MBScriptTemplateController>();
        builtInTemplateMenu_->setBaseDirectory(builtInTemplatesFolder());
        builtInTemplateMenu_->setCanOpenInFinder(false);
    }
    return *builtInTemplateMenu_;
}

MBScriptTemplateController& VQAmbrelApp::userTemplateMenu() {
    if (!userTemplateMenu_) {
        awakeFromNib();  // the user's folder is made there
        userTemplateMenu_ = std::make_unique<MBScriptTemplateController>();
        userTemplateMenu_->setBaseDirectory(userTemplatesFolder());
        // The folder opens in the desktop's file manager, offered with or
        // without one: an empty folder's menu still says where templates go,
        // and without a file manager its choice says that nothing opens it.
        const std::optional<std::string> fileManager = platform::Workspace::folderApplicationName();
        userTemplateMenu_->setCanOpenInFinder(true);
        userTemplateMenu_->setFileManagerName(fileManager.value_or(std::string()));
    }
    return *userTemplateMenu_;
}

MBExampleScriptsController& VQAmbrelApp::exampleMenu() {
    // The user's examples, then those the program brings beside its templates.
    if (!exampleMenu_) {
        const std::string library = libraryFolder();
        exampleMenu_ = std::make_unique<MBExampleScriptsController>(std::vector<std::string>{
            MBExampleScriptsController::userFolder(),
            library.empty() ? std::string() : (std::filesystem::path(library) / "Examples").string()});
    }
    return *exampleMenu_;
}

// Never destroyed: the search observes the notification centre, which may
// be gone by the time static objects are destroyed.
void VQAmbrelApp::bringUpDocumentSearch() {
    static auto* search = new std::shared_ptr<KRDocument_SearchAllFiles>();
    if (!*search) *search = KRDocument_SearchAllFiles::shared();
    if (!*search) *search = KRDocument_SearchAllFiles::create();
    (*search)->bringWindowToFront();
}

void VQAmbrelApp::showTemplateGallery() { MBDocumentController::showTemplateGallery(); }

KRAmbrelScratch& VQAmbrelApp::scratch() const { return KRAmbrelScratch::shared(); }

void VQAmbrelApp::deactivateAllColorWells() {
    for (AmbrelDocument* document : MBDocumentController::sharedDocumentController().documents())
        document->deactivateAllColorWells();
}

void VQAmbrelApp::addInfoForFile(const std::string& path) {
    MBDocumentController::sharedDocumentController().addInfoForFile(path);
}
