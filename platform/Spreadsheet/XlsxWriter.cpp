/*
 * Writes a workbook as a stream, so that a large sheet never lies in memory whole. Cells are
 * appended as XML to a buffer in State; each time it is full it is compressed on another thread,
 * and the results enter the zip in the order they were cut. One sheet is open at a time:
 * addSheet() closes the one before, and cells go to the latest, in ascending order. save() closes
 * the last sheet, adds the parts that describe the workbook and commits the file. The first error
 * is kept, and with one recorded save() discards the file.
 */
#include "platform/Spreadsheet/XlsxWriter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <deque>
#include <future>
#include <string>
#include <vector>

#include "platform/Files/AtomicFile.h"
#include "platform/Spreadsheet/XlsxZipWriter.h"

namespace platform::Spreadsheet {

namespace {

// The sheet XML is compressed in pieces of this size, on other threads
// while the next piece is written.
constexpr size_t kPieceBytes = size_t(1) << 22;
// Excel's limit for the text of one cell, in characters.
constexpr size_t kMaximumTextCharacters = 32767;

// Only the beginning of a sheet's head; sheetHead() adds the elements that stand before
// <sheetData>.
constexpr const char* kSheetStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
// The widest cell range of a sheet: its head has room for it.
constexpr size_t kWidestRange = sizeof("A1:XFD1048576") - 1;

// Letters count from 1 without a zero digit, hence the c - 1 in both places. Column 27 gives c =
// 28: 27 % 26 = 1 is "B", then c = 1 gives "A", together "AB". Column 701 is "ZZ".
std::string columnName(int column) {
    std::string name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26) name.insert(name.begin(), char('A' + (c - 1) % 26));
    return name;
}

// Counts the bytes that do not continue a character (10xxxxxx), so a two-byte "é" is one.
size_t utf8Characters(std::string_view text) {
    size_t n = 0;
    for (unsigned char ch : text) n += (ch & 0xC0) != 0x80;
    return n;
}

// A text as XML character data: markup characters as entities, and the
// control characters XML cannot carry in the workbook's _xHHHH_ form.
void appendEscaped(std::string& out, std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    for (char ch : text) {
        // Unsigned, because bytes of multi-byte UTF-8 characters would be negative in a signed
        // char and pass for control characters below.
        const unsigned char u = static_cast<unsigned char>(ch);
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            // Needed for sheet names, which workbook() puts inside a quoted attribute.
            case '"': out += "&quot;"; break;
            default:
                // The byte 0x1B, for instance, becomes "_x001B_". Tab, line feed and carriage
                // return are allowed in XML and go through as they are.
                if (u < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') {
                    out += "_x00";
                    out += hex[u >> 4];
                    out += hex[u & 15];
                    out += '_';
                } else {
                    out += ch;
                }
        }
    }
}

// The empty name is refused first, as front() and back() need a character.
bool validSheetName(const std::string& name) {
    if (name.empty() || utf8Characters(name) > 31) return false;
    return name.find_first_of("[]:*?/\\") == std::string::npos && name.front() != '\'' && name.back() != '\'';
}

// What must be remembered of a sheet until its head and the workbook part are written. The row and
// column are zero-based and mean something only once `any` is set.
struct SheetPart {
    std::string name;
    int64_t lastRow = -1;
    int lastColumn = -1;
    bool any = false;
};

}  // namespace

struct XlsxWriter::State {
    AtomicFile file;
    ZipWriter zip;
    std::vector<SheetPart> sheets;
    bool sheetOpen = false;
    std::string xml;       // the piece of the current sheet being written
    std::deque<std::future<DeflatedPiece>> compressing;
    // How many pieces may wait before the writing thread stops for the oldest; the constructor
    // raises it to the number of processors.
    size_t inFlight = 2;
    // Row and column of the last cell started, -1 before the first one of a sheet. They decide the
    // order check and whether a </row> is due.
    int64_t openRow = -1;
    int openColumn = -1;
    std::vector<std::string> columnNames;
    std::string error;
    bool saved = false;

    // Keeps the first reason, since later failures often only follow from it. It returns false so
    // that callers can return its result directly.
    bool fail(const std::string& why) {
        if (error.empty()) error = why;
        return false;
    }

    // Names are built once and kept, as each row needs the same ones again. The reference holds
    // only until a later call adds names.
    const std::string& nameOfColumn(int column) {
        while (int(columnNames.size()) <= column) columnNames.push_back(columnName(int(columnNames.size())));
        return columnNames[size_t(column)];
    }

    // Hands the piece to a compressing thread; the oldest pieces are written
    // once as many as there are processors wait.
    bool flushPiece() {
        if (xml.empty()) return true;
        // The launch policy forces a thread of its own; a deferred task would compress only when
        // its result is fetched. The task owns the text, so `xml` can be filled again at once.
        compressing.push_back(std::async(std::launch::async, [piece = std::move(xml)] { return deflatePiece(piece); }));
        // A moved-from string has no specified content, so it is emptied explicitly.
        xml.clear();
        xml.reserve(kPieceBytes + 4096);
        // Bounds the memory: with inFlight at 8, a ninth piece makes the caller wait for the
        // first. Taking from the front keeps the pieces in document order.
        while (compressing.size() > inFlight)
            if (!writeOldestPiece()) return false;
        return true;
    }
    bool writeOldestPiece() {
        DeflatedPiece piece = compressing.front().get();
        compressing.pop_front();
        if (!piece.ok) return fail("the sheet could not be compressed");
        if (!zip.appendPiece(piece)) return fail(zip.error());
        return true;
    }

    bool beginSheet(const std::string& name) {
        // The entry is added before anything else because its position numbers the part,
        // sheet1.xml for the first, and sheetHead() looks at the number of sheets.
        sheets.push_back(SheetPart{name});
        const std::string part = "xl/worksheets/sheet" + std::to_string(sheets.size()) + ".xml";
        // The head (with the cell range, known at the end) is written last
        // into the room kept for it.
        if (!zip.beginStreamedEntry(part, sheetHead(SheetPart{}).size())) return fail(zip.error());
        sheetOpen = true;
        openRow = -1;
        openColumn = -1;
        xml.clear();
        xml.reserve(kPieceBytes + 4096);
        xml += "<sheetData>";
        return true;
    }
    // The result must be as long at the end of the sheet as it was when beginSheet() reserved room
    // with an empty SheetPart. The range is therefore padded to 13 characters, the length of the
    // widest one: "A1:C20" gets 7 spaces, "A1" gets 11. A longer range would make the unsigned
    // subtraction wrap.
    std::string sheetHead(const SheetPart& sheet) const {
        std::string range = "A1";
        if (sheet.any) range = "A1:" + columnName(sheet.lastColumn) + std::to_string(sheet.lastRow + 1);
        std::string head = kSheetStart;
        head += "<dimension ref=\"" + range + "\"" + std::string(kWidestRange - range.size(), ' ') + "/>";
        // Only the first sheet is marked as the selected tab; the others carry spaces in place of
        // that attribute.
        if (sheets.size() == 1) head += "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>";
        else head += "<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>                ";
        head += "<sheetFormatPr defaultRowHeight=\"15\"/>";
        return head;
    }
    bool endSheet() {
        // With no sheet open there is nothing to close, which lets addSheet() call this for the
        // first sheet too.
        if (!sheetOpen) return true;
        sheetOpen = false;
        // startCell() closes a row only when the next one begins, so the last row is still open
        // here.
        if (openRow >= 0) xml += "</row>";
        xml += "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
               "footer=\"0.3\"/></worksheet>";
        if (!flushPiece()) return false;
        // Every piece has to be in the entry before it is ended, so all are waited for, however
        // few there are.
        while (!compressing.empty())
            if (!writeOldestPiece()) return false;
        if (!zip.endStreamedEntry(sheetHead(sheets.back()))) return fail(zip.error());
        return true;
    }

    // Opens the cell's row (closing the one before) and starts the cell.
    bool startCell(int64_t row, int column, const char* attributes) {
        if (!sheetOpen) return fail("no sheet to write into");
        // These checks come before any change, so a refused cell adds nothing to the XML. 16383 is
        // column XFD, the last one of the format.
        if (row < 0 || row > kMaximumRow || column < 0 || column > 16383) return fail("a cell lies outside the sheet");
        // Rows already streamed cannot be opened again. Writing the same cell twice is refused
        // too, as its column is not greater than openColumn.
        if (row < openRow || (row == openRow && column <= openColumn))
            return fail("cells must be written in row order, columns from left to right");
        if (row != openRow) {
            if (openRow >= 0) xml += "</row>";
            xml += "<row r=\"";
            xml += std::to_string(row + 1);
            xml += "\">";
            openRow = row;
        }
        openColumn = column;
        SheetPart& sheet = sheets.back();
        sheet.any = true;
        // Rows only ascend, so the latest is the last; columns start again in each row and need
        // the maximum.
        sheet.lastRow = row;
        sheet.lastColumn = std::max(sheet.lastColumn, column);
        xml += "<c r=\"";
        xml += nameOfColumn(column);
        char digits[24];
        // to_chars() writes no terminating zero, so the length comes from the returned pointer.
        // Row 2, column 1 gives r="B3".
        const auto end = std::to_chars(digits, digits + sizeof digits, row + 1).ptr;
        xml.append(digits, size_t(end - digits));
        xml += '"';
        // The attributes decide who closes the tag: writeText() and the error case of number()
        // include the ">", while a plain number adds it together with "<v>".
        xml += attributes;
        return true;
    }
    // The size is checked only between cells, so a full piece ends after a whole cell and may
    // exceed kPieceBytes by the length of that cell.
    bool endCell() { return xml.size() < kPieceBytes || flushPiece(); }

    // `style` is either empty or an s attribute with its leading space, since it is put directly
    // behind the cell reference.
    bool number(int64_t row, int column, double value, const char* style) {
        if (!std::isfinite(value)) {
            // A sheet holds no infinities or NaN: such a cell is the error a
            // spreadsheet gives for them.
            if (!startCell(row, column, std::string(style).append(" t=\"e\">").c_str())) return false;
            xml += "<v>#NUM!</v></c>";
            return endCell();
        }
        if (!startCell(row, column, style)) return false;
        // Large enough, since the shortest form of a double takes at most 24 characters, as in
        // -2.2250738585072014e-308.
        char digits[32];
        // The shortest text that reads back as the same double, in the C form.
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        xml += "><v>";
        xml.append(digits, size_t(end - digits));
        xml += "</v></c>";
        return endCell();
    }
};

// A destination that cannot be opened does not throw: isOpen() is then false, error() has the
// reason and the other calls return false.
XlsxWriter::XlsxWriter(const std::string& destination) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.file = AtomicFile(destination);
    if (!s.file.isOpen()) {
        s.error = s.file.error();
        return;
    }
    s.zip.open(s.file);
    s.inFlight = size_t(std::max(2, ZipWriter::processorCount()));
}

XlsxWriter::~XlsxWriter() {
    // Pieces still compressing are waited for; an unsaved book leaves
    // nothing (the uncommitted file removes itself).
    for (auto& piece : state_->compressing)
        if (piece.valid()) piece.wait();
}

// Also false after a save() that failed, so a workbook can be saved only once.
bool XlsxWriter::isOpen() const { return state_->file.isOpen() && !state_->saved; }

const std::string& XlsxWriter::error() const { return state_->error; }

bool XlsxWriter::addSheet(const std::string& name) {
    State& s = *state_;
    if (!isOpen()) return false;
    // The name is checked before the open sheet is closed, so a refused one leaves that sheet
    // open. The error remains, though, and save() will fail.
    if (!validSheetName(name)) return s.fail("the sheet name \"" + name + "\" is not one a workbook takes");
    for (const SheetPart& sheet : s.sheets)
        if (sheet.name == name) return s.fail("the sheet \"" + name + "\" exists already");
    // The order matters: endSheet() works on the last entry of `sheets`, which beginSheet() is
    // about to extend.
    return s.endSheet() && s.beginSheet(name);
}

bool XlsxWriter::writeText(int64_t row, int column, std::string_view text) {
    State& s = *state_;
    if (!isOpen()) return false;
    // Checked before startCell(), as a cell once begun cannot be taken back out of the XML.
    if (utf8Characters(text) > kMaximumTextCharacters)
        return s.fail("a text cell could not be written: a cell holds at most 32,767 characters");
    if (!s.startCell(row, column, " t=\"inlineStr\">")) return false;
    // Without xml:space a reader may drop spaces at the ends, so " total" gets it and "total" does
    // not. The casts are needed because isspace() is undefined for negative values.
    const bool keepSpaces = !text.empty() && (std::isspace(static_cast<unsigned char>(text.front())) ||
                                              std::isspace(static_cast<unsigned char>(text.back())));
    s.xml += keepSpaces ? "<is><t xml:space=\"preserve\">" : "<is><t>";
    appendEscaped(s.xml, text);
    s.xml += "</t></is></c>";
    return s.endCell();
}

bool XlsxWriter::writeNumber(int64_t row, int column, double value) {
    if (!isOpen()) return false;
    return state_->number(row, column, value, "");
}

// The date is stored as a plain number of days; s="1" picks the second entry of cellXfs in
// styles(), which shows it as a date.
bool XlsxWriter::writeDate(int64_t row, int column, double days) {
    if (!isOpen()) return false;
    return state_->number(row, column, days, " s=\"1\"");
}

namespace {

std::string xmlHead() { return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"; }

// Each part needs a content type. The names here must match those given to the zip in beginSheet()
// and save().
std::string contentTypes(size_t sheets) {
    std::string x = xmlHead() +
                    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                    "<Override PartName=\"/xl/workbook.xml\" "
                    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    for (size_t i = 1; i <= sheets; ++i)
        x += "<Override PartName=\"/xl/worksheets/sheet" + std::to_string(i) +
             ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    x += "<Override PartName=\"/xl/styles.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/></Types>";
    return x;
}

// Leads a reader from the package to the workbook part.
std::string packageRelationships() {
    return xmlHead() +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
           "Target=\"xl/workbook.xml\"/></Relationships>";
}

std::string workbook(const std::vector<SheetPart>& sheets) {
    std::string x = xmlHead() +
                    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                    "<bookViews><workbookView/></bookViews><sheets>";
    // The r:id must agree with workbookRelationships(), where sheet i has "rId" and the same
    // number, counted from 1.
    for (size_t i = 0; i < sheets.size(); ++i) {
        x += "<sheet name=\"";
        appendEscaped(x, sheets[i].name);
        x += "\" sheetId=\"" + std::to_string(i + 1) + "\" r:id=\"rId" + std::to_string(i + 1) + "\"/>";
    }
    return x + "</sheets></workbook>";
}

std::string workbookRelationships(size_t sheets) {
    std::string x = xmlHead() + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (size_t i = 1; i <= sheets; ++i)
        x += "<Relationship Id=\"rId" + std::to_string(i) +
             "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
             "Target=\"worksheets/sheet" + std::to_string(i) + ".xml\"/>";
    // The styles take the number after the last sheet, rId4 with three sheets, so that no id
    // occurs twice.
    x += "<Relationship Id=\"rId" + std::to_string(sheets + 1) +
         "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
         "Target=\"styles.xml\"/></Relationships>";
    return x;
}

// Two cell formats: the default one, and the built-in short date (14).
std::string styles() {
    // Cells refer to cellXfs by position: those without an s attribute use entry 0, dates entry 1.
    // Reordering the entries would change how written cells look.
    return xmlHead() +
           "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<fonts count=\"1\"><font><sz val=\"11\"/><color theme=\"1\"/><name val=\"Calibri\"/><family val=\"2\"/>"
           "<scheme val=\"minor\"/></font></fonts>"
           "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
           "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
           "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
           "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
           "<xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"
           "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
           "<dxfs count=\"0\"/><tableStyles count=\"0\"/></styleSheet>";
}

}  // namespace

bool XlsxWriter::save() {
    State& s = *state_;
    if (!isOpen()) return false;
    // Only records the error; the chain below then stops at its first test and the file is
    // discarded.
    if (s.sheets.empty()) s.fail("a workbook needs a sheet");
    // Stops at the first failure. The open sheet must be closed before other entries can follow
    // it, and finish() comes when all are in.
    const bool written = s.error.empty() && s.endSheet() &&
                         s.zip.addWholeEntry("[Content_Types].xml", contentTypes(s.sheets.size())) &&
                         s.zip.addWholeEntry("_rels/.rels", packageRelationships()) &&
                         s.zip.addWholeEntry("xl/workbook.xml", workbook(s.sheets)) &&
                         s.zip.addWholeEntry("xl/_rels/workbook.xml.rels", workbookRelationships(s.sheets.size())) &&
                         s.zip.addWholeEntry("xl/styles.xml", styles()) && s.zip.finish();
    s.saved = true;
    if (!written) {
        // Failures of addWholeEntry() and finish() are not passed through fail(), so their reason
        // is fetched from the zip here. An earlier error stays as it is.
        if (s.error.empty()) s.error = s.zip.error().empty() ? "the workbook could not be written" : s.zip.error();
        s.file.discard();
        return false;
    }
    if (!s.file.commit()) {
        s.error = s.file.error();
        return false;
    }
    return true;
}

}  // namespace platform::Spreadsheet
