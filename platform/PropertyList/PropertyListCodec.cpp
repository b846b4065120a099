#include "platform/PropertyList/PropertyListCodec.h"

#include "platform/PropertyList/BinaryPlistScan.h"
#include "platform/PropertyList/BinaryPlistWriter.h"
#include "platform/PropertyList/XmlPlistScan.h"
#include "platform/Files/AtomicFile.h"

#include <plist/plist.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <locale.h>
#include <memory>
#include <new>
#include <system_error>

namespace platform {

namespace {

// Nesting deeper than this is refused rather than risking the stack. Input is
// checked before libplist sees it: libplist itself would overflow the stack
// on deep nesting (parsing binary, freeing a parsed tree).
constexpr int kMaxDepth = 512;

// A binary file may refer to one object many times; libplist copies it at
// every reference, so 60 arrays each holding the next one twice (140 bytes)
// would expand to 2^60 nodes. Files whose tree would pass the limit below are
// refused before libplist parses them. Honest writers cost the file about a
// byte of reference per value or more; one that shares equal containers (rows
// repeated in a table) may reach a few hundred values per byte. A few
// thousand values per byte leave them room, while a 140-byte file stays below
// 600,000 values. libplist takes about 100 bytes per node and the
// PropertyList read from it some 50 more, so the absolute cap keeps any read
// below about 600 MB (and a few seconds).
constexpr uint64_t kMaxNodesPerInputByte = 4096;
constexpr uint64_t kMaxNodes = 4'000'000;
// The data and text bytes that shared objects may expand to: 16 times the
// file, at least 64 MB and at most 1 GB (a file without shared objects is
// within whatever its size).
constexpr uint64_t kExpandedBytesPerInputByte = 16;
constexpr uint64_t kMinExpandedBytes = uint64_t(64) << 20;
constexpr uint64_t kMaxExpandedBytes = uint64_t(1) << 30;

thread_local std::string tLastError;

bool failWith(std::string why) {
    tLastError = std::move(why);
    return false;
}

std::nullopt_t refuse(std::string why) {
    failWith(std::move(why));
    return std::nullopt;
}

std::string tooDeep() {
    return "The property list is nested more than " + std::to_string(kMaxDepth) + " levels deep.";
}

// libplist formats and parses reals with the C library, so it runs under the
// C locale for the length of one call (per thread, never the process locale).
class CLocaleScope {
public:
    CLocaleScope() {
        c_ = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        if (c_) old_ = uselocale(c_);
    }
    ~CLocaleScope() {
        if (c_) {
            uselocale(old_);
            freelocale(c_);
        }
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t c_ = static_cast<locale_t>(nullptr);
    locale_t old_ = static_cast<locale_t>(nullptr);
};

struct NodeOwner {
    plist_t node = nullptr;
    ~NodeOwner() {
        if (node) plist_free(node);
    }
};

plist_t toNode(const PropertyList& value, int depth);

size_t validSequenceAt(const unsigned char* p, size_t n) {
    uint32_t codePoint = 0;
    return BinaryPlistWriter::utf8SequenceAt(p, n, &codePoint);
}

// Text libplist can write faithfully: valid UTF-8 without NUL characters
// (libplist would cut a text at a NUL and garble bytes that are not UTF-8).
bool isWritableText(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0, n = text.size(); i < n;) {
        const size_t length = validSequenceAt(p + i, n - i);
        if (length == 0 || p[i] == 0) return false;
        i += length;
    }
    return true;
}

// Refuses a text with a reason that shows its start, as the user may know it.
plist_t unwritableText(const std::string& text) {
    std::string shown = PropertyListCodec::storableText(text.substr(0, std::min<size_t>(text.size(), 40)));
    failWith("The text \"" + shown + "\" holds a NUL character or bytes that are not UTF-8, which the format cannot store.");
    return nullptr;
}

plist_t newDateNode(double seconds) {
    if (!std::isfinite(seconds)) return nullptr;
    double whole = std::floor(seconds);
    if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max())
        return nullptr;
    auto usec = static_cast<int32_t>(std::llround((seconds - whole) * 1e6));
    auto sec = static_cast<int32_t>(whole);
    if (usec >= 1000000) {
        if (sec == std::numeric_limits<int32_t>::max()) return nullptr;
        ++sec;
        usec -= 1000000;
    }
    return plist_new_date(sec, usec);
}

plist_t toContainerNode(const PropertyList& value, int depth) {
    if (value.isArray()) {
        plist_t node = plist_new_array();
        for (const PropertyList& item : value.asArray()) {
            plist_t child = toNode(item, depth + 1);
            if (!child) {
                plist_free(node);
                return nullptr;
            }
            plist_array_append_item(node, child);
        }
        return node;
    }
    plist_t node = plist_new_dict();
    for (const auto& [key, item] : value.entries()) {
        plist_t child = toNode(item, depth + 1);
        if (!child) {
            plist_free(node);
            return nullptr;
        }
        if (!isWritableText(key)) {
            plist_free(child);
            plist_free(node);
            return unwritableText(key);
        }
        plist_dict_set_item(node, key.c_str(), child);
    }
    return node;
}

plist_t toNode(const PropertyList& value, int depth) {
    if (depth > kMaxDepth) {
        failWith(tooDeep());
        return nullptr;
    }
    switch (value.kind()) {
    case PropertyList::Kind::None:
        failWith("The property list holds a missing value, which no format can store.");
        return nullptr;
    case PropertyList::Kind::Boolean: return plist_new_bool(value.asBool() ? 1 : 0);
    case PropertyList::Kind::Integer:
        return plist_new_uint(value.isUnsignedInteger() ? value.asUnsigned()
                                                        : static_cast<uint64_t>(value.asInteger()));
    case PropertyList::Kind::Real: return plist_new_real(value.asReal());
    case PropertyList::Kind::Date:
        if (plist_t date = newDateNode(value.asDate())) return date;
        failWith("The property list holds a date outside the years the format can store.");
        return nullptr;
    case PropertyList::Kind::Data: {
        const auto& bytes = value.asData();
        return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    case PropertyList::Kind::String:
        if (!isWritableText(value.asString())) return unwritableText(value.asString());
        return plist_new_string(value.asString().c_str());
    case PropertyList::Kind::Array:
    case PropertyList::Kind::Dictionary: return toContainerNode(value, depth);
    }
    return nullptr;
}

std::optional<PropertyList> fromNode(plist_t node, int depth);
// Set while fromDataKeepingUIDs reads.
thread_local bool keepUIDs = false;

// Memory libplist hands out for the caller to free (iterators, keys), freed
// also when building the value runs out of memory.
struct Freed {
    void operator()(void* p) const { std::free(p); }
};
using Owned = std::unique_ptr<void, Freed>;

// By iterator: libplist finds an item of a parsed array by walking the list
// from its start, so reading item after item by index is quadratic.
std::optional<PropertyList> fromArrayNode(plist_t node, int depth) {
    PropertyList::Array items;
    items.reserve(plist_array_get_size(node));
    plist_array_iter it = nullptr;
    plist_array_new_iter(node, &it);
    Owned iterator(it);
    if (!it) return PropertyList::array();
    while (true) {
        plist_t child = nullptr;
        plist_array_next_item(node, it, &child);
        if (!child) break;
        auto item = fromNode(child, depth + 1);
        if (!item) return std::nullopt;
        items.push_back(std::move(*item));
    }
    return PropertyList::array(std::move(items));
}

std::optional<PropertyList> fromDictNode(plist_t node, int depth) {
    PropertyList::Dictionary entries;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(node, &it);
    Owned iterator(it);
    if (!it) return PropertyList::dictionary();
    while (true) {
        char* rawKey = nullptr;
        plist_t child = nullptr;
        plist_dict_next_item(node, it, &rawKey, &child);
        Owned key(rawKey);
        if (!child) break;
        auto item = fromNode(child, depth + 1);
        if (!item || !rawKey) return std::nullopt;
        entries.emplace_back(rawKey, std::move(*item));
    }
    return PropertyList::dictionary(std::move(entries));
}

// libplist hands every integer over as 64 bits without its sign; only its
// own text of the node tells a negative number from one above INT64_MAX
// (which a binary list stores in 16 bytes). Asked for those values alone.
bool writesAsNegative(plist_t node) {
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(node, &xml, &length);
    if (!xml) return true;
    const std::string_view text(xml, length);
    const bool negative = text.find("<integer>-") != std::string_view::npos;
    plist_to_xml_free(xml);
    return negative;
}

std::optional<PropertyList> fromNode(plist_t node, int depth) {
    if (!node || depth > kMaxDepth) return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return PropertyList::boolean(b != 0);
    }
    case PLIST_UINT:
    case PLIST_UID: {
        uint64_t v = 0;
        const bool uid = plist_get_node_type(node) == PLIST_UID;
        if (uid) plist_get_uid_val(node, &v);
        else plist_get_uint_val(node, &v);
        // A keyed archive's references stay apart from its integers, in the
        // form its XML text gives them.
        if (uid && keepUIDs)
            return PropertyList::dictionary({{"CF$UID", PropertyList::integer(static_cast<int64_t>(v))}});
        if (!uid && v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) && !writesAsNegative(node))
            return PropertyList::unsignedInteger(v);
        return PropertyList::integer(static_cast<int64_t>(v));
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return PropertyList::real(d);
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // libplist reads a negative binary date as the truncated seconds and
        // the positive size of the fraction (-1.75 as -1 and 750000).
        if (sec < 0 && usec > 0) usec = -usec;
        return PropertyList::date(static_cast<double>(sec) + usec / 1e6);
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        return PropertyList::data(bytes, bytes ? length : 0);
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        return PropertyList::string(text ? std::string(text, length) : std::string());
    }
    case PLIST_ARRAY: return fromArrayNode(node, depth);
    case PLIST_DICT: return fromDictNode(node, depth);
    default: return std::nullopt;
    }
}

bool startsWithBinaryMagic(const void* bytes, size_t length) {
    return length >= 8 && std::memcmp(bytes, "bplist00", 8) == 0;
}

// Reading (the public functions below catch what these throw).

std::optional<PropertyList> readNodeTree(plist_t node, const char* format) {
    auto value = fromNode(node, 0);
    if (!value) return refuse(std::string("The data is not a valid ") + format + " property list.");
    return value;
}

std::optional<PropertyList> readXML(std::string_view text) {
    if (text.empty()) return refuse("The data is empty: it is no property list.");
    if (text.size() > std::numeric_limits<uint32_t>::max())
        return refuse("The property list is larger than 4 GB.");
    // Not XML; and a NUL inside a string or key would stop libplist.
    if (text.find('\0') != std::string_view::npos)
        return refuse("The data holds a NUL character: it is no XML property list.");
    if (!xmlPlistNestingWithin(text, kMaxDepth)) return refuse(tooDeep());
    CLocaleScope locale;
    NodeOwner root;
    plist_from_xml(text.data(), static_cast<uint32_t>(text.size()), &root.node);
    return readNodeTree(root.node, "XML");
}

std::optional<PropertyList> readBinary(const void* bytes, size_t length) {
    if (!bytes || !startsWithBinaryMagic(bytes, length))
        return refuse("The data is not a binary property list.");
    if (length > std::numeric_limits<uint32_t>::max())
        return refuse("The property list is larger than 4 GB.");
    const auto* data = static_cast<const unsigned char*>(bytes);
    if (!binaryPlistStringsAreSafe(data, length))
        return refuse("The binary property list holds a text with a NUL character.");
    const uint64_t maxValues = PropertyListCodec::maxBinaryValues(length);
    const uint64_t maxBytes = PropertyListCodec::maxBinaryExpandedBytes(length);
    switch (checkBinaryPlistTree(data, length, kMaxDepth, maxValues, maxBytes)) {
    case BinaryPlistTree::Within: break;
    case BinaryPlistTree::TooDeep: return refuse(tooDeep());
    case BinaryPlistTree::HoldsItself:
        return refuse("The binary property list holds a container inside itself.");
    case BinaryPlistTree::TooLarge:
        return refuse("The binary property list is refused: its shared objects would expand to more than " +
                      std::to_string(maxValues) + " values or " + std::to_string(maxBytes) +
                      " bytes of data and text, too many for a file of " + std::to_string(length) + " bytes.");
    }
    CLocaleScope locale;
    NodeOwner root;
    plist_from_bin(static_cast<const char*>(bytes), static_cast<uint32_t>(length), &root.node);
    return readNodeTree(root.node, "binary");
}

// Says why a read or write failed with an exception, without throwing again
// (memory may still be short).
void noteException(const char* what, const char* detail) noexcept {
    try {
        tLastError = detail ? std::string("Could not ") + what + " the property list (" + detail + ")."
                            : std::string("Not enough memory to ") + what + " the property list.";
    } catch (...) {
        tLastError.clear();
    }
}

// Runs one read or write so that nothing it throws leaves the codec: running
// out of memory (or any other failure) is reported and answers `failed`.
template <class Result, class Work>
Result guarded(const char* what, Result failed, Work&& work) {
    tLastError.clear();
    try {
        return work();
    } catch (const std::bad_alloc&) {
        noteException(what, nullptr);
    } catch (const std::exception& e) {
        noteException(what, e.what());
    }
    return failed;
}

} // namespace

namespace PropertyListCodec {

const std::string& lastError() { return tLastError; }

std::string storableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    size_t i = 0;
    while (i < text.size()) {
        const size_t length = validSequenceAt(p + i, text.size() - i);
        if (length == 0 || p[i] == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD, the replacement character
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

bool isStorableText(std::string_view text) { return isWritableText(text); }

uint64_t maxBinaryExpandedBytes(size_t length) {
    const uint64_t bytes = length;
    if (bytes >= kMaxExpandedBytes / kExpandedBytesPerInputByte) return std::max(bytes, kMaxExpandedBytes);
    return std::max(bytes * kExpandedBytesPerInputByte, kMinExpandedBytes);
}

uint64_t maxBinaryValues(size_t length) {
    const uint64_t bytes = length;
    if (bytes > kMaxNodes / kMaxNodesPerInputByte) return kMaxNodes;
    return bytes * kMaxNodesPerInputByte;
}

std::string toXML(const PropertyList& value) {
    return guarded("write", std::string(), [&]() -> std::string {
        CLocaleScope locale;
        NodeOwner root{toNode(value, 0)};
        if (!root.node) return {};
        char* text = nullptr;
        uint32_t length = 0;
        plist_to_xml(root.node, &text, &length);
        if (!text) return {};
        std::unique_ptr<char, void (*)(char*)> owned(text, plist_to_xml_free);
        return std::string(text, length);
    });
}

// Written by our own writer: libplist's takes time growing with the square
// of the number of values (its table of written values has a fixed size).
std::vector<uint8_t> toBinary(const PropertyList& value) {
    return guarded("write", std::vector<uint8_t>(), [&]() -> std::vector<uint8_t> {
        std::string why;
        std::optional<std::vector<uint8_t>> bytes = BinaryPlistWriter::write(value, kMaxDepth, &why);
        if (!bytes) {
            failWith(why);
            return {};
        }
        return std::move(*bytes);
    });
}

std::optional<PropertyList> fromXML(std::string_view text) {
    return guarded("read", std::optional<PropertyList>(), [&] { return readXML(text); });
}

std::optional<PropertyList> fromBinary(const void* bytes, size_t length) {
    return guarded("read", std::optional<PropertyList>(), [&] { return readBinary(bytes, length); });
}

std::optional<PropertyList> fromBinary(const std::vector<uint8_t>& bytes) {
    return fromBinary(bytes.data(), bytes.size());
}

std::optional<PropertyList> fromData(const void* bytes, size_t length) {
    if (!bytes || length == 0)
        return guarded("read", std::optional<PropertyList>(), [] {
            return std::optional<PropertyList>(refuse("The data is empty: it is no property list."));
        });
    if (startsWithBinaryMagic(bytes, length)) return fromBinary(bytes, length);
    return fromXML(std::string_view(static_cast<const char*>(bytes), length));
}

std::optional<PropertyList> fromData(const std::vector<uint8_t>& bytes) {
    return fromData(bytes.data(), bytes.size());
}

std::optional<PropertyList> fromDataKeepingUIDs(const void* bytes, size_t length) {
    struct Scope {
        Scope() { keepUIDs = true; }
        ~Scope() { keepUIDs = false; }
    } scope;
    return fromData(bytes, length);
}

std::optional<PropertyList> readFile(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    bool read = guarded("read", false, [&] {
        const std::string quoted = "\"" + path.string() + "\"";
        // Opened without waiting, so that a pipe in the file's place is
        // refused instead of hanging the reader.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return failWith("Could not open the file " + quoted + ".");
        struct Closer {
            int fd;
            ~Closer() { ::close(fd); }
        } closer{fd};
        struct stat st {};
        if (::fstat(fd, &st) != 0) return failWith("Could not read the file " + quoted + ".");
        if (!S_ISREG(st.st_mode)) return failWith("The file " + quoted + " is not a regular file.");
        if (uint64_t(st.st_size) > std::numeric_limits<uint32_t>::max())
            return failWith("The property list " + quoted + " is larger than 4 GB.");
        bytes.resize(size_t(st.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return failWith("Could not read the file " + quoted + ".");
            if (n == 0) break;  // cut short while being read: what is there is judged
            done += size_t(n);
        }
        bytes.resize(done);
        return true;
    });
    if (!read) return std::nullopt;
    return fromData(bytes);
}

bool writeFile(const std::filesystem::path& path, const PropertyList& value, Format format) {
    std::vector<uint8_t> bytes;
    if (format == Format::XML) {
        std::string text = toXML(value);
        bytes.assign(text.begin(), text.end());
    } else {
        bytes = toBinary(value);
    }
    if (bytes.empty()) return false;
    return platform::AtomicFile::writeWhole(path.string(), bytes.data(), bytes.size());
}

} // namespace PropertyListCodec

}  // namespace platform
