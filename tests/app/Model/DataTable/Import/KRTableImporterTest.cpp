// The import of text lines, delimited text files and data files into the table.
#include <cstring>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/DataTable/Import/KRDelimitedParallelReader.h"
#include "app/Model/DataTable/Import/KRImportLines.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/Application.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"
#include "tests/platform/Spreadsheet/WorkbookFixtures.h"

namespace {

using Strings = std::vector<std::string>;
using IndexSet = DataDocumentTable::IndexSet;

// A number column the import may not write (as computed columns are).
class ComputedStandIn : public KRDataColumnSpecified {
public:
    using KRDataColumnSpecified::KRDataColumnSpecified;
    bool canBeModified() override { return false; }
};

struct Import : table_test::Fixture {
    Import() {
        platform::Application::resetForTesting();
        KRFloatingAlert::resetForTesting();
        dir = std::filesystem::temp_directory_path() / ("ambrel-import-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~Import() override { std::filesystem::remove_all(dir); }

    std::string file(const std::string& name, const std::string& bytes) {
        auto path = dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    std::optional<IndexSet> lines(Strings text, std::optional<IndexSet> targets = std::nullopt) {
        doc.startingAnUndoStream();
        auto written = importer().insertLines(text, true, targets, -1, false, true, true, nullptr);
        doc.endingAnUndoStream();
        return written;
    }
    std::vector<Strings> contents() {
        std::vector<Strings> out;
        for (int64_t p = 1; p < table().numberOfColumns(); ++p)
            if (AmbrelColumn* c = table().columnNumber(p)) out.push_back(cells(*c));
        return out;
    }
    KRTableImporter& importer() { return importer_; }

    std::filesystem::path dir;
    KRTableImporter importer_{table()};
};

TEST(ImportLineSplitter, SplitsValuesAsDelimitedTextIsWritten) {
    using S = KRImportSeparator;
    struct Case {
        const char* line;
        S separator;
        Strings values;
    } cases[] = {
        {"a,b,c", S::CommaOrTab, {"a", "b", "c"}},
        {"a,,c", S::CommaOrTab, {"a", "", "c"}},
        {"a,b,", S::CommaOrTab, {"a", "b"}},  // a trailing separator adds no value
        {"  a  ,  b  ", S::CommaOrTab, {"a", "b"}},
        {"\"x, y\",2", S::CommaOrTab, {"x, y", "2"}},
        {"\"say \"\"hi\"\"\",2", S::CommaOrTab, {"say \"hi\"", "2"}},
        {"\"q\"rest,2", S::CommaOrTab, {"q", "2"}},  // after the closing quote, the rest is dropped
        {"1   2  3", S::Blanks, {"1", "2", "3"}},
        {"1,,2", S::Blanks, {"1", "", "2"}},
        {" a| b", S::Bar, {" a", " b"}},  // "|" keeps leading spaces
        {"\tb", S::Tab, {"", "b"}},
        {"1,5;2,5", S::Semicolon, {"1,5", "2,5"}},
    };
    for (const auto& c : cases) {
        Strings values;
        EXPECT_TRUE(KRImportLineSplitter::split(c.line, c.separator, false, values)) << c.line;
        EXPECT_EQ(values, c.values) << c.line;
    }
    Strings values{"kept"};
    EXPECT_FALSE(KRImportLineSplitter::split("a,\"open", S::CommaOrTab, false, values));
    EXPECT_EQ(values, Strings{"kept"});
    EXPECT_TRUE(KRImportLineSplitter::split("a,\"open", S::CommaOrTab, true, values));
    EXPECT_EQ(values, (Strings{"kept", "a", "\"open"}));
}

TEST_F(Import, TitlesAndNumbersMakeNewColumns) {
    auto written = lines({"a,b", "1,2", "3,4"});
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, (IndexSet{1, 2}));
    EXPECT_EQ(names(), (Strings{"#", "a", "b"}));
    EXPECT_EQ(contents(), (std::vector<Strings>{{"1", "3"}, {"2", "4"}}));
    EXPECT_EQ(table().columnNumber(1)->type(), "Ascii");
    EXPECT_EQ(table().selectedColumnIndexes(), (IndexSet{1, 2}));
    EXPECT_TRUE(importer().lastImportReport().empty());
    // One undo step takes the new columns away again.
    doc.undo.undo();
    EXPECT_EQ(names(), (Strings{"#"}));
}

TEST_F(Import, SeparatorsAndColumnKinds) {
    // Blanks: three values; no titles among numbers.
    ASSERT_TRUE(lines({"1 2 3"}));
    EXPECT_EQ(contents(), (std::vector<Strings>{{"1"}, {"2"}, {"3"}}));
    table().removeAllColumns();

    // A first value that is not a number makes a text column, a longer line adds columns.
    ASSERT_TRUE(lines({"x,1", "y,2,7"}));
    ASSERT_EQ(table().numberOfColumns(), 4);
    EXPECT_EQ(table().columnNumber(1)->type(), "String");
    EXPECT_EQ(contents(), (std::vector<Strings>{{"x", "y"}, {"1", "2"}, {"", "7"}}));
    table().removeAllColumns();

    // The same blank-separated line onto a selected text column is one value.
    auto text = texts("t", {"old"});
    auto written = lines({"1 2 3"}, IndexSet{1});
    ASSERT_TRUE(written);
    EXPECT_EQ(cells(*text), Strings{"1 2 3"});
}

// A new column's kind comes from its first cells, not from its first value
// read as a formula: ISO dates stay dates (not 1949-1-1 = 1947), age groups
// stay texts (not 25-34 = -9), a number column may start with NA.
TEST_F(Import, NewColumnKindsComeFromTheFirstCells) {
    ASSERT_TRUE(lines({"month,passengers,age,income", "1949-01-01,112,25-34,NA", "1949-02-01,118,35-44,",
                       "1949-03-01,NA,45-54,31000", "1949-04-01,129,55-64,-"}));
    EXPECT_EQ(names(), (Strings{"#", "month", "passengers", "age", "income"}));
    EXPECT_EQ(table().columnNumber(1)->type(), "Date");
    EXPECT_EQ(table().columnNumber(2)->type(), "Ascii");
    EXPECT_EQ(table().columnNumber(3)->type(), "String");
    EXPECT_EQ(table().columnNumber(4)->type(), "Ascii");
    // The dates read as dates: January 1949 is 31 days long.
    AmbrelColumn& month = *table().columnNumber(1);
    auto mask = month.whichAreIncluded();
    ASSERT_GE(krcol::lengthOf(mask), 4);
    for (int64_t r = 0; r < 4; ++r) EXPECT_TRUE(krcol::chars(mask)[r]) << r;
    ASSERT_TRUE(month.valueAtRow(0) && month.valueAtRow(1));
    EXPECT_NEAR(*month.valueAtRow(1) - *month.valueAtRow(0), 31 * 86400.0, 3600);
    // Missing markers are missing values, not cells that failed to read.
    EXPECT_TRUE(importer().lastImportReport().notNumbers.empty());
    table().removeAllColumns();

    // Amounts are numbers, as the number column reads them.
    ASSERT_TRUE(lines({"price", "$1234.50", "(12)", "-$3"}));
    AmbrelColumn& price = *table().columnNumber(1);
    EXPECT_EQ(price.type(), "Ascii");
    EXPECT_EQ(price.valueAtRow(0), 1234.5);
    EXPECT_EQ(price.valueAtRow(1), -12.0);
    EXPECT_EQ(price.valueAtRow(2), -3.0);
}

// Each common date form makes a date column whose cells all read, a day apart.
TEST_F(Import, EveryCommonDateFormMakesADateColumnThatReadsItsCells) {
    const std::vector<Strings> forms = {
        {"1958-03-29", "1958-03-30"},
        {"1958-03-29T12:00:00Z", "1958-03-30T12:00:00Z"},
        {"1958-03-29 12:00", "1958-03-30 12:00"},
        {"3/29/58", "3/30/58"},
        {"29.03.1958", "30.03.1958"},
        {"29-Mar-58", "30-Mar-58"},
        {"19580329", "19580330"},
    };
    for (const Strings& cells : forms) {
        SCOPED_TRACE(cells.front());
        table().removeAllColumns();
        ASSERT_TRUE(lines({"when", cells[0], cells[1]}));
        AmbrelColumn& column = *table().columnNumber(1);
        ASSERT_EQ(column.type(), "Date");
        const auto first = column.valueAtRow(0), second = column.valueAtRow(1);
        ASSERT_TRUE(first && second);
        EXPECT_NEAR(*second - *first, 86400.0, 3600);
    }
}

// Comment and blank lines before the table are passed; a title is a title
// unless the whole row reads as data ("e" is no number here).
TEST_F(Import, LeadingCommentsAndTitlesThatLookLikeConstants) {
    ASSERT_TRUE(lines({"# station 12, hourly", "", "#  units: K", "t,e,pi", "1,2.5,3", "2,2.75,3.5"}));
    EXPECT_EQ(names(), (Strings{"#", "t", "e", "pi"}));
    EXPECT_EQ(contents(), (std::vector<Strings>{{"1", "2"}, {"2.5", "2.75"}, {"3", "3.5"}}));
    table().removeAllColumns();

    // Consecutive years over the number columns of a wide table are titles.
    ASSERT_TRUE(lines({"country,1960,1961,1962", "Aruba,4.82,4.655,4.471", "Chad,6.2,6.22,6.25"}));
    EXPECT_EQ(names(), (Strings{"#", "country", "1960", "1961", "1962"}));
    table().removeAllColumns();

    // A first row that reads as data for every column is data.
    ASSERT_TRUE(lines({"Alice,23", "Bob,31"}));
    EXPECT_EQ(contents(), (std::vector<Strings>{{"Alice", "Bob"}, {"23", "31"}}));
}

// A column decided against part of its cells says how many were not read so.
TEST_F(Import, CellsAgainstTheColumnsKindAreCounted) {
    Strings text{"day,n"};
    for (int d = 1; d <= 12; ++d) {
        const std::string day = (d < 10 ? "0" : "") + std::to_string(d);
        text.push_back("2001-01-" + day + "," + std::to_string(d));
    }
    text[3] = "Jan 3,3";
    text[5] = "2001-01-05,x";
    text[6] = "2001-01-06,NA";
    ASSERT_TRUE(lines(text));
    EXPECT_EQ(table().columnNumber(1)->type(), "Date");
    const KRImportReport& report = importer().lastImportReport();
    ASSERT_EQ(report.notNumbers.size(), 2u);
    EXPECT_EQ(report.notNumbers[0].column, "day");
    EXPECT_TRUE(report.notNumbers[0].dates);
    EXPECT_EQ(report.notNumbers[0].count, 1);
    EXPECT_EQ(report.notNumbers[1].column, "n");
    EXPECT_EQ(report.notNumbers[1].count, 1);
    const auto lines = report.descriptions();
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) {
                               return l.find("1 value(s) in column \"day\" were not read as dates") != std::string::npos;
                           }),
              lines.end());
}

// An imported cell is data: a number column given dates, ranges, names of
// constants or arithmetic keeps them as their texts without a value (never
// 1949-01-01 as 1947, e as 2.718 or 2*3 as 6) and the report counts them;
// plain numbers, exponents, amounts and thousands groups are numbers.
TEST_F(Import, CellsAreDataNeverFormulas) {
    const Strings cells{"1949-01-01", "25-34", "e", "pi", "2*3", "1e-5", "-5", "7", "(1234)", "$4"};
    auto check = [&](AmbrelColumn& column, const std::string& name) {
        SCOPED_TRACE(name);
        EXPECT_EQ(column.type(), "Ascii");
        for (size_t r = 0; r < 5; ++r) {
            EXPECT_FALSE(column.valueAtRow(int64_t(r))) << cells[r];
            EXPECT_EQ(column.stringVersionForRow(int64_t(r)).value_or(""), cells[r]);
        }
        const std::vector<double> numbers{1e-5, -5, 7, -1234, 4};
        for (size_t r = 0; r < numbers.size(); ++r) EXPECT_EQ(column.valueAtRow(int64_t(r + 5)), numbers[r]) << r;
        const KRImportReport& report = importer().lastImportReport();
        ASSERT_EQ(report.notNumbers.size(), 1u);
        EXPECT_EQ(report.notNumbers[0].count, 5);
        EXPECT_EQ(report.notNumbers[0].example, "1949-01-01");
        const auto said = report.descriptions();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find("5 value(s) in column \"" + name + "\" were not read as numbers"), std::string::npos)
            << said[0];
        EXPECT_EQ(said[0].find("decimal comma"), std::string::npos) << said[0];
    };
    // Into a number column the table has (a template's).
    numbers("x", {"0"});
    Strings text{"month"};
    text.insert(text.end(), cells.begin(), cells.end());
    ASSERT_TRUE(lines(text, IndexSet{1}));
    check(*table().columnNumber(1), "month");
    table().removeAllColumns();

    // A new column that the numbers make a number column, the cells among forty numbers.
    Strings many{"n"};
    many.insert(many.end(), cells.begin(), cells.end());
    for (int i = 0; i < 40; ++i) many.push_back(std::to_string(i));
    ASSERT_TRUE(lines(many));
    check(*table().columnNumber(1), "n");
    // The cells stay data in the saved form: reading the column's settings
    // back reads no formula either.
    auto& column = dynamic_cast<KRDataColumnSpecified&>(*table().columnNumber(1));
    EXPECT_TRUE(column.cellsAreData());
    auto copy = KRDataColumnSpecified::createEmptyFor(nullptr);
    copy->setFromCopyInfo(column.versionForCopy());
    EXPECT_FALSE(copy->valueAtRow(3));  // "pi"
    EXPECT_EQ(copy->valueAtRow(8), -1234);
    // A formula the user types in one cell does not make the imported texts
    // formulas: it stays as typed, and the user is told.
    app_test::clearMessages();
    KRColSetStringStruct edit;
    edit.string = "2*4";
    edit.row = 0;
    column.setStringFromStructure(edit);
    EXPECT_TRUE(column.cellsAreData());
    EXPECT_FALSE(column.valueAtRow(0));
    EXPECT_EQ(column.stringVersionForRow(0).value_or(""), "2*4");
    EXPECT_FALSE(column.valueAtRow(3));  // "pi"
    EXPECT_TRUE(app_test::received("\"2*4\" was kept as typed, not read as a formula"));
    table().removeAllColumns();

    // Among imported numbers only, a typed formula makes it a formula column.
    ASSERT_TRUE(lines({"m", "1", "2", "3"}));
    auto& plain = dynamic_cast<KRDataColumnSpecified&>(*table().columnNumber(1));
    EXPECT_TRUE(plain.cellsAreData());
    plain.setStringFromStructure(edit);
    EXPECT_FALSE(plain.cellsAreData());
    EXPECT_EQ(plain.valueAtRow(0), 8);
    EXPECT_EQ(plain.valueAtRow(2), 3);
}

// Thousands groups are numbers, whatever the user's locale (the tests run
// in one that writes decimal commas): commas before a decimal point, and
// points before a decimal comma; a cell that is no number either way is
// named for what it is.
TEST_F(Import, ThousandsGroupsAreNumbers) {
    ASSERT_TRUE(lines({"amount,n", "\"1,234\",1", "\"12,345,678\",2", "\"1,000.5\",3", "\"-2,500\",4", "7,5"}));
    AmbrelColumn& amount = *table().columnNumber(1);
    EXPECT_EQ(amount.type(), "Ascii");
    const std::vector<double> expected{1234, 12345678, 1000.5, -2500, 7};
    for (size_t r = 0; r < expected.size(); ++r) EXPECT_EQ(amount.valueAtRow(int64_t(r)), expected[r]) << r;
    EXPECT_TRUE(importer().lastImportReport().notNumbers.empty());
    table().removeAllColumns();

    // "1,5" and "12,34" are no groups of three: a decimal comma, said so.
    Strings text{"v"};
    for (int i = 0; i < 20; ++i) text.push_back(std::to_string(i));
    text.push_back("\"1,5\"");
    ASSERT_TRUE(lines(text));
    const KRImportReport& report = importer().lastImportReport();
    ASSERT_EQ(report.notNumbers.size(), 1u);
    EXPECT_TRUE(report.notNumbers[0].decimalComma);
    table().removeAllColumns();

    // Groups of points before a decimal comma, into a number column; a
    // single point is the decimal number it reads as.
    numbers("x", {"0"});
    ASSERT_TRUE(lines({"amount\tm", "1.234\t1", "12.345.678\t2", "1.000,5\t3"}, IndexSet{1}));
    const std::vector<double> reverse{1.234, 12345678, 1000.5};
    for (size_t r = 0; r < reverse.size(); ++r) EXPECT_EQ(table().columnNumber(1)->valueAtRow(int64_t(r)), reverse[r]) << r;
    table().removeAllColumns();
    // ... and they make a new column a number column.
    ASSERT_TRUE(lines({"betrag;n", "1.234,5;1", "12.345.678;2", "2.000,25;3"}));
    EXPECT_EQ(table().columnNumber(1)->type(), "Ascii");
    EXPECT_EQ(table().columnNumber(1)->valueAtRow(0), 1234.5);
    EXPECT_EQ(table().columnNumber(1)->valueAtRow(2), 2000.25);
}

// A CSV file with quoted thousands groups, read as the batch mode reads a
// data file, line by line and by the parallel reader alike: the groups are
// numbers and nothing blames a decimal comma; a real decimal comma beside
// them is still named.
TEST_F(Import, AFileOfThousandsGroupsReadsAsNumbersOnEveryRoad) {
    const std::string csv = "name,amount,big,mixed,comma\n"
                            "a,\"1,234\",\"12,345,678\",\"1,000.5\",\"1,5\"\n"
                            "b,\"-2,500\",\"1,000,000\",12.25,\"2,25\"\n"
                            "c,999,\"3,000\",\"1,234.75\",\"3,5\"\n";
    const std::vector<std::vector<double>> expected{
        {1234, -2500, 999}, {12345678, 1000000, 3000}, {1000.5, 12.25, 1234.75}};
    for (const bool inParallel : {false, true}) {
        SCOPED_TRACE(inParallel ? "in parallel" : "line by line");
        KRDelimitedParallelReader::resetTuningForTesting();
        KRDelimitedParallelReader::tuning().smallestFile = inParallel ? 0 : INT64_MAX;
        bool readByBlocks = false;
        KRDelimitedParallelReader::tuning().afterRead = [&](int64_t) { readByBlocks = true; };
        app_test::clearMessages();
        table().removeAllColumns();
        const auto written = importer().overwriteByImportingFileOverwriteColumnsSingleSheet(
            file("thousands.csv", csv), std::nullopt, std::nullopt);
        ASSERT_TRUE(written) << importer().lastFailure();
        EXPECT_EQ(readByBlocks, inParallel);
        ASSERT_EQ(table().numberOfColumns(), 6);
        for (size_t j = 0; j < expected.size(); ++j) {
            AmbrelColumn& column = *table().columnNumber(int64_t(j) + 2);
            EXPECT_EQ(column.type(), "Ascii") << j;
            for (size_t r = 0; r < expected[j].size(); ++r)
                EXPECT_EQ(column.valueAtRow(int64_t(r)), expected[j][r]) << column.name().value_or("") << r;
        }
        const KRImportReport& report = importer().lastImportReport();
        ASSERT_EQ(report.notNumbers.size(), 1u);
        EXPECT_EQ(report.notNumbers[0].column, "comma");
        EXPECT_TRUE(report.notNumbers[0].decimalComma);
        for (const auto& m : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages()) {
            const std::string text = m.longDescription().value_or("");
            for (const char* title : {"\"amount\"", "\"big\"", "\"mixed\""})
                EXPECT_EQ(text.find(title), std::string::npos) << text;
        }
    }
    KRDelimitedParallelReader::resetTuningForTesting();
}

// Binary data under a text ending is refused on the batch road and the
// application's road alike, with the one message, and nothing is written.
TEST_F(Import, BinaryDataIsRefusedOnEveryFileRoad) {
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20);
    std::string noise;
    for (int i = 0; i < 300; ++i) noise += char((i * 73 + 11) % 251 + 1);  // no zero byte, many controls
    for (const auto& [name, bytes] : {std::pair{"picture.csv", png}, {"noise.csv", noise}}) {
        SCOPED_TRACE(name);
        const auto path = file(name, bytes);
        app_test::clearMessages();
        EXPECT_FALSE(importer().overwriteByImportingFileOverwriteColumnsSingleSheet(path, std::nullopt, std::nullopt));
        EXPECT_EQ(importer().lastFailure(), "it is not a text file");
        const std::string message = "The file \"" + std::string(name) + "\" is not a text file: nothing was imported from it.";
        EXPECT_TRUE(app_test::received(message));
        app_test::clearMessages();
        IndexSet written;
        // Handled (no portion sheet to pick lines from), with the message, and nothing written.
        EXPECT_TRUE(importer().importAllOverwriteColumnsStartAddingColumnBinaryColumnsWritten(path, std::nullopt, -1,
                                                                                             false, &written));
        EXPECT_TRUE(written.empty());
        EXPECT_TRUE(app_test::received(message));
        EXPECT_EQ(names(), (Strings{"#"}));
    }
}

// A JSON data file: an array of records is a table, other JSON is refused
// by name; neither is read as delimited text.
TEST_F(Import, JSONDataFilesAreTablesOrRefused) {
    auto written = importer().overwriteByImportingFileOverwriteColumnsSingleSheet(
        file("series.json", "[{\"day\": \"2020-01-01\", \"n\": 1.5}, {\"day\": \"2020-01-02\", \"n\": 2}]"),
        std::nullopt, std::nullopt);
    ASSERT_TRUE(written);
    EXPECT_EQ(names(), (Strings{"#", "day", "n"}));
    EXPECT_EQ(table().columnNumber(1)->type(), "Date");
    EXPECT_EQ(cells(*table().columnNumber(2)), (Strings{"1.5", "2"}));
    table().removeAllColumns();

    // The columns stand in the order the records name their keys, as a
    // template that takes them from the left expects them.
    ASSERT_TRUE(importer().overwriteByImportingFileOverwriteColumnsSingleSheet(
        file("export.json", "[\n  {\"zeta\": 3, \"alpha\": \"a\", \"mid\": 0.5},\n"
                            "  {\"alpha\": \"b\", \"zeta\": 4, \"extra\": 1, \"mid\": 1.5}\n]\n"),
        std::nullopt, std::nullopt));
    EXPECT_EQ(names(), (Strings{"#", "zeta", "alpha", "mid", "extra"}));
    EXPECT_EQ(contents(), (std::vector<Strings>{{"3", "4"}, {"a", "b"}, {"0.5", "1.5"}, {"", "1"}}));
    table().removeAllColumns();

    for (const auto& [name, text, why] :
         {std::tuple{"config.json", "{\"a\": [1, 2]}", "it holds JSON that is not a table"},
          {"broken.json", "[{\"a\": 1", "it is not valid JSON"},
          {"data.txt", "{\"a\": {\"b\": 2}}", "it holds JSON that is not a table"}}) {
        SCOPED_TRACE(name);
        app_test::clearMessages();
        EXPECT_FALSE(importer().overwriteByImportingFileOverwriteColumnsSingleSheet(file(name, text), std::nullopt,
                                                                                    std::nullopt));
        EXPECT_EQ(importer().lastFailure().rfind(why, 0), 0u) << importer().lastFailure();
        EXPECT_TRUE(app_test::received("The file \"" + std::string(name) + "\" could not be imported"));
        EXPECT_EQ(names(), (Strings{"#"}));
    }
    // A text that begins with a bracket and is no JSON is delimited text.
    ASSERT_TRUE(importer().overwriteByImportingFileOverwriteColumnsSingleSheet(file("units.csv", "[s],[V]\n1,2\n"),
                                                                               std::nullopt, std::nullopt));
    EXPECT_EQ(names(), (Strings{"#", "[s]", "[V]"}));
}

TEST_F(Import, QuotesOverLinesAndLinesNothingComesOf) {
    ASSERT_TRUE(lines({"name,n", "\"two", "lines\",1", "next,2"}));
    EXPECT_EQ(contents(), (std::vector<Strings>{{"two\\n lines", "next"}, {"1", "2"}}));
    table().removeAllColumns();

    const int beeps = platform::Application::beepCount();
    EXPECT_FALSE(lines({"only,words"}));  // titles and no data
    EXPECT_EQ(platform::Application::beepCount(), beeps + 1);
    EXPECT_FALSE(lines({"", ""}));
    EXPECT_EQ(names(), (Strings{"#"}));

    std::string wide;
    for (int i = 0; i < 120; ++i) wide += std::to_string(i) + ",";
    EXPECT_FALSE(lines({wide}));
    EXPECT_TRUE(KRFloatingAlert::isShown());
}

TEST_F(Import, OverwritesTargetsPassesOverComputedColumnsAndUndoes) {
    auto a = numbers("a", {"9", "9", "9"});
    auto computed = AmbrelColumn::create<ComputedStandIn>(&doc);
    computed->setName("f");
    table().addDataColumnAtLocation(computed, 2);
    auto b = numbers("b", {"8"});
    auto written = lines({"x,y,z", "1,2,3"}, IndexSet{1, 2, 3});
    ASSERT_TRUE(written);
    // x into a, y past the computed column into b, z into a new column after the targets.
    EXPECT_EQ(*written, (IndexSet{1, 3, 4}));
    EXPECT_EQ(names(), (Strings{"#", "x", "f", "y", "z"}));
    EXPECT_EQ(cells(*table().columnNumber(1)), Strings{"1"});
    EXPECT_EQ(cells(*table().columnNumber(3)), Strings{"2"});
    EXPECT_EQ(table().columnNumber(2), computed.get());

    doc.undo.undo();
    EXPECT_EQ(names(), (Strings{"#", "a", "f", "b"}));
    EXPECT_EQ(cells(*table().columnNumber(1)), (Strings{"9", "9", "9"}));
    EXPECT_EQ(cells(*table().columnNumber(3)), Strings{"8"});

    table().columnNumber(1)->lockColumn();
    EXPECT_FALSE(lines({"1"}, IndexSet{1}));
    EXPECT_EQ(KRFloatingAlert::text(), "Can't overwrite a locked column");
}

TEST_F(Import, BadDelimitedTextImportsWhatItCanAndSaysWhatItSkipped) {
    // A byte-order mark, Windows line ends, a ragged row, a byte that is not
    // UTF-8, a quote left open and a value that is no number.
    // x is numbers but for one cell in fifteen: a number column; y has two
    // words among them: a text column.
    std::string csv = "\xEF\xBB\xBFx,y\r\n1,2\r\n3\r\n5,caf\xE9\r\n\"7,8\r\n9,ten\r\n11,12\r\n";
    for (int r = 20; r < 29; ++r) csv += std::to_string(r) + "," + std::to_string(r) + "\r\n";
    auto path = file("bad.csv", csv);
    auto written = importer().overwriteByImportingFileOverwriteColumnsSingleSheet(path, std::nullopt, std::nullopt);
    ASSERT_TRUE(written);
    EXPECT_EQ(names(), (Strings{"#", "x", "y"}));
    const std::vector<Strings> columns = contents();
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(Strings(columns[0].begin(), columns[0].begin() + 6), (Strings{"1", "3", "5", "\"7", "9", "11"}));
    EXPECT_EQ(Strings(columns[1].begin(), columns[1].begin() + 6), (Strings{"2", "", "caf?", "8", "ten", "12"}));
    EXPECT_EQ(table().columnNumber(1)->type(), "Ascii");
    EXPECT_EQ(table().columnNumber(2)->type(), "String");
    const KRImportReport& report = importer().lastImportReport();
    EXPECT_TRUE(report.byteOrderMarkDropped);
    EXPECT_EQ(report.linesWithInvalidUTF8, 1);
    EXPECT_EQ(report.firstInvalidUTF8Line, 3);
    EXPECT_EQ(report.unclosedQuotes, 1);
    EXPECT_EQ(report.firstUnclosedQuoteLine, 4);
    EXPECT_EQ(report.raggedRows, 1);
    ASSERT_EQ(report.notNumbers.size(), 1u);
    EXPECT_EQ(report.notNumbers[0].column, "x");
    EXPECT_EQ(report.notNumbers[0].count, 1);
    EXPECT_EQ(report.notNumbers[0].firstRow, 3);
    bool posted = false;
    for (const auto& m : app_test::messages()) posted |= m.find("bad.csv") != std::string::npos;
    EXPECT_TRUE(posted);
}

TEST_F(Import, DecimalCommasAreKeptAndNamed) {
    auto path = file("comma.txt", "p;q\n1,5;2\n2,25;3\n");
    ASSERT_TRUE(importer().overwriteByImportingFileOverwriteColumnsSingleSheet(path, std::nullopt, std::nullopt));
    EXPECT_EQ(cells(*table().columnNumber(1)), (Strings{"1,5", "2,25"}));
    EXPECT_EQ(table().columnNumber(1)->type(), "String");  // its first value is no number
    const auto& report = importer().lastImportReport();
    ASSERT_EQ(report.notNumbers.size(), 1u);
    EXPECT_TRUE(report.notNumbers[0].decimalComma);
    EXPECT_NE(report.descriptions().back().find("decimal comma"), std::string::npos);
}

TEST_F(Import, TwoFilesFillTheColumnsStillOpenInTurn) {
    // A template of four empty columns, as the batch mode refills it.
    for (const char* n : {"t1", "t2", "t3", "t4"}) numbers(n, {});
    IndexSet open = table().displayedColumnIndexesExceptRowNumber();
    ASSERT_EQ(open, (IndexSet{1, 2, 3, 4}));
    auto first = importer().overwriteByImportingFileOverwriteColumnsSingleSheet(file("one.csv", "a,b\n1,2\n"), open,
                                                                            std::nullopt);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (IndexSet{1, 2}));
    std::erase_if(open, [&](int64_t p) { return std::count(first->begin(), first->end(), p) > 0; });
    auto second = importer().overwriteByImportingFileOverwriteColumnsSingleSheet(
        file("two.csv.gz", ""), open, std::nullopt);
    EXPECT_FALSE(second);  // an empty (not even gzip) file gives nothing
    auto third = importer().overwriteByImportingFileOverwriteColumnsSingleSheet(file("three.txt", "u\tv\tw\n3\t4\t5\n"),
                                                                            open, std::nullopt);
    ASSERT_TRUE(third);
    EXPECT_EQ(*third, (IndexSet{3, 4, 5}));
    EXPECT_EQ(names(), (Strings{"#", "a", "b", "u", "v", "w"}));
    EXPECT_EQ(contents(), (std::vector<Strings>{{"1"}, {"2"}, {"3"}, {"4"}, {"5"}}));
}

TEST_F(Import, OtherKindsOfFilesAnswerWithAMessage) {
    // A data object is read as one on both routes; this one holds no table.
    auto path = file("data.dobject", "");
    EXPECT_FALSE(importer().overwriteByImportingFileOverwriteColumnsSingleSheet(path, std::nullopt, std::nullopt));
    EXPECT_EQ(importer().lastFailure(), "it is no data object holding a table");
    EXPECT_TRUE(importer().importAllOverwriteColumnsStartAddingColumnBinaryColumnsWritten(path, std::nullopt, -1, false,
                                                                                         nullptr));
    EXPECT_TRUE(app_test::received("The file \"data.dobject\" could not be imported"));
    // A damaged netCDF file says so and imports nothing.
    auto nc = file("data.nc", "CDF");
    EXPECT_FALSE(importer().overwriteByImportingFileOverwriteColumnsSingleSheet(nc, std::nullopt, std::nullopt));
    EXPECT_TRUE(importer().importAllOverwriteColumnsStartAddingColumnBinaryColumnsWritten(nc, std::nullopt, -1, false,
                                                                                         nullptr));
    EXPECT_TRUE(app_test::received("The file \"data.nc\" could not be imported"));
    // A damaged workbook says why, imports nothing, and is no failure of a menu import.
    auto book = file("book.xlsx", "PK");
    EXPECT_FALSE(importer().overwriteByImportingFileOverwriteColumnsSingleSheet(book, std::nullopt, std::nullopt));
    EXPECT_FALSE(importer().lastFailure().empty());
    EXPECT_TRUE(importer().importAllOverwriteColumnsStartAddingColumnBinaryColumnsWritten(book, std::nullopt, -1, false,
                                                                                         nullptr));
    EXPECT_TRUE(app_test::received("The file \"book.xlsx\" could not be imported"));
    EXPECT_FALSE(importer().importAllOverwriteColumnsStartAddingColumnBinaryColumnsWritten(
        file("x.qxtable", ""), std::nullopt, -1, false, nullptr));
    EXPECT_FALSE(importer().overwriteByImportingFileOverwriteColumnsSingleSheet((dir / "missing.csv").string(),
                                                                            std::nullopt, std::nullopt));
    EXPECT_EQ(names(), (Strings{"#"}));
}

TEST_F(Import, WorkbooksImportAsColumnsRowsOrAGroup) {
    ambrel_test::WorkbookFolder workbooks;
    ASSERT_TRUE(workbooks.python(R"(
import datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "First"
ws.append(["x", "when", "label"])
ws.append([1.5, datetime.datetime(2024, 1, 31, 12, 0), "a"])
ws.append([2, datetime.datetime(2024, 2, 1), "b"])
wb.create_sheet("Second").append([7, 8])
wb.save("book.xlsx")
)"));
    const std::string path = (workbooks / "book.xlsx").string();
    doc.startingAnUndoStream();
    DataDocumentTable::IndexSet written;
    EXPECT_TRUE(importer().importAllOverwriteColumnsStartAddingColumnBinaryColumnsWritten(path, std::nullopt, -1, false,
                                                                                         &written));
    doc.endingAnUndoStream();
    // The columns of both sheets, named by their title rows (the second sheet has none:
    // its kind's name) and typed by their cells.
    EXPECT_EQ(names(), (Strings{"#", "x", "when", "label", "Number", "Number 2"}));
    EXPECT_EQ(written, (DataDocumentTable::IndexSet{1, 2, 3, 4, 5}));
    AmbrelColumn* x = table().columnNumber(1);
    AmbrelColumn* when = table().columnNumber(2);
    AmbrelColumn* label = table().columnNumber(3);
    ASSERT_TRUE(x && when && label);
    EXPECT_EQ(x->name().value_or(""), "x");
    EXPECT_EQ(cells(*x), (Strings{"1.5", "2"}));
    EXPECT_EQ(when->type(), "Date");
    EXPECT_EQ(label->type(), "String");
    EXPECT_EQ(cells(*label), (Strings{"a", "b"}));
    doc.undo.undo();
    EXPECT_EQ(names(), (Strings{"#"}));

    // One sheet by name into the open columns, as the batch mode asks.
    auto only = importer().overwriteByImportingFileOverwriteColumnsSingleSheet(path, std::nullopt, std::string("Second"));
    ASSERT_TRUE(only);
    EXPECT_EQ(only->size(), 2u);
    EXPECT_EQ(contents(), (std::vector<Strings>{{"7"}, {"8"}}));

    // Dropped on the column list: the columns of every sheet, nothing in the table.
    auto columns = importer().convertFileContentToColumnsAddFileGroup(path, true);
    ASSERT_TRUE(columns);
    EXPECT_GE(columns->size(), 5u);
}

TEST_F(Import, RowsAreOverwrittenOrInsertedToFitTheNewRows) {
    auto a = numbers("a", {"0", "1", "2", "3", "4", "5", "6"});
    auto two = KRDataColumnSpecified::createFromListForDocument({"x", "y"}, nullptr);
    auto rows = importer().performOverwriteRowsOverwriteColumnsWithColumns({3, 4, 5}, {a.get()}, {two});
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows, (IndexSet{3, 4}));
    EXPECT_EQ(cells(*a), (Strings{"0", "1", "2", "x", "y", "6"}));
    doc.undo.undo();
    EXPECT_EQ(cells(*a), (Strings{"0", "1", "2", "3", "4", "5", "6"}));

    auto four = KRDataColumnString::createFromListForDocument({"p", "q", "r", "s"}, nullptr);
    rows = importer().performOverwriteRowsOverwriteColumnsWithColumns({3, 4, 5}, {a.get()}, {four});
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows, (IndexSet{3, 4, 5, 6}));
    EXPECT_EQ(cells(*a), (Strings{"0", "1", "2", "p", "q", "r", "s", "6"}));

    EXPECT_FALSE(importer().performOverwriteRowsOverwriteColumnsWithColumns({1}, {a.get()}, {two, four}));
    EXPECT_TRUE(app_test::received("Addition Failed"));
}

TEST_F(Import, BinaryDataFilesByVariableName) {
    auto path = (dir / "data.qxbin").string();
    {
        auto f = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(f);
        auto vec = [](std::vector<double> v) {
            auto c = VQDoubleArrayContainer::createArrayOfLength(v.size());
            std::copy(v.begin(), v.end(), c->mutableDoublePointer());
            return c;
        };
        ASSERT_TRUE(f->writeDoubleArray(*vec({1, 2, 3}), "b"));
        ASSERT_TRUE(f->writeDoubleArray(*vec({4, 5}), "A"));
        ASSERT_TRUE(f->writeDoubleArray(*vec({6, 7}), "Temp"));
        ASSERT_TRUE(f->writeDoubleArray(*vec({8}), "single"));
        f->addIndexBlock();
        f->closeFile();
    }
    auto list = KRTableImporter::getColumnsFromBinaryFile(path);
    ASSERT_TRUE(list);
    Strings order;
    for (const auto& d : list->get("Column List")->asArray()) order.push_back(d.get("Name")->asString());
    EXPECT_EQ(order, (Strings{"A", "b", "single", "Temp"}));

    numbers("first", {"1"});
    numbers("Temp", {"1"});
    auto written = importer().importBinaryFileOverwriteColumns(path, IndexSet{1, 2});
    ASSERT_TRUE(written);
    // Temp finds its column by name; A takes the first free target; b becomes new.
    EXPECT_EQ(names(), (Strings{"#", "A", "Temp", "b"}));
    EXPECT_EQ(*written, (IndexSet{1, 2, 3}));
    EXPECT_EQ(table().columnNumber(2)->type(), "Binary");
    EXPECT_EQ(cells(*table().columnNumber(2)).size(), 2u);
    EXPECT_EQ(*table().columnNumber(3)->valueAtRow(2), 3.0);
}

}  // namespace

TEST_F(Import, OtherProgramsDocumentsBecomeColumns) {
    // QIF transactions as three text columns.
    auto qif = file("bank.QIF", "!Type:Bank\nD1/2/24\nPShop\nT-1,000.50\n^\nD1/3/24\nT7\n^\n");
    doc.startingAnUndoStream();
    ASSERT_TRUE(importer().importAllOverwriteColumnsStartAddingColumnBinaryColumnsWritten(qif, std::nullopt, -1, false,
                                                                                         nullptr));
    doc.endingAnUndoStream();
    EXPECT_EQ(names(), (Strings{"#", "Date", "Description", "Amount"}));
    EXPECT_EQ(table().columnNumber(2)->type(), "String");
    EXPECT_EQ(contents(), (std::vector<Strings>{{"1/2/24", "1/3/24"}, {"Shop", ""}, {"-1000.50", "7"}}));
    doc.undo.undo();
    EXPECT_EQ(names(), (Strings{"#"}));

    // A Cricket Graph text form goes through the line import.
    std::string cricket("\x2A\x0D", 2);
    for (const char* name : {"alpha", "beta"}) {
        std::string attributes(12, '\0');
        attributes[5] = 2;
        cricket += std::string("t") + char(std::strlen(name)) + name + attributes + "\t";
    }
    cricket.back() = '\r';
    cricket += "1\t2\r3\t4\r";
    auto cg = file("graph data", cricket);
    ASSERT_TRUE(importer().importAllOverwriteColumnsStartAddingColumnBinaryColumnsWritten(cg, std::nullopt, -1, false,
                                                                                         nullptr));
    EXPECT_EQ(names(), (Strings{"#", "alpha", "beta"}));
    EXPECT_EQ(contents(), (std::vector<Strings>{{"1", "3"}, {"2", "4"}}));

    // A Plot file that is no keyed archive says so and leaves the table as it was.
    app_test::clearMessages();
    auto plot = file("broken.plot", "bplist00 nothing more");
    EXPECT_TRUE(importer().importAllOverwriteColumnsStartAddingColumnBinaryColumnsWritten(plot, std::nullopt, -1, false,
                                                                                         nullptr));
    EXPECT_TRUE(app_test::received("The file \"broken.plot\" could not be imported"));
    EXPECT_EQ(names(), (Strings{"#", "alpha", "beta"}));
}

// A netCDF file is known by its first bytes whatever its name: the classic
// form and netCDF-4 (HDF5) named ".cdf", ".dat" or nothing at all read as the
// same file named ".nc" does.
TEST_F(Import, NetCDFFilesAreReadByTheirSignatureWhateverTheirEnding) {
    const std::string cdl = file("t.cdl", "netcdf t {\ndimensions:\n time = 3 ;\nvariables:\n double time(time) ;\n"
                                          " double temp(time) ;\ndata:\n time = 0, 1, 2 ;\n temp = 20.5, 21, 22.25 ;\n}\n");
    for (const char* kind : {"classic", "nc4"}) {
        for (const char* name : {"t.cdf", "t.dat", "t"}) {
            SCOPED_TRACE(std::string(kind) + " " + name);
            const std::string path = (dir / name).string();
            std::filesystem::remove(path);
            ASSERT_EQ(std::system(("ncgen -k " + std::string(kind) + " -o '" + path + "' '" + cdl + "'").c_str()), 0);
            importer().importFileWithNameBinary(path, false);
            EXPECT_EQ(names(), (Strings{"#", "time", "temp"}));
            ASSERT_EQ(table().numberOfColumns(), 3);
            EXPECT_EQ(table().columnNumber(2)->valueAtRow(2), 22.25);
            doc.undo.undo();
            EXPECT_EQ(names(), (Strings{"#"}));
        }
    }
}

// File > Import Data of a netCDF file reads it as the batch mode does (fill
// values missing, not -1e30) and, with a row selected, adds its variables as
// new columns: they are not rows to write over the table's.
TEST_F(Import, NetCDFDataComeInAsTheBatchModeReadsThemAndNeverOverTheSelectedRows) {
    const std::string cdl = file("pr.cdl", "netcdf pr {\ndimensions:\n time = 3 ;\nvariables:\n double time(time) ;\n"
                                           " float pr(time) ;\n  pr:_FillValue = -1.e30f ;\ndata:\n time = 0, 1, 2 ;\n"
                                           " pr = 1.5, _, 3.5 ;\n}\n");
    const std::string nc = (dir / "pr.nc").string();
    ASSERT_EQ(std::system(("ncgen -o '" + nc + "' '" + cdl + "'").c_str()), 0);
    auto a = numbers("a", {"7", "8", "9", "10"});
    for (const bool rowSelected : {false, true}) {
        SCOPED_TRACE(rowSelected ? "a row selected" : "nothing selected");
        table().selectRowIndexes(rowSelected ? IndexSet{1} : IndexSet{});
        importer().importFileWithNameBinary(nc, false);
        EXPECT_EQ(names(), (Strings{"#", "a", "time", "pr"}));
        EXPECT_EQ(cells(*a), (Strings{"7", "8", "9", "10"}));
        ASSERT_EQ(table().numberOfColumns(), 4);
        AmbrelColumn& pr = *table().columnNumber(3);
        EXPECT_EQ(pr.valueAtRow(0), 1.5);
        EXPECT_FALSE(pr.valueAtRow(1)) << "the fill value is a missing cell";
        EXPECT_EQ(pr.valueAtRow(2), 3.5);
        doc.undo.undo();
        EXPECT_EQ(names(), (Strings{"#", "a"}));
    }
}
