// Every stored column kind comes back with its rows from both file forms, a
// binary column (numbers kept as doubles, with a mask) included, and at
// sizes on both sides of the limits where a kind changes how it is stored.
#include <sys/stat.h>

#include <fstream>
#include <map>

#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnDataObjectString.h"
#include "app/Model/DataTable/DataSource/DSObject.h"
#include "app/Model/DataTable/DataSource/DSServer.h"
#include "app/Model/DataTable/KRColumnGroupMenus.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// The helpers here build columns with known content, find them again by name and take a document
// through a write and a read, so the tests below mostly compare one column before and after. They
// are static and keep no state; what a test shares between its cases is the folder it writes into.
struct ColumnKindsSave : document_test::Fixture {
    // Returns the first match in the order of allColumns(), or nullptr, so callers check the
    // result before using it on a reopened document. The pointer is borrowed: the document has to
    // outlive its use.
    static AmbrelColumn* named(AmbrelDocument& doc, const std::string& name) {
        for (AmbrelColumn* c : doc.dataTable().allColumns())
            if (c->name() == name) return c;
        return nullptr;
    }
    // Fills a column with a pattern that can be worked out from the row: five rows give -3, -2.5,
    // -2, a masked -1.5 and -1. The column joins the document first and gets its values
    // afterwards.
    static void binary(AmbrelDocument& doc, const std::string& name, int64_t rows) {
        auto column = KRDataColumnBinary::createEmptyFor(&doc);
        column->setName(name);
        doc.dataTable().appendColumnRecordUndo(column, false);
        // Both arrays need the same length as the column, since the loop writes one number and one
        // mask byte per row.
        auto values = VQDoubleArrayContainer::createArrayOfLength(uint64_t(rows));
        auto mask = VQCharacterArrayContainer::createArrayOfLength(rows);
        for (int64_t r = 0; r < rows; ++r) {
            values->mutableDoublePointer()[r] = 0.5 * double(r) - 3;
            // A zero byte masks the row out. With the remainder 3 this hits rows 3, 10, 17 and so
            // on, so even the five-row case has one masked row, and the number beneath it is still
            // set.
            mask->mutableCharPointer()[r] = r % 7 == 3 ? 0 : 1;
        }
        column->overwriteDataMask(values, mask);
    }
    // The document written to the path and read back into a new one; none,
    // with the failure reported, where either step fails.
    static std::unique_ptr<AmbrelDocument> savedAndReopened(AmbrelDocument& doc, const std::filesystem::path& at) {
        std::string error;
        const std::string path = at.string();
        if (!doc.writeToPath(path, &error)) {
            // ADD_FAILURE records the failure and carries on, which a function returning a value
            // needs because the ASSERT macros return void. The caller must therefore test the
            // result for null itself.
            ADD_FAILURE() << "not written: " << error;
            return nullptr;
        }
        // Reading into a new document means nothing of the written one's memory can stand in for
        // what the file lacks.
        auto reopened = AmbrelDocument::makeEmpty(false);
        if (!reopened->readFromPath(path, &error)) {
            ADD_FAILURE() << "not read back: " << error;
            return nullptr;
        }
        return reopened;
    }
    // The prefix is put before the row number: series(3, "row ") gives "row 0", "row 1", "row 2",
    // while an empty prefix gives plain numbers that a number column can take.
    static std::vector<std::string> series(int64_t rows, const char* prefix) {
        std::vector<std::string> out;
        for (int64_t r = 0; r < rows; ++r) out.push_back(prefix + std::to_string(r));
        return out;
    }
};

TEST_F(ColumnKindsSave, EveryKindComesBackWithItsRowsFromBothForms) {
    for (int64_t rows : {int64_t(5), int64_t(12000)}) {
        for (const char* file : {"kinds.ambrls", "kinds.ambrl"}) {
            // The trace adds the form and the row count to a failure message, as the same
            // assertions run for four combinations.
            SCOPED_TRACE(std::string(file) + " with " + std::to_string(rows) + " rows");
            auto doc = AmbrelDocument::makeEmpty(false);
            numbers(*doc, "n", series(rows, ""));
            texts(*doc, "t", series(rows, "row "));
            binary(*doc, "b", rows);
            std::vector<std::vector<std::string>> before;
            // The cells are copied before the write, so the later comparison is with the content
            // as built, even if saving were to change the live columns. The order n, t, b is
            // relied on below by index.
            for (const char* name : {"n", "t", "b"}) before.push_back(cells(named(*doc, name)));
            // Entry 2 is the binary column. Its masked rows must still have an entry here, and an
            // empty list would let the later comparison succeed without checking anything.
            ASSERT_EQ(before[2].size(), size_t(rows));

            // The row count starts the file name, as in "5kinds.ambrl" and "12000kinds.ambrl", so
            // the cases do not write over one another in the shared folder.
            auto reopened = savedAndReopened(*doc, folder / (std::to_string(rows) + file));
            ASSERT_TRUE(reopened);
            // Walks through the earlier copies in step with the names, so this loop has to list
            // them in the same order as the one that filled them.
            size_t i = 0;
            for (const char* name : {"n", "t", "b"}) {
                AmbrelColumn* c = named(*reopened, name);
                ASSERT_TRUE(c) << name;
                EXPECT_EQ(c->type(), named(*doc, name)->type()) << name;
                EXPECT_EQ(cells(c), before[i++]) << name;
            }
            // The cast checks that the column came back as the binary class itself and not just as
            // something with the same cells.
            auto* b = dynamic_cast<KRDataColumnBinary*>(named(*reopened, "b"));
            ASSERT_TRUE(b);
            EXPECT_FALSE(b->stringVersionForRow(3).has_value());  // masked
            // Row 4 is the neighbour of the masked row and holds 0.5 * 4 - 3 = -1, so a mask
            // shifted by one row would show here.
            EXPECT_EQ(b->stringVersionForRow(4), named(*doc, "b")->stringVersionForRow(4));
        }
    }
}

// A number column whose cells are data (an import's) comes back so from a
// single file and from a package, its texts kept in the package's contents
// or in a file of their own: a cell that reads as a formula elsewhere has no value, while the same
// texts in a column of formulas are evaluated.
TEST_F(ColumnKindsSave, CellsSavedAsDataComeBackAsData) {
    // The smaller size must be above 5, because texts[5] is replaced below; with 12 rows there are
    // also ordinary cells after the two special ones.
    for (int64_t rows : {int64_t(12), int64_t(12000)}) {
        for (const char* file : {"data.ambrls", "data.ambrl"}) {
            SCOPED_TRACE(std::string(file) + " with " + std::to_string(rows) + " rows");
            auto doc = AmbrelDocument::makeEmpty(false);
            std::vector<std::string> texts = series(rows, "");
            texts[3] = "2*4";
            texts[5] = "pi";
            // Both columns get identical texts, so the flag is the one thing set differently
            // between them, and a difference in their values after reading comes from it.
            numbers(*doc, "data", texts)->setCellsAreData(true);
            numbers(*doc, "formulas", texts);

            auto reopened = savedAndReopened(*doc, folder / (std::to_string(rows) + file));
            ASSERT_TRUE(reopened);
            auto* data = dynamic_cast<KRDataColumnSpecified*>(named(*reopened, "data"));
            auto* formulas = dynamic_cast<KRDataColumnSpecified*>(named(*reopened, "formulas"));
            // Checks both casts at once, as the lines below use the two pointers without further
            // tests.
            ASSERT_TRUE(data && formulas);
            EXPECT_TRUE(data->cellsAreData());
            EXPECT_FALSE(formulas->cellsAreData());
            // The value is optional, so this asks for no value at all; a stored zero would count
            // as present and fail.
            EXPECT_FALSE(data->valueAtRow(3));
            EXPECT_FALSE(data->valueAtRow(5));
            // The cell has no value as a number, but its text must not be lost with it.
            EXPECT_EQ(data->stringVersionForRow(3).value_or(""), "2*4");
            EXPECT_EQ(formulas->valueAtRow(3), 8);
            // Falling back to 0 turns a missing value into a failed comparison instead of an
            // access to an empty optional.
            EXPECT_NEAR(formulas->valueAtRow(5).value_or(0), 3.14159265, 1e-6);
            // The first row, the row between the two special cells and the last row: 0, 4 and 11,
            // or 0, 4 and 11999. Plain numbers have to read alike with and without the flag.
            for (int64_t r : {int64_t(0), int64_t(4), rows - 1}) {
                EXPECT_EQ(data->valueAtRow(r), double(r)) << r;
                EXPECT_EQ(formulas->valueAtRow(r), double(r)) << r;
            }
        }
    }
}

// Sets up one text column and one number column of the data-store kinds, marks both with a source,
// and expects the reopened ones to own their content while still naming that source.
TEST_F(ColumnKindsSave, DataStoreColumnsComeBackOwningTheirContentAndItsSource) {
    const std::string uuid = "E0000000-0000-4000-8000-000000000000";
    for (int64_t rows : {int64_t(5), int64_t(12000)}) {
        for (const char* file : {"store.ambrls", "store.ambrl"}) {
            SCOPED_TRACE(std::string(file) + " with " + std::to_string(rows) + " rows");
            auto doc = AmbrelDocument::makeEmpty(false);
            auto text = KRDataColumnDataObjectString::createFromListForDocument(series(rows, "3/"), doc.get());
            text->setName("s");
            doc->dataTable().appendColumnRecordUndo(text, false);
            // This plain binary column is there to supply numbers and a mask for the data-store
            // column made next. It stays in the document and is saved too.
            binary(*doc, "n", rows);
            auto number = KRDataColumnDataObjectBinary::createEmptyFor(doc.get());
            number->setName("b");
            // Values and mask are both taken from "n", so the new column has the same gaps, at
            // rows 3, 10 and so on.
            number->overwriteDataMask(dynamic_cast<KRDataColumnBinary*>(named(*doc, "n"))->numberVersion(),
                                      named(*doc, "n")->whichAreIncluded());
            doc->dataTable().appendColumnRecordUndo(number, false);
            // As a fetch from the element left them: content from this element and column.
            platform::PropertyList source = platform::PropertyList::dictionary();
            source.set("UUID", platform::PropertyList::string(uuid));
            source.set("Column Used", platform::PropertyList::string("x"));
            // The same list is applied to both columns, but the date type is checked below on the
            // text column alone.
            source.set("Column Type", platform::PropertyList::integer(KRDataColumnDataObjectString::Date));
            text->setFromPropertyList(source);
            number->setFromPropertyList(source);

            const std::string path = (folder / (std::to_string(rows) + file)).string();
            auto reopened = savedAndReopened(*doc, path);
            ASSERT_TRUE(reopened);
            auto* t = dynamic_cast<KRDataColumnDataObjectString*>(named(*reopened, "s"));
            auto* b = dynamic_cast<KRDataColumnDataObjectBinary*>(named(*reopened, "b"));
            ASSERT_TRUE(t);
            ASSERT_TRUE(b);
            // Compares the raw texts, "3/0", "3/1" and so on, as reading them as dates must not
            // rewrite them.
            EXPECT_EQ(t->stringList(), series(rows, "3/"));
            EXPECT_TRUE(t->isDateColumn());
            EXPECT_EQ(cells(b), cells(named(*doc, "b")));
            // The casts to the common base give the braced list a single element type, which the
            // loop needs.
            for (AmbrelColumn* c : {static_cast<AmbrelColumn*>(t), static_cast<AmbrelColumn*>(b)}) {
                // The description is what shows the source settings again. The next line tests
                // that both keys are present before their pointers are followed.
                const platform::PropertyList saved = c->propertyListDescription(nullptr);
                ASSERT_TRUE(saved.get("UUID") && saved.get("Column Used")) << c->type();
                EXPECT_EQ(saved.get("UUID")->asString(), uuid);
                EXPECT_EQ(saved.get("Column Used")->asString(), "x");
            }
            EXPECT_TRUE(t->ownerOfData());
            EXPECT_TRUE(b->ownerOfData());
            // A single file has no inner files to compare, so the rest applies to the package
            // form.
            if (std::string(file) != "store.ambrl") continue;
            // The number column's file; saved again unchanged, it is the same file, linked.
            namespace fs = std::filesystem;
            const fs::path kept = fs::path(path) / "Binary" / "Column 1.qxbin";
            ASSERT_TRUE(fs::exists(kept));
            const std::string again = (folder / (std::to_string(rows) + "again.ambrl")).string();
            std::string error;
            // The reopened document is written, not the one built above, because it is the one
            // that was read from the first package and has not been changed since.
            ASSERT_TRUE(reopened->writeToPath(again, &error)) << error;
            // The word struct is required here, since the function stat has the same name and
            // hides the type.
            struct stat first {}, second {};
            ASSERT_EQ(::stat(kept.c_str(), &first), 0);
            ASSERT_EQ(::stat((fs::path(again) / "Binary" / "Column 1.qxbin").c_str(), &second), 0);
            // Equal inode numbers mean two names for one file, a hard link and not a copy. That
            // holds within one file system, which both packages share by lying in the same folder.
            EXPECT_EQ(first.st_ino, second.st_ino);
        }
    }
}

// The settings of the data-store columns mean the same in another process:
// the program, run as a process of its own, reads the document and saves it
// again, and what it wrote shows the same cells. A document of an earlier
// build, whose columns carry none of these settings, opens with their
// defaults and its content whole.
TEST_F(ColumnKindsSave, DataStoreColumnSettingsSurviveAnotherProcessAndOlderFilesTakeTheDefaults) {
    namespace fs = std::filesystem;
    using PL = platform::PropertyList;
    const char* program = std::getenv("AMBREL_PROGRAM");
    // Without the program the test fails instead of being skipped, so a run that lacks the
    // variable cannot pass unnoticed.
    ASSERT_TRUE(program) << "set AMBREL_PROGRAM to the built ambrel program (ctest sets it)";
    auto doc = AmbrelDocument::makeEmpty(false);
    auto number = KRDataColumnDataObjectBinary::createEmptyFor(doc.get());
    number->setName("when");
    {
        auto values = VQDoubleArrayContainer::createArrayOfLength(2);
        auto mask = VQCharacterArrayContainer::createArrayOfLength(2);
        // The values are seconds since the start of 1970, here midnight UTC: 13952 days of 86400
        // seconds make 1205452800.
        values->mutableDoublePointer()[0] = 1205452800;  // 14 March 2008
        values->mutableDoublePointer()[1] = 1228089600;  // 1 December 2008
        mask->mutableCharPointer()[0] = mask->mutableCharPointer()[1] = 1;
        number->overwriteDataMask(values, mask);
    }
    doc->dataTable().appendColumnRecordUndo(number, false);
    // Two texts have the form of a day and a month without a year, and "soon" cannot be read as a
    // date; the summary checked further down counts it.
    auto text = KRDataColumnDataObjectString::createFromListForDocument({"14/3", "1/12", "soon"}, doc.get());
    text->setName("day");
    doc->dataTable().appendColumnRecordUndo(text, false);
    // This table is used three times: to apply the settings, to compare them after the other
    // process has saved, and to strip them from the file. A setting added here is covered by all
    // three, but the expected cells may change with it. The column pointers are borrowed from
    // number and text above.
    const struct {
        AmbrelColumn* column;
        std::vector<std::pair<const char*, PL>> settings;
    } kinds[] = {
        {number.get(),
         {{"Digits", PL::integer(3)}, {"Return Type", PL::integer(2)}, {"Date Format", PL::integer(40)},
          {"ICU Output", PL::string("d MMMM yyyy")}, {"Localization", PL::integer(2)}}},
        {text.get(),
         {{"Column Type", PL::integer(3)}, {"Date Type", PL::integer(3)}, {"Fixed Year Date", PL::integer(10)},
          {"Fixed Year", PL::string("2009")}, {"Display Format", PL::integer(2)}}},
    };
    for (const auto& kind : kinds) {
        PL p = PL::dictionary();
        for (const auto& [key, value] : kind.settings) p.set(key, value);
        kind.column->setFromPropertyList(p);
    }
    const std::vector<std::string> dates{"14 M\u00e4rz 2008", "1 Dezember 2008"};
    // Makes sure the settings take effect before anything is saved; otherwise the same wrong cells
    // before and after would look like a success.
    ASSERT_EQ(cells(number.get()), dates);
    const std::string path = (folder / "store.ambrl").string();
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path, &error)) << error;

    const fs::path again = folder / "again.ambrl";
    // The single quotes keep a path with spaces together as one argument. The program's output
    // goes to a second package, so the first stays as written here and can be altered further
    // down.
    const ambrel_test::CommandResult job =
        ambrel_test::run("'" + std::string(program) + "' -cmdline -script '" + path + "' -output '" + again.string() + "'");
    ASSERT_EQ(job.status, 0) << job.output;
    auto reopened = AmbrelDocument::makeEmpty(false);
    ASSERT_TRUE(reopened->readFromPath(again.string(), &error)) << error;
    auto* n = dynamic_cast<KRDataColumnDataObjectBinary*>(named(*reopened, "when"));
    auto* t = dynamic_cast<KRDataColumnDataObjectString*>(named(*reopened, "day"));
    ASSERT_TRUE(n && t);
    for (const auto& kind : kinds) {
        // The table still points at the columns of the first document, so each entry is matched by
        // its pointer to the reopened column of the same kind.
        AmbrelColumn* c = kind.column == number.get() ? static_cast<AmbrelColumn*>(n) : t;
        const PL saved = c->propertyListDescription(nullptr);
        for (const auto& [key, value] : kind.settings) {
            ASSERT_TRUE(saved.get(key)) << key;
            EXPECT_EQ(*saved.get(key), value) << key;
        }
    }
    EXPECT_EQ(cells(n), dates);
    // 14317 days of 86400 seconds. The text "14/3" has no year, so 2009 has to come from the
    // "Fixed Year" setting, which shows that it is in use and not merely stored.
    constexpr double kMarch14of2009 = 1236988800;
    EXPECT_EQ(t->valueAtRow(0), kMarch14of2009);
    EXPECT_EQ(t->unreadSummary(), "1 of 3 texts does not read as dates");

    // The same document as an earlier build wrote it: no settings of these kinds.
    const fs::path content = fs::path(path) / "Content.plist";
    std::ifstream in(content, std::ios::binary);
    // The binary form is tried first and XML after it, so the test does not depend on which of the
    // two the document is written in.
    std::optional<PL> list = platform::PropertyListCodec::fromBinary(
        std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {}));
    in.close();
    std::optional<std::string> xml;
    if (!list) {
        // Within this block text is the file stream and hides the column of that name.
        std::ifstream text(content);
        // Keeping the XML text also records which form the file had; the rewrite below looks at it
        // to write the same form back.
        xml = std::string((std::istreambuf_iterator<char>(text)), {});
        list = platform::PropertyListCodec::fromXML(*xml);
    }
    ASSERT_TRUE(list);
    // Points into the list, so what is removed through it is gone from the list when that is
    // written out. The list must stay alive and in place until then.
    PL* columns = list->get("Columns");
    ASSERT_TRUE(columns && columns->isArray());
    int stripped = 0;
    for (PL& column : *columns->mutableArray())
        for (const auto& kind : kinds)
            if (column.get("Name") && *column.get("Name") == *kind.column->propertyListDescription(nullptr).get("Name")) {
                // Takes away just the keys from the table; the name, the type and the rest of the
                // column's entry stay, so the document can still be opened.
                for (const auto& setting : kind.settings) column.remove(setting.first);
                ++stripped;
            }
    // Both columns must have been found by name. If one were missed, its settings would still be
    // in the file and the checks for defaults would be testing the wrong thing.
    ASSERT_EQ(stripped, 2);
    {
        // Truncating matters because the new content is shorter than the old, and leftover bytes
        // would follow it.
        std::ofstream out(content, std::ios::binary | std::ios::trunc);
        if (xml) {
            out << platform::PropertyListCodec::toXML(*list);
        } else {
            const std::vector<uint8_t> bytes = platform::PropertyListCodec::toBinary(*list);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
    }
    auto older = AmbrelDocument::makeEmpty(false);
    ASSERT_TRUE(older->readFromPath(path, &error)) << error;
    auto* on = dynamic_cast<KRDataColumnDataObjectBinary*>(named(*older, "when"));
    auto* ot = dynamic_cast<KRDataColumnDataObjectString*>(named(*older, "day"));
    ASSERT_TRUE(on && ot);
    EXPECT_EQ(on->formatSelector()->whichTagSelected(), 5);
    EXPECT_FALSE(on->isDateColumn());
    // With the date settings gone the same numbers show in general form with five significant
    // digits: 1205452800 becomes 1.2055e9.
    EXPECT_EQ(cells(on), (std::vector<std::string>{"1.2055e9", "1.2281e9"}));
    EXPECT_EQ(ot->columnType(), KRDataColumnDataObjectString::Number);
    EXPECT_EQ(ot->stringList(), (AmbrelColumn::Strings{"14/3", "1/12", "soon"}));
    // The default year differs from the 2009 set earlier, so a setting left behind in the file
    // would be noticed.
    EXPECT_EQ(ot->text("Fixed Year")->stringValue(), "2008");
}

// A group added from the data store is saved with its "URL Name"; reopened
// (the store's registry emptied as in a new process), its columns connect to
// the same stored element again, in both forms. Once the stored object is
// gone, the reopened columns keep their cells and say they are not connected.
TEST_F(ColumnKindsSave, DataStoreGroupsReconnectWhenReopened) {
    namespace fs = std::filesystem;
    // Gives the test a data store of its own inside its folder for as long as the object lives.
    // HOME is changed before the server is reset and asked for its folders, so that they are
    // created under the new home.
    struct OwnStore {
        explicit OwnStore(const fs::path& home) : old(std::getenv("HOME") ? std::getenv("HOME") : "") {
            ::setenv("HOME", home.c_str(), 1);
            DSServer::sharedServer().resetForTesting();
            fs::create_directories(DSServer::objectsFolder());
            fs::create_directories(DSServer::elementsFolder());
            KRColumnGroupMenus::setDataObjectOpener([](const std::string&) { return nullptr; });
        }
        // Runs on an early return from a failed ASSERT too. As the object is declared ahead of the
        // documents, they are destroyed first, while the test's store is still in place.
        ~OwnStore() {
            KRColumnGroupMenus::setDataObjectOpener(nullptr);
            ::setenv("HOME", old.c_str(), 1);
            DSServer::sharedServer().resetForTesting();
        }
        std::string old;
    } store(folder);
    auto doc = AmbrelDocument::makeEmpty(false);
    numbers(*doc, "n", {"1.5", "2.5", "4"});
    texts(*doc, "t", {"u", "v", "w"});
    // These two numbers have to select "n" and "t", the names that the expected cells below are
    // listed under.
    doc->dataTable().selectColumnNumbers({1, 2});
    // The result serves as the URL the object is looked up by and, at the end, as the path that is
    // removed from disk.
    const std::optional<std::string> place = doc->dataTable().createDataObjectInStore();
    ASSERT_TRUE(place) << ::testing::PrintToString(app_test::messages());
    {
        auto object = DSServer::sharedServer().objectWithURL(*place);
        ASSERT_TRUE(object);
        // This adds a second pair of columns with the names "n" and "t" beside the plain ones,
        // which is why the lookup below goes by type as well as by name.
        ASSERT_TRUE(doc->dataTable().addDataObject(object.get()));
    }
    // The data-store columns of a document, by name.
    const auto members = [](AmbrelDocument& d) {
        std::map<std::string, AmbrelColumn*> out;
        for (AmbrelColumn* c : d.dataTable().allColumns())
            if (c->type().rfind("Data Object", 0) == 0) out[c->name().value_or("")] = c;
        return out;
    };
    // Gathers what both data-store classes report about their connection, so that one set of
    // checks serves the text and the number column.
    struct State {
        bool connected, owner, nameValid;
        std::optional<std::string> top;
        std::optional<platform::GraphicsColor> side;
        std::vector<std::string> cells;
    };
    const auto state = [](AmbrelColumn* c) -> State {
        if (auto* b = dynamic_cast<KRDataColumnDataObjectBinary*>(c))
            return {b->connectedToDataSource(), b->ownerOfData(), b->columnNameInput()->isValid(), b->textOnTop(),
                    b->sideColour(), cells(c)};
        auto* s = dynamic_cast<KRDataColumnDataObjectString*>(c);
        // A column of another class gives an empty state with connected and owner both false.
        // Neither round below accepts that: the first wants a connection, the second ownership.
        if (!s) return {};
        return {s->connectedToDataSource(), s->ownerOfData(), s->columnNameInput()->isValid(), s->textOnTop(),
                s->sideColour(), cells(c)};
    };
    const std::map<std::string, std::vector<std::string>> expected{{"n", {"1.5", "2.5", "4"}}, {"t", {"u", "v", "w"}}};
    ASSERT_EQ(members(*doc).size(), 2u);
    // The columns must be connected before the save, or the checks after reopening would say
    // nothing about connecting again.
    for (const auto& [name, column] : members(*doc)) ASSERT_TRUE(state(column).connected) << name;

    for (const char* file : {"linked.ambrls", "linked.ambrl"}) {
        SCOPED_TRACE(file);
        std::string error;
        const std::string path = (folder / file).string();
        ASSERT_TRUE(doc->writeToPath(path, &error)) << error;
        // Emptied after the write and before the read, so the reopened columns have to find their
        // element through what the document saved and not through objects still in memory.
        DSServer::sharedServer().resetForTesting();
        // Clears what was said earlier, so the check for no messages at the end of the round is
        // about this reopening alone.
        app_test::clearMessages();
        auto reopened = AmbrelDocument::makeEmpty(false);
        ASSERT_TRUE(reopened->readFromPath(path, &error)) << error;
        const auto columns = members(*reopened);
        ASSERT_EQ(columns.size(), 2u);
        for (const auto& [name, column] : columns) {
            const State s = state(column);
            EXPECT_TRUE(s.connected) << name;
            // A connected column leaves ownership of the content with the stored element; the
            // second half of the test expects the opposite.
            EXPECT_FALSE(s.owner) << name;
            EXPECT_TRUE(s.nameValid) << name;
            EXPECT_EQ(s.top, std::nullopt) << name;
            EXPECT_EQ(s.side, std::optional<platform::GraphicsColor>(krdataobject::kConnected)) << name;
            EXPECT_EQ(s.cells, expected.at(name)) << name;
        }
        EXPECT_EQ(app_test::messages(), std::vector<std::string>{});
    }

    // The stored object gone: the cells stay, the columns say so, and so does the document.
    fs::remove_all(*place);
    for (const char* file : {"linked.ambrls", "linked.ambrl"}) {
        SCOPED_TRACE(std::string(file) + " without its stored object");
        // Without this the removed object could still be found in the registry from the previous
        // round.
        DSServer::sharedServer().resetForTesting();
        app_test::clearMessages();
        std::string error;
        auto reopened = AmbrelDocument::makeEmpty(false);
        ASSERT_TRUE(reopened->readFromPath((folder / file).string(), &error)) << error;
        const auto columns = members(*reopened);
        ASSERT_EQ(columns.size(), 2u);
        for (const auto& [name, column] : columns) {
            const State s = state(column);
            EXPECT_FALSE(s.connected) << name;
            // With no source to supply them, the cells belong to the column itself, which is how
            // they can still equal the expected ones.
            EXPECT_TRUE(s.owner) << name;
            EXPECT_FALSE(s.nameValid) << name;
            EXPECT_EQ(s.top, std::optional<std::string>("Not Connected")) << name;
            EXPECT_EQ(s.side, std::optional<platform::GraphicsColor>(krdataobject::kNoSource)) << name;
            EXPECT_EQ(s.cells, expected.at(name)) << name;
        }
        const std::string said =
            "The data object \"" + *place + "\" is not there (moved or deleted): its columns keep the values they had.";
        const auto messages = app_test::messages();
        // Looks for the sentence among the messages and allows others beside it, unlike the first
        // half, which accepts none at all.
        EXPECT_NE(std::find(messages.begin(), messages.end(), said), messages.end())
            << ::testing::PrintToString(messages);
    }
}

}  // namespace
