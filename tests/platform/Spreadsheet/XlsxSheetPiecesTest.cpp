/*
 * Checks that worksheet XML cut into pieces and parsed on several threads gives the same sheet as
 * one pass over the whole text. A generated worksheet goes through both readers, each filling its
 * own result, and the two are compared cell by cell. Input that the piecewise reader refuses must
 * leave its target untouched, so that one pass can then start from a clean state. The last test
 * takes the same comparison through the workbook reader, where the choice between the two ways is
 * made inside.
 */
#include "platform/Spreadsheet/XlsxSheetPieces.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Spreadsheet/Spreadsheet.h"
#include "platform/Spreadsheet/XlsxSheet.h"
#include "platform/Spreadsheet/XmlStream.h"

using platform::Spreadsheet::Book;
using platform::Spreadsheet::CellType;
using platform::Spreadsheet::Sheet;
namespace detail = platform::Spreadsheet::detail;

namespace {

// The generated cells use r % 3 as shared text and as format index, so both limits must stay at 3
// or more. The members built in the last test repeat these three texts and three formats.
const std::vector<std::string> kShared = {"alpha", "beta", "gamma"};
constexpr size_t kFormats = 3;

// A worksheet of `rows` rows of every kind of cell, rows out of order and
// some given twice (the later cells win) so that pieces must keep the
// document's order, with the element names under `prefix`.
std::string worksheet(int rows, const std::string& prefix = "") {
    auto tag = [&](const std::string& name) { return "<" + prefix + name; };
    auto endTag = [&](const std::string& name) { return "</" + prefix + name + ">"; };
    std::string x = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)" "\n";
    x += tag("worksheet") + (prefix.empty() ? "" : " xmlns:x=\"urn:x\"") + ">";
    x += tag("sheetFormatPr") + R"( defaultRowHeight="14"/>)" + tag("cols") + ">" + tag("col") +
         R"( min="1" max="2" width="11.5"/>)" + endTag("cols");
    x += tag("sheetData") + ">";
    // The swap gives the order 8, 10, 9, 11. The row count should be a multiple of ten: with 9
    // rows the last one would be numbered 10 and row 9 would be absent.
    for (int i = 1; i <= rows; ++i) {
        // Every tenth row comes after the one that follows it.
        const int r = i % 10 == 9 ? i + 1 : i % 10 == 0 ? i - 1 : i;
        const std::string R = std::to_string(r);
        x += tag("row") + " r=\"" + R + "\"" + (r % 7 == 0 ? " ht=\"21.5\"" : "") + ">";
        x += tag("c") + " r=\"A" + R + "\" s=\"" + std::to_string(r % 3) + "\">" + tag("v") + ">" +
             std::to_string(r * 0.25) + endTag("v") + endTag("c");
        x += tag("c") + " r=\"B" + R + "\" t=\"s\">" + tag("v") + ">" + std::to_string(r % 3) + endTag("v") +
             endTag("c");
        x += tag("c") + " r=\"C" + R + "\" t=\"inlineStr\">" + tag("is") + ">" + tag("t") + ">row " + R +
             " &amp; \xc3\xa9" + endTag("t") + endTag("is") + endTag("c");
        x += tag("c") + " r=\"D" + R + "\" t=\"b\">" + tag("v") + ">" + std::to_string(r % 2) + endTag("v") +
             endTag("c");
        // The formula text precedes the result, so a reader that took the first text in the cell
        // would give "A1*2" instead of "f" and the row number.
        x += tag("c") + " r=\"E" + R + "\" t=\"str\">" + tag("f") + ">A1*2" + endTag("f") + tag("v") + ">f" + R +
             endTag("v") + endTag("c");
        x += tag("c") + " r=\"F" + R + "\"/>";
        x += endTag("row");
        if (r % 97 == 0)  // the same row again, its number cell changed and a cell added
            x += tag("row") + " r=\"" + R + "\">" + tag("c") + " r=\"A" + R + "\">" + tag("v") + ">-1" + endTag("v") +
                 endTag("c") + tag("c") + " r=\"G" + R + "\" t=\"inlineStr\">" + tag("is") + ">" + tag("t") +
                 ">again" + endTag("t") + endTag("is") + endTag("c") + endTag("row");
    }
    x += endTag("sheetData") + tag("pageMargins") + R"( left="0.7"/>)" + endTag("worksheet");
    return x;
}

// The target of one read. The texts start as the shared ones, so a longer list afterwards shows
// what the read added.
struct Read {
    Sheet sheet;
    std::vector<std::string> texts = kShared;
    int64_t cells = 0;
};

// Hands the bytes on in blocks, 2500 bytes with block 1000 as 1000, 1000 and 500, and gives up as
// soon as the sink returns false. The block must not be 0, or the loop would not advance. The
// string is captured by reference and must outlive the returned function.
detail::MemberFeed feedOf(const std::string& bytes, size_t block) {
    return [&bytes, block](const std::function<bool(const char*, size_t)>& sink, std::string&) {
        for (size_t at = 0; at < bytes.size(); at += block)
            if (!sink(bytes.data() + at, std::min(block, bytes.size() - at))) return false;
        return true;
    };
}

bool readInOnePass(const std::string& bytes, Read& into) {
    detail::SheetHandler handler(into.sheet, into.texts, kShared.size(), kFormats, into.cells);
    detail::XmlStream stream(handler);
    const bool ok = stream.feed(bytes.data(), bytes.size(), true);
    into.sheet.finish(&into.texts);
    return ok;
}

// The feed's blocks of 1000 bytes are unrelated to the piece size, so piece borders fall inside
// blocks and blocks inside pieces. finish() runs after a refusal too, before the caller inspects
// the sheet.
bool readInPieces(const std::string& bytes, Read& into, size_t pieceBytes, int threads) {
    const bool ok = detail::parseSheetInPieces(feedOf(bytes, 1000), into.sheet, into.texts, kShared.size(), kFormats,
                                               into.cells, {pieceBytes, threads});
    into.sheet.finish(&into.texts);
    return ok;
}

// A fatal assertion here returns from this helper only; the calling test goes on.
void expectSameSheet(const Sheet& a, const Sheet& b) {
    ASSERT_EQ(a.firstRow(), b.firstRow());
    ASSERT_EQ(a.lastRow(), b.lastRow());
    ASSERT_EQ(a.firstColumn(), b.firstColumn());
    ASSERT_EQ(a.lastColumn(), b.lastColumn());
    EXPECT_EQ(a.columnWidth(0), b.columnWidth(0));
    int differences = 0;
    // lastRow() is one past the last zero-based index (rows 1 to 400 give 400), so the + 1 also
    // compares the row just beyond the data, which has to be alike in both sheets.
    for (int r = a.firstRow(); r < a.lastRow() + 1; ++r) {
        differences += a.rowHeight(r) != b.rowHeight(r);
        for (int c = a.firstColumn(); c < a.lastColumn() + 1; ++c) {
            const std::string* ta = a.readText(r, c);
            const std::string* tb = b.readText(r, c);
            const bool same = a.cellType(r, c) == b.cellType(r, c) && a.readNumber(r, c) == b.readNumber(r, c) &&
                              a.cellFormat(r, c) == b.cellFormat(r, c) && !ta == !tb && (!ta || *ta == *tb);
            // Names no more than four cells, so that a wholly wrong sheet does not flood the log;
            // the full count is checked at the end.
            if (!same && ++differences < 5) ADD_FAILURE() << "cell " << r << "," << c;
        }
    }
    EXPECT_EQ(differences, 0);
}

}  // namespace

TEST(SheetPieces, APieceCutSheetHoldsWhatOnePassReads) {
    const struct {
        const char* what;
        std::string bytes;
        size_t pieceBytes;
        int threads;
    } cases[] = {
        {"small pieces", worksheet(3000), 4096, 3},
        {"pieces of about one row", worksheet(500), 300, 2},
        {"prefixed names", worksheet(2000, "x:"), 5000, 4},
        {"a member below one piece", worksheet(200), size_t(1) << 20, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Read whole, pieces;
        ASSERT_TRUE(readInOnePass(c.bytes, whole));
        ASSERT_TRUE(readInPieces(c.bytes, pieces, c.pieceBytes, c.threads));
        EXPECT_EQ(pieces.cells, whole.cells);
        expectSameSheet(pieces.sheet, whole.sheet);
        ASSERT_EQ(pieces.texts.size(), whole.texts.size());
        // The repeated rows kept their later cells.
        EXPECT_EQ(*pieces.sheet.readText(96, 6), "again");
        // Indexes start at 0: row 97, the first to be repeated, is 96 here, and row 7, the first
        // with a height, is 6 below. A case needs at least 97 rows.
        EXPECT_EQ(pieces.sheet.readNumber(96, 0), -1);
        EXPECT_EQ(pieces.sheet.rowHeight(6), 21.5);
        EXPECT_EQ(pieces.sheet.columnWidth(1), 11.5);
    }
}

TEST(SheetPieces, WhatACutCannotReadIsLeftToOnePass) {
    const std::string good = worksheet(400);
    // Inserts in the middle of the rows, well after the first pieces, so the refusal comes when
    // earlier rows may already have been parsed.
    auto withinRows = [&](const std::string& inserted) {
        std::string bytes = good;
        return bytes.insert(bytes.find("<row r=\"300\""), inserted);
    };
    std::string unnumbered = good;
    unnumbered.replace(unnumbered.find("<row r=\"250\">"), 12, "<row>");
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a comment", withinRows("<!-- <row r=\"1\"> -->")},
        {"a CDATA section", withinRows("<row r=\"5000\"><c t=\"inlineStr\"><is><t><![CDATA[<row>]]></t></is></c></row>")},
        {"a processing instruction", withinRows("<?note x?>")},
        {"a row without its number", unnumbered},
        {"damaged XML", withinRows("<row r=\"5000\"><c></row>")},
        {"a shared text out of range", withinRows("<row r=\"5000\"><c t=\"s\"><v>7</v></c></row>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Read pieces;
        EXPECT_FALSE(readInPieces(c.bytes, pieces, 2048, 3));
        EXPECT_EQ(pieces.sheet.lastRow(), 0);
        EXPECT_EQ(pieces.texts.size(), kShared.size());
        EXPECT_EQ(pieces.cells, 0);
        // The column widths stand before the rows in the XML, so they too must be held back until
        // the whole sheet is accepted.
        EXPECT_EQ(pieces.sheet.columnWidth(0), Sheet().columnWidth(0));
    }
    // Each readable one reads in one pass as before.
    for (size_t i = 0; i < 4; ++i) {
        Read whole;
        EXPECT_TRUE(readInOnePass(cases[i].bytes, whole)) << cases[i].what;
        // Only the CDATA case adds a row of its own, numbered 5000. The last two cases are left
        // out of this loop because their XML or shared text index is faulty.
        EXPECT_EQ(whole.sheet.lastRow(), i == 1 ? 5000 : 400) << cases[i].what;
    }
}

// The offsets are those of the "<". In the first case "<sheetData>" takes 11 bytes and the first
// row 21, giving 11 and 32. In the second, "<rowBreaks/>" is passed over and a tab ends the name.
// A "<row" at the very end does not count, since the next byte could still make it "<rows".
TEST(SheetPieces, RowStartsAreTagsOfLocalNameRow) {
    const struct {
        std::string bytes;
        size_t first, last;
    } cases[] = {
        {"<sheetData><row r=\"1\"><c/></row><row/>", 11, 32},
        {"<x:row>a</x:row><rowBreaks/><x:row\tr=\"2\">", 0, 28},
        {"<rows><brow><row", std::string::npos, std::string::npos},
        {"<c/><row\n><ro", 4, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(detail::firstRowStart(c.bytes), c.first) << c.bytes;
        EXPECT_EQ(detail::lastRowStart(c.bytes), c.last) << c.bytes;
    }
}

// Through the workbook reader: a sheet larger than one piece reads the same
// as when a comment at its end sends it through one pass, and a fault at its
// end gives the one-pass reason.
TEST(SheetPieces, ALargeWorkbookSheetReadsAsInOnePass) {
    std::string sheet = worksheet(60000);
    ASSERT_GT(sheet.size(), size_t(9) << 20);
    auto book = [](std::string bytes, std::string* error) {
        const Book::Members members = {
            {"xl/workbook.xml", R"(<workbook><sheets><sheet name="S" r:id="rId1" xmlns:r="r"/></sheets></workbook>)"},
            {"xl/_rels/workbook.xml.rels",
             R"(<Relationships><Relationship Id="rId1" Type="http://x/worksheet" Target="worksheets/sheet1.xml"/>)"
             R"(<Relationship Id="rId2" Type="http://x/sharedStrings" Target="sharedStrings.xml"/></Relationships>)"},
            {"xl/sharedStrings.xml", "<sst><si><t>alpha</t></si><si><t>beta</t></si><si><t>gamma</t></si></sst>"},
            {"xl/styles.xml", "<styleSheet><cellXfs><xf/><xf/><xf/></cellXfs></styleSheet>"},
            {"xl/worksheets/sheet1.xml", std::move(bytes)},
        };
        return Book::fromXlsxMembers(members, error);
    };
    std::string error;
    auto pieces = book(sheet, &error);
    ASSERT_TRUE(pieces) << error;
    std::string commented = sheet;
    // Placed after the last row, the comment changes no cell; only the way of reading differs.
    commented.insert(commented.rfind("</sheetData>"), "<!-- one pass -->");
    auto whole = book(commented, &error);
    ASSERT_TRUE(whole) << error;
    expectSameSheet(*pieces->sheet(0), *whole->sheet(0));
    // Index 59000 is row 59001, and 59001 % 3 is 0, the first shared text.
    EXPECT_EQ(*pieces->sheet(0)->readText(59000, 2), "row 59001 & \xc3\xa9");
    EXPECT_EQ(*pieces->sheet(0)->readText(59000, 1), "alpha");

    std::string damaged = sheet;
    damaged.insert(damaged.rfind("</sheetData>"), "<row r=\"70000\"><c r=\"A70000\" t=\"s\"><v>9</v></c></row>");
    EXPECT_FALSE(book(damaged, &error));
    EXPECT_NE(error.find("xl/worksheets/sheet1.xml: a cell names shared text 9 of 3"), std::string::npos) << error;
    std::string broken = sheet;
    // A stray "<" halfway through breaks the XML itself, and the reported line must count from the
    // start of the sheet, not from a piece.
    broken.insert(broken.size() / 2, "<");
    EXPECT_FALSE(book(broken, &error));
    EXPECT_NE(error.find("at line 2"), std::string::npos) << error;
}
