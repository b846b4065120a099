// Real data files (tests/data/real, their origins in its README) imported
// as the batch mode imports a data file, against what a trusted reader made
// of them once (expected.txt): the columns, their titles and kinds, the
// rows, the missing values and chosen values of every column.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <optional>
#include <sstream>

#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/DataTable/Import/KRDelimitedParallelReader.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "platform/UI/Application.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace {

struct Cell {
    int64_t row = 0;  // from 1
    std::string value;
};

struct ExpectedColumn {
    std::string kind, title;
    int64_t missing = -1;  // -1: not counted (text columns)
    std::map<std::string, std::vector<Cell>> cells;  // by kind of value: "number", "text", "date"
};

struct ExpectedFile {
    std::string name;
    int64_t rows = 0;
    std::vector<ExpectedColumn> columns;
};

std::string dataFolder() {
    const char* root = std::getenv("AMBREL_TEST_DATA");
    return std::string(root ? root : "tests/data") + "/real";
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, '\t');) out.push_back(f);
    if (!line.empty() && line.back() == '\t') out.emplace_back();
    return out;
}

std::vector<ExpectedFile> expectedFiles() {
    std::vector<ExpectedFile> files;
    std::ifstream in(dataFolder() + "/expected.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const auto f = fields(line);
        const std::string& key = f[0];
        if (key == "file") {
            files.emplace_back();
            files.back().name = f.at(1);
        }
        else if (key == "rows") files.back().rows = std::stoll(f.at(1));
        else if (key == "column") {
            ExpectedColumn column;
            column.kind = f.at(2);
            column.title = f.size() > 3 ? f[3] : std::string();
            files.back().columns.push_back(std::move(column));
        }
        else if (key == "missing") files.back().columns.at(size_t(std::stoll(f.at(1)) - 1)).missing = std::stoll(f.at(2));
        else if (key == "number" || key == "text" || key == "date")
            files.back().columns.at(size_t(std::stoll(f.at(2)) - 1)).cells[key].push_back(
                {std::stoll(f.at(1)), f.size() > 3 ? f[3] : std::string()});
    }
    return files;
}

std::string kindOf(AmbrelColumn& c) {
    if (c.isDateColumn()) return "date";
    if (c.isStringColumn()) return "text";
    return c.type() == "Ascii" ? "number" : c.type();
}

std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Seconds of an ISO date-time "1958-03-29T00:00:00", in UTC.
double secondsOf(const std::string& iso) {
    std::tm t{};
    std::istringstream in(iso);
    in >> std::get_time(&t, "%Y-%m-%dT%H:%M:%S");
    return double(timegm(&t));
}

struct RealData : table_test::Fixture {
    RealData() { platform::Application::resetForTesting(); }
};

void checkColumn(AmbrelColumn& column, const ExpectedColumn& expected, int64_t rows) {
    // A column the file gives no title takes its kind's name.
    if (trimmed(expected.title).empty())
        EXPECT_EQ(column.name().value_or("").rfind(DataDocumentTable::defaultNameOfKind(column.type()), 0), 0u)
            << column.name().value_or("");
    else
        EXPECT_EQ(trimmed(column.name().value_or("")), trimmed(expected.title));
    ASSERT_EQ(kindOf(column), expected.kind);
    if (expected.missing >= 0) {
        int64_t missing = 0;
        // A cell read as NaN ("NaN") is as missing as one left out.
        for (int64_t r = 0; r < rows; ++r) {
            const auto value = column.valueAtRow(r);
            missing += value && !std::isnan(*value) ? 0 : 1;
        }
        EXPECT_EQ(missing, expected.missing);
    }
    for (const Cell& cell : expected.cells.count("number") ? expected.cells.at("number") : std::vector<Cell>{}) {
        const auto value = column.valueAtRow(cell.row - 1);
        ASSERT_TRUE(value) << "row " << cell.row;
        double number = 0;
        std::from_chars(cell.value.data(), cell.value.data() + cell.value.size(), number);
        EXPECT_EQ(*value, number) << "row " << cell.row;
    }
    if (expected.cells.count("text")) {
        const auto texts = table_test::Fixture::cells(column);
        for (const Cell& cell : expected.cells.at("text")) {
            ASSERT_LT(size_t(cell.row - 1), texts.size());
            EXPECT_EQ(trimmed(texts[size_t(cell.row - 1)]), cell.value) << "row " << cell.row;
        }
    }
    // Dates: each read, on the reader's day (the time zone aside) and as
    // far apart as the reader's.
    if (expected.cells.count("date")) {
        const auto& dates = expected.cells.at("date");
        const auto first = column.valueAtRow(dates.front().row - 1);
        ASSERT_TRUE(first) << "row " << dates.front().row;
        for (const Cell& cell : dates) {
            const auto value = column.valueAtRow(cell.row - 1);
            ASSERT_TRUE(value) << "row " << cell.row;
            EXPECT_NEAR(*value - *first, secondsOf(cell.value) - secondsOf(dates.front().value), 3600.0)
                << "row " << cell.row << " " << cell.value;
            EXPECT_NEAR(*value, secondsOf(cell.value), 14 * 3600.0) << "row " << cell.row << " " << cell.value;
        }
    }
}

TEST_F(RealData, EachFileReadsAsTheTrustedReaderReadIt) {
    const auto files = expectedFiles();
    ASSERT_GE(files.size(), 30u) << "expected.txt is missing in " << dataFolder();
    struct Restore {
        ~Restore() { KRDelimitedParallelReader::resetTuningForTesting(); }
    } restore;
    // As a file of their size is read, and as a large one is (the
    // delimited ones by the parallel reader, mapped or read into memory).
    enum class Way { AsTheyAre, Mapped, ReadIntoMemory };
    for (const Way way : {Way::AsTheyAre, Way::Mapped, Way::ReadIntoMemory}) {
        for (const ExpectedFile& file : files) {
            SCOPED_TRACE(file.name + (way == Way::AsTheyAre ? ""
                                      : way == Way::Mapped  ? ", mapped"
                                                            : ", read into memory"));
            KRDelimitedParallelReader::resetTuningForTesting();
            if (way != Way::AsTheyAre) {
                KRDelimitedParallelReader::tuning().smallestFile = 0;
                KRDelimitedParallelReader::tuning().mapFiles = way == Way::Mapped;
            }
            table().removeAllColumns();
            KRTableImporter importer(table());
            const auto written = importer.overwriteByImportingFileOverwriteColumnsSingleSheet(
                dataFolder() + "/" + file.name, std::nullopt, std::nullopt);
            ASSERT_TRUE(written) << importer.lastFailure();
            ASSERT_EQ(table().numberOfColumns() - 1, int64_t(file.columns.size()));
            int64_t rows = 0;
            for (int64_t p = 1; p < table().numberOfColumns(); ++p)
                rows = std::max(rows, table().columnNumber(p)->howManyEntries());
            EXPECT_EQ(rows, file.rows);
            for (size_t j = 0; j < file.columns.size(); ++j) {
                SCOPED_TRACE("column " + std::to_string(j + 1));
                checkColumn(*table().columnNumber(int64_t(j) + 1), file.columns[j], file.rows);
            }
        }
    }
}

}  // namespace

namespace {

// readxl's type-me.xlsx, saved by a spreadsheet program in the 1904 date
// system, its workbook part holding a second workbookPr in an extension
// element: its dates fall on the days the program shows (checked by hand
// against the sheet as the file's own program shows it).
TEST_F(RealData, AWorkbookOfThe1904DateSystemGivesTheDaysItShows) {
    KRTableImporter importer(table());
    const auto written = importer.overwriteByImportingFileOverwriteColumnsSingleSheet(
        dataFolder() + "/readxl/type-me.xlsx", std::nullopt, std::string("date_coercion"));
    ASSERT_TRUE(written) << importer.lastFailure();
    ASSERT_GE(table().numberOfColumns(), 3);
    AmbrelColumn& dates = *table().columnNumber(1);
    EXPECT_EQ(dates.name().value_or(""), "maybe a datetime?");
    // A mixed column: the dates in it are written in ISO form, on their days
    // (read in the 1900 system they would fall 4 years and 1 day early).
    const auto texts = table_test::Fixture::cells(dates);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[1], "2016-05-23");
    EXPECT_EQ(texts[2], "2016-04-28 11:30:00");
}

}  // namespace

namespace {

// Columns that came in whole, from a workbook's sheet or JSON records: the
// cells a number or date column keeps as texts, without a value, are
// counted in the import's report as a text file's are, in a template's
// number columns (as the batch mode fills c1 and c2) and in new columns; a
// missing marker ("NA") and an empty or error cell are missing values, not
// failures.
TEST_F(RealData, CellsNotOfTheirColumnsKindAreCountedForWorkbooksAndJSON) {
    const std::string folder = testing::TempDir() + "/real-kinds";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/records.json") << R"([{"t": 1, "v": 1.5}, {"t": 2, "v": "two"}, {"t": 3, "v": "NA"},
        {"t": "4th", "v": 4}, {"t": 5, "v": "5 kg"}])";
    std::ofstream(folder + "/clean.json") << R"([{"t": 1, "v": 1.5}, {"t": 2, "v": null}])";
    struct Counted {
        int64_t column;           // from 1
        int64_t count, firstRow;  // rows from 1
        std::string example;
        bool dates;
    };
    struct Case {
        std::string file;
        std::optional<std::string> sheet;
        // Into new columns, a template's number or binary columns, or the
        // ready columns of a workbook opened as a document (every sheet).
        enum { NewColumns, NumberColumns, BinaryColumns, ReadyColumns } into;
        std::optional<double> second;  // the value of c1's second row, in a template
        std::vector<Counted> counted;  // in column order; no other column counts a cell
    };
    const std::string deaths = dataFolder() + "/readxl/deaths.xlsx";
    const std::vector<Counted> deathsNotes{
        {3, 3, 2, "top", false}, {4, 2, 4, "Has kids", false}, {5, 2, 2, "of", true}, {6, 5, 1, "some notes", true}};
    std::vector<Counted> deathsInTemplate{{1, 15, 1, "simply cannot resist writing", false}, {2, 14, 2, "the", false}};
    deathsInTemplate.insert(deathsInTemplate.end(), deathsNotes.begin(), deathsNotes.end());
    const Case cases[] = {
        // A date cell and a text among numbers (readxl's type-me.xlsx), and
        // the explanations beside them in a template's number column.
        {dataFolder() + "/readxl/type-me.xlsx",
         "numeric_coercion",
         Case::NumberColumns,
         1.0,
         {{1, 2, 4, "2014-12-23", false}, {2, 7, 1, "empty", false}}},
        // A template's binary columns (a data file's) take them as number columns.
        {dataFolder() + "/readxl/type-me.xlsx",
         "numeric_coercion",
         Case::BinaryColumns,
         1.0,
         {{1, 2, 4, "2014-12-23", false}, {2, 7, 1, "empty", false}}},
        // Notes above and below the table (readxl's deaths.xlsx): the title
        // row and the notes in the number and date columns; names and
        // professions too where they fill a template's number columns.
        {deaths, "arts", Case::NumberColumns, std::nullopt, deathsInTemplate},
        {deaths, "arts", Case::NewColumns, std::nullopt, deathsNotes},
        {deaths,
         std::nullopt,
         Case::ReadyColumns,
         std::nullopt,
         {deathsNotes[0],
          deathsNotes[1],
          deathsNotes[2],
          deathsNotes[3],
          {9, 2, 4, "Age", false},
          {10, 1, 4, "Has kids", false},
          {11, 4, 1, "in the", true},
          {12, 4, 1, "data layout,", true}}},
        {folder + "/records.json",
         std::nullopt,
         Case::NumberColumns,
         2.0,
         {{1, 1, 4, "4th", false}, {2, 2, 2, "two", false}}},
        {folder + "/records.json",
         std::nullopt,
         Case::BinaryColumns,
         2.0,
         {{1, 1, 4, "4th", false}, {2, 2, 2, "two", false}}},
        {folder + "/clean.json", std::nullopt, Case::NumberColumns, 2.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + std::to_string(c.into));
        app_test::clearMessages();
        table().removeAllColumns();
        KRTableImporter importer(table());
        if (c.into != Case::NewColumns) {
            for (const char* name : {"c1", "c2"}) {
                if (c.into == Case::NumberColumns) {
                    numbers(name, {});
                    continue;
                }
                auto binary = KRDataColumnBinary::createEmptyFor(&doc);
                table().addDataColumnAtLocation(binary, table().numberOfColumns());
                binary->setName(name);
            }
            ASSERT_TRUE(importer.overwriteByImportingFileOverwriteColumnsSingleSheet(
                c.file, KRTableImporter::IndexSet{1, 2}, c.sheet))
                << importer.lastFailure();
            // Number columns still, that read the numbers among the texts.
            for (int64_t p : {1, 2}) EXPECT_EQ(table().columnNumber(p)->type(), "Ascii") << p;
            EXPECT_EQ(table().columnNumber(1)->valueAtRow(1), c.second);
            for (const std::string& m : app_test::messages()) EXPECT_EQ(m.find("inefficient"), std::string::npos) << m;
        } else if (c.into == Case::NewColumns) {
            ASSERT_TRUE(importer.overwriteByImportingFileOverwriteColumnsSingleSheet(c.file, std::nullopt, c.sheet))
                << importer.lastFailure();
        }
        std::vector<AmbrelColumn*> made;  // the columns, group markers left out
        std::optional<std::vector<DataDocumentTable::ColumnPtr>> ready;
        if (c.into == Case::ReadyColumns) {
            ready = importer.convertFileContentToColumnsAddFileGroup(c.file, false);
            ASSERT_TRUE(ready) << importer.lastFailure();
            for (const auto& column : *ready)
                if (column->collapserType() == 0) made.push_back(column.get());
        } else {
            for (int64_t p = 1; p < table().numberOfColumns(); ++p) made.push_back(table().columnNumber(p));
        }
        const auto& found = importer.lastImportReport().notNumbers;
        ASSERT_EQ(found.size(), c.counted.size());
        for (size_t i = 0; i < found.size(); ++i) {
            const Counted& expected = c.counted[i];
            ASSERT_LE(size_t(expected.column), made.size());
            EXPECT_EQ(found[i].column, made[size_t(expected.column) - 1]->name().value_or("")) << i;
            // A ready column is named as the table would name it ("Number 3"), not "".
            if (ready) EXPECT_FALSE(found[i].column.empty()) << i;
            EXPECT_EQ(found[i].count, expected.count) << i;
            EXPECT_EQ(found[i].firstRow + 1, expected.firstRow) << i;
            EXPECT_EQ(found[i].example, expected.example) << i;
            EXPECT_EQ(found[i].dates, expected.dates) << i;
        }
        const std::string title = "Importing \"" + std::filesystem::path(c.file).filename().string() +
                                  "\": not everything was read as it was";
        EXPECT_EQ(app_test::received(title), !c.counted.empty());
    }
}

}  // namespace

namespace {

// A title row's blank cell leaves the template's column its own title, on
// the text road and a workbook's, whether the template showed rows or not:
// openxlsx's read_failure_test.xlsx has no title over its dates and over a
// blank column beside them. A column titled "" is one that no message can
// name ("None of the 2 rows of "" and "" ...").
TEST_F(RealData, ABlankTitleLeavesATemplateColumnItsOwn) {
    const std::string folder = testing::TempDir() + "/real-titles";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/gap.csv") << "date,,value\n1985-01-31,,-4.0\n1985-02-28,,-4.4\n";
    struct Case {
        std::string file;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {folder + "/gap.csv", {"date", "c2", "value"}},
        {dataFolder() + "/openxlsx/read_failure_test.xlsx", {"c1", "c2", "INDU.EU.TOT.COF.B.M"}},
    };
    for (const Case& c : cases) {
        for (const bool withRows : {false, true}) {
            SCOPED_TRACE(c.file + (withRows ? ", a template of rows" : ", an empty template"));
            table().removeAllColumns();
            for (const char* name : {"c1", "c2", "c3"})
                numbers(name, withRows ? std::vector<std::string>{"7"} : std::vector<std::string>{});
            KRTableImporter importer(table());
            ASSERT_TRUE(importer.overwriteByImportingFileOverwriteColumnsSingleSheet(
                c.file, KRTableImporter::IndexSet{1, 2, 3}, std::nullopt))
                << importer.lastFailure();
            std::vector<std::string> titles;
            for (int64_t p = 1; p <= 3; ++p) titles.push_back(table().columnNumber(p)->name().value_or(""));
            EXPECT_EQ(titles, c.titles);
        }
    }
}

}  // namespace

namespace {

// A title row over a template's text columns is titles, as over new
// columns: readr's chickens.csv (words over words) and statecrime.csv
// (words over states and numbers) once filled a template of text columns
// with their titles as a first row of data (the text columns took any
// value and decided nothing).
TEST_F(RealData, ATitleRowOverATemplatesTextColumnsIsTitles) {
    struct Case {
        std::string file;
        std::vector<std::string> titles;
        int64_t rows;
        std::string first;  // the first column's first cell
    };
    const Case cases[] = {
        {"readr/chickens.csv", {"chicken", "sex", "eggs_laid", "motto"}, 5, "Foghorn Leghorn"},
        {"statecrime.csv", {"state", "violent", "murder", "hs_grad"}, 51, "Alabama"},
    };
    for (const Case& c : cases) {
        for (const bool intoTexts : {false, true}) {
            SCOPED_TRACE(c.file + (intoTexts ? ", into a template's text columns" : ", into new columns"));
            table().removeAllColumns();
            std::optional<KRTableImporter::IndexSet> targets;
            if (intoTexts) {
                for (const char* name : {"c1", "c2", "c3", "c4"}) texts(name, {});
                targets = KRTableImporter::IndexSet{1, 2, 3, 4};
            }
            KRTableImporter importer(table());
            ASSERT_TRUE(importer.overwriteByImportingFileOverwriteColumnsSingleSheet(dataFolder() + "/" + c.file,
                                                                                     targets, std::nullopt))
                << importer.lastFailure();
            ASSERT_GE(table().numberOfColumns(), 5);
            std::vector<std::string> titles;
            for (int64_t p = 1; p <= 4; ++p) titles.push_back(table().columnNumber(p)->name().value_or(""));
            EXPECT_EQ(titles, c.titles);
            AmbrelColumn& first = *table().columnNumber(1);
            EXPECT_EQ(first.howManyEntries(), c.rows);
            EXPECT_EQ(first.stringVersionForRow(0).value_or(""), c.first);
        }
    }
}

}  // namespace

namespace {

// Finance::QIF's test.qif, a whole export of a finance program: account,
// security, payee, category, budget and class lists, then the transactions
// of seven accounts (split ones among them), prices and memorized
// transactions. Only the transactions become rows, in the file's order,
// each checked by hand against its record; the lists' D lines (an
// account's or category's description) and T lines (an account's or
// security's kind) are no dates and amounts, and the import says it left
// them out.
TEST_F(RealData, AFullQIFExportGivesItsTransactionsAndSaysWhatItLeftOut) {
    app_test::clearMessages();
    KRTableImporter importer(table());
    const auto written = importer.overwriteByImportingFileOverwriteColumnsSingleSheet(
        dataFolder() + "/finance-qif/test.qif", std::nullopt, std::nullopt);
    ASSERT_TRUE(written) << importer.lastFailure();
    ASSERT_EQ(table().numberOfColumns(), 4);
    const std::vector<std::string> titles{"Date", "Description", "Amount"};
    using Texts = std::vector<std::string>;
    const Texts dates{"1/10/06", "1/10/06", "1/10/06", "1/10/06", "1/17/06", "2/17/06", "3/17/06",
                      "3/17/06", "1/10/06", "1/10/06", "1/10/06", "1/10/06", "1/10/06"};
    // Two accounts' opening balances and a car bought into the asset
    // account; the bank's opening, a paycheck split over salary and three
    // taxes (2,000.00 - 250 - 50 - 10: its total), groceries (one split over
    // two categories), a payee written with spaces around it; the cash, card
    // and liability openings; shares moved into the two investment accounts.
    const Texts payees{"Opening Balance", "Ford",    "Opening Balance", "Paycheck",        "Safeway",
                       "Safeway",         "Safeway", "  QFC  ",         "Opening Balance", "Opening Balance",
                       "Opening Balance", "ShrsIn Mutual Fund",         "ShrsIn Intuit"};
    const Texts amounts{"0.00",    "25000.00", "0.00", "1690.00", "-100.00", "-125.00", "-100.00",
                        "-100.00", "0.00",     "0.00", "-50000.00", "",      ""};
    const std::vector<Texts> expected{dates, payees, amounts};
    for (size_t j = 0; j < 3; ++j) {
        AmbrelColumn& column = *table().columnNumber(int64_t(j) + 1);
        EXPECT_EQ(column.name().value_or(""), titles[j]);
        EXPECT_TRUE(column.isStringColumn()) << titles[j];
        Texts cells = table_test::Fixture::cells(column);
        cells.resize(std::max(cells.size(), expected[j].size()));
        EXPECT_EQ(cells, expected[j]) << titles[j];
    }
    EXPECT_TRUE(app_test::received("Importing \"test.qif\": not everything was imported"));
    bool namesTheLists = false;
    for (const auto& m : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        namesTheLists = namesTheLists || m.longDescription().value_or("").find(
                                             "accounts from line 3, securities from line 55, payees from line 66, "
                                             "categories from line 78, budgets from line 565, classes from line "
                                             "2122, prices from line 2361, memorized transactions from line 2409") !=
                                             std::string::npos;
    EXPECT_TRUE(namesTheLists);
}

}  // namespace
