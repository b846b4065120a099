// What the desktop asks of the program: files it hands over are opened as
// shown documents, and quitting reviews every document with unsaved changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "tests/app/AppTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Checks what happens when the desktop hands over a file and when the program is asked to quit.
// Tests save small packages, open them through applicationOpenFile, change them with edit and then
// call applicationShouldTerminate. A review function set on the application is asked about a
// document with unsaved changes, and its answer decides whether quitting goes on, stops or saves
// first. The document controller is shared by all tests, so the fixture closes its documents at
// both ends.
struct DesktopRequests : ::testing::Test {
    DesktopRequests() {
        platform::Settings::resetForTesting();
        VQAmbrelApp::resetForTesting();
        VQAmbrelApp::registerKinds();
        app_test::clearMessages();
        // The process number keeps test programs running at the same time out of each other's
        // folder.
        folder = fs::temp_directory_path() / ("ambrel-desktop-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        closeAll();
    }
    ~DesktopRequests() override {
        closeAll();
        // Work queued while closing runs now, while the application object and the folder still
        // exist.
        platform::RunLoop::main().drain();
        VQAmbrelApp::resetForTesting();
        platform::Settings::resetForTesting();
        std::error_code ec;
        // The form with an error code does not throw, which matters in a destructor.
        fs::remove_all(folder, ec);
    }
    static void closeAll() {
        MBDocumentController& controller = MBDocumentController::sharedDocumentController();
        for (AmbrelDocument* d : controller.documents()) controller.closeDocument(d);
    }
    // The document is made outside the controller and dropped on return, so only the file is left
    // and the controller's list is unchanged.
    std::string savedPackage(const std::string& name) {
        auto doc = AmbrelDocument::makeEmpty(false);
        const fs::path path = folder / name;
        std::string error;
        EXPECT_TRUE(doc->writeToPath(path.string(), &error)) << error;
        return path.string();
    }
    // An undo step that changes the document.
    static void edit(AmbrelDocument& doc) {
        doc.startingAnUndoStream();
        // The variable's name is the mark that later tests look for when they read a saved file
        // back.
        doc.createNumberVariable("edited", nullptr);
        doc.endingAnUndoStream();
    }
    fs::path folder;
};

}  // namespace

TEST_F(DesktopRequests, AHandedFileOpensAsAShownDocumentAndAMissingOneSaysWhy) {
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    const std::string package = savedPackage("Handed.ambrl");
    ASSERT_TRUE(app.applicationOpenFile(package));
    const std::vector<AmbrelDocument*> open = MBDocumentController::sharedDocumentController().documents();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->documentFilePath(), package);
    // A document just read counts as unchanged, so quitting at this point would ask nothing about
    // it.
    EXPECT_FALSE(open[0]->isDocumentEdited());

    EXPECT_FALSE(app.applicationOpenFile((folder / "Gone.ambrl").string()));
    EXPECT_FALSE(app_test::messages().empty());
    // The failed opening leaves no half-made document behind and does not disturb the one already
    // open.
    EXPECT_EQ(MBDocumentController::sharedDocumentController().documents().size(), 1u);
}

TEST_F(DesktopRequests, QuittingReviewsOnlyDocumentsWithUnsavedChanges) {
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    ASSERT_TRUE(app.applicationOpenFile(savedPackage("Calm.ambrl")));
    ASSERT_TRUE(app.applicationOpenFile(savedPackage("Busy.ambrl")));
    const std::vector<AmbrelDocument*> open = MBDocumentController::sharedDocumentController().documents();
    ASSERT_EQ(open.size(), 2u);
    // The order of the controller's list is not relied on; the document is picked by its file
    // name.
    AmbrelDocument* busy = fs::path(open[0]->documentFilePath()).filename() == "Busy.ambrl" ? open[0] : open[1];

    std::vector<std::string> reviewed;
    auto review = [&](VQAmbrelApp::UnsavedChoice choice) {
        // The choice is copied because it is a parameter of the helper, gone by the time the
        // review is called. The list is shared by reference, so answers from successive reviews
        // gather in it.
        app.setUnsavedReview([&reviewed, choice](AmbrelDocument& d) {
            reviewed.push_back(fs::path(d.documentFilePath()).filename().string());
            return choice;
        });
    };
    // Nothing unsaved: the program quits without asking.
    review(VQAmbrelApp::UnsavedChoice::Cancel);
    // Cancel would stop the quitting if it were asked for, so a true result shows that no review
    // took place.
    EXPECT_TRUE(app.applicationShouldTerminate());
    EXPECT_TRUE(reviewed.empty());

    edit(*busy);
    ASSERT_TRUE(busy->isDocumentEdited());
    // One cancelled review is enough to keep the program running, and the unchanged document is
    // not asked about.
    EXPECT_FALSE(app.applicationShouldTerminate());
    EXPECT_EQ(reviewed, std::vector<std::string>{"Busy.ambrl"});
    review(VQAmbrelApp::UnsavedChoice::Discard);
    EXPECT_TRUE(app.applicationShouldTerminate());
    // Discarding lets the program quit but leaves the document in memory as it was, so the steps
    // below still have an unsaved change to work on.
    EXPECT_TRUE(busy->isDocumentEdited());
    app.setUnsavedReview(nullptr);
    EXPECT_FALSE(app.applicationShouldTerminate());  // no one to ask: nothing thrown away

    // Saving: the change reaches the file and the program may quit.
    review(VQAmbrelApp::UnsavedChoice::Save);
    EXPECT_TRUE(app.applicationShouldTerminate());
    EXPECT_FALSE(busy->isDocumentEdited());
    std::string error;
    // Read from the file into a separate document, so the variable must really have been written
    // and not merely be in memory.
    auto reread = AmbrelDocument::openDocument(busy->documentFilePath(), &error);
    ASSERT_TRUE(reread) << error;
    EXPECT_NE(reread->parameterWithNameRelativeTo("edited", nullptr), nullptr);
}

TEST_F(DesktopRequests, AnUntitledDocumentThatCannotBeSavedKeepsTheProgramRunning) {
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    std::string error;
    AmbrelDocument* untitled = MBDocumentController::sharedDocumentController().openUntitledDocumentAndDisplay(true, &error);
    ASSERT_NE(untitled, nullptr) << error;
    edit(*untitled);
    // The answer is to save, but an untitled document has no path to save to. The failed save must
    // win over the wish to quit.
    app.setUnsavedReview([](AmbrelDocument&) { return VQAmbrelApp::UnsavedChoice::Save; });
    EXPECT_FALSE(app.applicationShouldTerminate());
    EXPECT_TRUE(app_test::received("The program keeps running: a document could not be saved. "
                                   "The document has not been saved to a file yet."));
}

// The program without windows has nobody to ask: a document with its own file
// is saved there, an untitled one kept in the recovered-documents folder.
TEST_F(DesktopRequests, WithoutWindowsUnsavedChangesAreSavedOrKeptNeverDropped) {
    // Looks for a part of any message, since the full texts may contain paths that differ from run
    // to run.
    const auto told = [](const std::string& part) {
        for (const std::string& m : app_test::messages())
            if (m.find(part) != std::string::npos) return true;
        return false;
    };
    const fs::path support = folder / "support";
    ::setenv("XDG_DATA_HOME", support.c_str(), 1);
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    // Takes the place of the question a window would ask: it is called with each document that has
    // unsaved changes and answers with a choice.
    app.setUnsavedReview(&VQAmbrelApp::keepUnsavedChanges);
    ASSERT_TRUE(app.applicationOpenFile(savedPackage("Own.ambrl")));
    AmbrelDocument* own = MBDocumentController::sharedDocumentController().documents().at(0);
    std::string error;
    AmbrelDocument* untitled = MBDocumentController::sharedDocumentController().openUntitledDocumentAndDisplay(true, &error);
    ASSERT_NE(untitled, nullptr) << error;
    const fs::path recovered = support / "Ambrel" / "Recovered Documents";
    EXPECT_EQ(VQAmbrelApp::recoveredDocumentsFolder(), recovered.string());

    // A folder that cannot be made (a file is in its way): the program keeps running.
    fs::create_directories(recovered.parent_path());
    // A plain file where the folder should be makes creating the folder fail whatever the user's
    // rights are. The temporary stream closes at the end of the statement, so the file is there
    // before quitting is tried.
    std::ofstream(recovered.string()) << "in the way";
    edit(*own);
    edit(*untitled);
    // One document that cannot be kept is enough to stop the quitting, even though the other has a
    // file of its own to be saved to.
    EXPECT_FALSE(app.applicationShouldTerminate());
    EXPECT_TRUE(told("an untitled document with unsaved changes could not be kept"));
    fs::remove(recovered);

    // The same unsaved work is tried again with the way clear, so the refusal before has not lost
    // it.
    EXPECT_TRUE(app.applicationShouldTerminate());
    EXPECT_FALSE(own->isDocumentEdited());
    std::vector<fs::path> kept;
    for (const auto& item : fs::directory_iterator(recovered)) kept.push_back(item.path());
    // Exactly one: the document with its own file is saved there and gets no copy in this folder.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].extension(), ".ambrl");
    // The user is told the full path, as the name of the kept file is not one they chose.
    EXPECT_TRUE(told(kept[0].string()));
    // Both files, the document's own and the recovered copy, must open and contain the edit.
    for (const std::string& path : {own->documentFilePath(), kept[0].string()}) {
        auto reread = AmbrelDocument::openDocument(path, &error);
        ASSERT_TRUE(reread) << path << ": " << error;
        EXPECT_NE(reread->parameterWithNameRelativeTo("edited", nullptr), nullptr) << path;
    }
    // The untitled document stays untitled: the kept copy is not its file.
    EXPECT_TRUE(untitled->documentFilePath().empty());
    ::unsetenv("XDG_DATA_HOME");
}
