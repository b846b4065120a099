/*
 * Checks the number, date and text columns that hold fetched database content, without a server.
 * Content goes in as texts through replaceUTF8Data(). Saving with a package folder in KRSaveInfo
 * writes that content to a file and records its name under "Saved into";
 * setFromPropertyListPackage() needs this entry together with the package path to read it back.
 * Copies take another route: they turn into ordinary column types that no longer refer to the
 * database.
 */
#include "app/Model/Columns/Database/KRDataColumnDatabaseNumber.h"

#include <gtest/gtest.h>

#include "app/Model/Columns/Database/KRDatabaseColumns.h"
#include "app/Model/Columns/KRColumnRegistry.h"
#include "app/Model/Columns/KRColumnTypes.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::PropertyList;
using column_test::Fixture;

struct DatabaseColumns : Fixture {};

TEST_F(DatabaseColumns, NumbersComeFromTextsAndTheSameTextsChangeNothing) {
    auto column = doc.add(KRDataColumnDatabaseNumber::createEmptyFor(&doc));
    column->setColumnNameColumnType("value", "DOUBLE");
    // Leading space and a trailing unit are ignored, so " 2.5 m" gives 2.5. "word" is no number,
    // and as the last row it does not show up among the values.
    EXPECT_TRUE(column->replaceUTF8Data({"1", " 2.5 m", "word"}));
    EXPECT_EQ(column_test::valuesOf(*column), (std::vector<double>{1, 2.5}));
    const auto serial = column->serialNumber();
    const int redraws = doc.columnTable.redraws;
    // Identical texts are detected: the call returns false, the serial number stays and nothing is
    // redrawn. A repeated fetch of unchanged data therefore does not make dependents recompute.
    EXPECT_FALSE(column->replaceUTF8Data({"1", " 2.5 m", "word"}));
    EXPECT_EQ(column->serialNumber(), serial);
    EXPECT_EQ(doc.columnTable.redraws, redraws);
    EXPECT_TRUE(column->replaceUTF8Data({"1", "3"}));
    EXPECT_NE(column->serialNumber(), serial);
    EXPECT_FALSE(column->canBeModified());
}

TEST_F(DatabaseColumns, CopiesPasteAsOrdinaryColumns) {
    auto number = doc.add(KRDataColumnDatabaseNumber::createEmptyFor(&doc));
    number->setColumnNameColumnType("value", "DOUBLE");
    number->replaceUTF8Data({"4", "5"});
    auto copy = number->versionForCopy();
    // The copy takes the type of an ordinary number column and leaves out the database column
    // name, while the values go along.
    EXPECT_EQ(copy.get("Properties")->get("Type")->asString(), "Binary");
    EXPECT_FALSE(copy.get("Properties")->contains("Database Column Name"));
    auto pasted = AmbrelColumn::createCopyColumnForDocument(copy, &doc);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->type(), "Binary");
    EXPECT_EQ(column_test::valuesOf(*pasted), (std::vector<double>{4, 5}));

    auto text = doc.add(KRDataColumnDatabaseText::createEmptyFor(&doc));
    text->replaceUTF8Data({"a", "b,c"});
    // Text columns do the same with the ordinary text type.
    EXPECT_EQ(text->versionForCopy().get("Properties")->get("Type")->asString(), "String");
}

TEST_F(DatabaseColumns, KindsAreRegisteredUnderTheirStoredTypes) {
    KRDatabaseColumns::registerKinds();
    for (const char* type : {"Database Number", "Database Date", "Database Text"}) {
        auto made = KRColumnRegistry::shared().create(type, &doc, true);
        ASSERT_TRUE(made) << type;
        EXPECT_EQ(made->type(), type);
        // The column was created for the document but not added to it, so it is detached before it
        // is released.
        made->setDocument(nullptr);
    }
}

// Saved into a package folder and read back from it, as the document does.
TEST_F(DatabaseColumns, ContentFilesGoIntoAsciiAndComeBack) {
    auto package = ambrel_test::freshDir("database-columns-package");
    auto number = doc.add(KRDataColumnDatabaseNumber::createEmptyFor(&doc));
    number->setColumnNameColumnType("value", "DOUBLE");
    // The text without a number stands between two numbers on purpose, so that its row has to be
    // kept.
    number->replaceUTF8Data({"1", "x", "3"});
    auto date = doc.add(KRDataColumnDatabaseDate::createEmptyFor(&doc));
    date->setColumnNameColumnType("taken", "DATETIME");
    date->replaceUTF8Data({"2024-01-02 03:04:05"});
    auto text = doc.add(KRDataColumnDatabaseText::createEmptyFor(&doc));
    text->setColumnNameColumnType("label", "VAR_STRING");
    text->replaceUTF8Data({"a", "say \"hi\"", "é"});

    KRSaveInfo info;
    // The wrapper is the package folder. All three columns save into it through the same info
    // object.
    info.wrapper = package.string();
    auto numberEntry = number->propertyListDescription(&info);
    auto dateEntry = date->propertyListDescription(&info);
    auto textEntry = text->propertyListDescription(&info);
    ASSERT_TRUE(numberEntry.contains("Saved into")) << info.savingError.value_or("");
    const std::string uuid = numberEntry.get("Saved into")->asString();
    // The entry holds just a base name; the "Ascii" folder and the extension are added when the
    // file is written.
    EXPECT_TRUE(std::filesystem::exists(package / "Ascii" / (uuid + ".qxbin")));
    // Saving again without a fetch between reuses the file and its name.
    KRSaveInfo again;
    again.wrapper = ambrel_test::freshDir("database-columns-package-2").string();
    // The second package is a different, empty folder, so the name has to come from the column and
    // not from what is on disk.
    auto second = number->propertyListDescription(&again);
    ASSERT_TRUE(second.contains("Saved into")) << again.savingError.value_or("");
    EXPECT_EQ(second.get("Saved into")->asString(), uuid);
    EXPECT_EQ(numberEntry.get("Database Column Name")->asString(), "value");

    auto number2 = doc.add(KRDataColumnDatabaseNumber::createEmptyFor(&doc));
    // The entry names the file without its folder, so the same package path has to be passed
    // again.
    number2->setFromPropertyListPackage(numberEntry, package.string());
    auto values = column_test::valuesOf(*number2);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], 1);
    // "x" comes back as NaN in its own row, which keeps 3 in the third row.
    EXPECT_TRUE(std::isnan(values[1]));
    EXPECT_EQ(values[2], 3);
    EXPECT_EQ(number2->columnName(), "value");

    auto date2 = doc.add(KRDataColumnDatabaseDate::createEmptyFor(&doc));
    date2->setFromPropertyListPackage(dateEntry, package.string());
    // 2024-01-02 03:04:05 taken as UTC, in seconds since 1970: 1704153600 for midnight plus 3 *
    // 3600 + 4 * 60 + 5 = 11045.
    EXPECT_EQ(column_test::valuesOf(*date2), (std::vector<double>{1704164645}));
    EXPECT_TRUE(date2->isDateColumn());

    auto text2 = doc.add(KRDataColumnDatabaseText::createEmptyFor(&doc));
    text2->setFromPropertyListPackage(textEntry, package.string());
    ASSERT_EQ(text2->howManyEntries(), 3);
    // Quotes and non-ASCII text have to survive the way through the file.
    EXPECT_EQ(text2->stringVersionForRow(1), "say \"hi\"");
    EXPECT_EQ(text2->stringVersionForRow(2), "é");
}

TEST_F(DatabaseColumns, SavedIntoNamesThatLeaveThePackageAreNotFollowed) {
    auto package = ambrel_test::freshDir("database-columns-escape");
    auto outside = ambrel_test::freshDir("database-columns-outside");
    auto source = doc.add(KRDataColumnDatabaseNumber::createEmptyFor(&doc));
    source->replaceUTF8Data({"7"});
    KRSaveInfo info;
    info.wrapper = outside.string();
    // Writes a proper content file into the other folder, so the name set below leads to something
    // that could be read.
    auto entry = source->propertyListDescription(&info);
    ASSERT_TRUE(entry.contains("Saved into"));
    // A hostile document names the file outside its own package.
    entry.set("Saved into", PropertyList::string("../database-columns-outside/Ascii/" +
                                                 entry.get("Saved into")->asString()));
    auto column = doc.add(KRDataColumnDatabaseNumber::createEmptyFor(&doc));
    column->setFromPropertyListPackage(entry, package.string());
    // The file exists and holds one value, so an empty column means that the name was refused, not
    // that nothing was found.
    EXPECT_EQ(column->howManyEntries(), 0);
}

TEST_F(DatabaseColumns, ASingleFileDocumentSaysItCannotHoldTheContent) {
    auto column = doc.add(KRDataColumnDatabaseNumber::createEmptyFor(&doc));
    column->replaceUTF8Data({"7"});
    column->setColumnNameColumnType("value", "DOUBLE");
    KRSaveInfo info;  // no package folder: a single-file save
    // Saving still returns an entry without a package folder. It keeps the column's description
    // and lacks only the file name.
    auto entry = column->saveIntoBinaryFile(info);
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->contains("Saved into"));
    EXPECT_EQ(entry->get("Database Column Name")->asString(), "value");
    // The missing content is reported, so the loss does not go unnoticed.
    EXPECT_TRUE(app_test::received("The fetched content of database columns is not saved in a single-file document"));
}

}  // namespace
