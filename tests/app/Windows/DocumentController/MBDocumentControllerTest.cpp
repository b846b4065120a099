// The document controller: kinds of files by their endings, opening data
// files as new documents, new documents from the user's template, the save
// format and the recent-documents list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/DataSource/DSObject.h"
#include "app/Model/DataTable/DataSource/DSServer.h"
#include "app/Model/DataTable/DataSource/KRDataObjectDocument.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Model/DataTable/Import/KRImportPortionSheet.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Settings/TemplateMenus/MBScriptTemplateController.h"
#include "app/Settings/Templates/KROpenTemplateController.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Menu.h"
#include "platform/UI/OpenPanel.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/app/Windows/DocumentController/ControllerTestSupport.h"
#include "tests/platform/Spreadsheet/WorkbookFixtures.h"

namespace fs = std::filesystem;
using Controller = MBDocumentController;

namespace {

// Files the tests make go below `dir`, supplied by the base. The controller's own files are
// expected below it too: later tests look for "recent.plist" in dir/support/Ambrel, so a change to
// where the controller keeps its state shows up here.
struct DocumentController : controller_test::Fixture {
    DocumentController() : Fixture("ambrel-controller-") {}
    // The stream is a temporary, so it is closed and its text flushed at the end of that
    // statement, before a caller opens the returned path. An existing file of the same name is
    // replaced, and a folder within `name` has to be made beforehand.
    fs::path write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    // Flattens the table to names in column order, so that a test can compare groups and columns
    // in one list. A column of collapser type 2 closes a group and is listed as "end"; a column
    // without a name gives an empty string. A group "sheet" around one column "y" thus reads
    // sheet, y, end.
    static std::vector<std::string> columnNames(AmbrelDocument& doc) {
        std::vector<std::string> out;
        for (AmbrelColumn* c : doc.dataTable().allColumns())
            if (!c->isRowNumberColumn()) out.push_back(c->collapserType() == 2 ? "end" : c->name().value_or(""));
        return out;
    }
};

}  // namespace

TEST_F(DocumentController, TheKindOfAFileComesFromTheTableOfImportFormats) {
    // These two folders share an ending that no format claims and differ in their contents alone:
    // the plist inside the first is what makes it a data-store object.
    fs::create_directories(dir / "store.thing");
    write("store.thing/DataObject.plist", "<plist/>");
    fs::create_directories(dir / "plain.thing");
    // Names such as "a.CSV" are not on disk, so their type has to come from the ending. The mixed
    // capitals check that case does not matter. An empty optional means that no type handles the
    // file.
    const std::pair<fs::path, std::optional<std::string>> cases[] = {
        {"a.ambrl", Controller::kPackageType},       {"a.VESK", Controller::kPackageType},
        {"a.AmbrlS", Controller::kSingleFileType},   {"a.CSV", std::string("Ambrel Document")},
        {"a.qxtable", std::string("Ambrel Document")}, {"a.xlsx", std::string("Ambrel Document")},
        {"a.ambrlticket", std::string("Ambrel Ticket")}, {"a.dobject", std::string("DataStore Document")},
        {dir / "store.thing", std::string("DataStore Document")},
        // Every data file the import reads opens as a new document with it imported, a folder of no
        // known kind too (the import says why it gives nothing); a kind nothing reads opens nothing.
        {dir / "plain.thing", std::string("Ambrel Document")}, {"a.txt", std::string("Ambrel Document")},
        {"a.mat", std::string("Ambrel Document")}, {"a.NC", std::string("Ambrel Document")},
        {"a.qif", std::string("Ambrel Document")}, {"a.xltm", std::string("Ambrel Document")},
        {"a.png", std::nullopt}, {"a.zip", std::nullopt},
    };
    // The path is added to the message because the rows share one assertion, and a failure would
    // otherwise not tell which row it was.
    for (const auto& [path, type] : cases) EXPECT_EQ(Controller::typeForContentsOfURL(path.string()), type) << path;
}

TEST_F(DocumentController, TheDefaultFormatFollowsTheSettingAndNamesTheFormats) {
    // Nothing has been set at this point, so this is the answer for a missing setting.
    EXPECT_EQ(Controller::defaultType(), Controller::kPackageType);
    platform::Settings::setNumber("Default File Format", 1);
    EXPECT_EQ(Controller::defaultType(), Controller::kSingleFileType);
    // A number that stands for no format falls back to the package: 1 gives the single file, while
    // 5 is treated like no setting.
    platform::Settings::setNumber("Default File Format", 5);
    EXPECT_EQ(Controller::defaultType(), Controller::kPackageType);
    EXPECT_EQ(Controller::displayNameForType(Controller::kSingleFileType), "Single File (.ambrls)");
    EXPECT_EQ(Controller::displayNameForType(Controller::kPackageType), "Package (.ambrl)");
    // A type without a display text of its own comes back unchanged.
    EXPECT_EQ(Controller::displayNameForType("Ambrel Ticket"), "Ambrel Ticket");
}

TEST_F(DocumentController, ACSVFileInCapitalsOpensAsANewUntitledDocumentWithItsColumns) {
    const fs::path csv = write("DATA.CSV", "x,y\n1,2\n3,4\n");
    std::string error;
    // The flag asks for the document to be displayed. A null result is the failure signal, and the
    // reason is then in `error`, which is why the assertion prints it.
    AmbrelDocument* doc = Controller::sharedDocumentController().openDocumentWithContentsOfURL(csv.string(), true, &error);
    ASSERT_NE(doc, nullptr) << error;
    EXPECT_EQ(columnNames(*doc), (std::vector<std::string>{"x", "y"}));
    // An imported document is not tied to the file it came from, so saving it cannot write over
    // the CSV.
    EXPECT_TRUE(doc->fileName().empty());
    EXPECT_TRUE(Controller::sharedDocumentController().recentDocuments().empty());
}

TEST_F(DocumentController, ATableFileOpensAsADocumentWithItsLinkedGroup) {
    const fs::path table = dir / "sheet.qxtable";
    {
        // The inner block ends the handle's life before the controller opens the same path.
        auto f = VQDataFile::openNewFileWithName(table.string());
        ASSERT_TRUE(f);
        // The header entries come first: how many variables there are (1), then the name and the
        // kind of the first. The array is stored under that same name, "y", which is how the
        // header and the data are matched.
        ASSERT_TRUE(f->writeNumber(1.0, "SeqInfo_Var_N"));
        ASSERT_TRUE(f->writeString("y", "SeqInfo_Var_1N") && f->writeString("List of Numbers", "SeqInfo_Var_1T"));
        ASSERT_TRUE(f->writeDoubleArray(*krcol::numbersFrom({4, 5}), "y"));
        // The index goes in after the last entry and before the file is closed, so an entry added
        // to this fixture belongs above this line.
        f->addIndexBlock();
        f->closeFile();
    }
    std::string error;
    AmbrelDocument* doc = Controller::sharedDocumentController().openDocumentWithContentsOfURL(table.string(), true, &error);
    ASSERT_NE(doc, nullptr) << error;
    // The group takes its name from the file without its ending: "sheet.qxtable" gives "sheet",
    // then the column "y", then the marker that closes the group.
    EXPECT_EQ(columnNames(*doc), (std::vector<std::string>{"sheet", "y", "end"}));
    // The import leaves no undo step, so a user cannot undo a freshly opened document back to an
    // empty one.
    EXPECT_FALSE(doc->canUndo());
    // A file of that ending that holds no table opens no document.
    write("empty.qxtable", "not a data file");
    EXPECT_EQ(Controller::sharedDocumentController().openDocumentWithContentsOfURL((dir / "empty.qxtable").string(),
                                                                                   true, &error),
              nullptr);
    // The count is still 1, for the table opened first: the failed attempt added nothing to the
    // controller's list.
    EXPECT_EQ(Controller::sharedDocumentController().documents().size(), 1u);
}

TEST_F(DocumentController, NewDocumentsStartAsUntitledCopiesOfTheTemplate) {
    Controller& controller = Controller::sharedDocumentController();
    // Opened before a template is written, to have something to compare with: one graph here
    // against two in the copy below. The null error pointer shows that a caller may decline the
    // reason.
    AmbrelDocument* plain = controller.openUntitledDocumentAndDisplay(true, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->numberOfGraphs(), 1);
    {
        auto model = AmbrelDocument::makeEmpty(false);
        // The added graph is the mark of the template. Without it a copy of the template and a
        // plain new document would both have one graph, and the check below would prove nothing.
        model->addNewGraph();
        model->setGraphName(1, "From the template");
        std::string error;
        fs::create_directories(dir / "support" / "Ambrel");
        // The same controller goes on being used after this write, without a reset, so the
        // template has to be looked up when a document is made and not just once at start.
        ASSERT_TRUE(model->writeToPath(*Controller::templateFile(), &error)) << error;
    }
    // Filled beforehand to show that a successful call clears the string. A caller can then reuse
    // one string over several calls without reading an old reason.
    std::string error = "left over";
    AmbrelDocument* copy = controller.openUntitledDocumentAndDisplay(true, &error);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(copy->numberOfGraphs(), 2);
    // The copy must not carry the template's path, or its first save would overwrite the template.
    EXPECT_TRUE(copy->fileName().empty());
    EXPECT_TRUE(controller.recentDocuments().empty());
    // The dock menu's item makes another one.
    auto menu = controller.applicationDockMenu();
    EXPECT_EQ(menu->title(), "Ambrel");
    ASSERT_EQ(menu->numberOfItems(), 1);
    EXPECT_EQ(menu->itemAtIndex(0)->title(), "New File");
    // Choosing the item runs its action at once. The count becomes 3: the plain document, the copy
    // of the template and this one.
    menu->itemAtIndex(0)->choose();
    EXPECT_EQ(controller.documents().size(), 3u);
}

TEST_F(DocumentController, DocumentsEnterTheRecentListButTicketsAndDataFilesDoNot) {
    Controller& controller = Controller::sharedDocumentController();
    const std::string saved = (dir / "kept.ambrl").string();
    std::string error;
    // Written by the model directly and not through the controller, so the file is on disk but not
    // yet in the recent list when it is opened below.
    ASSERT_TRUE(AmbrelDocument::makeEmpty(false)->writeToPath(saved, &error)) << error;
    AmbrelDocument* opened = controller.openDocumentWithContentsOfURL(saved, true, &error);
    ASSERT_NE(opened, nullptr) << error;
    EXPECT_EQ(controller.recentDocuments(), std::vector<std::string>{saved});
    // The lookup is by path among the open documents; a path that is not open gives null and does
    // not open anything.
    EXPECT_EQ(controller.documentForURL(saved), opened);
    EXPECT_EQ(controller.documentForURL((dir / "other.ambrl").string()), nullptr);
    // The text file does open a document, yet the recent list stays at one entry, since the new
    // document is not the file itself.
    EXPECT_NE(controller.openDocumentWithContentsOfURL(write("notes.txt", "x\n1\n").string(), true, &error), nullptr);
    // No type handles this ending, so nothing opens. The message names the file without its
    // folder, unlike the refusals of pipes further down, which give the whole path.
    EXPECT_EQ(controller.openDocumentWithContentsOfURL(write("photo.png", "\x89PNG").string(), true, &error), nullptr);
    EXPECT_EQ(error, "The file \"photo.png\" is not a text file: nothing was imported from it.");
    EXPECT_EQ(controller.recentDocuments().size(), 1u);
    // Entries noted between the stop and the start are dropped, not held back: the count is still
    // 1 after recording is switched on again.
    controller.stopPuttingEntriesInRecentMenu();
    controller.noteNewRecentDocument("/elsewhere.ambrl");
    controller.startPuttingEntriesInRecentMenu();
    EXPECT_EQ(controller.recentDocuments().size(), 1u);
}

TEST_F(DocumentController, AtLaunchTheSettingsChooseBetweenAnUntitledDocumentAndTheGallery) {
    // The empty optional means that the setting was not stored, which differs from false. A stored
    // value decides alone; without one, the help notes decide. So {true, true} gives the gallery
    // although the notes are on, {false, false} gives an untitled document, and with nothing
    // stored the result equals `helpNotes`.
    struct Case {
        std::optional<bool> openTemplateWindow;
        bool helpNotes;
        bool untitled;
    };
    for (const Case& c : {Case{true, true, false}, Case{false, false, true}, Case{std::nullopt, true, true},
                          Case{std::nullopt, false, false}}) {
        // Cleared in each round, because the last two cases depend on the window setting being
        // absent and would otherwise see the value stored by the round before.
        platform::Settings::resetForTesting();
        if (c.openTemplateWindow) platform::Settings::setBool("Open Template Window On Launch", *c.openTemplateWindow);
        platform::Settings::setBool("Show Help PostIts", c.helpNotes);
        // A controller of its own for each round, so that a gallery request made in the first case
        // is not still set in the second.
        Controller controller;
        EXPECT_EQ(controller.applicationShouldOpenUntitledFile(), c.untitled);
        // The question has a side effect: answering no also records the request for the gallery.
        // The order of these two checks therefore matters.
        EXPECT_EQ(controller.templateGalleryRequested(), !c.untitled);
    }
    // The request shows the gallery.
    auto gallery = KROpenTemplateController::sharedTemplateController();
    // The first and last cases answer no, so the shared gallery has been made and shown by the
    // time the loop ends.
    ASSERT_TRUE(gallery);
    EXPECT_TRUE(gallery->windowVisible());
}

// Templates, the gallery's recent documents and its import open through the
// document controller.
TEST_F(DocumentController, TemplatesAndTheGallerysDocumentsOpenThroughTheController) {
    Controller& controller = Controller::sharedDocumentController();
    const std::string saved = (dir / "kept.ambrl").string();
    std::string error;
    ASSERT_TRUE(AmbrelDocument::makeEmpty(false)->writeToPath(saved, &error)) << error;
    // Opens the saved file as a template through the shared controller, which is why its document
    // can be looked up there afterwards.
    ASSERT_TRUE(MBScriptTemplateController::createTemplateFromNameError(saved, &error)) << error;
    ASSERT_EQ(controller.documents().size(), 1u);
    EXPECT_EQ(controller.documents()[0]->fileName(), "");  // untitled: its first save asks for a place
    EXPECT_TRUE(controller.recentDocuments().empty());

    const auto hooks = KROpenTemplateController::hooks();
    // The hooks are the gallery's way to the controller. They are checked together first, since
    // the lines below call them without a further test.
    ASSERT_TRUE(hooks.openRecentDocument && hooks.recentDocuments && hooks.importFile);
    EXPECT_TRUE(hooks.openRecentDocument(saved));
    // The same file, opened as a recent document this time, does enter the list; opened as a
    // template above, it left the list empty.
    EXPECT_EQ(hooks.recentDocuments(), std::vector<std::string>{saved});
    EXPECT_EQ(controller.documents().size(), 2u);
    hooks.importFile();  // a new document asks for the file to import
    EXPECT_EQ(controller.documents().size(), 3u);
    auto panel = platform::OpenPanel::shownSheet();
    ASSERT_TRUE(panel);
    // Cancelled so that the sheet is not left waiting when the test ends.
    panel->userCancels();
}

// A data file nothing could be read from opens no document (none is left
// behind, shown or not) and says why, as the batch mode does.
TEST_F(DocumentController, ADataFileThatGivesNothingOpensNoDocumentAndSaysWhy) {
    // A folder with the ending of a data file: the ending selects the import, which then has to
    // notice that there is no file to read.
    fs::create_directories(dir / "folder.csv");
    write("empty.csv", "");
    write("broken.qxtable", "not a data file");
    write("broken.xlsx", "not a workbook");
    struct Case {
        std::string name, reason;
    };
    // Each reason is looked for as a part of the message, so the wording around it may change. For
    // the missing file and the broken workbook just the general phrase is fixed, not the detail
    // that follows it.
    for (const Case& c : {Case{"missing.csv", "could not be imported: "}, Case{"empty.csv", "it is empty"},
                          Case{"folder.csv", "it is a folder"}, Case{"broken.qxtable", "holds no table this program reads"},
                          Case{"broken.xlsx", "could not be imported: "}}) {
        std::string error;
        EXPECT_EQ(Controller::sharedDocumentController().openDocumentWithContentsOfURL((dir / c.name).string(), true,
                                                                                       &error),
                  nullptr)
            << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        // Checked inside the loop, so a document left behind is blamed on the file that caused it.
        EXPECT_TRUE(Controller::sharedDocumentController().documents().empty()) << c.name;
    }
    // A file that imports says nothing.
    VQMessageCenter::resetForTesting();
    write("fine.csv", "a,b\n1,2\n");
    // No error string is passed here, so the message centre, emptied just before, is where a
    // complaint is looked for.
    ASSERT_NE(Controller::sharedDocumentController().openDocumentWithContentsOfURL((dir / "fine.csv").string(), true,
                                                                                   nullptr),
              nullptr);
    EXPECT_TRUE(VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages().empty());
    // A text of comments only offers its lines in the new document.
    write("notes.csv", "# a note\n");
    // Unlike the empty file above, this one has lines to offer, so the document opens and waits on
    // the sheet where the user picks the portion to import.
    AmbrelDocument* picking =
        Controller::sharedDocumentController().openDocumentWithContentsOfURL((dir / "notes.csv").string(), true, nullptr);
    ASSERT_NE(picking, nullptr);
    EXPECT_TRUE(KRImportPortionSheet::portionSheetOf(picking->dataTable()).isOpen());
    // Closes the sheet again, so that no import is left pending on this document.
    KRImportPortionSheet::portionSheetOf(picking->dataTable()).cancelImportSheet();
}

// A pipe (and so a socket or a device) named as a document, a data file or
// a ticket is refused before anything reads it, with the batch mode's
// reason; so is one that a ticket names or the Import action is given. A
// watchdog writes to the pipe should a read wait on it, so that a fault
// shows as a failure rather than a hang.
TEST_F(DocumentController, PipesAreRefusedBeforeAnythingReadsThem) {
    // Both flags are shared with the watchdog thread, hence atomic: the test sets `done`, the
    // watchdog sets `heldUp`.
    std::atomic<bool> done{false}, heldUp{false};
    // Filled completely before the thread starts and not changed afterwards, so both threads may
    // read it without a lock.
    std::vector<fs::path> pipes;
    // The order matters: the ticket below names the first entry, "fifo.csv", and the Import action
    // is given entry 5, "fifo.txt". Put new names at the end.
    for (const char* name : {"fifo.csv", "fifo.ambrl", "fifo.ambrls", "fifo.ambrlticket", "fifo.qxtable", "fifo.txt",
                             "fifo.plot"}) {
        pipes.push_back(dir / name);
        ASSERT_EQ(::mkfifo(pipes.back().c_str(), 0600), 0) << name;
    }
    std::thread watchdog([&] {
        // A grace period of 200 waits of 50 ms, about 10 seconds, in which a correct run finishes
        // undisturbed. It looks at `done` on each round, so the join at the end waits for little
        // more than one step.
        for (int i = 0; i < 200 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        while (!done) {
            for (const fs::path& pipe : pipes) {
                // Opening a pipe for writing without blocking fails while nobody has it open for
                // reading. A valid descriptor therefore proves that something is reading the pipe,
                // and closing it again gives that reader an end of file, so the test can go on to
                // report the failure.
                const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) heldUp = true, ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    Controller& controller = Controller::sharedDocumentController();
    for (const fs::path& pipe : pipes) {
        std::string error;
        EXPECT_EQ(controller.openDocumentWithContentsOfURL(pipe.string(), true, &error), nullptr) << pipe;
        // A fresh string per pipe and the complete text compared: the same reason has to appear
        // for documents, tickets and data files alike.
        EXPECT_EQ(error, "The file \"" + pipe.string() + "\" could not be opened: it is not a regular file") << pipe;
    }
    EXPECT_TRUE(controller.documents().empty());
    // Looks through messages on show and those still queued, because a message may be waiting
    // behind another one.
    auto heard = [](const std::string& text) {
        for (const auto& m : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
            if (m.shortDescription() == text) return true;
        return false;
    };
    // Named by a ticket, or given to the Import action of an open document.
    const fs::path ticket = write("job.ambrlticket",
                                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                  "<key>File Names</key><array><string>" + pipes[0].string() +
                                      "</string></array></dict></plist>\n");
    std::string error;
    // The ticket is itself a regular file, so its document does open. The refusal concerns the
    // file it names and goes to the message centre instead of `error`.
    AmbrelDocument* filled = controller.openDocumentWithContentsOfURL(ticket.string(), true, &error);
    ASSERT_NE(filled, nullptr) << error;
    EXPECT_TRUE(heard("The file \"" + pipes[0].string() + "\" could not be imported: it is not a regular file"));
    VQMessageCenter::resetForTesting();
    // Calls the importer directly on the open document, a path that does not pass through the
    // controller's own check of the file.
    KRTableImporter(filled->dataTable()).importFileWithNameBinary(pipes[5].string(), false);
    EXPECT_TRUE(heard("The file \"" + pipes[5].string() + "\" could not be imported: it is not a regular file"));
    // Has to be set before the join: the watchdog loops until it sees the flag, and the join would
    // wait for ever.
    done = true;
    watchdog.join();
    // Read after the join, when the watchdog can no longer change it.
    EXPECT_FALSE(heldUp) << "a read waited on a pipe";
}

// Rows from part of a file look whole: the Import action and a work ticket
// say that the file was not read to its end, as the batch mode does.
TEST_F(DocumentController, DataReadOnlyInPartIsSaid) {
    // The test makes its data with the real tool, so a machine without it fails here with a clear
    // message and not later with a puzzling one.
    ASSERT_TRUE(fs::exists("/usr/bin/gzip")) << "gzip is missing: run scripts/install-deps";
    std::string text = "x,y\n";
    // Many rows, so that half of the packed file still unpacks to a good number of them. The
    // second column repeats from 0 to 999: row 143 gives 1001 % 1000 = 1.
    for (int i = 0; i < 200000; ++i) text += std::to_string(i) + "," + std::to_string(i * 7 % 1000) + "\n";
    write("rows.csv", text);
    // gzip replaces rows.csv by rows.csv.gz, which is the name read next. -n keeps the file name
    // and time out of the header, and -f overwrites without asking; the quotes protect the path
    // from the shell.
    ASSERT_EQ(std::system(("/usr/bin/gzip -n -f '" + (dir / "rows.csv").string() + "'").c_str()), 0);
    std::ifstream in(dir / "rows.csv.gz", std::ios::binary);
    const std::string packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const fs::path cut = dir / "cut.csv.gz";
    // The first half keeps the valid start of the packed stream and loses its end, so rows come
    // out before the reader finds the data cut off.
    std::ofstream(cut, std::ios::binary) << packed.substr(0, packed.size() / 2);
    auto heardCut = [&] {
        // Matches just the beginning of the message, since rfind from position 0 finds nothing
        // further along. What follows the colon is the reader's own reason and is left open.
        for (const auto& m : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
            if (m.shortDescription().rfind("The file \"" + cut.string() + "\" was not read to its end: ", 0) == 0)
                return true;
        return false;
    };
    Controller& controller = Controller::sharedDocumentController();
    std::string error;
    AmbrelDocument* doc = controller.openUntitledDocumentAndDisplay(true, &error);
    ASSERT_NE(doc, nullptr) << error;
    VQMessageCenter::resetForTesting();
    KRTableImporter(doc->dataTable()).importFileWithNameBinary(cut.string(), false);
    EXPECT_TRUE(heardCut());
    // Both ways of importing produce the same opening words, so without this reset the message of
    // the first import would satisfy the check on the ticket.
    VQMessageCenter::resetForTesting();
    const fs::path ticket = write("job.ambrlticket",
                                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                  "<key>File Names</key><array><string>" + cut.string() +
                                      "</string></array></dict></plist>\n");
    ASSERT_NE(controller.openDocumentWithContentsOfURL(ticket.string(), true, &error), nullptr) << error;
    EXPECT_TRUE(heardCut());
}

TEST_F(DocumentController, RecentDocumentsAndBookmarksOutliveTheController) {
    const std::string saved = (dir / "kept.ambrl").string();
    std::string error;
    ASSERT_TRUE(AmbrelDocument::makeEmpty(false)->writeToPath(saved, &error)) << error;
    {
        Controller& controller = Controller::sharedDocumentController();
        ASSERT_NE(controller.openDocumentWithContentsOfURL(saved, true, &error), nullptr) << error;
        // Three more entries than the list holds, which pushes `saved` out of it. Noting it again
        // afterwards shows that it returns to the front and that the list stays at its limit.
        for (int i = 0; i < int(Controller::kMaximumRecent) + 3; ++i)
            controller.noteNewRecentDocument("/other-" + std::to_string(i) + ".ambrl");
        controller.noteNewRecentDocument(saved);
    }
    // Discards the shared controller, as the end of the program would. The reference above lives
    // in its own block so that it cannot be used past this point; what the next controller knows
    // has to come from disk.
    Controller::resetForTesting();
    Controller& again = Controller::sharedDocumentController();
    ASSERT_EQ(again.recentDocuments().size(), Controller::kMaximumRecent);
    EXPECT_EQ(again.recentDocuments().front(), saved);
    // The loop counts from 0 to kMaximumRecent + 2, so that last number is the newest of the
    // others and stands right behind `saved`.
    EXPECT_EQ(again.recentDocuments()[1], "/other-" + std::to_string(Controller::kMaximumRecent + 2) + ".ambrl");
    // A bookmark resolves to the path where the file is now, here unchanged; a file that was not
    // noted has no bookmark and gives an empty optional.
    EXPECT_EQ(again.resolveBookmarkedFile(saved), saved);
    EXPECT_EQ(again.resolveBookmarkedFile((dir / "never.ambrl").string()), std::nullopt);
    // A damaged list is no list: nothing recent, nothing lost beyond it.
    std::ofstream(dir / "support" / "Ambrel" / "recent.plist") << "garbage";
    // The reset comes after the damage, because a controller already running would answer from its
    // memory and not read the file.
    Controller::resetForTesting();
    EXPECT_TRUE(Controller::sharedDocumentController().recentDocuments().empty());
}

// A file taken out of the list (found missing) and the list emptied stay
// so for the next launch; removing a file the list does not hold writes nothing.
TEST_F(DocumentController, RemovedAndClearedRecentDocumentsStaySoAfterARelaunch) {
    const fs::path list = dir / "support" / "Ambrel" / "recent.plist";
    {
        Controller& controller = Controller::sharedDocumentController();
        for (const char* name : {"/a.ambrl", "/b.ambrl", "/c.ambrl"}) controller.noteNewRecentDocument(name);
        controller.removeRecentDocument("/b.ambrl");
        // The newest entry stands first, so noting a, b, c gives c, b, a, and taking out b leaves
        // c, a.
        EXPECT_EQ(controller.recentDocuments(), (std::vector<std::string>{"/c.ambrl", "/a.ambrl"}));
        // Deleting the file makes a write visible: had the removal of an unlisted name saved the
        // list, the file would be back.
        fs::remove(list);
        controller.removeRecentDocument("/never.ambrl");
        EXPECT_FALSE(fs::exists(list));
        // This removal does change the list, so it is written out again, leaving "/c.ambrl" for
        // the next controller to load.
        controller.removeRecentDocument("/a.ambrl");
    }
    Controller::resetForTesting();
    Controller& again = Controller::sharedDocumentController();
    EXPECT_EQ(again.recentDocuments(), std::vector<std::string>{"/c.ambrl"});
    again.clearRecentDocuments();
    Controller::resetForTesting();
    EXPECT_TRUE(Controller::sharedDocumentController().recentDocuments().empty());
    // Clearing stores an empty list and does not delete the file.
    EXPECT_TRUE(fs::exists(list));
}

// Documents the application shows own their window's model; they still have
// no graph views, so they keep behaving as documents without a window (the
// streamed language opens its documents this way). Documents read outside
// the controller (command line, batch) get none. The window's size is saved
// and comes back with the file.
TEST_F(DocumentController, ShownDocumentsOwnTheirWindowAndKeepItsSize) {
    // The maker is set on the class and not on one controller, so it would outlast this test; it
    // is taken out again at the end.
    Controller::setWindowMaker([](AmbrelDocument& d, bool newWindow) { DataDocument::openFor(d, newWindow); });
    Controller& controller = Controller::sharedDocumentController();
    AmbrelDocument* shown = controller.openUntitledDocumentAndDisplay(true, nullptr);
    ASSERT_NE(shown, nullptr);
    auto* window = dynamic_cast<DataDocument*>(shown->windowModel());
    ASSERT_NE(window, nullptr);
    // A new window on the default screen, wider than 1200 points.
    EXPECT_EQ(window->contentSize().width, 1300);
    EXPECT_EQ(window->contentSize().height, 770);
    EXPECT_TRUE(shown->commandLine());
    // With false for display the maker is not used, so the document has no window model although a
    // maker is set.
    AmbrelDocument* hidden = controller.openUntitledDocumentAndDisplay(false, nullptr);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->windowModel(), nullptr);

    // The content view is resized, not the window's frame, because the content size is what the
    // document saves.
    window->mainWindow().contentView()->setFrame({0, 0, 900, 640});
    const std::string path = (dir / "sized.ambrl").string();
    std::string error;
    ASSERT_TRUE(shown->writeToPath(path, &error)) << error;
    // Reads the file without the controller. The layout value shows that the size is in the file
    // itself, as "{width, height}", even where no window exists to apply it.
    std::unique_ptr<AmbrelDocument> batch = AmbrelDocument::openDocument(path, &error);
    ASSERT_NE(batch, nullptr) << error;
    EXPECT_EQ(batch->windowModel(), nullptr);
    ASSERT_NE(batch->layoutValue("Window Size"), nullptr);
    EXPECT_EQ(batch->layoutValue("Window Size")->asString(), "{900, 640}");

    AmbrelDocument* opened = controller.openDocumentWithContentsOfURL(path, true, &error);
    ASSERT_NE(opened, nullptr) << error;
    auto* reopened = dynamic_cast<DataDocument*>(opened->windowModel());
    ASSERT_NE(reopened, nullptr);
    // The stored size wins over the 1300 by 770 that a new window gets.
    EXPECT_EQ(reopened->contentSize().width, 900);
    EXPECT_EQ(reopened->contentSize().height, 640);
    Controller::setWindowMaker(nullptr);
    // Without a maker even a displayed document has no window model, as in the other tests here.
    EXPECT_EQ(controller.openUntitledDocumentAndDisplay(true, nullptr)->windowModel(), nullptr);
}

// A workbook opens as a new document: one group around its columns gives the
// columns alone; more than one group keeps every marker.
TEST_F(DocumentController, AWorkbookOpensWithoutTheGroupOfItsOnlySheet) {
    // Runs the script in a folder of its own, so the plain names it saves under are found there by
    // `workbooks / name`.
    ambrel_test::WorkbookFolder workbooks;
    // One workbook is saved twice: "one.xlsx" before the second sheet is added and "two.xlsx"
    // after it. The order of the statements is therefore what makes the files differ. The text
    // starts at the left margin because Python reads indentation.
    ASSERT_TRUE(workbooks.python(R"(
import openpyxl
wb = openpyxl.Workbook()
wb.active.title = "Run"
wb.active.append(["t", "v"])
for i in range(3):
    wb.active.append([i, i * 2.5])
wb.save("one.xlsx")
wb.create_sheet("Second").append(["w"])
wb["Second"].append([7])
wb.save("two.xlsx")
)"));
    std::string error;
    AmbrelDocument* one =
        Controller::sharedDocumentController().openDocumentWithContentsOfURL((workbooks / "one.xlsx").string(), true, &error);
    ASSERT_NE(one, nullptr) << error;
    // With a single sheet neither its group name "Run" nor an "end" is left, just the two columns
    // named by the first row.
    EXPECT_EQ(columnNames(*one), (std::vector<std::string>{"t", "v"}));
    EXPECT_TRUE(one->fileName().empty());
    // Taking the group away is part of opening and must not leave a step that undo could bring
    // back.
    EXPECT_FALSE(one->canUndo());
    AmbrelDocument* two =
        Controller::sharedDocumentController().openDocumentWithContentsOfURL((workbooks / "two.xlsx").string(), true, &error);
    ASSERT_NE(two, nullptr) << error;
    const std::vector<std::string> names = columnNames(*two);
    // Two sheets give two groups, each with its closing marker; the names are printed on failure
    // to show which one is missing.
    EXPECT_EQ(std::count(names.begin(), names.end(), "end"), 2) << ::testing::PrintToString(names);
    EXPECT_NE(std::find(names.begin(), names.end(), "w"), names.end());
}

// A data-store object opens in its own editor, by its ending or by the
// "DataObject.plist" inside its folder; opened twice it is the same editor,
// and it is remembered among the recent documents and bookmarks.
TEST_F(DocumentController, ADataObjectFolderOpensInItsOwnEditor) {
    // Copied into a string at once, because the pointer from getenv may no longer be valid after
    // setenv changes the variable.
    const char* oldHome = std::getenv("HOME");
    const std::string keptHome = oldHome ? oldHome : "";
    fs::create_directories(dir / "home" / "Data.datastorage" / "Objects");
    fs::create_directories(dir / "home" / "Data.datastorage" / "Elements");
    ::setenv("HOME", (dir / "home").c_str(), 1);
    // Reset after HOME has changed, so that the shared server does not keep what it learned under
    // the former home.
    DSServer::sharedServer().resetForTesting();
    auto element = DSElementTable::createWithColumns({std::vector<double>{1, 2, 3}}, {"x"});
    auto object = DSObject::createWithInstance(DSObjectInstanceSequence::createWith(element, nullptr), "");
    object->setName("Run 7");
    const fs::path named = dir / "Run.dobject";
    // The copy has no ending that tells its kind, so it can be recognised just by the
    // "DataObject.plist" inside it.
    const fs::path plain = dir / "Run copy";
    ASSERT_TRUE(object->saveWithName(named.string(), false));
    fs::copy(named, plain, fs::copy_options::recursive);

    Controller& controller = Controller::sharedDocumentController();
    for (const fs::path& folder : {named, plain}) {
        std::string error;
        // Null does not mean failure here: an object opens in an editor and not as a document.
        // Callers have to look at the error string, which stays empty on success, to tell the two
        // apart.
        EXPECT_EQ(controller.openDocumentWithContentsOfURL(folder.string(), true, &error), nullptr);
        EXPECT_TRUE(error.empty()) << error;
    }
    // The editors are listed in the order they were opened: `named` is at 0 and `plain` at 1. The
    // vector is a copy, so it keeps both pointers when one editor is closed below.
    const std::vector<KRDataObjectDocument*> open = controller.dataObjectDocuments();
    ASSERT_EQ(open.size(), 2u);
    ASSERT_TRUE(open[0]->object());
    EXPECT_EQ(open[0]->nameField(), "Run 7");
    EXPECT_EQ(open[0]->cellColumnIdentifiers(), (std::vector<std::string>{"", "x"}));
    EXPECT_TRUE(controller.documents().empty());
    EXPECT_EQ(controller.openDataObjectWithContentsOfURL(named.string(), nullptr), open[0]);
    // Newest first, and opening `named` a second time just above did not move it ahead of `plain`.
    EXPECT_EQ(controller.recentDocuments(), (std::vector<std::string>{plain.string(), named.string()}));
    EXPECT_EQ(controller.resolveBookmarkedFile(named.string()), named.string());
    // Takes the editor out of the controller's list; the pointer open[0] is not to be used after
    // this, and the other editor stays open.
    controller.closeDataObjectDocument(open[0]);
    EXPECT_EQ(controller.dataObjectDocuments(), std::vector<KRDataObjectDocument*>{open[1]});
    // A file of that ending is no object folder.
    write("loose.dobject", "text");
    std::string error;
    // The ending alone is not enough: the object has to be a folder, and the reason says so.
    EXPECT_EQ(controller.openDataObjectWithContentsOfURL((dir / "loose.dobject").string(), &error), nullptr);
    EXPECT_NE(error.find("is not a folder"), std::string::npos);
    // The controller with its open editor goes first, then the server, and HOME is put back last,
    // so that neither carries the temporary home into the next test.
    Controller::resetForTesting();
    DSServer::sharedServer().resetForTesting();
    ::setenv("HOME", keptHome.c_str(), 1);
}
