/*
 * Takes table columns through the pasteboard and back: they go out as tabbed text and as a
 * property list, and insertColumnsFromColumnDataAt turns the property list into columns again.
 * Python decodes some payloads, so the format is checked by a reader that shares no code with the
 * writer. The later tests paste or move computed columns and check both which columns they read
 * and what they compute. Cells of computed columns are compared after
 * performUpdateColumnExpressions has run, and a test has to copy before it uses columnData(),
 * because the general pasteboard is shared.
 */
#include <gtest/gtest.h>

#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

using namespace table_test;

namespace {
struct Pasteboard : Fixture {
    std::shared_ptr<platform::Pasteboard> board = platform::Pasteboard::generalPasteboard();
    // Missing data comes back as an empty vector, so a copy that wrote nothing shows up as a
    // failed decode or paste and not as a bad optional access.
    std::vector<uint8_t> columnData() { return board->dataForType(DataDocumentTable::kColumnDataType).value_or(std::vector<uint8_t>()); }
};

// Prints, for each column entry, its name, type and cell texts.
const char* kDecode = R"PY(
import plistlib, sys
entries = plistlib.load(open(sys.argv[1], 'rb'))
for e in entries:
    p = e['Properties']
    print(p['Name'], p['Type'], '|'.join(e.get('Strings', [])), sep=';')
)PY";
}  // namespace

TEST_F(Pasteboard, CopiedColumnsAreTabbedTextAndColumnDataPythonCanRead) {
    auto a = numbers("a", {"1", "", "2.5"});
    auto s = texts("s", {"x", "y z"});
    // Without a row set the whole columns are copied. Column s has two cells and a has three, so
    // the last line is "2.5" with no tab after it, while the empty cell of a in row 1 still gives
    // its tab.
    DataDocumentTable::copyColumnsToClipboardWhichRows({a.get(), s.get()}, std::nullopt);
    EXPECT_EQ(board->stringForType(DataDocumentTable::kTabularTextType), "a\ts\n1\tx\n\ty z\n2.5\n");
    EXPECT_EQ(board->stringForType(platform::Pasteboard::kStringType), "a\ts\n1\tx\n\ty z\n2.5\n");
    EXPECT_EQ(runPython(kDecode, columnData()), "a;Ascii;1||2.5\ns;String;x|y z\n");

    // The set holds row numbers counted from 0: row 0 with "1" and "x" drops out, and the line of
    // names stays.
    DataDocumentTable::copyColumnsToClipboardWhichRows({a.get(), s.get()}, DataDocumentTable::IndexSet{1, 2});
    EXPECT_EQ(board->stringForType(DataDocumentTable::kTabularTextType), "a\ts\n\ty z\n2.5\n");

    // Pasting the data back makes equal columns, in one undo step.
    const auto before = table().numberOfColumns();
    DataDocumentTable::copyColumnsToClipboardWhichRows({a.get(), s.get()}, std::nullopt);
    // Position 1 is right after "#", so the copies land before the originals. The names are the
    // same for both, which is why the cells are then read by position.
    ASSERT_TRUE(table().insertColumnsFromColumnDataAt(columnData(), 1));
    EXPECT_EQ(names(), (std::vector<std::string>{"#", "a", "s", "a", "s"}));
    EXPECT_EQ(cells(*table().columnNumber(1)), (std::vector<std::string>{"1", "", "2.5"}));
    EXPECT_EQ(cells(*table().columnNumber(2)), (std::vector<std::string>{"x", "y z"}));
    doc.undo.undo();
    EXPECT_EQ(table().numberOfColumns(), before);
}

TEST_F(Pasteboard, ColumnListsOfCommandsCarryNumbersWithFifteenDigits) {
    // One third is cut to fifteen digits in the text and in the column data alike, and the integer
    // 7 gets no decimal point.
    platform::PropertyList values = platform::PropertyList::array({platform::PropertyList::real(1.0 / 3), platform::PropertyList::integer(7)});
    platform::PropertyList texts = platform::PropertyList::array({platform::PropertyList::string("u"), platform::PropertyList::string("v")});
    DataDocumentTable::copyColumnList(
        {platform::PropertyList::dictionary({{"Name", platform::PropertyList::string("v")}, {"Values", values},
                                   {"Type", platform::PropertyList::string("Ascii")}}),
         platform::PropertyList::dictionary({{"Name", platform::PropertyList::string("t")}, {"Strings", texts}})});
    // The second dictionary has no "Type", so it is announced in a message and written as "Ascii",
    // with its texts u and v unchanged.
    EXPECT_EQ(board->stringForType(DataDocumentTable::kTabularTextType), "v\tt\n0.333333333333333\tu\n7\tv\n");
    EXPECT_TRUE(app_test::received("A copied column has no type; it is copied as a number column"));
    EXPECT_EQ(runPython(kDecode, columnData()), "v;Ascii;0.333333333333333|7\nt;Ascii;u|v\n");
}

TEST_F(Pasteboard, RowSelectionsAreAListOfRows) {
    numbers("a", {"1", "2", "3", "4"});
    // Selected as 3 and 1, the rows are written in ascending order as [1, 3].
    table().selectRowIndexes({3, 1});
    table().copyRowSelectionToPasteboard(platform::Pasteboard::kDragName);
    auto drag = platform::Pasteboard::dragPasteboard();
    auto payload = drag->dataForType(DataDocumentTable::kRowSelectionType);
    ASSERT_TRUE(payload);
    EXPECT_EQ(runPython("import plistlib, sys\nprint(plistlib.load(open(sys.argv[1], 'rb')))\n", *payload), "[1, 3]\n");
    // Reading a row selection back checks it against the table. Column a has four rows, so 1 and 3
    // are accepted.
    EXPECT_EQ(table().rowsFromRowSelection(*payload), (DataDocumentTable::IndexSet{1, 3}));
}

TEST_F(Pasteboard, BadPayloadsGiveAMessageAndLeaveTheTableWhole) {
    numbers("a", {"1", "2"});
    const auto before = names();
    auto binary = [](const platform::PropertyList& p) { return platform::PropertyListCodec::toBinary(p); };
    auto entry = [](const std::string& type) {
        return platform::PropertyList::dictionary(
            {{"Properties", platform::PropertyList::dictionary({{"Type", platform::PropertyList::string(type)}})}});
    };
    // Each payload breaks at a different depth: bytes that are no property list, a list that is
    // not an array, an array item that is not a dictionary, properties without a "Type", and
    // groups whose open and close entries do not pair up.
    const std::vector<std::vector<uint8_t>> refused = {
        {'n', 'o', 't', ' ', 'a', ' ', 'p', 'l', 'i', 's', 't'},
        binary(platform::PropertyList::string("a text")),
        binary(platform::PropertyList::array({platform::PropertyList::string("not a column")})),
        binary(platform::PropertyList::array({platform::PropertyList::dictionary({{"Properties", platform::PropertyList::dictionary()}})})),
        binary(platform::PropertyList::array({entry("Open Collapser"), entry("Ascii")})),  // a group without its end
        binary(platform::PropertyList::array({entry("Close Collapser")})),
    };
    for (const auto& payload : refused) {
        // Messages are cleared for each payload, so one left by the previous payload cannot
        // satisfy the check below.
        app_test::clearMessages();
        EXPECT_FALSE(table().insertColumnsFromColumnDataAt(payload, 1));
        EXPECT_FALSE(app_test::messages().empty());
        // The unclosed group also holds a well-formed "Ascii" entry. Unchanged names show that it
        // was not inserted before the refusal.
        EXPECT_EQ(names(), before);
    }
    // The table has rows 0 and 1, so 2 is the first number past the end and -1 lies before the
    // start. "1" would name a real row but is a text, not an integer.
    for (const platform::PropertyList& rows : {platform::PropertyList::array({platform::PropertyList::integer(2)}),
                                     platform::PropertyList::array({platform::PropertyList::integer(-1)}),
                                     platform::PropertyList::array({platform::PropertyList::string("1")})}) {
        app_test::clearMessages();
        EXPECT_FALSE(table().rowsFromRowSelection(binary(rows)));
        EXPECT_TRUE(app_test::received("The row selection names a row that is not in the table"));
    }
    // A kind this program does not know is pasted as a number column, with a message.
    app_test::clearMessages();
    EXPECT_TRUE(table().insertColumnsFromColumnDataAt(binary(platform::PropertyList::array({entry("Hologram")})), 1));
    EXPECT_TRUE(app_test::received("Unexpected type - Hologram"));
}

#include "app/Model/Columns/Computed/KRDataColumnExpression.h"
#include "app/Model/Columns/Computed/KRDataColumnMaskedColumn.h"
#include "app/Model/Columns/Computed/KRDataColumnRedirect.h"

namespace {
// Computed columns copied from another table, whose inputs x and flag the
// table they are pasted into does not have.
std::vector<uint8_t> columnsNamingMissingOnes() {
    // This document ends with the function and just the payload bytes leave it, so a later paste
    // cannot reach its columns x and flag.
    TableDocument other;
    DataDocumentTable& t = other.dataTable;
    auto add = [&](std::shared_ptr<AmbrelColumn> c, const std::string& name) {
        c->setName(name);
        t.addDataColumnAtLocation(c, t.numberOfColumns());
        return c;
    };
    auto x = add(KRDataColumnSpecified::createFromListForDocument({"1", "2"}, &other), "x");
    auto flag = add(KRDataColumnSpecified::createFromListForDocument({"1", "0"}, &other), "flag");
    auto e = KRDataColumnExpression::createEmptyFor(&other);
    e->setExpressionStringDuringCreation("x*2");
    add(e, "twice");
    auto m = KRDataColumnMaskedColumn::createEmptyFor(&other);
    add(m, "kept");
    // The masked column is given its sources as columns, whereas the expression and the redirect
    // hold the name "x" as text. This difference decides which error each one shows after the
    // paste.
    m->setColumnMaskColumn(x.get(), flag.get());
    auto r = KRDataColumnRedirect::createEmptyFor(&other);
    add(r, "same");
    r->setColumnName("x");
    t.performUpdateColumnExpressions();
    // Checked before copying, so that the empty columns seen after the paste come from the missing
    // inputs and not from a wrong setup.
    EXPECT_EQ(Fixture::cells(*e), (std::vector<std::string>{"2", "4"}));
    EXPECT_EQ(Fixture::cells(*m), (std::vector<std::string>{"1", ""}));
    DataDocumentTable::copyColumnsToClipboardWhichRows({e.get(), m.get(), r.get()}, std::nullopt);
    auto payload = platform::Pasteboard::generalPasteboard()->dataForType(DataDocumentTable::kColumnDataType);
    return payload.value_or(std::vector<uint8_t>());
}
}  // namespace

TEST_F(Pasteboard, PastedColumnsThatNameMissingColumnsSayWhyAndLeaveTheTableWhole) {
    auto a = numbers("a", {"1", "2"});
    const std::vector<uint8_t> payload = columnsNamingMissingOnes();
    ASSERT_FALSE(payload.empty());
    // A missing input is no reason to refuse the paste: the columns are inserted, and each then
    // reports its own error and has no entries.
    ASSERT_TRUE(table().insertColumnsFromColumnDataAt(payload, 2));
    table().performUpdateColumnExpressions();
    EXPECT_EQ(names(), (std::vector<std::string>{"#", "a", "twice", "kept", "same"}));
    EXPECT_EQ(cells(*a), (std::vector<std::string>{"1", "2"}));
    struct Case {
        std::string name, error;
    } cases[] = {{"twice", "Unknown name \"x\""}, {"kept", "No column selected"}, {"same", "No column named \"x\""}};
    for (const auto& c : cases) {
        AmbrelColumn* pasted = table().columnWithName(c.name);
        ASSERT_TRUE(pasted) << c.name;
        EXPECT_EQ(pasted->howManyEntries(), 0) << c.name;
        EXPECT_EQ(pasted->whatIsTheError(), c.error) << c.name;
    }
    // A column named like the missing one is found again.
    auto x = numbers("x", {"5", "6"});
    // The name is looked up again at this update, so a column x added after the paste is enough: 5
    // and 6 give 10 and 12 in "twice" and appear unchanged in "same".
    table().performUpdateColumnExpressions();
    EXPECT_EQ(cells(*table().columnWithName("twice")), (std::vector<std::string>{"10", "12"}));
    EXPECT_EQ(cells(*table().columnWithName("same")), (std::vector<std::string>{"5", "6"}));
    (void)x;
}

#include <functional>
#include <map>

#include "app/Model/Columns/Computed/KRDataColumnMapStrings.h"

namespace {
// A table whose computed columns read other columns: "kept" shows a where
// flag is set; "mapped" maps words through the keys onto the values.
struct ReadingTable {
    TableDocument doc;
    // Refers into doc, so doc has to be declared before it.
    DataDocumentTable& t = doc.dataTable;
    // Plain pointers by name, which do not keep the columns alive. A test that removes a column
    // sets its entry to null, and edit() and the expected sources depend on that.
    std::map<std::string, AmbrelColumn*> originals;

    ReadingTable() {
        auto a = add(KRDataColumnSpecified::createFromListForDocument({"1", "2", "3"}, &doc), "a");
        auto flag = add(KRDataColumnSpecified::createFromListForDocument({"1", "0", "1"}, &doc), "flag");
        add(KRDataColumnMaskedColumn::createEmptyFor(&doc), "kept")->setColumnMaskColumn(a.get(), flag.get());
        auto words = add(KRDataColumnString::createFromListForDocument({"x", "y", "x"}, &doc), "words");
        auto keys = add(KRDataColumnString::createFromListForDocument({"x", "y"}, &doc), "keys");
        auto vals = add(KRDataColumnSpecified::createFromListForDocument({"10", "20"}, &doc), "vals");
        // The words x, y, x are found in keys at rows 0, 1, 0, which picks 10, 20, 10 from vals.
        add(KRDataColumnMapStrings::createEmptyFor(&doc), "mapped")
            ->setMapColumnFromTo(words.get(), keys.get(), vals.get());
        t.performUpdateColumnExpressions();
        EXPECT_EQ(Fixture::cells(*originals["kept"]), (std::vector<std::string>{"1", "", "3"}));
        EXPECT_EQ(Fixture::cells(*originals["mapped"]), (std::vector<std::string>{"10", "20", "10"}));
    }
    // Appends the column at the end and hands back the same pointer with its concrete type, so the
    // caller can go on to set the sources in the same statement.
    template <class C>
    std::shared_ptr<C> add(std::shared_ptr<C> c, const std::string& name) {
        c->setName(name);
        t.addDataColumnAtLocation(c, t.numberOfColumns());
        originals[name] = c.get();
        return c;
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (AmbrelColumn* c : t.allColumns()) out.push_back(c->name().value_or(c->type()));
        return out;
    }
    void edit(const std::string& name, int64_t row, const std::string& text) {
        // A removed original has a null entry and is skipped, which lets the test make the same
        // edits in every case.
        if (!originals[name]) return;
        t.performDataTableSync();
        EXPECT_TRUE(t.changeFromDataTableStringColumnRow(text, originals[name], row)) << name;
    }
};

// The columns a computed column reads, in the order its kind names them.
std::vector<AmbrelColumn*> sourcesOf(AmbrelColumn& c) {
    if (auto* m = dynamic_cast<KRDataColumnMaskedColumn*>(&c)) return {m->dataColumn(), m->maskColumn()};
    if (auto* m = dynamic_cast<KRDataColumnMapStrings*>(&c)) return {m->inputColumn(), m->keyColumn(), m->valueColumn()};
    return {};
}
}  // namespace

TEST_F(Pasteboard, PastedComputedColumnsReadTheCopiesOfTheirGroupAndTheOriginalsOtherwise) {
    using Texts = std::vector<std::string>;
    // The expected cells tell copies from originals. In "source first" a is copied too, so its
    // edit to 100 does not reach the pasted reader and row 0 stays 1, but flag is still the
    // original, so setting flag[1] to 1 uncovers the 2. With both sources copied neither edit
    // arrives and the cells stay 1, empty, 3. With the reader alone both arrive and give 100, 2,
    // 3.
    struct Case {
        std::string label;
        Texts copied;  // in the order they are copied
        std::string reader;
        Texts sources;        // the reader's sources, in the order sourcesOf gives them
        std::string deleted;  // an original removed before the paste
        // What the pasted reader computes once the originals were edited:
        // a[0] = 100, flag[1] = 1, vals[0] = 11.
        Texts pastedCells;
        std::string error;
    } cases[] = {
        {"source first", {"a", "kept"}, "kept", {"a", "flag"}, "", {"1", "2", "3"}, ""},
        {"sources after the reader", {"kept", "flag", "a"}, "kept", {"a", "flag"}, "", {"1", "", "3"}, ""},
        {"reader alone", {"kept"}, "kept", {"a", "flag"}, "", {"100", "2", "3"}, ""},
        {"source deleted", {"kept"}, "kept", {"a", "flag"}, "a", {}, "No column selected"},
        {"map: keys and values after the reader", {"mapped", "keys", "vals"}, "mapped", {"words", "keys", "vals"},
         "", {"10", "20", "10"}, ""},
        {"map: reader alone", {"mapped"}, "mapped", {"words", "keys", "vals"}, "", {"11", "20", "11"}, ""},
        {"map: value column deleted", {"mapped"}, "mapped", {"words", "keys", "vals"}, "vals", {},
         "The column \"mapped\" maps through a column that is not in the table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ReadingTable s;
        std::vector<AmbrelColumn*> copied;
        for (const auto& name : c.copied) copied.push_back(s.originals[name]);
        DataDocumentTable::copyColumnsToClipboardWhichRows(copied, std::nullopt);
        // The removal comes after the copy, so the payload still refers to a column that the table
        // has lost by the time of the paste.
        if (!c.deleted.empty()) {
            s.t.removeColumnNumber(s.t.indexOfColumn(s.originals[c.deleted]));
            s.originals[c.deleted] = nullptr;
            s.t.performUpdateColumnExpressions();
        }
        AmbrelColumn& original = *s.originals[c.reader];
        const Texts before = s.names();
        const Texts originalCells = cells(original);
        // Counted after any removal, so the difference measured later belongs to the paste alone.
        const size_t steps = s.doc.undo.undoCount();

        app_test::clearMessages();
        const int64_t first = s.t.numberOfColumns();
        ASSERT_TRUE(s.t.insertColumnsFromColumnDataAt(columnData(), first));
        s.t.performUpdateColumnExpressions();
        std::map<std::string, AmbrelColumn*> pasted;
        // Pasted columns carry the same names as the originals, so they are told apart by
        // position: they stand at the end in the order they were copied.
        for (size_t i = 0; i < c.copied.size(); ++i) pasted[c.copied[i]] = s.t.columnNumber(first + int64_t(i));
        Texts after = before;
        after.insert(after.end(), c.copied.begin(), c.copied.end());
        EXPECT_EQ(s.names(), after);
        AmbrelColumn& reader = *pasted[c.reader];
        auto expectedSources = [&] {
            std::vector<AmbrelColumn*> out;
            // A source copied in the same group must be read from its copy, any other from the
            // original. For a deleted original this yields null, so the reader has to return null
            // for that source too.
            for (const auto& name : c.sources) out.push_back(pasted.count(name) ? pasted[name] : s.originals[name]);
            return out;
        };
        EXPECT_EQ(sourcesOf(reader), expectedSources());
        EXPECT_EQ(s.doc.undo.undoCount(), steps + 1);

        // Undoing the paste leaves the table as it was; redoing brings the same columns back.
        s.doc.undo.undo();
        s.t.performUpdateColumnExpressions();
        EXPECT_EQ(s.names(), before);
        EXPECT_EQ(cells(original), originalCells);
        std::vector<AmbrelColumn*> originalSources;
        for (const auto& name : c.sources) originalSources.push_back(s.originals[name]);
        // The paste and its undo must not have redirected the original reader to the copies.
        EXPECT_EQ(sourcesOf(original), originalSources);
        s.doc.undo.redo();
        s.t.performUpdateColumnExpressions();
        // The reader is looked up by the address taken before the undo, so redo has to restore
        // that very column and not an equal new one. In "source first" kept is the second name
        // copied, so it belongs at first + 1.
        EXPECT_EQ(s.t.indexOfColumn(&reader), first + int64_t(std::find(c.copied.begin(), c.copied.end(), c.reader) -
                                                             c.copied.begin()));
        EXPECT_EQ(sourcesOf(reader), expectedSources());

        // These edits go to the originals, never to the pasted copies.
        s.edit("a", 0, "100");
        s.edit("flag", 1, "1");
        s.edit("vals", 0, "11");
        s.t.performUpdateColumnExpressions();
        EXPECT_EQ(cells(reader), c.pastedCells);
        EXPECT_EQ(reader.whatIsTheError().value_or(""), c.error);
    }
}

TEST_F(Pasteboard, ColumnsMovedWithinTheTableKeepWhatTheirReadersRead) {
    using Texts = std::vector<std::string>;
    struct Move {
        std::string label;
        std::function<void(ReadingTable&)> move;
    } moves[] = {
        {"a source after its reader",
         [](ReadingTable& s) { s.t.moveColumnToColumnInDataTable(s.t.indexOfColumn(s.originals["a"]), 3); }},
        {"readers dragged to the front",
         [](ReadingTable& s) {
             // The list moves shared entries while originals holds plain pointers, so the entry
             // for each column is found by comparing addresses.
             std::vector<VQEntryPtr> dragged;
             for (const char* name : {"mapped", "kept"})
                 for (const auto& e : s.t.columnController().controllers())
                     if (e.get() == s.originals[name]) dragged.push_back(e);
             s.t.columnController().moveControllersMoveTo(dragged, 1);
         }},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.label);
        ReadingTable s;
        // Both references are taken before the move and used to the end, so moving and undoing
        // must keep the same column objects.
        AmbrelColumn& kept = *s.originals["kept"];
        AmbrelColumn& mapped = *s.originals["mapped"];
        const std::vector<AmbrelColumn*> keptReads{s.originals["a"], s.originals["flag"]};
        const std::vector<AmbrelColumn*> mappedReads{s.originals["words"], s.originals["keys"], s.originals["vals"]};
        const Texts before = s.names();
        m.move(s);
        s.t.performUpdateColumnExpressions();
        // Guards the test itself: a move that changed nothing would let the checks below pass
        // without proving anything.
        EXPECT_NE(s.names(), before);
        EXPECT_EQ(sourcesOf(kept), keptReads);
        EXPECT_EQ(sourcesOf(mapped), mappedReads);
        s.edit("a", 0, "100");
        s.edit("vals", 0, "11");
        s.t.performUpdateColumnExpressions();
        // Here flag is not edited, so row 1 of kept stays empty and just the 100 comes through.
        EXPECT_EQ(cells(kept), (Texts{"100", "", "3"}));
        EXPECT_EQ(cells(mapped), (Texts{"11", "20", "11"}));
        // Undoing the edits and the move puts every column back where it was, reading the same columns.
        while (s.doc.undo.canUndo() && s.names() != before) s.doc.undo.undo();
        s.t.performUpdateColumnExpressions();
        EXPECT_EQ(s.names(), before);
        EXPECT_EQ(sourcesOf(kept), keptReads);
        EXPECT_EQ(sourcesOf(mapped), mappedReads);
        // Edits do not change the order of names, so the loop runs on until the move, the older
        // step, is undone. Both edits are taken back before it, and a[0] is 1 again.
        EXPECT_EQ(cells(kept), (Texts{"1", "", "3"}));
    }
}
