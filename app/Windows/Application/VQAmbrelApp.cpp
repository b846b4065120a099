#include "app/Windows/Application/VQAmbrelApp.h"

#include <memory>

#include "app/Windows/Application/VQOnlineHelpWindow.h"
#include "app/Windows/Application/VQQuickLook.h"
#include "app/Model/Columns/Database/KRDatabaseColumns.h"
#include "app/Model/DataTable/JSONColumns/KRJSONColumns.h"
#include "app/Model/Columns/KRColumnInsertion.h"
#include "app/Model/Columns/GroupFromFile/KRDataFileChooser.h"
#include "app/Model/Columns/GroupFromFile/KRGroupCommonEntries.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/GroupFromFile/KRQXBinChildren.h"
#include "app/Model/DataTable/KRColumnGroupMenus.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Paste/KRColumnMergeController.h"
#include "app/Model/DataTable/Paste/KRTablePaste.h"
#include "app/Model/DataTable/DataSource/KRDataObjectDocument.h"
#include "app/Model/DataTable/TableViews/KRDataTableView.h"
#include "app/Model/DataTable/TableViews/KRScrollForTableView.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRExportAccessory.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Windows/GraphList/KRGraphSelectorThumbnail.h"
#include "app/Foundation/Utilities/Caches/KRCacheController.h"
#include "app/Settings/TemplateMenus/MBExampleScriptsController.h"
#include "app/Settings/TemplateMenus/MBScriptTemplateController.h"
#include "app/Graphs/DerivedVariables/KRDerivedVariableKinds.h"
#include "app/Graphs/DerivedVariables/KRParameterFromDataFile.h"
#include "app/Graphs/DerivedVariables/KRParameterStringFromMenu.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "app/Model/Schemes/KRColorSchemeKinds.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "platform/SystemLog/SystemLog.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Quartz/Text/VQDrawingTextLibrary.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DragSupport/VQListAlert.h"
#include "shared/Support/Errors/VQTemporaryArea.h"

namespace {
std::unique_ptr<VQAmbrelApp>& shared() {
    static std::unique_ptr<VQAmbrelApp> app;
    return app;
}

// The document's export settings as the accessory of the folder panel of
// the exports per menu entry (a document of another kind gets settings of
// its own, read from the last choices).
class FolderExportSettings : public KRExportSettingsView {
public:
    explicit FolderExportSettings(KRDocumentLink* document) {
        auto* ambrel = dynamic_cast<AmbrelDocument*>(document);
        if (!ambrel) own_ = KRExportAccessory::create();
        accessory_ = ambrel ? &ambrel->exportSettings() : own_.get();
        accessory_->setPanel(true);
        accessory_->setFileType();
    }
    platform::View* view() override { return &view_; }
    platform::PropertyList chosenSettings() const override { return accessory_->chosenSettings(); }
    void panelEnded() override { accessory_->setPanel(false); }

private:
    std::unique_ptr<KRExportAccessory> own_;
    KRExportAccessory* accessory_ = nullptr;
    platform::View view_;
};
}  // namespace

void VQAmbrelApp::registerKinds() {
    VQDataFileFormats::registerAll();
    VQDrawingTextInitialization();
    KRVariableKinds::registerBuiltIn();
    KRDerivedVariableKinds::registerBuiltIn();
    // The exports per slider value and per menu entry write each graph with the graph export.
    const auto saveGraph = [](KRGraphLink& graph, const std::string& path, const platform::PropertyList& settings) {
        KRExportAccessory::saveGraph(*DataDocumentDrawing::from(&graph), path, settings);
    };
    KRParameterSlider::setGraphSaver(saveGraph);
    KRParameterStringFromMenu::setGraphSaver(saveGraph);
    KRParameterStringFromMenu::setExportSettingsMaker(
        [](KRDocumentLink* document) { return std::make_shared<FolderExportSettings>(document); });
    KRColorSchemeKinds::registerKinds();
    // The graph selector's strip shows the graph list's thumbnails.
    KRGraphSelectorThumbnail::registerWithGraphSelector();
    KRDatabaseColumns::registerKinds();
    KRJSONColumns::registerKinds();
    // Table groups insert the columns they make through the document's table.
    KRColumnInsertion::setInserter([](KRDataTableLink& table, const std::shared_ptr<AmbrelColumn>& column, int64_t at) {
        auto* dataTable = dynamic_cast<DataDocumentTable*>(&table);
        if (dataTable) dataTable->addDataColumnAtLocation(column, at);
        return dataTable != nullptr;
    });
    // A data-file group's single values become parameters among the document's variables.
    KRQXBinChildren::setParameterMaker([](KRDataColumnCollapserOpen& owner, const std::string& variable) {
        auto* document = dynamic_cast<AmbrelDocument*>(owner.document());
        if (!document) return;
        if (auto parameter = KRParameterFromDataFile::createForFileVariable(document, owner, variable))
            document->addVariableAfterSelection(parameter);
    });
    // The linked groups' gear menus carry the entries every group has.
    KRGroupCommonEntries::setMaker([](KRDataColumnCollapserOpen& group, platform::Menu& menu) {
        KRDocumentLink* document = group.document();
        auto* table = document ? dynamic_cast<DataDocumentTable*>(document->table()) : nullptr;
        if (!table) return std::shared_ptr<platform::ControlTarget>();
        auto menus = std::make_shared<KRColumnGroupMenus>(*table, group);
        menus->addCommonDataGroupEntries(menu);
        return std::shared_ptr<platform::ControlTarget>(menus);
    });
    // A file chosen for a file group is added to the files the preferences give access to.
    KRSetChosenFileRecorder(
        [](const std::string& path) { KRPreferencesController::sharedPreferences().addFileAccess(path); });
    // A data-object editor's cells in the cell-based data table, in the scroll view that shows its row window.
    KRDataObjectDocument::setCellTableMaker([](std::vector<std::string> columns) {
        KRDataTableView::Scrolled made = KRDataTableView::makeScrolled(std::move(columns));
        return KRDataObjectDocument::CellTable{made.table, made.scroll};
    });
    DataDocumentTable::setPaster([](DataDocumentTable& table) { return KRTablePaste(table).paste(); });
    KRColumnMergeController::install();
    // The lists show their refusals in the floating alert.
    VQListAlert::setPresenter([](const std::string& text, const platform::View* view) {
        KRFloatingAlert::createAlertWithStringForView(text, view);
    });
    // The cache budget frees memory through the listeners of every open document.
    KRCacheController::setBroadcast([](KRCacheCleanRequest& request) {
        AmbrelDocument::performSelectorOnAllDocuments(KRDocumentNotice::ClearCache,
                                                      [&](KRDocumentListener& l) { l.clearCache(request); });
    });
}

VQAmbrelApp* VQAmbrelApp::mainApp() { return shared().get(); }

VQAmbrelApp& VQAmbrelApp::createMainApp() {
    if (!shared()) shared().reset(new VQAmbrelApp());
    return *shared();
}

void VQAmbrelApp::resetForTesting() {
    shared().reset();
    setListenerStarter(nullptr);
    forgetBuildMarks();
}

VQAmbrelApp::VQAmbrelApp() {
    VQDataFile::keepTrackOfDataFiles();
    // The maker's folder in the application-support folder, where early versions kept the templates.
    platform::Settings::registerDefaults({{"Maker Support Folder", std::string("Morvaine")}});
    if (auto snap = platform::Settings::value("Snap To Grid"); snap && std::holds_alternative<bool>(*snap))
        snapToGridOn_ = std::get<bool>(*snap);
    if (auto hover = platform::Settings::value("Hover On"); hover && std::holds_alternative<bool>(*hover))
        hoverInformationOn_ = std::get<bool>(*hover);
    VQTemporaryArea::setOrphanCheckCallback(&VQAmbrelApp::callbackFromOrphanCheck);
    VQTemporaryArea::initializeTemporary();
}

bool VQAmbrelApp::runningAsDeveloper() const { return platform::Settings::boolean("Developer Mode"); }

void VQAmbrelApp::darkModeChangedNotification() {
    platform::SystemLog::note("dark mode changed");
    if (platform::RunLoop::main().isLoopThread()) {
        darkModeChangedOnMainThread();
        return;
    }
    platform::RunLoop::main().perform([] {
        if (VQAmbrelApp* app = mainApp()) app->darkModeChangedOnMainThread();
    });
}

void VQAmbrelApp::darkModeChangedOnMainThread() {
    AmbrelDocument::performSelectorOnAllDocuments(KRDocumentNotice::DarkModeChanged,
                                                  [](KRDocumentListener& l) { l.darkModeChanged(); });
}

void VQAmbrelApp::redrawEverything() { AmbrelDocument::deepRedraw(); }
