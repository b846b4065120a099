/*
 * Turns a list of table columns into a data-object package on disk. write() first encodes the
 * chosen columns into DataFile records in memory, then hands fillPackage to the folder
 * replacement, which calls it with the folder to fill. fillPackage works from the inside out,
 * because each property list holds the checksum of files written before it: column files, element,
 * checksum list, version, object. It frees each column's bytes once they are written, so a set of
 * records serves for one package. Reasons for failure travel back in one error string, which
 * write() shows.
 */
#include "app/Model/DataTable/KRDataObjectPackage.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <set>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/DataSource/DSLocation.h"
#include "platform/Digest/Digest.h"
#include "platform/Files/AtomicFile.h"
#include "platform/Files/AtomicFolder.h"
#include "platform/Files/FolderMember.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace fs = std::filesystem;
using platform::PropertyList;

namespace KRDataObjectPackage {
namespace {

constexpr const char* kPkgInfo = "MBDsQxOb";

using Bytes = std::vector<uint8_t>;

std::string checksum(const Bytes& bytes) { return platform::Digest::sha256Hex(bytes.data(), bytes.size()); }

Bytes binaryPlist(const PropertyList& value) { return platform::PropertyListCodec::toBinary(value); }

bool writeFile(const fs::path& path, const Bytes& bytes, std::string& error) {
    return platform::AtomicFile::writeWhole(path.string(), bytes.data(), bytes.size(), &error);
}
bool writeText(const fs::path& path, const std::string& text, std::string& error) {
    return platform::AtomicFile::writeWhole(path.string(), text.data(), text.size(), &error);
}

// Gives 8 bytes per row for howManyEntries() rows, even when the column's numbers are fewer or
// missing. With 5 rows and 3 numbers the result is 40 bytes, the last two values being NaN. The
// length thus always agrees with the "Rows" entry, which the reader compares with the file.
Bytes littleEndianDoubles(AmbrelColumn& column) {
    const int64_t rows = column.howManyEntries();
    Bytes out(size_t(rows) * sizeof(double));
    AmbrelColumn::Numbers numbers = column.numberVersion();
    const double* values = numbers ? numbers->constDoublePointer() : nullptr;
    const int64_t have = numbers ? std::min(rows, numbers->length()) : 0;
    for (int64_t r = 0; r < rows; ++r) {
        // NaN stands for a row without a number.
        uint64_t bits = std::bit_cast<uint64_t>(r < have && values ? values[r] : std::numeric_limits<double>::quiet_NaN());
        if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap64(bits);
        std::memcpy(out.data() + size_t(r) * 8, &bits, 8);
    }
    return out;
}

// One column on its way to disk: its file name inside the element's folder, its name and type for
// the structure lists, its row count and its encoded content.
struct DataFile {
    std::string file, name, type;
    int64_t rows = 0;
    Bytes bytes;
};

// Columns with a collapserType other than 0 are not looked at. All others need a name of their
// own, including those that fileKindFor later leaves out: two columns called "x" stop the export
// even if just one of them would be written.
bool namesAreUsable(const std::vector<AmbrelColumn*>& columns) {
    std::set<std::string> seen;
    for (AmbrelColumn* c : columns) {
        if (c->collapserType() != 0) continue;
        const std::string name = c->name().value_or(std::string());
        if (name.empty() || !seen.insert(name).second) return false;
    }
    return true;
}

// The short structure, used in both the version and the object. It needs names and types only, so
// it still works after fillPackage has freed the bytes.
PropertyList structureOf(const std::vector<DataFile>& files) {
    PropertyList list = PropertyList::array();
    for (const DataFile& f : files)
        list.push(PropertyList::dictionary({{"Type", PropertyList::string(f.type)}, {"Name", PropertyList::string(f.name)}}));
    return list;
}

// The package's files into `folder`; false with the reason in `error`.
bool fillPackage(const fs::path& folder, std::vector<DataFile>& files, std::string& error) {
    std::error_code ec;
    std::string uuid = AmbrelColumn::newUUID();
    // The identifier also names the element's folder, so it must not be empty.
    if (uuid.empty()) uuid = "Not supported on 10.4";
    // Seconds since the system clock's epoch, taken once so that element, version and object carry
    // the same time.
    const double time =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // create_directory returns false without an error code when the folder already exists, which
    // is why the message has a fallback.
    if (!fs::create_directory(folder / "Contents", ec) || !fs::create_directory(folder / uuid, ec)) {
        error = ec ? ec.message() : "could not make the package's folders";
        return false;
    }
    if (!writeText(folder / "Contents" / "PkgInfo", kPkgInfo, error)) return false;

    // Collects file name and checksum of each column file and then of DataElement.plist. It has to
    // be complete before it is encoded, since its own checksum goes into the version.
    PropertyList checksums = PropertyList::dictionary();
    PropertyList structure = PropertyList::array();
    uint64_t dataBytes = 0;
    for (DataFile& f : files) {
        if (!writeFile(folder / uuid / f.file, f.bytes, error)) return false;
        checksums.set(f.file, PropertyList::string(checksum(f.bytes)));
        // Counted here because the bytes are freed at the end of this pass.
        dataBytes += f.bytes.size();
        PropertyList entry = PropertyList::dictionary({{"File", PropertyList::string(f.file)},
                                                       {"Rows", PropertyList::integer(f.rows)},
                                                       {"Length", PropertyList::integer(int64_t(f.bytes.size()))}});
        if (!f.name.empty()) entry.set("Name", PropertyList::string(f.name));
        entry.set("Type", PropertyList::string(f.type));
        structure.push(entry);
        f.bytes = Bytes();  // written: the memory can go
    }
    const PropertyList element = PropertyList::dictionary({{"UUID", PropertyList::string(uuid)},
                                                           {"Size", PropertyList::integer(int64_t(dataBytes))},
                                                           {"Created By", PropertyList::string(userFullName())},
                                                           {"Structure", structure},
                                                           {"Type", PropertyList::string("Table")},
                                                           {"Time", PropertyList::real(time)}});
    // The same encoded bytes are written and hashed. Encoding the list a second time for the
    // checksum would rest on both results being identical.
    const Bytes elementBytes = binaryPlist(element);
    if (!writeFile(folder / uuid / "DataElement.plist", elementBytes, error)) return false;
    checksums.set("DataElement.plist", PropertyList::string(checksum(elementBytes)));
    const Bytes checksumBytes = binaryPlist(checksums);
    if (!writeFile(folder / uuid / "checksums.plist", checksumBytes, error)) return false;
    // This sum is stored twice: in checksums.sha256 beside the list, and under "Content" in the
    // version, where the reader takes it from.
    const std::string checksumOfChecksums = checksum(checksumBytes);
    if (!writeText(folder / uuid / "checksums.sha256", checksumOfChecksums, error)) return false;

    // The version counts its bytes in 32 bits.
    const uint64_t size = dataBytes + elementBytes.size() + checksumBytes.size();
    // The limit is 2147483647 bytes for column data, element and checksum list together; the
    // version and object files are not counted. Returning false here, after the data was written,
    // makes the replacement fail as a write error does.
    if (size > uint64_t(std::numeric_limits<int32_t>::max())) {
        error = "the data is too large for a data object (" + std::to_string(size) + " bytes)";
        return false;
    }
    const PropertyList shortStructure = structureOf(files);
    const PropertyList version = PropertyList::dictionary(
        {{"Type", PropertyList::string("Table")},
         {"Structure", shortStructure},
         {"Time", PropertyList::real(time)},
         {"Content", PropertyList::dictionary({{"Data", PropertyList::string(uuid)},
                                               {"SHA256", PropertyList::string(checksumOfChecksums)}})},
         {"Size", PropertyList::integer(int64_t(size))}});
    // The version's checksum goes into the object's "Versions" list. That list has one entry, at
    // position 0, and the reader derives the file name "0.plist" from this position.
    const Bytes versionBytes = binaryPlist(version);
    if (!writeFile(folder / "0.plist", versionBytes, error)) return false;
    const PropertyList object = PropertyList::dictionary(
        {{"Type", PropertyList::string("Table")},
         {"Versions", PropertyList::array({PropertyList::dictionary(
                          {{"SHA256", PropertyList::string(checksum(versionBytes))}, {"Time", PropertyList::real(time)}})})},
         {"Structure", shortStructure}});
    const Bytes objectBytes = binaryPlist(object);
    if (!writeFile(folder / "DataObject.plist", objectBytes, error)) return false;
    // Written last, since it covers DataObject.plist, which covers everything else through the
    // chain of checksums.
    return writeText(folder / "DataObject.sha256", checksum(objectBytes), error);
}

}  // namespace

namespace {
// A typed column whose every filled cell is a number, and at least one is:
// its numbers are what it holds.
bool holdsNumbersOnly(KRDataColumnSpecified& column) {
    const int64_t rows = column.howManyEntries();
    const auto numbers = column.numberVersion();
    // Fewer numbers than rows would let the loop below read past their end.
    if (!numbers || numbers->length() < rows) return false;
    const double* v = numbers->constDoublePointer();
    bool any = false;
    // An empty cell is valid and has no number.
    for (int64_t row = 0; row < rows; ++row) {
        // One cell that is not valid is enough to make the column a text column.
        if (!column.validEntryAtIndex(row)) return false;
        // Cells 1, empty, 3 give true. A column with nothing but empty cells gives false and is
        // stored as texts.
        any = any || !std::isnan(v[row]);
    }
    return any;
}
}  // namespace

// Decides how a column is stored, and the order of the tests matters: a typed column holding only
// numbers must be caught before the next test, which takes each typed column as texts. Some kinds
// are recognised by their class name instead of a cast. Whatever matches no test is left out of
// the package.
FileKind fileKindFor(AmbrelColumn& column) {
    if (column.collapserType() != 0) return FileKind::None;
    const std::string kind = column.className();
    if (auto* typed = dynamic_cast<KRDataColumnSpecified*>(&column); typed && holdsNumbersOnly(*typed))
        return FileKind::Binary;
    if (dynamic_cast<KRDataColumnSpecified*>(&column) || dynamic_cast<KRDataColumnDate*>(&column) ||
        dynamic_cast<KRDataColumnString*>(&column) || kind == "KRDataColumnStringExpression")
        return FileKind::Strings;
    if (dynamic_cast<KRDataColumnBinary*>(&column) || kind == "KRDataColumnExpression" ||
        kind == "KRDataColumnPlotAction" || kind == "KRDataColumnCategoryInterpolation" ||
        kind == "KRDataColumnFromCommand" || kind == "KRDataColumnNumberFromString")
        return FileKind::Binary;
    return FileKind::None;
}

std::string userFullName() { return DSFiles::userFullName(); }

// The names are tested first, then all columns are encoded, and only then is the folder touched,
// so a text column that cannot be encoded stops the export before anything is written. An empty
// selection of usable columns still gives a package, with an empty structure.
bool write(const std::vector<AmbrelColumn*>& columns, const std::string& path) {
    if (!namesAreUsable(columns)) {
        VQMessageCenter::addMessage("Column names are repeated");
        return false;
    }
    std::vector<DataFile> files;
    for (AmbrelColumn* c : columns) {
        const FileKind kind = fileKindFor(*c);
        if (kind == FileKind::None) continue;
        DataFile f;
        f.name = c->name().value_or(std::string());
        f.rows = c->howManyEntries();
        // Numbers follow the files, not the columns: when the second of three columns is skipped,
        // the third is stored as file 2.
        const std::string n = std::to_string(files.size() + 1);
        if (kind == FileKind::Strings) {
            PropertyList texts = PropertyList::array();
            AmbrelColumn::Strings list = c->stringList();
            // The row count is taken from the list itself, because the reader refuses a text file
            // whose length differs from "Rows".
            f.rows = int64_t(list.size());
            for (auto& t : list) texts.push(PropertyList::string(platform::PropertyListCodec::storableText(t)));
            f.file = n + ".strings";
            f.type = "String";
            f.bytes = binaryPlist(texts);
            // Even an empty list encodes to some bytes in a binary property list, so no bytes
            // means that the encoding failed.
            if (f.bytes.empty()) {
                VQMessageCenter::addMessageLongVersion("Write error", "The texts of \"" + f.name + "\" cannot be stored");
                return false;
            }
        } else {
            f.file = n + ".little";
            f.type = "Binary";
            f.bytes = littleEndianDoubles(*c);
        }
        files.push_back(std::move(f));
    }
    std::string error;
    // Only a data object is replaced: any other folder of that name stays whole.
    const auto isDataObject = [](const fs::path& folder) {
        return !platform::FolderMember::problem(folder, "DataObject.plist");
    };
    // The callback fills `error` when fillPackage fails, so `error` and `files` have to live until
    // this call returns.
    const platform::FolderReplacement result = platform::replaceFolderAtomically(
        path, [&](const fs::path& folder, const std::optional<fs::path>&) { return fillPackage(folder, files, error); },
        isDataObject);
    if (result == platform::FolderReplacement::Replaced) return true;
    // An empty error means that filling did not fail with a reason of its own, so the outcome of
    // the replacement is described instead.
    if (error.empty()) error = platform::describeFolderReplacement(result);
    VQMessageCenter::addMessageLongVersion("Write error", error);
    return false;
}

}  // namespace KRDataObjectPackage
