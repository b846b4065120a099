// Every road that takes a file reads one table of formats, so the roads
// agree: what File > Import Data reads, Open and the command line open as a
// new document with it imported, a drop and the batch mode read too; what
// one refuses, every one refuses with the same message; the portion sheet
// takes the kinds whose lines mean something as text. A document opened from
// a data file goes by the file's name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Import/KRImportPortionSheet.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/app/Windows/DocumentController/ControllerTestSupport.h"

namespace fs = std::filesystem;
using Controller = MBDocumentController;

namespace {

enum class Expect { Read, Refused, Document };

struct Case {
    const char* name;
    const char* fixture;  // a file of tests/data copied under `name`; none: `bytes` are written
    std::string bytes;
    Expect expect;
    bool lines;  // the portion sheet offers the file
    const char* refusedAs = nullptr;  // what a refused file is said to be; none: not a text file
};

const std::string kPNG("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20);

const std::vector<Case>& cases() {
    static const std::vector<Case> all{
        {"data.csv", nullptr, "x,y\n1,2\n3,4\n", Expect::Read, true},
        {"notes.dat", nullptr, "x\ty\n1\t2\n", Expect::Read, true},
        {"rows.json", nullptr, "[{\"x\": 1, \"y\": 2}, {\"x\": 3, \"y\": 4}]", Expect::Read, true},
        {"memo.rtf", nullptr, "{\\rtf1 x\\tab y\\par 1\\tab 2\\par}", Expect::Read, true},
        {"bank.qif", nullptr, "!Type:Bank\nD01/02/2020\nPGrocer\nT-12.50\n^\nD01/03/2020\nPRent\nT-400\n^\n",
         Expect::Read, true},
        {"m4.mat", "shared/matlab/scipy.mat", "", Expect::Read, false},
        {"nc3.nc", "real/netcdf/example_1.nc", "", Expect::Read, false},
        // netCDF is known by its first bytes, whatever its ending.
        {"nc3.cdf", "real/netcdf/example_1.nc", "", Expect::Read, false},
        {"names.xls", "real/xls/namesdemo.xls", "", Expect::Read, false},
        {"photo.png", nullptr, kPNG, Expect::Refused, false},
        {"pack.zip", nullptr, std::string("PK\x03\x04\x14\0\0\0", 8), Expect::Refused, false},
        {"sheet.ods", nullptr, std::string("PK\x03\x04\x14\0\0\0", 8) + "mimetypeapplication/vnd.oasis.opendocument.spreadsheet",
         Expect::Refused, false,
         "an OpenDocument spreadsheet, which cannot be imported: save it as an Excel workbook (.xlsx) or as CSV text, "
         "and import that file."},
        // Binary data under a text name is told by its content, on every road alike.
        {"picture.csv", nullptr, kPNG, Expect::Refused, true},
        // The program's own document: it opens, and no import takes it.
        {"saved.ambrls", nullptr, "", Expect::Document, false},
    };
    return all;
}

struct ImportRoads : controller_test::Fixture {
    ImportRoads() : Fixture("ambrel-import-roads-") {
        const char* data = std::getenv("AMBREL_TEST_DATA");
        const fs::path root = data ? fs::path(data) : fs::current_path();
        for (const Case& c : cases()) {
            const fs::path path = dir / c.name;
            if (c.expect == Expect::Document) {
                std::string error;
                EXPECT_TRUE(AmbrelDocument::makeEmpty(false)->writeToPath(path.string(), &error)) << error;
            } else if (c.fixture) {
                fs::copy_file(root / c.fixture, path);
            } else {
                std::ofstream(path, std::ios::binary) << c.bytes;
            }
        }
    }
    static std::string refusal(const Case& c) {
        return "The file \"" + std::string(c.name) + "\" is " +
               (c.refusedAs ? c.refusedAs : "not a text file: nothing was imported from it.");
    }
    static int timesSaid(const std::string& text) {
        int n = 0;
        for (const auto& m : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
            n += m.shortDescription() == text;
        return n;
    }
    static int64_t dataColumns(AmbrelDocument& document) {
        int64_t n = 0;
        for (AmbrelColumn* c : document.dataTable().allColumns()) n += !c->isRowNumberColumn();
        return n;
    }
    // A new empty document, for the roads that import into one.
    AmbrelDocument& fresh() {
        std::string error;
        AmbrelDocument* document = Controller::sharedDocumentController().openUntitledDocumentAndDisplay(false, &error);
        EXPECT_TRUE(document) << error;
        return *document;
    }
    std::string path(const Case& c) const { return (dir / c.name).string(); }
};

}  // namespace

TEST_F(ImportRoads, OpenAndTheCommandLineOpenWhatTheImportReadsAndRefuseWhatItRefuses) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        VQMessageCenter::resetForTesting();
        std::string error;
        AmbrelDocument* opened = Controller::sharedDocumentController().openDocumentWithContentsOfURL(path(c), true, &error);
        switch (c.expect) {
            case Expect::Read:
                ASSERT_TRUE(opened) << error;
                EXPECT_GT(dataColumns(*opened), 0);
                EXPECT_EQ(Controller::typeForContentsOfURL(path(c)), std::string(Controller::kAmbrelDocument));
                // Untitled, so that saving asks where, yet named after the file it was read from.
                EXPECT_TRUE(opened->fileName().empty());
                EXPECT_EQ(opened->displayName(), fs::path(c.name).stem().string());
                break;
            case Expect::Document:
                ASSERT_TRUE(opened) << error;
                EXPECT_EQ(opened->displayName(), c.name);
                break;
            case Expect::Refused:
                EXPECT_FALSE(opened);
                EXPECT_EQ(error, refusal(c));
                break;
        }
    }
}

TEST_F(ImportRoads, ImportDataADropAndTheBatchModeReadAndRefuseTheSameFiles) {
    using IndexSet = DataDocumentTable::IndexSet;
    struct Road {
        const char* name;
        // Imports the file into the document's table; whether something was written.
        bool (*import)(KRTableImporter& importer, const std::string& path);
    };
    const Road roads[] = {
        {"Import Data",
         [](KRTableImporter& importer, const std::string& path) {
             importer.importFileWithNameBinary(path, false);
             return importer.table().numberOfColumns() > 1;
         }},
        {"a drop of several files",
         [](KRTableImporter& importer, const std::string& path) {
             IndexSet written;
             importer.importAllOverwriteColumnsStartAddingColumnBinaryColumnsWritten(path, std::nullopt, -1, false,
                                                                                    &written);
             return !written.empty();
         }},
        {"the batch mode",
         [](KRTableImporter& importer, const std::string& path) {
             auto written = importer.overwriteByImportingFileOverwriteColumnsSingleSheet(path, std::nullopt,
                                                                                          std::nullopt);
             return written && !written->empty();
         }},
        {"a column list's file content",
         [](KRTableImporter& importer, const std::string& path) {
             auto columns = importer.convertFileContentToColumnsAddFileGroup(path, false);
             return columns && !columns->empty();
         }},
    };
    for (const Road& road : roads)
        for (const Case& c : cases()) {
            SCOPED_TRACE(std::string(road.name) + ": " + c.name);
            VQMessageCenter::resetForTesting();
            AmbrelDocument& document = fresh();
            KRTableImporter importer(document.dataTable());
            const bool read = road.import(importer, path(c));
            EXPECT_EQ(read, c.expect == Expect::Read);
            EXPECT_EQ(timesSaid(refusal(c)), c.expect == Expect::Read ? 0 : 1);
            if (c.expect != Expect::Read) {
                EXPECT_EQ(dataColumns(document), 0);
            }
            Controller::sharedDocumentController().closeDocument(&document);
        }
}

TEST_F(ImportRoads, ThePortionSheetTakesTheKindsOfTextAndRefusesTheRestWithTheOneMessage) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        VQMessageCenter::resetForTesting();
        EXPECT_EQ(KRTableImporter::portionPanelShouldEnablePath(path(c)), c.lines);
        AmbrelDocument& document = fresh();
        KRTableImporter importer(document.dataTable());
        const bool shown = importer.importPortionOfBinary(path(c), false);
        EXPECT_EQ(shown, c.lines && c.expect != Expect::Refused);
        EXPECT_EQ(importer.portionSheet().isOpen(), shown);
        EXPECT_EQ(timesSaid(refusal(c)), shown ? 0 : 1);
        Controller::sharedDocumentController().closeDocument(&document);
    }
}
