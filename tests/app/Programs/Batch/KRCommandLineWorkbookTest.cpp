// Batch jobs that read a workbook: the sheet chosen by -sheet fills the
// template's columns; a missing sheet or a damaged workbook fails the job
// with the reason.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Import/KRDelimitedParallelReader.h"
#include "app/Programs/Batch/KRBatchImport.h"
#include "app/Programs/Batch/KRCommandLine.h"
#include "tests/app/Document/BatchTestSupport.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/platform/Spreadsheet/WorkbookFixtures.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

struct BatchWorkbook : document_test::BatchFixture {
    BatchWorkbook() {
        made = workbooks.python(R"(
import datetime, openpyxl
wb = openpyxl.Workbook()
wb.active.title = "Notes"
wb.active["A1"] = "nothing to plot"
ws = wb.create_sheet("Data")
ws.append(["time", "signal"])
for i in range(5):
    ws.append([i * 0.25, i * i - 1.5])
wb.save("data.xlsx")
days = openpyxl.Workbook()
days.active.append(["day", "signal"])
for i in range(5):
    days.active.append([datetime.datetime(2024, 3, 1 + i), i])
days.save("days.xlsx")
ws["XFD1048576"] = 7
wb.save("far.xlsx")
data = open("data.xlsx", "rb").read()
open("cut.xlsx", "wb").write(data[:len(data) // 3])
)");
    }
    static fs::path templatePath() {
        const char* source = std::getenv("AMBREL_SOURCE_DIR");
        return fs::path(source ? source : ".") / "examples" / "signal.ambrls";
    }
    std::unique_ptr<AmbrelDocument> open() {
        std::string error;
        auto batch = KRBatchOpenTemplate(templatePath().string(), &error);
        EXPECT_TRUE(batch) << error;
        return batch;
    }
    int job(const std::vector<std::string>& extra, std::string* printed) {
        std::ostringstream out;
        std::vector<std::string> args{"ambrel", "-cmdline", "-script", templatePath().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const int status = KRCommandLine(args, folder.string(), folder.string(), out);
        *printed = out.str();
        return status;
    }
    ambrel_test::WorkbookFolder workbooks;
    bool made = false;
};

TEST_F(BatchWorkbook, TheNamedSheetFillsTheTemplatesColumns) {
    ASSERT_TRUE(made);
    auto batch = open();
    ASSERT_TRUE(batch);
    std::string error;
    auto filled = KRBatchImportFile(*batch, (workbooks / "data.xlsx").string(), KRBatchImportableColumns(*batch),
                                    std::string("Data"), &error);
    ASSERT_TRUE(filled) << error;
    EXPECT_EQ(filled->size(), 2u);
    batch->dataTable().recomputeNumberOfRows();
    DataDocumentTable& table = (*batch).dataTable();
    AmbrelColumn* time = table.columnNumber(filled->front());
    AmbrelColumn* signal = table.columnNumber(filled->back());
    ASSERT_TRUE(time && signal);
    EXPECT_EQ(time->stringList(), (std::vector<std::string>{"0", "0.25", "0.5", "0.75", "1"}));
    EXPECT_EQ(signal->stringList(), (std::vector<std::string>{"-1.5", "-0.5", "2.5", "7.5", "14.5"}));

    EXPECT_FALSE(KRBatchImportFile(*batch, (workbooks / "data.xlsx").string(), KRBatchImportableColumns(*batch),
                                   std::string("Missing"), &error));
    EXPECT_NE(error.find("no sheet named \"Missing\""), std::string::npos) << error;
    batch->disconnectBeforeClosing();
}

// The template's number column given a sheet's dates becomes a date column
// on the sheet's days, as a text file's dates make it.
TEST_F(BatchWorkbook, DatesFillTheTemplatesNumberColumnAsDates) {
    ASSERT_TRUE(made);
    auto batch = open();
    ASSERT_TRUE(batch);
    std::string error;
    auto filled = KRBatchImportFile(*batch, (workbooks / "days.xlsx").string(), KRBatchImportableColumns(*batch),
                                    std::nullopt, &error);
    ASSERT_TRUE(filled) << error;
    AmbrelColumn* day = batch->dataTable().columnNumber(filled->front());
    ASSERT_TRUE(day);
    EXPECT_TRUE(day->isDateColumn()) << day->type();
    ASSERT_TRUE(day->valueAtRow(0) && day->valueAtRow(4));
    // 2024-03-01 00:00 UTC, the time zone aside; the days a day apart.
    EXPECT_NEAR(*day->valueAtRow(0), 1709251200.0, 14 * 3600.0);
    EXPECT_NEAR(*day->valueAtRow(4) - *day->valueAtRow(0), 4 * 86400.0, 1.0);
    batch->disconnectBeforeClosing();
}

// Real workbooks (tests/data/real/readxl, their origins in its README)
// whose first columns hold texts: the template's number columns keep their
// kind and the texts without a value, as a text file's leave them, the job
// counts the cells it did not read as numbers, and a graph that has nothing
// to draw fails it. They once became text columns, which the graph drew
// silently by their rows.
TEST_F(BatchWorkbook, RealSheetsOfTextsKeepTheTemplatesNumberColumnsAndSaySo) {
    struct Case {
        const char* file;
        const char* sheet;
        std::vector<std::string> firstColumn;  // its first cells as the column shows them
        bool firstHasValues;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        // Notes above the table, a person's name first.
        {"deaths.xlsx",
         "arts",
         {"simply cannot resist writing", "at", "or", "Name", "David Bowie"},
         false,
         {"15 value(s) in column \"Lots of people\" were not read as numbers (first on row 1: \"simply cannot "
          "resist writing\"); they were kept as typed.",
          "14 value(s) in column \"signal\" were not read as numbers (first on row 2: \"the\")"}},
        // Numbers, a date cell and a text among them; explanations beside.
        {"type-me.xlsx",
         "numeric_coercion",
         {"", "1", "0", "2014-12-23", "123456"},
         true,
         {"2 value(s) in column \"maybe numeric?\" were not read as numbers (first on row 4: \"2014-12-23\")",
          "7 value(s) in column \"explanation\" were not read as numbers (first on row 1: \"empty\")"}},
    };
    const char* root = std::getenv("AMBREL_TEST_DATA");
    const fs::path real = fs::path(root ? root : "tests/data") / "real" / "readxl";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto batch = open();
        ASSERT_TRUE(batch);
        std::string error;
        auto filled = KRBatchImportFile(*batch, (real / c.file).string(), KRBatchImportableColumns(*batch),
                                        std::string(c.sheet), &error);
        ASSERT_TRUE(filled) << error;
        ASSERT_GE(filled->size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            AmbrelColumn* column = batch->dataTable().columnNumber((*filled)[i]);
            ASSERT_TRUE(column);
            EXPECT_EQ(column->type(), "Ascii") << i;
        }
        AmbrelColumn& first = *batch->dataTable().columnNumber(filled->front());
        std::vector<std::string> shown;
        for (size_t r = 0; r < c.firstColumn.size(); ++r)
            shown.push_back(first.stringVersionForRow(int64_t(r)).value_or("?"));
        EXPECT_EQ(shown, c.firstColumn);
        EXPECT_EQ(first.valueAtRow(1).has_value(), c.firstHasValues);
        EXPECT_FALSE(first.valueAtRow(3).has_value());  // a title, a date: texts without a value
        batch->disconnectBeforeClosing();

        // The job as the program runs it, every kind of command drawn.
        const char* program = std::getenv("AMBREL_PROGRAM");
        ASSERT_TRUE(program) << "run through ctest, which names the program";
        const auto result = ambrel_test::run("'" + std::string(program) + "' -cmdline '" + (real / c.file).string() +
                                             "' -sheet " + c.sheet + " -script '" + templatePath().string() +
                                             "' -output '" + (folder / "real.png").string() + "' 2>&1");
        const std::string& printed = result.output;
        EXPECT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 1) << printed;
        EXPECT_NE(printed.find("ambrl: Importing \"" + std::string(c.file) + "\": not everything was read as it was"),
                  std::string::npos)
            << printed;
        for (const std::string& line : c.said)
            EXPECT_NE(printed.find(line), std::string::npos) << line << "\n" << printed;
        EXPECT_NE(printed.find("was not drawn whole"), std::string::npos) << printed;
    }
}

TEST_F(BatchWorkbook, AJobExportsTheSheetAndFailsOnADamagedWorkbook) {
    ASSERT_TRUE(made);
    std::string printed;
    const fs::path out = folder / "out.png";
    EXPECT_EQ(job({(workbooks / "data.xlsx").string(), "-sheet", "Data", "-output", out.string()}, &printed), 0)
        << printed;
    EXPECT_TRUE(fs::exists(out)) << printed;

    EXPECT_NE(job({(workbooks / "cut.xlsx").string(), "-output", (folder / "cut.png").string()}, &printed), 0);
    EXPECT_NE(printed.find("could not be imported"), std::string::npos) << printed;
}

// The same sheet with one more cell at XFD1048576, its used area the whole
// sheet: the import takes the time of its cells (it once visited all 17
// billion places and placed its blank columns one by one), gives the sheet's
// columns, and a sheet past the memory it leaves is refused with the reason.
TEST_F(BatchWorkbook, AFewCellsSpanningTheWholeSheetImportInTheTimeOfTheirCells) {
    ASSERT_TRUE(made);
    auto batch = open();
    ASSERT_TRUE(batch);
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    auto filled = KRBatchImportFile(*batch, (workbooks / "far.xlsx").string(), KRBatchImportableColumns(*batch),
                                    std::string("Data"), &error);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 20);
    ASSERT_TRUE(filled) << error;
    ASSERT_EQ(filled->size(), 16384u);
    batch->dataTable().recomputeNumberOfRows();
    DataDocumentTable& table = (*batch).dataTable();
    EXPECT_EQ(table.columnNumber((*filled)[0])->stringList(),
              (std::vector<std::string>{"0", "0.25", "0.5", "0.75", "1"}));
    EXPECT_EQ(table.columnNumber((*filled)[1])->stringList(),
              (std::vector<std::string>{"-1.5", "-0.5", "2.5", "7.5", "14.5"}));
    EXPECT_EQ(table.columnNumber((*filled)[2])->howManyEntries(), 0);
    AmbrelColumn* last = table.columnNumber(filled->back());
    ASSERT_TRUE(last);
    EXPECT_EQ(last->howManyEntries(), 1048575);
    EXPECT_EQ(last->stringList().back(), "7");
    batch->disconnectBeforeClosing();

    struct Restore {
        ~Restore() { KRDelimitedParallelReader::resetTuningForTesting(); }
    } restore;
    KRDelimitedParallelReader::tuning().availableMemory = int64_t(32) << 20;
    std::string printed;
    EXPECT_EQ(job({(workbooks / "far.xlsx").string(), "-sheet", "Data", "-output", (folder / "far.png").string()},
                  &printed),
              1);
    EXPECT_NE(printed.find("its sheet \"Data\" is too large to be read into memory: its columns need about "),
              std::string::npos)
        << printed;
}

}  // namespace
