/*
 * Drives a table's pasteboard payloads both ways: columns or a row selection are copied, what
 * landed on the board is read, and the bytes are handed back to the table. The property-list bytes
 * are also decoded by Python's plistlib, so the writer is not judged by its own reader alone. The
 * copy functions and the tests share the general pasteboard, so a copy has to come directly before
 * the reads that judge it. Payloads that make no sense must leave the column names as they were,
 * while computed columns whose inputs are absent are still pasted and carry an error text.
 */
#include <gtest/gtest.h>

#include "app/DataTable/Columns/KRDataColumnCollapser.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/DataTable/TableTestSupport.h"

using namespace table_test;

namespace {
struct Pasteboard : Fixture {
    std::shared_ptr<platform::Pasteboard> board = platform::Pasteboard::generalPasteboard();
    // With no column data on the board this gives an empty vector, so the comparison or decoding
    // fails in the test instead of an empty optional being dereferenced.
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
    // The columns differ in length on purpose: a has three cells and s has two. The third text
    // line must still hold its tab, "2.5\t", so that the columns stay aligned.
    auto a = numbers("a", {"1", "", "2.5"});
    auto s = texts("s", {"x", "y z"});
    DataDocumentTable::copyColumnsToClipboardWhichRows({a.get(), s.get()}, std::nullopt);
    EXPECT_EQ(board->stringForType(DataDocumentTable::kTabularTextType), "a\ts\n1\tx\n\ty z\n2.5\t\n");
    EXPECT_EQ(board->stringForType(platform::Pasteboard::kStringType), "a\ts\n1\tx\n\ty z\n2.5\t\n");
    // The column data keep the length of each column: s has two strings here, with no third empty
    // one to pad it, while the empty cell inside a stays and gives "1||2.5".
    EXPECT_EQ(runPython(kDecode, columnData()), "a;Ascii;1||2.5\ns;String;x|y z\n");

    // Row indexes count from zero, so {1, 2} drops the line "1\tx". The line of names is still
    // written.
    DataDocumentTable::copyColumnsToClipboardWhichRows({a.get(), s.get()}, DataDocumentTable::IndexSet{1, 2});
    EXPECT_EQ(board->stringForType(DataDocumentTable::kTabularTextType), "a\ts\n\ty z\n2.5\t\n");

    // Pasting the data back makes equal columns, in one undo step.
    const auto before = table().numberOfColumns();
    // The copy of two rows replaced what was on the board. Without a fresh copy of all rows the
    // pasted cells would lack the first row.
    DataDocumentTable::copyColumnsToClipboardWhichRows({a.get(), s.get()}, std::nullopt);
    // Index 1 is right behind the "#" column, so the pasted pair stands before the originals, and
    // columns 1 and 2 below are the copies.
    ASSERT_TRUE(table().insertColumnsFromColumnDataAt(columnData(), 1));
    EXPECT_EQ(names(), (std::vector<std::string>{"#", "a", "s", "a", "s"}));
    EXPECT_EQ(cells(*table().columnNumber(1)), (std::vector<std::string>{"1", "", "2.5"}));
    EXPECT_EQ(cells(*table().columnNumber(2)), (std::vector<std::string>{"x", "y z"}));
    // A single undo has to take both pasted columns away; with one step per column the count would
    // stop at before + 1.
    doc.undo.undo();
    EXPECT_EQ(table().numberOfColumns(), before);
}

TEST_F(Pasteboard, ColumnListsOfCommandsCarryNumbersWithFifteenDigits) {
    // A third has no finite decimal form, so it shows where the digits end: fifteen threes. The
    // integer 7 must come out without a decimal point.
    PropertyList values = PropertyList::array({PropertyList::real(1.0 / 3), PropertyList::integer(7)});
    PropertyList texts = PropertyList::array({PropertyList::string("u"), PropertyList::string("v")});
    // The first entry gives its cells as "Values" with a type, the second as "Strings" without
    // one. The second therefore raises the message and comes out as Ascii, although its cells are
    // the letters u and v.
    DataDocumentTable::copyColumnList(
        {PropertyList::dictionary({{"Name", PropertyList::string("v")}, {"Values", values},
                                   {"Type", PropertyList::string("Ascii")}}),
         PropertyList::dictionary({{"Name", PropertyList::string("t")}, {"Strings", texts}})});
    EXPECT_EQ(board->stringForType(DataDocumentTable::kTabularTextType), "v\tt\n0.333333333333333\tu\n7\tv\n");
    EXPECT_TRUE(app_test::received("A copied column has no type; it is copied as a number column"));
    EXPECT_EQ(runPython(kDecode, columnData()), "v;Ascii;0.333333333333333|7\nt;Ascii;u|v\n");
}

TEST_F(Pasteboard, RowSelectionsAreAListOfRows) {
    numbers("a", {"1", "2", "3", "4"});
    // The rows are given as 3, 1, and the payload must list them in ascending order.
    table().selectRowIndexes({3, 1});
    table().copyRowSelectionToPasteboard(platform::Pasteboard::kDragName);
    auto drag = platform::Pasteboard::dragPasteboard();
    auto payload = drag->dataForType(DataDocumentTable::kRowSelectionType);
    ASSERT_TRUE(payload);
    EXPECT_EQ(runPython("import plistlib, sys\nprint(plistlib.load(open(sys.argv[1], 'rb')))\n", *payload), "[1, 3]\n");
    // Index 3 is the last of the four rows, so it is still accepted on the way back.
    EXPECT_EQ(table().rowsFromRowSelection(*payload), (DataDocumentTable::IndexSet{1, 3}));
}

TEST_F(Pasteboard, BadPayloadsGiveAMessageAndLeaveTheTableWhole) {
    numbers("a", {"1", "2"});
    const auto before = names();
    auto binary = [](const PropertyList& p) { return PropertyListCodec::toBinary(p); };
    // Makes a column entry that has a type and nothing else, neither name nor cells.
    auto entry = [](const std::string& type) {
        return PropertyList::dictionary(
            {{"Properties", PropertyList::dictionary({{"Type", PropertyList::string(type)}})}});
    };
    // The payloads fail at different depths: bytes that are no property list, a root that is no
    // array, an item that is no dictionary, properties without a type, and group markers that do
    // not pair up.
    const std::vector<std::vector<uint8_t>> refused = {
        {'n', 'o', 't', ' ', 'a', ' ', 'p', 'l', 'i', 's', 't'},
        binary(PropertyList::string("a text")),
        binary(PropertyList::array({PropertyList::string("not a column")})),
        binary(PropertyList::array({PropertyList::dictionary({{"Properties", PropertyList::dictionary()}})})),
        binary(PropertyList::array({entry("Open Collapser"), entry("Ascii")})),  // a group without its end
        binary(PropertyList::array({entry("Close Collapser")})),
    };
    for (const auto& payload : refused) {
        // Messages are cleared for each payload, so that one left by the payload before cannot
        // satisfy the check.
        app_test::clearMessages();
        EXPECT_FALSE(table().insertColumnsFromColumnDataAt(payload, 1));
        EXPECT_FALSE(app_test::messages().empty());
        EXPECT_EQ(names(), before);
    }
    // The table has rows 0 and 1. So 2 is one past the end, -1 lies before the start, and "1" is
    // refused for being a string although its digits name an existing row.
    for (const PropertyList& rows : {PropertyList::array({PropertyList::integer(2)}),
                                     PropertyList::array({PropertyList::integer(-1)}),
                                     PropertyList::array({PropertyList::string("1")})}) {
        app_test::clearMessages();
        EXPECT_FALSE(table().rowsFromRowSelection(binary(rows)));
        EXPECT_TRUE(app_test::received("The row selection names a row that is not in the table"));
    }
    // A kind this program does not know is pasted as a number column, with a message.
    app_test::clearMessages();
    EXPECT_TRUE(table().insertColumnsFromColumnDataAt(binary(PropertyList::array({entry("Hologram")})), 1));
    EXPECT_TRUE(app_test::received("Unexpected type - Hologram"));
}

#include "app/DataTable/Columns/KRDataColumnExpression.h"
#include "app/DataTable/Columns/KRDataColumnMaskedColumn.h"
#include "app/DataTable/Columns/KRDataColumnRedirect.h"

namespace {
// Computed columns copied from another table, whose inputs x and flag the
// table they are pasted into does not have.
std::vector<uint8_t> columnsNamingMissingOnes() {
    // This document ends with the function, so the returned bytes are all that reaches the other
    // table.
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
    // The mask column gets its inputs as columns, whereas the expression and the redirect get the
    // name x as text. Their errors after the paste differ accordingly.
    m->setColumnMaskColumn(x.get(), flag.get());
    auto r = KRDataColumnRedirect::createEmptyFor(&other);
    add(r, "same");
    r->setColumnName("x");
    t.performUpdateColumnExpressions();
    // The columns must work at home first: x*2 gives 2 and 4, and the flag 0 blanks the second
    // row. Only then do empty columns after the paste say something about the paste.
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
    table().performUpdateColumnExpressions();
    EXPECT_EQ(cells(*table().columnWithName("twice")), (std::vector<std::string>{"10", "12"}));
    EXPECT_EQ(cells(*table().columnWithName("same")), (std::vector<std::string>{"5", "6"}));
    (void)x;
}
