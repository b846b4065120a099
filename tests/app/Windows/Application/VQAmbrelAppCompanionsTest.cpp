// What the application's items act on: the document controller's current
// document (the row selection, the colour wells, new
// documents for the help notes) and the companions made on first use.
#include <gtest/gtest.h>

#include "platform/Workspace/Workspace.h"

#include <cstdlib>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "app/Document/Search/KRDocument_SearchAllFiles.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Foundation/Utilities/Cloud/KRAmbrelCloudController.h"
#include "app/Foundation/Utilities/KRAmbrelScratch.h"
#include "app/Settings/TemplateMenus/MBScriptTemplateController.h"
#include "app/Settings/Templates/KROpenTemplateController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Menu.h"
#include "platform/UI/TextField.h"
#include "tests/app/Document/DocumentTestSupport.h"


namespace {

// Follows the application's items to the things they act on: documents held by the shared document
// controller, and companion objects such as the preferences, the cloud window and the template
// menus. Tests make documents through newDocument, call the application, and then look at the
// document, the alert or the companion's window. This listener only counts the colour-well notices
// a document sends it. The fixture resets the shared objects and points XDG_DATA_HOME into its own
// folder, so documents and stored files do not pass from test to test.
struct ColorWellListener : KRDocumentListener {
    int deactivated = 0;
    void deactivateAllColorWells() override { ++deactivated; }
};

// Documents made by the shared document controller, its files in a folder of the test's own.
struct Companions : document_test::Fixture {
    // Empty means the variable was not set at all; the destructor then removes it, since an empty
    // value would not be the same state.
    std::optional<std::string> oldData;

    Companions() {
        platform::Settings::resetForTesting();
        VQAmbrelApp::registerKinds();
        const char* old = std::getenv("XDG_DATA_HOME");
        // Copied at once, because a later setenv may invalidate the pointer that getenv returned.
        if (old) oldData = old;
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        // Reset after the variable is changed, so that a controller made from here on finds the
        // test's folder and not the user's own data.
        MBDocumentController::resetForTesting();
        VQAmbrelApp::resetForTesting();
        KRFloatingAlert::resetForTesting();
    }
    ~Companions() override {
        VQAmbrelApp::resetForTesting();
        // The controller goes while the variable still names the test's folder; only then is the
        // old value put back.
        MBDocumentController::resetForTesting();
        KRFloatingAlert::resetForTesting();
        if (oldData)
            ::setenv("XDG_DATA_HOME", oldData->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        platform::Settings::resetForTesting();
    }
    static MBDocumentController& controller() { return MBDocumentController::sharedDocumentController(); }
    // The controller keeps the document, so the pointer is good only until closeDocument or a
    // reset of the controller. On failure the test is marked failed with the error text and null
    // comes back.
    static AmbrelDocument* newDocument() {
        std::string error;
        AmbrelDocument* made = controller().openUntitledDocumentAndDisplay(true, &error);
        EXPECT_TRUE(made) << error;
        return made;
    }
    static std::shared_ptr<platform::MenuItem> item(const char* action) {
        auto made = platform::MenuItem::create("?");
        made->setAction(action);
        return made;
    }
};

}  // namespace

TEST_F(Companions, TheCurrentDocumentIsTheOneInFront) {
    EXPECT_EQ(controller().currentDocument(), nullptr);
    AmbrelDocument* first = newDocument();
    AmbrelDocument* second = newDocument();
    EXPECT_EQ(VQAmbrelApp::currentDocument(), second) << "the newest made";
    controller().documentBecameKey(first);
    EXPECT_EQ(controller().currentDocument(), first);
    int notHeld = 0;
    // The address is that of an int, so the controller must look it up among its documents without
    // reading through it.
    controller().documentBecameKey(reinterpret_cast<AmbrelDocument*>(&notHeld));
    EXPECT_EQ(controller().currentDocument(), first) << "a document the controller does not hold";
    controller().closeDocument(first);
    // Closing the front document makes the remaining one current; closing the last leaves none.
    EXPECT_EQ(controller().currentDocument(), second);
    controller().closeDocument(second);
    EXPECT_EQ(controller().currentDocument(), nullptr);
}

TEST_F(Companions, RowsAreSelectedInTheCurrentDocumentFromTheField) {
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    auto selectItem = item("selectRowNumber:");
    EXPECT_EQ(app.validateMenuItem(*selectItem), false) << "no document to select in";
    app.selectRowNumberField().setStringValue("2");
    // A valid expression is in the field, so the refusal comes from the lack of a document and not
    // from the text.
    EXPECT_FALSE(app.selectRowNumber());

    AmbrelDocument* doc = newDocument();
    numbers(*doc, "x", {"1", "2", "3", "4", "5"});
    EXPECT_EQ(app.validateMenuItem(*selectItem), true);
    // The field counts rows from 1 and the table from 0: with five rows "2" becomes index 1, "end"
    // is row 5 and becomes index 4, and "0" selects nothing but gives the message.
    app.selectRowNumberField().setStringValue("2, end, 0");
    EXPECT_TRUE(app.selectRowNumber());
    EXPECT_EQ(doc->dataTable().selectedRows(), (std::vector<int64_t>{1, 4}));
    ASSERT_TRUE(KRFloatingAlert::alertDisplayed());
    EXPECT_EQ(KRFloatingAlert::text(), "0: Has to be a number greater than 0");
}

TEST_F(Companions, HelpNotesSwitchedOnOpenANewDocument) {
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    // Each call flips the switch and returns its new state. The fixture has reset the settings, so
    // the first call switches the notes on and the second switches them off.
    EXPECT_TRUE(app.showHelpPostIts());
    ASSERT_EQ(controller().documents().size(), 1u);
    EXPECT_EQ(controller().currentDocument(), controller().documents().front());
    EXPECT_FALSE(app.showHelpPostIts());
    EXPECT_EQ(controller().documents().size(), 1u) << "switched off: no document";
}

TEST_F(Companions, ColourWellsOfEveryDocumentAreLetGo) {
    AmbrelDocument* first = newDocument();
    AmbrelDocument* second = newDocument();
    ColorWellListener one, two;
    first->addListenerForSelector(&one, KRDocumentNotice::DeactivateAllColorWells);
    second->addListenerForSelector(&two, KRDocumentNotice::DeactivateAllColorWells);
    // The second document is the current one, so the count on the first shows that the call
    // reaches beyond the front document.
    VQAmbrelApp::deactivateAllColorWells();
    EXPECT_EQ(one.deactivated, 1);
    EXPECT_EQ(two.deactivated, 1);
    // The listeners are locals registered by address, while the documents live on until the
    // fixture is torn down, so they are taken off here.
    first->removeListenerForSelector(&one, KRDocumentNotice::DeactivateAllColorWells);
    second->removeListenerForSelector(&two, KRDocumentNotice::DeactivateAllColorWells);
}

TEST_F(Companions, FileInformationGoesToTheDocumentController) {
    const std::string file = (folder / "data.csv").string();
    VQAmbrelApp::addInfoForFile(file);
    EXPECT_EQ(controller().resolveBookmarkedFile(file), file);
    // Kept in the controller's file: a controller read anew knows it.
    MBDocumentController::resetForTesting();
    EXPECT_EQ(controller().resolveBookmarkedFile(file), file);
}

TEST_F(Companions, CompanionsAreMadeOnceAndKept) {
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    // Addresses are compared: the application must hand out the shared object itself, not one of
    // its own.
    EXPECT_EQ(&app.preferences(), &KRPreferencesController::sharedPreferences());
    EXPECT_EQ(&app.scratch(), &KRAmbrelScratch::shared());
    const auto cloud = app.cloudController();
    ASSERT_TRUE(cloud);
    EXPECT_EQ(app.cloudController(), cloud);
    EXPECT_FALSE(cloud->windowVisible());
    app.bringUpCloudWindow();
    EXPECT_TRUE(cloud->windowVisible());
    // Lets go of the shared cloud controller, whose window is now visible, so that a later test
    // does not start with it.
    KRAmbrelCloudController::setShared(nullptr);
}

// The template menus the application keeps (the user's with the item that
// opens its folder), the examples menu, the document search and the gallery.
TEST_F(Companions, TemplateMenusSearchAndGalleryAreTheApplications) {
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    EXPECT_EQ(&app.userTemplateMenu(), &app.userTemplateMenu());
    EXPECT_EQ(app.userTemplateMenu().baseDirectory(), app.userTemplatesFolder());
    EXPECT_EQ(app.builtInTemplateMenu().baseDirectory(), app.builtInTemplatesFolder());
    platform::Menu user, builtIn;
    // A menu is filled by its delegate when it opens, so the delegate has to be set before open is
    // called.
    user.setDelegate(&app.userTemplateMenu());
    builtIn.setDelegate(&app.builtInTemplateMenu());
    user.open();
    builtIn.open();
    // The user's folder opens in the desktop's file manager, named as the
    // desktop names it; the item is there without one too (its choice then says why nothing opens).
    const auto fileManager = platform::Workspace::folderApplicationName();
    // The opening item plus at least one more.
    ASSERT_GE(user.numberOfItems(), 2);
    EXPECT_EQ(user.itemAtIndex(0)->title(), "Open in " + fileManager.value_or("File Manager"));
    // rfind with position 0 matches only at the start, so a result of 0 would mean that the title
    // begins with "Open in ".
    for (const auto& item : builtIn.items()) EXPECT_NE(item->title().rfind("Open in ", 0), 0u) << item->title();
    // The menus are locals but their delegates belong to the application, so the two are parted
    // before the test goes on.
    user.setDelegate(nullptr);
    builtIn.setDelegate(nullptr);
    EXPECT_EQ(&app.exampleMenu(), &app.exampleMenu());

    // Made before the application asks for it, so bringUpDocumentSearch shows this object, whose
    // home folder and cache lie in the test's folder.
    auto search = KRDocument_SearchAllFiles::create();
    search->setHomeFolder((folder / "home").string());
    search->setCacheFile((folder / "cache.plist").string());
    app.bringUpDocumentSearch();
    EXPECT_TRUE(search->windowVisible());

    VQAmbrelApp::showTemplateGallery();
    auto gallery = KROpenTemplateController::sharedTemplateController();
    ASSERT_TRUE(gallery);
    EXPECT_TRUE(gallery->windowVisible());
}
