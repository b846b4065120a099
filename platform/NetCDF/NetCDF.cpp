/*
 * Answers metadata and value requests for a netCDF file from one of two sources, chosen once in
 * open. A file that begins with the letters CDF has its header checked and is then opened by the
 * library in this process; any other goes to an IsolatedReader, and the File carries -1 instead of
 * a library id. The File methods then follow one pattern: take the process-wide lock, answer from
 * the isolated reader if there is one, otherwise ask the library. Inquiry failures come out as
 * none, zero or an empty list rather than as an error text.
 */
#include "platform/NetCDF/NetCDF.h"

#include "platform/NetCDF/IsolatedReader.h"
#include "platform/NetCDF/NetCDFLibrary.h"

#include <netcdf.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace platform::NetCDF {

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

std::string nameOf(const char* buffer) { return std::string(buffer); }

// Null stands both for an unknown variable id and for a name the variable lacks. The result points
// into the reader's own list, so callers copy what they need while they still hold the lock.
const IsolatedReader::StoredAttribute* stored(const IsolatedReader& r, int variableId, const std::string& name) {
    const auto* list = r.attributes(variableId);
    if (!list) return nullptr;
    for (const auto& s : *list)
        if (s.attribute.name == name) return &s;
    return nullptr;
}

}  // namespace

// The 0 also serves as the test for "not a classic type": attributeNumbers refuses on it.
size_t sizeOfType(int type) {
    switch (type) {
        case Byte: case Char: return 1;
        case Short: return 2;
        case Int: case Float: return 4;
        case Double: return 8;
        default: return 0;
    }
}

// Example: an NC_INT64 variable is reported as Double, so a caller passing that type to read needs
// 8 bytes per value and gets the library's conversion to double.
int readType(int libraryType) {
    switch (libraryType) {
        case NC_UBYTE: case NC_USHORT: case NC_UINT: case NC_INT64: case NC_UINT64: return Double;
        default: return libraryType;
    }
}

LazyLibrary& library() {
    static LazyLibrary netCDF(AMBREL_SONAME_NETCDF);
    return netCDF;
}

std::recursive_mutex& libraryLock() {
    // Recursive because methods call one another with the lock held: dimensions() calls
    // dimension(), and attribute() by index ends in attribute() by name. A plain mutex would
    // deadlock there.
    static std::recursive_mutex lock;
    return lock;
}

namespace {

// Reads more and more of a classic file's start until its header is judged
// (at most 64 MiB, far beyond any real header).
bool classicHeaderFits(const std::filesystem::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<uint8_t> bytes;
    HeaderCheck check = HeaderCheck::NeedMore;
    // The sizes tried are 64 KiB, 256 KiB, 1 MiB, 4 MiB, 16 MiB and 64 MiB. Each pass reads again
    // from the first byte, since the check judges a buffer that starts where the file does.
    for (size_t want = 64 * 1024; check == HeaderCheck::NeedMore && want <= (size_t(64) << 20); want *= 4) {
        bytes.resize(want);
        std::rewind(f);
        const size_t got = std::fread(bytes.data(), 1, want, f);
        bytes.resize(got);
        // A short read means the buffer reaches the end of the file. A file of exactly 64 KiB
        // fills the first buffer, so only a second pass, if the check asks for one, comes up short
        // and settles it.
        check = checkClassicHeader(bytes, got < want);
    }
    std::fclose(f);
    // A header still undecided after the largest pass is refused like a damaged one.
    return check == HeaderCheck::Sound;
}

// A file that cannot be opened or has fewer than three bytes answers false, which sends it to the
// isolated reader rather than to the library here.
bool startsLikeClassic(const std::filesystem::path& path) {
    char magic[3] = {0, 0, 0};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    const bool classic = std::fread(magic, 1, 3, f) == 3 && magic[0] == 'C' && magic[1] == 'D' && magic[2] == 'F';
    std::fclose(f);
    return classic;
}

}  // namespace

std::unique_ptr<File> File::open(const std::string& path, std::string* error) {
    std::error_code ec;
    // An absolute path is never read as a remote address by the library.
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // Links to regular files pass, as is_regular_file follows them. Directories, pipes and devices
    // are refused before anything tries to read from them.
    if (path.empty() || ec || !std::filesystem::is_regular_file(absolute, ec)) {
        if (error) *error = "No such file";
        return nullptr;
    }
    // The library sizes its tables by the header's counts: a classic header is
    // checked against the file first, so a damaged one cannot ask for more.
    if (startsLikeClassic(absolute) && !classicHeaderFits(absolute)) {
        if (error) *error = "The header of the file is damaged";
        return nullptr;
    }
    // Opened here, before a reader process starts, which then has it too.
    if (std::string why; !library().available(&why)) {
        if (error) *error = why;
        return nullptr;
    }
    // The header check above uses plain file reads and needs no lock. From here the lock is held
    // to the end, so while a child opens its file, other threads' calls on any File wait.
    Guard guard(libraryLock());
    if (!startsLikeClassic(absolute)) {
        // netCDF-4 (HDF5) or nothing the library reads: never opened in this process.
        auto isolated = IsolatedReader::open(absolute.string(), error);
        if (!isolated) return nullptr;
        // The id of -1 must never reach the library: every method that uses id_ tests isolated_
        // first, and so must any new one.
        return std::unique_ptr<File>(new File(-1, false, std::move(isolated)));
    }
    int id = -1;
    const int status = NETCDF(nc_open)(absolute.c_str(), NC_NOWRITE, &id);
    if (status != NC_NOERR) {
        if (error) *error = NETCDF(nc_strerror)(status);
        return nullptr;
    }
    // Zero is none of the three formats below, so without an answer from the library the file
    // counts as not classic.
    int format = 0;
    NETCDF(nc_inq_format)(id, &format);
    const bool classic = format == NC_FORMAT_CLASSIC || format == NC_FORMAT_64BIT_OFFSET ||
                         format == NC_FORMAT_64BIT_DATA;
    return std::unique_ptr<File>(new File(id, classic, nullptr));
}

File::File(int id, bool classic, std::unique_ptr<IsolatedReader> isolated)
    : id_(id), classic_(classic), isolated_(std::move(isolated)) {}

File::~File() {
    Guard guard(libraryLock());
    if (!isolated_) NETCDF(nc_close)(id_);
    // Reset by hand so that the reader goes while the lock is held. Left to member destruction, it
    // would go after the guard had released the lock.
    isolated_.reset();
}

std::string File::failure() const {
    Guard guard(libraryLock());
    // Returned as a copy made under the lock, because a read on another thread may change the
    // reader's reason.
    return isolated_ ? isolated_->failure() : std::string();
}

std::vector<Dimension> File::dimensions() const {
    Guard guard(libraryLock());
    if (isolated_) return isolated_->dimensions();
    int count = 0;
    std::vector<Dimension> out;
    // Asked twice: first with no array, to learn the count, then with an array of that size. The
    // last argument, 0, leaves out dimensions of parent groups.
    if (NETCDF(nc_inq_dimids)(id_, &count, nullptr, 0) != NC_NOERR || count <= 0) return out;
    std::vector<int> ids(static_cast<size_t>(count));
    if (NETCDF(nc_inq_dimids)(id_, &count, ids.data(), 0) != NC_NOERR) return out;
    // A dimension whose inquiry fails is left out, so the list can be shorter than the count, and
    // a position in it is not an id.
    for (int id : ids)
        if (auto d = dimension(id)) out.push_back(*d);
    return out;
}

std::optional<Dimension> File::dimension(int id) const {
    Guard guard(libraryLock());
    if (isolated_) {
        for (const auto& d : isolated_->dimensions())
            if (d.id == id) return d;
        return std::nullopt;
    }
    // The library is not told the buffer's size; it needs room for the longest name and its
    // closing zero.
    char name[NC_MAX_NAME + 1] = {0};
    size_t length = 0;
    if (NETCDF(nc_inq_dim)(id_, id, name, &length) != NC_NOERR) return std::nullopt;
    return Dimension{id, nameOf(name), length};
}

int File::variableCount() const {
    Guard guard(libraryLock());
    if (isolated_) return int(isolated_->variables().size());
    int count = 0;
    if (NETCDF(nc_inq_nvars)(id_, &count) != NC_NOERR) return 0;
    return count;
}

std::optional<Variable> File::variable(int id) const {
    Guard guard(libraryLock());
    if (isolated_) {
        const auto& all = isolated_->variables();
        // The id serves as the index, and the entry there must carry the same id. variableCount()
        // counts entries that fail this test too, so a caller walking from 0 to the count must be
        // ready for none.
        if (id < 0 || size_t(id) >= all.size() || all[size_t(id)].id != id) return std::nullopt;
        return all[size_t(id)];
    }
    char name[NC_MAX_NAME + 1] = {0};
    nc_type type = 0;
    int ndims = 0, natts = 0;
    // The dimension ids are not asked for yet, as their number is unknown. The range test has to
    // come before the resize, where a negative count would turn into a huge size.
    if (NETCDF(nc_inq_var)(id_, id, name, &type, &ndims, nullptr, &natts) != NC_NOERR || ndims < 0 ||
        ndims > NC_MAX_VAR_DIMS)
        return std::nullopt;
    Variable v;
    v.id = id;
    v.name = nameOf(name);
    v.type = readType(type);
    v.attributeCount = natts;
    v.dimensionIds.resize(size_t(ndims));
    // A scalar variable has no dimensions, and the data pointer of its empty vector may be null,
    // so the call is skipped.
    if (ndims > 0 && NETCDF(nc_inq_vardimid)(id_, id, v.dimensionIds.data()) != NC_NOERR) return std::nullopt;
    return v;
}

std::optional<int> File::variableIdByName(const std::string& name) const {
    Guard guard(libraryLock());
    if (isolated_) {
        for (const auto& v : isolated_->variables())
            if (v.id >= 0 && v.name == name) return v.id;
        return std::nullopt;
    }
    int id = -1;
    if (NETCDF(nc_inq_varid)(id_, name.c_str(), &id) != NC_NOERR) return std::nullopt;
    return id;
}

std::optional<Attribute> File::attribute(int variableId, int index) const {
    Guard guard(libraryLock());
    if (isolated_) {
        const auto* list = isolated_->attributes(variableId);
        if (!list || index < 0 || size_t(index) >= list->size()) return std::nullopt;
        return (*list)[size_t(index)].attribute;
    }
    // The library looks attributes up by name, so the index is first turned into a name. The lock
    // stays held across both steps.
    char name[NC_MAX_NAME + 1] = {0};
    if (NETCDF(nc_inq_attname)(id_, variableId, index, name) != NC_NOERR) return std::nullopt;
    return attribute(variableId, nameOf(name));
}

std::optional<Attribute> File::attribute(int variableId, const std::string& name) const {
    Guard guard(libraryLock());
    if (isolated_) {
        const auto* s = stored(*isolated_, variableId, name);
        return s ? std::optional<Attribute>(s->attribute) : std::nullopt;
    }
    nc_type type = 0;
    size_t length = 0;
    if (NETCDF(nc_inq_att)(id_, variableId, name.c_str(), &type, &length) != NC_NOERR) return std::nullopt;
    return Attribute{name, readType(type), length};
}

std::optional<std::string> File::attributeText(int variableId, const std::string& name, size_t length) const {
    Guard guard(libraryLock());
    if (isolated_) {
        const auto* s = stored(*isolated_, variableId, name);
        // A stored text shorter than asked is a failure; a longer one is cut. Asking 3 of "metre"
        // gives "met", asking 6 gives none.
        if (!s || s->text.size() < length) return std::nullopt;
        return s->text.substr(0, length);
    }
    // The library writes every value the attribute holds, whatever was asked.
    size_t held = 0;
    // The buffer follows the length held now, not the caller's. With 10 characters held and 4
    // asked, 10 are read and then cut to 4; with 12 asked, the answer is none.
    if (NETCDF(nc_inq_attlen)(id_, variableId, name.c_str(), &held) != NC_NOERR || held < length) return std::nullopt;
    std::string out(held, '\0');
    if (held > 0 && NETCDF(nc_get_att_text)(id_, variableId, name.c_str(), out.data()) != NC_NOERR) return std::nullopt;
    out.resize(length);
    return out;
}

std::optional<std::vector<double>> File::attributeNumbers(int variableId, const std::string& name, int type,
                                                          size_t length) const {
    // The type only decides whether the request is accepted. The conversion to double follows the
    // type the attribute is stored with, and text has none.
    if (sizeOfType(type) == 0 || type == Char) return std::nullopt;
    Guard guard(libraryLock());
    if (isolated_) {
        const auto* s = stored(*isolated_, variableId, name);
        if (!s || s->numbers.size() < length) return std::nullopt;
        return std::vector<double>(s->numbers.begin(), s->numbers.begin() + std::ptrdiff_t(length));
    }
    // The library writes every value the attribute holds, whatever was asked.
    size_t held = 0;
    if (NETCDF(nc_inq_attlen)(id_, variableId, name.c_str(), &held) != NC_NOERR || held < length) return std::nullopt;
    std::vector<double> out(held);
    if (held > 0 && NETCDF(nc_get_att_double)(id_, variableId, name.c_str(), out.data()) != NC_NOERR) return std::nullopt;
    out.resize(length);
    return out;
}

bool File::read(int variableId, const std::vector<size_t>& start, const std::vector<size_t>& count, int type,
                void* into) const {
    // The library reads one entry per dimension from each array without knowing their lengths, so
    // both must have as many entries as the variable has dimensions. Only their agreement with
    // each other is tested here.
    if (start.size() != count.size()) return false;
    // For scalar variables both vectors are empty and their data pointers may be null; this gives
    // the library a valid address instead.
    static const size_t none[1] = {0};
    const size_t* s = start.empty() ? none : start.data();
    const size_t* c = count.empty() ? none : count.data();
    Guard guard(libraryLock());
    if (isolated_) return isolated_->read(variableId, start, count, type, into);
    int status;
    // The type sets the width written to the caller's buffer, whatever the file stores: counts of
    // 2 and 3 read as Short fill 6 values, 12 bytes.
    switch (type) {
        case Byte: status = NETCDF(nc_get_vara_schar)(id_, variableId, s, c, static_cast<signed char*>(into)); break;
        case Char: status = NETCDF(nc_get_vara_text)(id_, variableId, s, c, static_cast<char*>(into)); break;
        case Short: status = NETCDF(nc_get_vara_short)(id_, variableId, s, c, static_cast<short*>(into)); break;
        case Int: status = NETCDF(nc_get_vara_int)(id_, variableId, s, c, static_cast<int*>(into)); break;
        case Float: status = NETCDF(nc_get_vara_float)(id_, variableId, s, c, static_cast<float*>(into)); break;
        case Double: status = NETCDF(nc_get_vara_double)(id_, variableId, s, c, static_cast<double*>(into)); break;
        default: return false;
    }
    // A value that does not fit the requested type is a range error and also gives false. The
    // buffer may have been written to by then, so its contents mean nothing after a failure.
    return status == NC_NOERR;
}

}  // namespace platform::NetCDF
