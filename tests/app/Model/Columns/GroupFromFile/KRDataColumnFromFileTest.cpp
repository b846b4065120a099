// The columns of a file group: which entries each kind reads, masks, the
// two text forms, following the group's time or a time of their own, the
// stacked copy, and the variable menu.
#include "app/Model/Columns/GroupFromFile/KRDataColumnFromFileDate.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnFromFileMesh2D.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnFromFileNumber.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnFromFileText.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromQXTable.h"
#include "app/Model/Columns/GroupFromFile/KRLinkedColumns.h"
#include "app/Model/Columns/KRColumnRegistry.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Foundation/Utilities/Caches/KRCacheController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/Misc/Container/VQUCharArrayContainer.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"
#include "tests/app/Model/Columns/GroupFromFile/DataFileTestSupport.h"

using namespace column_test;

namespace {
using Values = std::vector<double>;

// These tests write a small table file with two time steps, put columns behind a file group that
// points at it, and check what each column reads. A column's parents in the document's table lead
// it to its group, and the group's file and time decide which entry is read. Columns therefore
// have to be added after the group, and refreshed after a change to the group or to their own
// settings before their rows are compared. The message center and the cache controller are shared
// by the whole process, so the fixture resets the first and the cache test the second.
struct FileColumns : Fixture {
    FileColumns() {
        VQDataFileFormats::registerAll();
        VQMessageCenter::resetForTesting();
        // The process id keeps test programs running side by side apart. Tests within one process
        // reuse the same path, which is why the destructor removes the directory.
        dir = std::filesystem::temp_directory_path() / ("ambrel-file-columns-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The ASSERT macros return from the function they stand in and need it to return void, so
        // the writing has its own method. A failure there ends only writeFile; the constructor and
        // the test body still run.
        writeFile();
        // The group goes into the table first, so that whatever a test adds later lies behind it
        // and counts as inside until a closing collapser.
        group = doc.add(KRDataColumnGroupFromQXTable::createEmptyFor(&doc));
    }
    ~FileColumns() override { std::filesystem::remove_all(dir); }

    // The length comes from the string's size, not from a terminator, so zero bytes within the
    // text are written too. Callers must build such strings with an explicit length.
    static void chars(VQDataStorage& f, const std::string& name, const std::string& bytes) {
        auto a = VQCharacterArrayContainer::createArrayOfLength(int64_t(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), a->mutableCharPointer());
        ASSERT_TRUE(f.writeCharacterArray(*a, name));
    }
    // Members: x (number, untyped at step 0, typed with a short mask at step 1),
    // when (date), label (indexed at step 0, packed at step 1), wrong (a
    // number member whose entries say "Date").
    void writeFile() {
        auto f = VQDataFile::openNewFileWithName((dir / "t.qxtable").string());
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->writeString("Table", "Seq_Var"));
        data_file_test::writeNumbers(*f, "SeqInfo_Var_N", {4});
        // The order here fixes the entry names. SeqInfo counts members from 1 while the step
        // entries count from 0: "label" is described by SeqInfo_Var_3N, but its rows lie in
        // Var_0_2V and Var_1_2V.
        const char* members[][2] = {{"Number", "x"}, {"Date", "when"}, {"String", "label"}, {"Number", "wrong"}};
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(f->writeString(members[i][0], "SeqInfo_Var_" + std::to_string(i + 1) + "T"));
            ASSERT_TRUE(f->writeString(members[i][1], "SeqInfo_Var_" + std::to_string(i + 1) + "N"));
        }
        for (int t = 0; t < 2; ++t) {
            const std::string step = "Var_" + std::to_string(t);
            ASSERT_TRUE(f->writeString("Table", step));
            // Step 0 lies at time 0 and step 1 at time 10, so a time of 5 still belongs to step 0.
            data_file_test::writeNumbers(*f, step + "_time", {double(10 * t)});
            data_file_test::writeNumbers(*f, step + "_R", {3});
        }
        data_file_test::writeNumbers(*f, "Var_0_0V", {1, 2, 3});
        ASSERT_TRUE(f->writeString("Number", "Var_1_0V_T"));
        data_file_test::writeNumbers(*f, "Var_1_0V", {4, 5, 6});
        // Two bytes for three rows, both zero: if this mask were applied after all, rows would
        // turn up masked and the all-ones expectation for step 1 would fail.
        auto shortMask = VQUCharArrayContainer::createArrayOfLength(2);
        shortMask->mutableUCharPointer()[0] = shortMask->mutableUCharPointer()[1] = 0;
        ASSERT_TRUE(f->writeUCharArray(*shortMask, "Var_1_0V_mask"));
        for (int t = 0; t < 2; ++t) {
            const std::string e = "Var_" + std::to_string(t) + "_1V";
            ASSERT_TRUE(f->writeString("Date", e + "_T"));
            data_file_test::writeNumbers(*f, e, {3600.5, 7200, 0});
            auto mask = VQUCharArrayContainer::createArrayOfLength(3);
            mask->mutableUCharPointer()[0] = mask->mutableUCharPointer()[1] = 1;
            mask->mutableUCharPointer()[2] = 0;
            ASSERT_TRUE(f->writeUCharArray(*mask, e + "_mask"));
            // The member list calls this member a number, but its entries say "Date". A number
            // column can thus offer it in its menu and still read no rows from it.
            ASSERT_TRUE(f->writeString("Date", "Var_" + std::to_string(t) + "_3V_T"));
            data_file_test::writeNumbers(*f, "Var_" + std::to_string(t) + "_3V", {1, 2, 3});
        }
        ASSERT_TRUE(f->writeString("Indexed", "Var_0_2V_T"));
        // The explicit length 4 keeps both terminators; without it the string would end after "a".
        // The bytes form the list "a", "b" that the indexes below point into.
        chars(*f, "Var_0_2V_S", std::string("a\0b\0", 4));
        auto idx = VQIntArrayContainer::createArrayOfLength(3);
        // With the list "a", "b", index 1 gives "b", -1 gives an empty text, and 7 lies past the
        // end.
        idx->mutableIntPointer()[0] = 1, idx->mutableIntPointer()[1] = -1, idx->mutableIntPointer()[2] = 7;
        ASSERT_TRUE(f->writeIntArray(*idx, "Var_0_2V"));
        ASSERT_TRUE(f->writeString("UTF8", "Var_1_2V_T"));
        // Each row ends with a zero byte, so the five bytes split into "p", an empty row and "r".
        chars(*f, "Var_1_2V", std::string("p\0\0r\0", 5));
        // The group opens the file by its path later, so writing has to be finished here.
        f->closeFile();
    }
    // Adds the column at the end of the table, so the order of calls in a test decides which group
    // or collapser surrounds it.
    template <class C>
    std::shared_ptr<C> column(const std::string& variable) {
        auto c = doc.add(C::createEmptyFor(&doc));
        c->setColumnNamePartOfCreation(variable);
        return c;
    }
    void refresh(AmbrelColumn& c) { c.updateBasedOnDataSources(doc.columnTable.allParentsFor(&c)); }
    // Refreshes first, so callers needn't. The optional keeps a row without any text apart from a
    // row whose text is empty.
    std::vector<std::optional<std::string>> texts(AmbrelColumn& c) {
        refresh(c);
        std::vector<std::optional<std::string>> out;
        for (int64_t i = 0; i < c.howManyEntries(); ++i) out.push_back(c.stringVersionForRow(i));
        return out;
    }
    std::filesystem::path dir;
    std::shared_ptr<KRDataColumnGroupFromQXTable> group;
};
}  // namespace

TEST_F(FileColumns, EachKindReadsTheEntriesTypedForIt) {
    auto x = column<KRDataColumnFromFileNumber>("x");
    auto when = column<KRDataColumnFromFileDate>("when");
    auto label = column<KRDataColumnFromFileText>("label");
    auto wrong = column<KRDataColumnFromFileNumber>("wrong");
    // Ends the group; a column added behind this would no longer belong to it.
    doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
    group->setFileNameRecordUndo((dir / "t.qxtable").string(), false);

    // Step 0: untyped numbers, all valid; indexed texts with -1 and an index past the list.
    refresh(*x);
    EXPECT_EQ(valuesOf(*x), (Values{1, 2, 3}));
    EXPECT_EQ(maskOf(*x), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(texts(*label), (std::vector<std::optional<std::string>>{"b", "", "Out of bounds"}));
    refresh(*wrong);
    // The name is found, but the entry's own type "Date" does not suit a number column, so no rows
    // are taken.
    EXPECT_EQ(wrong->howManyEntries(), 0);
    refresh(*when);
    EXPECT_TRUE(when->isDateColumn());
    EXPECT_EQ(when->valueAtRow(0), 3600.5);
    EXPECT_EQ(when->valueAtRow(2), std::nullopt);  // masked

    // Step 1: a mask one short is ignored; packed texts with an empty row.
    group->setTimeValueRecordUndo(10, false);
    refresh(*x);
    EXPECT_EQ(valuesOf(*x), (Values{4, 5, 6}));
    EXPECT_EQ(maskOf(*x), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(texts(*label), (std::vector<std::optional<std::string>>{"p", "", "r"}));

    // A time of its own: "group" stands for the group's time.
    auto* option = dynamic_cast<KRMenuInputController*>(x->objectWithName("Time Option"));
    auto* own = dynamic_cast<KRNumberInputController*>(x->objectWithName("Overwrite time"));
    ASSERT_TRUE(option && own);
    // Tag 2 switches the column to its own time; tag 1, set further down, makes it follow the
    // group again.
    option->setTagRecordUndo(2, false);
    // The group stands at 10, so this gives 5, which falls in step 0. The column reads 1, 2, 3
    // while the group's own time would give 4, 5, 6.
    own->setNumberStringRecordUndo("group - 5", false);
    refresh(*x);
    EXPECT_EQ(valuesOf(*x), (Values{1, 2, 3}));

    // All steps stacked: 3 + 3 rows of the group's time-following columns.
    option->setTagRecordUndo(1, false);
    group->setCombineTimesRecordUndo(2, false);
    refresh(*x);
    EXPECT_EQ(valuesOf(*x), (Values{1, 2, 3, 4, 5, 6}));
    // The stacked copy holds packed texts, so index 7, "Out of bounds" when read directly, arrives
    // here as an empty row.
    EXPECT_EQ(texts(*label), (std::vector<std::optional<std::string>>{"b", "", "", "p", "", "r"}));
}

TEST_F(FileColumns, MenuOffersTheVariablesOfTheColumnsType) {
    auto x = column<KRDataColumnFromFileNumber>("gone");
    auto label = column<KRDataColumnFromFileText>("label");
    doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
    group->setFileNameRecordUndo((dir / "t.qxtable").string(), false);
    refresh(*x);
    refresh(*label);
    // The menu goes by the type in the member list, so "wrong" is offered although its entries
    // hold dates. It is filled even though the column's own selection, "gone", is not in the file.
    EXPECT_EQ(x->variableNames(), (std::vector<std::string>{"x", "wrong"}));
    EXPECT_EQ(label->variableNames(), (std::vector<std::string>{"label"}));
    EXPECT_EQ(x->whatIsTheError(), "Could not find the selected variable");
    EXPECT_EQ(x->howManyEntries(), 0);
    EXPECT_EQ(label->whatIsTheError(), std::nullopt);

    // Outside every file group a column finds nothing.
    auto outside = column<KRDataColumnFromFileNumber>("x");
    refresh(*outside);
    EXPECT_EQ(outside->howManyEntries(), 0);
    // No list at all, unlike the empty list a column gets inside a group that has no variable of
    // its type.
    EXPECT_EQ(outside->variableNames(), std::nullopt);
}

TEST_F(FileColumns, ColumnsGoToTheInnermostFileGroupAroundThem) {
    // group: a, [open collapser: b], close; second group: c, close; d outside.
    auto a = column<KRDataColumnFromFileNumber>("x");
    doc.add(KRDataColumnCollapserOpen::createEmptyFor(&doc));
    auto b = column<KRDataColumnFromFileText>("label");
    // This closes the inner collapser, the next one the group. A plain collapser is no file group,
    // so b still belongs to the group around it.
    doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
    doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
    auto second = doc.add(KRDataColumnGroupFromQXTable::createEmptyFor(&doc));
    auto c = column<KRDataColumnFromFileDate>("when");
    doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
    auto d = column<KRDataColumnFromFileNumber>("x");

    KRDataColumnGroupFromFile::updateFileColumns(doc.columnTable);
    EXPECT_EQ(group->childObjects(), (std::vector<AmbrelColumn*>{a.get(), b.get()}));
    EXPECT_EQ(second->childObjects(), (std::vector<AmbrelColumn*>{c.get()}));
    EXPECT_EQ(a->assignedGroup(), group.get());
    EXPECT_EQ(b->assignedGroup(), group.get());
    EXPECT_EQ(d->assignedGroup(), nullptr);
    // Both groups gained children, yet the pass over the table asks for a single recount.
    EXPECT_EQ(doc.columnTable.recounts, 1);
    // Nothing changed: no recount.
    KRDataColumnGroupFromFile::updateFileColumns(doc.columnTable);
    EXPECT_EQ(doc.columnTable.recounts, 1);
}

TEST_F(FileColumns, ContentTableListsVariablesAndMakesTheirColumns) {
    group->setFileNameRecordUndo((dir / "t.qxtable").string(), false);
    ASSERT_EQ(group->numberOfContentRows(), 4);
    EXPECT_EQ(group->contentValue("Name", 2), "label");
    // The file's "String" is shown as "Text".
    EXPECT_EQ(group->contentValue("Info", 2), "Text");
    EXPECT_EQ(group->contentValue("Image", 1), "QXBinCol Date");
    // A row past the four members gives an empty text, as does an unknown column name on the next
    // line.
    EXPECT_EQ(group->contentValue("Image", 9), "");
    EXPECT_EQ(group->contentValue("Other", 0), "");
    // Columns come back in the order asked for, "label" before "x", and row 7, which does not
    // exist, is skipped.
    auto made = group->columnsForContentRows({2, 0, 7});
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->type(), "QXBin File Text");
    EXPECT_EQ(made[0]->name(), "label");
    EXPECT_EQ(dynamic_cast<KRDataColumnFromFile&>(*made[1]).selectedName(), "x");
    for (auto& m : made) m->setDocument(nullptr);
}

// The mesh column comes back from a saved document with the family's
// settings, offers no variable (the group lists no meshes), holds no rows,
// is hidden, and has no mesh to give.
TEST_F(FileColumns, TheMeshColumnIsAHiddenVariableColumnWithoutContent) {
    // The registry creates columns by their type string, so the kinds must be registered before
    // "QXBin File Mesh 2D" is asked for.
    KRLinkedColumns::registerKinds();
    auto made = KRColumnRegistry::shared().create("QXBin File Mesh 2D", &doc, true);
    auto* mesh = dynamic_cast<KRDataColumnFromFileMesh2D*>(made.get());
    ASSERT_TRUE(mesh);
    doc.add(made);
    doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
    // The file has an "x", but as a number, so the mesh column does not find it.
    mesh->setColumnNamePartOfCreation("x");
    group->setFileNameRecordUndo((dir / "t.qxtable").string(), false);
    EXPECT_FALSE(mesh->updateBasedOnDataSources(doc.columnTable.allParentsFor(mesh)));
    EXPECT_EQ(mesh->type(), "QXBin File Mesh 2D");
    EXPECT_TRUE(mesh->isVariableColumn());
    EXPECT_FALSE(mesh->isNumberColumn());
    EXPECT_FALSE(mesh->isStringColumn());
    EXPECT_FALSE(mesh->shouldShow());
    EXPECT_EQ(mesh->howManyEntries(), 0);
    EXPECT_EQ(mesh->variableNames(), (std::vector<std::string>{}));
    EXPECT_EQ(mesh->whatIsTheError(), "Could not find the selected variable");
    // Asking for the column's own type finds nothing and stays silent, while asking for "Number"
    // below reports a wrong type. The check for no messages must therefore stand between the two
    // calls.
    EXPECT_EQ(mesh->variableWithType("Mesh"), nullptr);
    EXPECT_TRUE(data_file_test::shownMessages().empty());
    EXPECT_EQ(mesh->variableWithType("Number"), nullptr);
    const auto shown = data_file_test::shownMessages();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Wrong variable type"), shown.end());
    // Its settings are the family's, and only they are saved.
    const platform::PropertyList saved = mesh->propertyListDescription(nullptr);
    EXPECT_EQ(saved.get("Type")->asString(), "QXBin File Mesh 2D");
    EXPECT_TRUE(saved.contains("Column Name"));
    EXPECT_TRUE(saved.contains("Time Option"));
}

// What a column read per time step counts in the shared budget; a step seen
// before is not read again; a request to free memory drops entries used
// before its cut-off until more than it asked is freed, even when it asks
// for nothing, and the column's release gives the rest back.
TEST_F(FileColumns, ReadStepsCountInTheCacheBudget) {
    double clock = 1000;
    // The lambda refers to the local variable, so assigning to clock moves the cache's time. It
    // has to be unset before this function ends.
    KRCacheController::setClock([&] { return clock; });
    KRCacheController::resetForTesting();
    {
        // x lives in an inner block so that it is gone when the budget is checked after it.
        auto x = column<KRDataColumnFromFileNumber>("x");
        doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
        group->setFileNameRecordUndo((dir / "t.qxtable").string(), false);
        refresh(*x);
        // The size of a step is measured rather than assumed, as an entry may count more than its
        // 24 bytes of doubles.
        const int64_t oneStep = KRCacheController::shared().currentCacheSize();
        EXPECT_GE(oneStep, 3 * 8) << "three doubles at least";
        clock = 2000;
        group->setTimeValueRecordUndo(10, false);
        refresh(*x);
        EXPECT_EQ(valuesOf(*x), (std::vector<double>{4, 5, 6}));
        EXPECT_EQ(KRCacheController::shared().currentCacheSize(), 2 * oneStep);
        // Back to a step already read: taken from the cache, even with the file gone.
        std::filesystem::rename(dir / "t.qxtable", dir / "moved.qxtable");
        group->setTimeValueRecordUndo(0, false);
        // The clock still stands at 2000, so this reuse also moves step 0's last use from 1000 to
        // 2000.
        refresh(*x);
        EXPECT_EQ(valuesOf(*x), (std::vector<double>{1, 2, 3}));
        EXPECT_EQ(KRCacheController::shared().currentCacheSize(), 2 * oneStep);

        ASSERT_EQ(doc.listenerCount(KRDocumentNotice::ClearCache), 1u);
        // The request is a copy that the listener changes. What comes back is the number of bytes
        // still to be freed, negative once more than asked has gone.
        auto ask = [this](KRCacheCleanRequest request) {
            for (KRDocumentListener* l : doc.listeners[KRDocumentNotice::ClearCache]) l->clearCache(request);
            return request.remove;
        };
        EXPECT_EQ(ask({500, 0}), 0) << "nothing used before the cut-off";
        EXPECT_EQ(ask({1500, -1}), -1) << "a request already met";
        EXPECT_EQ(KRCacheController::shared().currentCacheSize(), 2 * oneStep);
        // Step 0 was used again at 2000, step 1 too: with a later cut-off the first in name order goes.
        EXPECT_EQ(ask({3000, 0}), -oneStep);
        EXPECT_EQ(KRCacheController::shared().currentCacheSize(), oneStep);
        std::filesystem::rename(dir / "moved.qxtable", dir / "t.qxtable");
        // The table and the fixture hold shared pointers too. They are let go here, leaving x to
        // go at the end of the block with one step still cached, so the zero below shows that its
        // release returned those bytes.
        for (auto& c : doc.columnTable.columns) c->setDocument(nullptr);
        doc.columnTable.columns.clear();
        group.reset();
    }
    EXPECT_EQ(KRCacheController::shared().currentCacheSize(), 0) << "a column that goes gives its bytes back";
    KRCacheController::setClock(nullptr);
    KRCacheController::resetForTesting();
}
