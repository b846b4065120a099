// Database columns in a saved document: a package keeps their fetched
// content in its "Ascii" folder and opens with it; a single-file document
// keeps their settings and says that the content was not kept.
#include "app/Model/Columns/Database/KRDataColumnDatabaseNumber.h"
#include "app/Model/Columns/Database/KRDatabaseColumns.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

// Fills a document with a number, a date and a text column of the database kinds, saves it and
// reads it into a second document. For a package the cells must come back equal; for a single file
// just the settings do, and a message tells the user so. The column kinds are registered in the
// constructor, before a document is filled or read.
struct DatabaseColumnsSave : document_test::Fixture {
    DatabaseColumnsSave() { KRDatabaseColumns::registerKinds(); }
    static AmbrelColumn* named(AmbrelDocument& doc, const std::string& name) {
        for (AmbrelColumn* c : doc.dataTable().allColumns())
            if (c->name() == name) return c;
        return nullptr;
    }
    // Works for the kinds that offer the calls used here. The name serves twice, as the column's
    // own name and as the database column's name, which is why both can be checked with one string
    // later.
    template <class T>
    static void add(AmbrelDocument& doc, const std::string& name, const std::string& type,
                    const std::vector<std::string>& texts) {
        auto column = T::createEmptyFor(&doc);
        column->setName(name);
        column->setColumnNameColumnType(name, type);
        doc.dataTable().appendColumnRecordUndo(column, false);
        column->replaceUTF8Data(texts);
    }
    static void fill(AmbrelDocument& doc) {
        // "x" is no number. The test does not fix what the column makes of it, just that the cell
        // reads the same after reopening.
        add<KRDataColumnDatabaseNumber>(doc, "value", "DOUBLE", {"1.5", "x", "-3"});
        add<KRDataColumnDatabaseDate>(doc, "taken", "DATETIME", {"2024-01-02 03:04:05", "2023-12-31 23:59:59"});
        // A comma and quotation marks would break a plain separated text file, so they show that
        // the stored form keeps such characters.
        add<KRDataColumnDatabaseText>(doc, "label", "VAR_STRING", {"plain", "has,comma", "say \"hi\""});
    }
};

TEST_F(DatabaseColumnsSave, APackageOpensWithTheFetchedContent) {
    auto doc = AmbrelDocument::makeEmpty(false);
    fill(*doc);
    std::vector<std::vector<std::string>> before;
    for (const char* name : {"value", "taken", "label"}) before.push_back(cells(named(*doc, name)));

    const std::string path = (folder / "db.ambrl").string();
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path, &error)) << error;
    size_t files = 0;
    // Adds 1 for each file with the column ending: three columns, three files. Other files in the
    // folder do not count.
    for (const auto& entry : std::filesystem::directory_iterator(folder / "db.ambrl" / "Ascii"))
        files += entry.path().extension() == ".qxbin";
    EXPECT_EQ(files, 3u);

    auto reopened = AmbrelDocument::makeEmpty(false);
    ASSERT_TRUE(reopened->readFromPath(path, &error)) << error;
    size_t i = 0;
    // The names must stand in the same order as in the loop that filled the reference, since i
    // walks through it in step.
    for (const char* name : {"value", "taken", "label"}) {
        AmbrelColumn* c = named(*reopened, name);
        ASSERT_TRUE(c) << name;
        // The original document is still open, so its columns can serve as the reference for the
        // type.
        EXPECT_EQ(c->type(), named(*doc, name)->type());
        EXPECT_EQ(cells(c), before[i++]) << name;
    }
    auto* value = dynamic_cast<KRDataColumnDatabaseNumber*>(named(*reopened, "value"));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->columnName(), "value");
    EXPECT_FALSE(value->canBeModified());
}

TEST_F(DatabaseColumnsSave, ASingleFileKeepsTheSettingsAndSaysTheContentIsNot) {
    auto doc = AmbrelDocument::makeEmpty(false);
    fill(*doc);
    const std::string path = (folder / "db.ambrls").string();
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path, &error)) << error;
    EXPECT_TRUE(app_test::received("The fetched content of database columns is not saved in a single-file document"));
    auto reopened = AmbrelDocument::makeEmpty(false);
    ASSERT_TRUE(reopened->readFromPath(path, &error)) << error;
    auto* label = dynamic_cast<KRDataColumnDatabaseText*>(named(*reopened, "label"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->columnName(), "label");
    // The column itself survives with its database name, but holds no rows until its content is
    // fetched again.
    EXPECT_EQ(label->howManyEntries(), 0);
}

}  // namespace
