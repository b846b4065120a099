/*
 * Keeps one table of file formats and answers questions about a file by searching it. byName looks
 * at the ending alone, while of() also looks at the content, but only when the ending names plain
 * text or nothing known; the first row whose signature matches then wins. Delimited text is the
 * fallback for the rest. The converter functions wrap the readers of other programs' documents in
 * one signature, giving either columns or a reason, so that a table row can point at them.
 */
#include "app/Model/DataTable/ImportFormats/KRImportFormats.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "app/Model/DataTable/OtherDocuments/KRConvertCricketGraphDocument.h"
#include "app/Model/DataTable/OtherDocuments/KRConvertNetCDFDocument.h"
#include "app/Model/DataTable/OtherDocuments/KRConvertPlotDocument.h"
#include "app/Model/DataTable/OtherDocuments/KRConvertQIFDocument.h"
#include "platform/Text/AsciiCase.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Utilities/VQBigTextFileStream.h"

namespace {

namespace fs = std::filesystem;

// ---- signatures ----

// A folder holding a data object's property list, whatever its name.
bool holdsDataObject(const std::string& path) {
    // The error_code overloads answer false for a path that is missing or cannot be reached, where
    // the plain ones could throw.
    std::error_code ec;
    return fs::is_directory(path, ec) && fs::is_regular_file(fs::path(path) / "DataObject.plist", ec);
}

// The first bytes of a netCDF file: "CDF" and its version (1, 2 or 5) for
// the classic forms, the HDF5 signature for netCDF-4, whatever the ending.
bool isNetCDFFile(const std::string& path) {
    // Only a plain file is opened: a pipe nobody writes to would wait for good.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    char head[8] = {};
    // A file shorter than eight bytes fails the read and is not taken as netCDF.
    if (!in.read(head, sizeof head)) return false;
    const std::string_view start(head, sizeof head);
    if (start.substr(0, 3) == "CDF" && (head[3] == 1 || head[3] == 2 || head[3] == 5)) return true;
    return start == std::string_view("\x89HDF\r\n\x1a\n", 8);
}

bool isCricketGraphFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec) && KRIsCricketGraphDocument(path);
}

// ---- the converters of other programs' documents ----

KRImportReading plotDocument(const std::string& path) {
    KRImportReading r;
    r.columns = KRConvertPlotDocument(path, &r.why);
    // The converter's own reason is kept; this text fills in when it gave none.
    if (!r.columns && r.why.empty()) r.why = "it is no Plot document that can be read";
    return r;
}

KRImportReading netCDFFile(const std::string& path) {
    KRImportReading r;
    r.columns = KRConvertNetCDFDocument(path);
    // Its values go into binary columns.
    if (r.columns) r.columns->binary = true;
    else r.why = "it does not open as a netCDF file";
    return r;
}

KRImportReading qifFile(const std::string& path) {
    KRImportReading r;
    r.columns = KRConvertQIFDocument(path);
    if (!r.columns) r.why = "it cannot be read as text";
    return r;
}

KRImportReading cricketGraphDocument(const std::string& path) {
    KRImportReading r;
    r.columns = KRConvertCricketGraphDocument(path);
    if (r.columns) return r;
    r.why = "it is a graph file, not a data file";
    // Set together with the message posted below, which already gives the reason.
    r.said = true;
    VQMessageCenter::addMessageLongVersion(
        "Only support CricketGraph data files",
        "The file \"" + fs::path(path).filename().string() + "\" is a graph file, not a data file.");
    return r;
}

using R = KRImportReader;
using O = KRImportOpening;

}  // namespace

bool KRImportFormat::namedBy(const std::string& loweredEnding) const {
    // Unused slots of `endings` are null, hence the test before comparing. The comparison is
    // exact, so the caller must have lowered the ending.
    return !loweredEnding.empty() && std::any_of(std::begin(endings), std::end(endings), [&](const char* e) {
               return e && loweredEnding == e;
           });
}

// These are the formats whose ending does not settle the matter in of(). A work ticket counts too,
// since its row has the DelimitedText reader. The `text` flag plays no part: the QIF row has it
// set and still answers false.
bool KRImportFormat::isPlainText() const {
    return reader == R::DelimitedText || reader == R::JSON || reader == R::RichText;
}

// Rows are filled by position, so a field added in the middle of the struct would shift the values
// of every row. Row order matters too: the first match wins for endings and signatures, and
// delimitedText() takes the last row. The table is built on the first call and not changed after,
// so references and pointers into it stay valid.
const std::vector<KRImportFormat>& KRImportFormats::all() {
    // name, endings, signature, text, opening, reader, converter, user's converter first, MIME types,
    // variables rather than rows
    static const std::vector<KRImportFormat> formats{
        {"Ambrel document", {"ambrl", "vesk"}, nullptr, false, O::Package, R::None, nullptr, false,
         {"application/x-ambrel-package"}},
        {"Ambrel single-file document", {"ambrls"}, nullptr, false, O::SingleFile, R::None, nullptr, false,
         {"application/x-ambrel-document"}},
        {"Work ticket", {"ambrlticket"}, nullptr, true, O::Ticket, R::DelimitedText, nullptr, true, {}},
        {"Data object", {"dobject"}, holdsDataObject, false, O::DataObject, R::DataObject, nullptr, false, {}},
        {"Table file", {"qxtable"}, nullptr, false, O::Columns, R::TableFile, nullptr, false, {}},
        {"Binary data file", {"qxbin"}, nullptr, false, O::Import, R::BinaryDataFile, nullptr, false, {}},
        {"MATLAB file", {"mat"}, nullptr, false, O::Import, R::MATLABFile, nullptr, false, {}},
        {"Workbook", {"xlsx", "xls", "xltx", "xltm"}, nullptr, false, O::Columns, R::Workbook, nullptr, false, {}},
        {"Plot document", {"plot"}, nullptr, false, O::Import, R::OtherDocument, plotDocument, false, {}},
        {"netCDF file", {"nc", "cdf", "nc4"}, isNetCDFFile, false, O::Import, R::OtherDocument, netCDFFile, false, {},
         true},
        {"QIF file", {"qif"}, nullptr, true, O::Import, R::OtherDocument, qifFile, false, {}},
        {"Cricket Graph document", {}, isCricketGraphFile, true, O::Import, R::OtherDocument, cricketGraphDocument,
         false, {}},
        // Pictures, movies, archives and disk images: nothing of them is data.
        {"Picture", {"png", "tiff", "tif", "gif"}, nullptr, false, O::Refused, R::None, nullptr, false, {}},
        {"JPEG picture", {"jpg", "jpeg"}, nullptr, false, O::Refused, R::None, nullptr, false, {}},
        {"Movie", {"mp4"}, nullptr, false, O::Refused, R::None, nullptr, false, {}},
        {"Archive", {"zip", "dmg", "pelk"}, nullptr, false, O::Refused, R::None, nullptr, false, {}},
        {"OpenDocument spreadsheet", {"ods", "fods"}, nullptr, false, O::Refused, R::None, nullptr, false, {}, false,
         "an OpenDocument spreadsheet, which cannot be imported: save it as an Excel workbook (.xlsx) or as CSV "
         "text, and import that file"},
        {"RTF text", {"rtf", "rtfd"}, nullptr, true, O::Import, R::RichText, nullptr, false, {}},
        {"JSON", {"json"}, nullptr, true, O::Import, R::JSON, nullptr, true, {}},
        {"Delimited text", {"csv", "txt"}, nullptr, true, O::Import, R::DelimitedText, nullptr, true, {"text/csv"}},
    };
    return formats;
}

const KRImportFormat& KRImportFormats::delimitedText() { return all().back(); }

const KRImportFormat* KRImportFormats::namedBy(const std::string& loweredEnding) {
    for (const auto& f : all())
        if (f.namedBy(loweredEnding)) return &f;
    return nullptr;
}

std::string KRImportFormats::loweredEnding(const std::string& path) {
    // "a.tar.gz" gives "gz". A name such as ".csv" has no extension for std::filesystem and gives
    // an empty ending.
    std::string ending = fs::path(path).extension().string();
    if (!ending.empty()) ending.erase(0, 1);
    return platform::asciiLowercase(ending);
}

const KRImportFormat& KRImportFormats::byName(const std::string& path) {
    const KRImportFormat* named = namedBy(loweredEnding(path));
    return named ? *named : delimitedText();
}

std::string KRImportFormats::notTextMessage(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    // of() may open the file here. For "budget.ods" the row's refusal completes the sentence; a
    // picture's row has none, so it gets the general message.
    const KRImportFormat& format = of(path);
    if (format.refusal) return "The file \"" + name + "\" is " + format.refusal + ".";
    return VQBigTextFileStream::notATextFileMessage(name);
}

const KRImportFormat& KRImportFormats::of(const std::string& path) {
    const KRImportFormat& named = byName(path);
    // An ending that names another kind is believed: "scan.png" stays a picture whatever it holds,
    // while "run.csv" with netCDF content becomes netCDF. Files with unknown endings arrive as
    // delimited text and go on to the signatures as well.
    if (!named.isPlainText()) return named;
    for (const auto& f : all())
        if (f.signature && f.signature(path)) return f;
    return named;
}

std::vector<std::string> KRImportFormats::endingsOf(KRImportReader reader) {
    std::vector<std::string> endings;
    // Gathers the endings over all rows of the reader, in table order: DelimitedText gives
    // "ambrlticket", "csv" and "txt".
    for (const auto& f : all())
        if (f.reader == reader)
            for (const char* e : f.endings)
                if (e) endings.emplace_back(e);
    return endings;
}
