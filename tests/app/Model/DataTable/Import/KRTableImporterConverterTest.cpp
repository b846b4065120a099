// Files whose ending a converter of the table's Import Special controller
// names are read by that converter, before they would be read as delimited text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace {

using PL = platform::PropertyList;
using Strings = std::vector<std::string>;

// The settings are taken by value, so "Type" is appended to this call's own copy and ends up after
// the entry's other keys.
PL item(const std::string& type, PL::Dictionary settings = {}) {
    settings.emplace_back("Type", PL::string(type));
    return PL::dictionary(std::move(settings));
}

struct ConverterImport : table_test::Fixture {
    ConverterImport() {
        // The process id keeps test programs running at the same time out of each other's folder,
        // which the destructor removes whole.
        dir = std::filesystem::temp_directory_path() / ("ambrel-converter-import-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // Reads "name=value" lines: the value after the "=" as a number.
        auto converter = std::make_shared<DataDocumentTable_SingleConverter>();
        converter->setExtension("dat");
        // Order counts here: the search has to pass the "=" before the number is read, so "a=1.5"
        // gives 1.5 and the name "a" is dropped.
        converter->setEntries(PL::array(
            {item("Header UI"), item("Terminate UI"), item("Sub Header UI"), item("Record UI"),
             item("Search", {{"Search For", PL::string("=")}, {"Then What", PL::integer(1)}}),
             item("Number", {{"Name", PL::string("value")}, {"Choice", PL::integer(6)}}), item("Mask UI")}));
        auto& local = DataDocumentTable_Import::importSpecialControllerOf(table()).documentConverter().localConverters();
        // The list is held by reference, so this changes the table's own controller; the converter
        // goes ahead of any already there.
        local.insert(local.begin(), converter);
    }
    ~ConverterImport() override { std::filesystem::remove_all(dir); }
    std::string file(const std::string& name, const std::string& bytes) {
        auto path = dir / name;
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before an importer opens the path.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    std::filesystem::path dir;
    // Built before the constructor's body registers the converter, so the importer has to find
    // converters when it imports, not when it is created.
    KRTableImporter importer{table()};
};

}  // namespace

TEST_F(ConverterImport, AConverterForTheEndingReadsTheFileAsOneUndoableStep) {
    const auto before = table().numberOfColumns();
    doc.startingAnUndoStream();
    DataDocumentTable::IndexSet written;
    EXPECT_TRUE(importer.importAllOverwriteColumnsStartAddingColumnBinaryColumnsWritten(
        file("run.dat", "a=1.5\nb=2\n"), std::nullopt, -1, false, &written));
    doc.endingAnUndoStream();
    ASSERT_EQ(written.size(), 1u);
    AmbrelColumn* column = table().columnNumber(written[0]);
    ASSERT_TRUE(column);
    EXPECT_EQ(column->name(), "value");
    EXPECT_EQ(cells(*column), (Strings{"1.5", "2"}));
    // A single undo has to take back the whole import, since it ran between the start and end of
    // one undo stream.
    doc.undo.undo();
    EXPECT_EQ(table().numberOfColumns(), before);
}

TEST_F(ConverterImport, OtherEndingsAndOtherCaseAreReadAsDelimitedText) {
    DataDocumentTable::IndexSet written;
    EXPECT_TRUE(importer.importAllOverwriteColumnsStartAddingColumnBinaryColumnsWritten(
        file("run.DAT", "x\ty\n1\t2\n"), std::nullopt, -1, false, &written));
    // Two tab-separated columns, "x" and "y", show the delimited reader at work; the converter
    // would have given one column, "value".
    EXPECT_EQ(written.size(), 2u);
    EXPECT_FALSE(DataDocumentTable_Import::importSpecialControllerOf(table()).converterForEnding("DAT"));
}

// A file of the converter's ending that holds binary data is refused with a
// message and is not read as delimited text instead: the table stays as it was.
TEST_F(ConverterImport, AFileOfTheEndingThatIsNotTextIsRefusedAndNothingIsImported) {
    const auto before = table().numberOfColumns();
    DataDocumentTable::IndexSet written;
    // The call returns true even for a refused file, so the checks below rely on the written set,
    // the column count and the message. The explicit length of 15 keeps the bytes after the first
    // zero, where a plain literal would end at "a=1".
    EXPECT_TRUE(importer.importAllOverwriteColumnsStartAddingColumnBinaryColumnsWritten(
        file("blob.dat", std::string("a=1\n\0\x01\x02\nb=2\n\xff\0\n", 15)), std::nullopt, -1, false, &written));
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(table().numberOfColumns(), before);
    EXPECT_TRUE(app_test::received("The file \"blob.dat\" is not a text file: nothing was imported from it."));
}
