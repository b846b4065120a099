// Described columns into the table: the forms of a description list, new
// columns and targets overwritten, the kinds chosen, titles and undo.
#include <gtest/gtest.h>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/DataTable/KRColumnDescriptionList.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace {

using IndexSet = DataDocumentTable::IndexSet;
using Strings = std::vector<std::string>;
using PL = platform::PropertyList;

// A column that refuses every change, used as a target that the import has to pass over.
class Fixed : public KRDataColumnSpecified {
public:
    using KRDataColumnSpecified::KRDataColumnSpecified;
    bool canBeModified() override { return false; }
};

// A description whose content is text cells. Even an empty list counts as content, unlike a
// description where no content was set at all.
KRColumnDescription described(const std::string& name, Strings cells, const std::string& type = "") {
    KRColumnDescription d;
    d.name = name;
    d.type = type;
    d.strings = std::move(cells);
    return d;
}
// A mask holds one byte per value, and a zero hides that value. With an empty argument no mask is
// set, which means that every value counts. The name is optional because a description without a
// title is treated differently from one with an empty title.
KRColumnDescription numbersOf(const std::optional<std::string>& name, std::vector<double> values,
                              std::vector<char> mask = {}) {
    KRColumnDescription d;
    d.name = name;
    d.binary = krcol::numbersFrom(values);
    if (!mask.empty()) d.mask = krcol::bytesFrom(mask.data(), int64_t(mask.size()));
    return d;
}
// The bytes hold the cells one after another, each ended by a zero byte. Callers must build the
// string with an explicit length, since a plain literal would stop at the first zero.
KRColumnDescription packed(const std::string& name, const std::string& bytes) {
    KRColumnDescription d;
    d.name = name;
    d.utf8.bytes = krcol::bytesFrom(bytes);
    return d;
}

struct TableImport : table_test::Fixture {
    // Runs the import inside one undo stream, so a single undo takes back everything it did.
    // Without targets and with start -1, new columns go to the end. The last two arguments of the
    // call switch on selecting the written columns and recording undo.
    int64_t insert(const KRColumnDescriptionList& list, std::optional<IndexSet> targets = std::nullopt,
                   bool binary = false, IndexSet* written = nullptr, int64_t start = -1) {
        doc.startingAnUndoStream();
        const int64_t result =
            table().insertColumnsOverwriteColumnsStartInsertingCreateBinaryColumnsColumnsWrittenSelectColumnsRecordUndo(
                list, targets, start, binary, written, true, true);
        doc.endingAnUndoStream();
        return result;
    }
};

TEST(ColumnDescriptionList, TreeFlattensDepthFirstAndSurvivesItsPropertyListForm) {
    using Node = KRColumnDescriptionList::Node;
    KRColumnDescriptionList l;
    l.form = KRColumnDescriptionList::Form::Tree;
    // A holds the groups B and C and no columns of its own, D stands beside it, and E has neither
    // groups nor columns. Going down before going sideways gives b1, b2, c1, d1, and E adds
    // nothing.
    Node b{"B", std::nullopt, std::vector<KRColumnDescription>{described("b1", {}), described("b2", {})}};
    Node c{"C", std::nullopt, std::vector<KRColumnDescription>{described("c1", {})}};
    Node first{"A", std::vector<Node>{b, c}, std::nullopt};
    Node d{"D", std::nullopt, std::vector<KRColumnDescription>{described("d1", {})}};
    Node empty{"E", std::nullopt, std::nullopt};
    l.list = {first, d, empty};
    // The same checks run on the tree itself and on a copy that went through a property list and
    // back, so both must flatten alike.
    for (const auto& list : {l, *KRColumnDescriptionList::fromPropertyList(l.toPropertyList())}) {
        auto flat = list.flattened();
        ASSERT_TRUE(flat);
        Strings names;
        for (const auto& x : *flat) names.push_back(x.name.value_or("-"));
        EXPECT_EQ(names, (Strings{"b1", "b2", "c1", "d1"}));
    }
    // The parallel form has nothing to flatten; "Headers" shorter than "Columns" leaves titles out.
    auto parallel = KRColumnDescriptionList::fromPropertyList(
        PL::dictionary({{"Headers", PL::array({PL::string("h")})},
                        {"Columns", PL::array({PL::array({PL::string("1")}), PL::array({PL::string("2")})})}}));
    ASSERT_TRUE(parallel);
    EXPECT_FALSE(parallel->flattened());
    EXPECT_EQ(parallel->parallelColumn(0).name, std::optional<std::string>("h"));
    EXPECT_FALSE(parallel->parallelColumn(1).name);
    // "Binary" comes before "Strings".
    PL both = numbersOf("n", {1, 2}).toPropertyList();
    both.set("Strings", PL::array({PL::string("x")}));
    EXPECT_EQ(KRColumnDescription::fromPropertyList(both)->content(), KRColumnDescription::Content::Binary);
}

TEST_F(TableImport, AnEmptyTableFillsItsShownColumnsFirst) {
    auto a = numbers("a", {});
    auto b = texts("b", {});
    IndexSet written;
    insert(KRColumnDescriptionList::flat({numbersOf("n", {1.5, 2}), described("s", {"x", "y"}, "String"),
                                          packed("u", std::string("p\0q\0", 4))}),
           std::nullopt, false, &written);
    // "a" and "b" have no entries, so they take the first two descriptions and the third becomes a
    // new column at 3. The set holds positions in the table after the import.
    EXPECT_EQ(written, (IndexSet{1, 2, 3}));
    EXPECT_EQ(names(), (Strings{"#", "n", "s", "u"}));
    // The same column objects are still there: they were filled and retitled, not replaced.
    EXPECT_EQ(table().columnNumber(1), a.get());
    EXPECT_EQ(table().columnNumber(2), b.get());
    EXPECT_EQ(cells(*a), (Strings{"1.5", "2"}));
    EXPECT_EQ(cells(*b), (Strings{"x", "y"}));
    EXPECT_EQ(cells(*table().columnNumber(3)), (Strings{"p", "q"}));
    EXPECT_EQ(table().selectedColumnIndexes(), written);

    doc.undo.undo();
    EXPECT_EQ(names(), (Strings{"#", "a", "b"}));
    EXPECT_EQ(table().columnNumber(1)->howManyEntries(), 0);
}

TEST_F(TableImport, TargetsAreRetitledPassedOverWhenFixedAndUndoneWhole) {
    numbers("a", {"9", "9"});
    // The unchangeable column sits at 2, between two ordinary targets, to show that skipping it
    // does not use up a description.
    auto fixed = AmbrelColumn::create<Fixed>(&doc);
    fixed->setName("f");
    table().addDataColumnAtLocation(fixed, 2);
    numbers("b", {"8"});
    KRColumnDescription untitled = described("", {"3"});
    untitled.name.reset();
    KRColumnDescription nothing;  // no content: takes no place and no title
    IndexSet written;
    const int64_t result = insert(
        KRColumnDescriptionList::flat({described("x", {"1"}), nothing, untitled, described("z", {"4"})}), IndexSet{1, 2, 3},
        false, &written);
    // "x" goes to 1, the description without content is dropped, the untitled one finds 2 fixed
    // and goes to 3, and "z" has no target left and becomes new column 4. The result, 3, is the
    // number of columns written.
    EXPECT_EQ(written, (IndexSet{1, 3, 4}));
    EXPECT_EQ(result, 3);
    // A description without a title still retitles its target, so "b" ends up with an empty name,
    // while the fixed column keeps "f".
    EXPECT_EQ(names(), (Strings{"#", "x", "f", "", "z"}));
    EXPECT_EQ(cells(*table().columnNumber(3)), Strings{"3"});

    // One undo brings back the titles and cells of the overwritten targets and removes the added
    // column.
    doc.undo.undo();
    EXPECT_EQ(names(), (Strings{"#", "a", "f", "b"}));
    EXPECT_EQ(cells(*table().columnNumber(1)), (Strings{"9", "9"}));
    EXPECT_EQ(cells(*table().columnNumber(3)), Strings{"8"});
}

TEST_F(TableImport, BinaryColumnsReplaceTargetsOfAnotherKindOnlyWhenAsked) {
    auto t = texts("t", {"a", "b"});
    t->setWidth(123);
    // Asked for binary columns, the import puts a new column in place of the text column. The
    // replacement takes over the width 123, and the mask 1, 0, 1 leaves its middle row empty.
    insert(KRColumnDescriptionList::flat({numbersOf(std::nullopt, {1, 2, 3}, {1, 0, 1})}), IndexSet{1}, true);
    auto* binary = dynamic_cast<KRDataColumnBinary*>(table().columnNumber(1));
    ASSERT_TRUE(binary);
    EXPECT_EQ(binary->width(), 123);
    EXPECT_EQ(cells(*binary)[0], "1");
    EXPECT_TRUE(binary->stringVersionIsEmptyForRow(1));
    doc.undo.undo();
    // Undo restores the former kind as well as the cells, so the text column is back at position
    // 1.
    EXPECT_EQ(table().columnNumber(1)->className(), "KRDataColumnString");
    EXPECT_EQ(cells(*table().columnNumber(1)), (Strings{"a", "b"}));

    // Without binary columns the numbers arrive as texts; masked rows are empty.
    auto n = numbers("n", {"7"});
    insert(KRColumnDescriptionList::flat({numbersOf("m", {0.5, 2, 3}, {1, 0, 1})}), IndexSet{2});
    // No column is replaced in this case; the existing object receives the texts.
    EXPECT_EQ(table().columnNumber(2), n.get());
    EXPECT_EQ(cells(*n), (Strings{"0.5", "", "3"}));
}

TEST_F(TableImport, ParallelFormTitlesOnlyNewColumnsAndWritesFifteenDigits) {
    numbers("keep", {"1"});
    KRColumnDescriptionList l;
    l.form = KRColumnDescriptionList::Form::Parallel;
    l.headers = {"h1", "h2"};
    // Three columns meet two headers and one target. The first fills "keep", which does not take
    // the title "h1"; the second is new and gets "h2"; the third is new and has no header.
    l.columns = {krcol::numbersFrom({0.1 + 0.2}), Strings{"x"}, Strings{"y"}};
    insert(l, IndexSet{1});
    const Strings named = names();
    ASSERT_EQ(named.size(), 4u);
    EXPECT_EQ(Strings(named.begin(), named.begin() + 3), (Strings{"#", "keep", "h2"}));
    EXPECT_EQ(named[3].rfind("Number", 0), 0u) << "a new column without a header takes its kind's name: " << named[3];
    // As a double, 0.1 + 0.2 is 0.30000000000000004 when written with 17 digits. Fifteen digits
    // round that to 0.3.
    EXPECT_EQ(cells(*table().columnNumber(1)), Strings{"0.3"});
    EXPECT_EQ(table().columnNumber(3)->className(), "KRDataColumnSpecified");
}

TEST_F(TableImport, ATreeAppendedWholeBecomesGroups) {
    numbers("a", {"1"});
    auto list = KRColumnDescriptionList::fromPropertyList(PL::dictionary(
        {{"List", PL::array({PL::dictionary({{"Name", PL::string("Sheet")},
                                             {"Column List", PL::array({described("c", {"1"}).toPropertyList()})}})})}}));
    ASSERT_TRUE(list);
    // The three columns are the group's opening column, "c" and the closing column. They follow
    // "a" and take the positions 2, 3 and 4.
    EXPECT_EQ(insert(*list), 3);
    // Collapser type 1 opens a group and carries its name; type 2, checked below, closes it.
    EXPECT_EQ(table().entryAt(2)->collapserType(), 1);
    EXPECT_EQ(table().entryAt(2)->name().value_or(""), "Sheet");
    EXPECT_EQ(names()[3], "c");
    EXPECT_EQ(table().entryAt(4)->collapserType(), 2);
    doc.undo.undo();
    EXPECT_EQ(table().numberOfColumns(), 2);
}

TEST_F(TableImport, ColumnCopiesOverTargetsKeepTheOldTitleWithoutOne) {
    auto a = numbers("a", {"1"});
    PL copy = KRDataColumnSpecified::createFromListForDocument({"5", "6"}, nullptr)->versionForCopy();
    // The copy loses its title here, so the overwritten column has to keep its own name, "a".
    if (PL* properties = copy.get("Properties")) properties->remove("Name");
    doc.startingAnUndoStream();
    table().overwriteColumnAtIndicesStartInsertingSelectColumns({copy}, IndexSet{1}, -1, true);
    doc.endingAnUndoStream();
    EXPECT_EQ(names(), (Strings{"#", "a"}));
    EXPECT_EQ(cells(*table().columnNumber(1)), (Strings{"5", "6"}));
    doc.undo.undo();
    // The original object itself is back, not a new column with the same cells.
    EXPECT_EQ(table().columnNumber(1), a.get());
    // Only the row numbers as target: inserted before the first shown column.
    table().overwriteColumnAtIndicesStartInsertingSelectColumns({copy}, IndexSet{0}, -1, false);
    // The row number column is not overwritten. The copy takes position 1 and pushes "a" to 2, so
    // there are three columns.
    EXPECT_EQ(table().numberOfColumns(), 3);
    EXPECT_EQ(table().columnNumber(2), a.get());
}

}  // namespace

// A template's date column written one way and a data file written another:
// the cells would give no values and no word of why.
TEST_F(TableImport, DatesThatTheColumnsFormatReadsNowhereAreReadInAFormatThatReadsThemAll) {
    // A message center of the test's own catches what the import reports. It is installed for this
    // thread before the import and taken out right after it, so later tests do not write into it.
    auto center = std::make_shared<VQMessageCenter>();
    VQMessageCenter::installCenterForCurrentThread(center);
    auto dateColumn = [&](const std::string& name) {
        auto date = KRDataColumnDate::createFromListForDocument({"1/15/2024", "2/15/2024"}, &doc);
        // The format is settled from month/day/year texts before the import, so the new cells meet
        // a column that already has a format.
        date->pickAGoodFormat();
        date->setName(name);
        table().addDataColumnAtLocation(date, table().numberOfColumns());
        return date;
    };
    auto iso = dateColumn("day");
    auto mixed = dateColumn("when");
    // Remembered so that the check below can show that the import left this column's format alone.
    const int typeBefore = mixed->menu("Date Type")->whichTagSelected();
    // For "day" neither filled cell reads in the column's format, so another one that reads both
    // is chosen. For "when" the cell "3/1/2024" still reads, and one such cell is enough to keep
    // the format.
    insert(KRColumnDescriptionList::flat({described("day", {"2024-01-15", "", "2024-02-01"}, "Date"),
                                          described("when", {"2024-01-15", "3/1/2024"}, "Date")}),
           IndexSet{1, 2});
    VQMessageCenter::installCenterForCurrentThread(nullptr);

    ASSERT_EQ(table().columnNumber(1), iso.get());
    const auto jan15 = iso->valueAtRow(0), feb1 = iso->valueAtRow(2);
    ASSERT_TRUE(jan15 && feb1);
    // The values count seconds. From January 15 to February 1 there are 16 days to the 31st and
    // one more, so 17 days of 86400 seconds.
    EXPECT_DOUBLE_EQ(*feb1 - *jan15, 17 * 86400.0);
    // An empty cell gives no value, and it does not stop a format from counting as one that reads
    // all the cells.
    EXPECT_EQ(iso->valueAtRow(1), std::nullopt);
    EXPECT_EQ(cells(*iso), (Strings{"2024-01-15", "", "2024-02-01"}));  // the cells as imported
    // One cell reads in the column's own format: it keeps it, and the other cell reads nothing.
    EXPECT_EQ(mixed->menu("Date Type")->whichTagSelected(), typeBefore);
    EXPECT_TRUE(mixed->valueAtRow(1));
    EXPECT_EQ(mixed->valueAtRow(0), std::nullopt);
    const auto messages = center->shownAndWaitingMessages();
    // Exactly one message: the change for "day" is reported, while the unread cell in "when"
    // brings none.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].shortDescription().find("\"day\" read in its date format"), std::string::npos)
        << messages[0].shortDescription();
}

TEST_F(TableImport, ADescriptionWithNoTextsAndNoMaskMakesAnEmptyColumn) {
    // A title row without data gives such descriptions; the mask test once
    // read the missing mask because both lengths were 0.
    insert(KRColumnDescriptionList::flat({described("e", {}, "String"), described("f", {})}));
    // Both descriptions hold an empty list of texts, which is content, so both columns are created
    // with their titles but without entries.
    EXPECT_EQ(names(), (Strings{"#", "e", "f"}));
    EXPECT_EQ(table().columnNumber(1)->howManyEntries(), 0);
}
