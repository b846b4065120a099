#include "platform/PropertyList/PropertyListCodec.h"

#include "platform/PropertyList/BinaryPlistScan.h"
#include "platform/PropertyList/XmlPlistScan.h"
#include "platform/Files/AtomicFile.h"

#include <plist/plist.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <locale.h>

namespace {

// Nesting deeper than this is refused rather than risking the stack. Input is
// checked before libplist sees it: libplist itself would overflow the stack
// on deep nesting (parsing binary, freeing a parsed tree).
constexpr int kMaxDepth = 512;

// A binary file may refer to one object many times; libplist copies it at
// every reference, so 60 arrays each holding the next one twice (400 bytes)
// would expand to 2^60 nodes. Files whose tree would pass this many nodes are
// refused before libplist parses them. libplist takes about 100 bytes per
// node and the PropertyList read from it some 40 more, so 50 million nodes
// already need about 7 GB: more cannot be held sensibly. Honest writers share
// scalars at most, so each node costs the file a reference of its own (1
// byte under 256 objects, 2 under 65536, 4 past that) and nearly always an
// object and its offset too: ordinary files of a few hundred MB stay within.
constexpr uint64_t kMaxNodes = 50'000'000;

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

// Text libplist can write faithfully: valid UTF-8 without NUL characters
// (libplist would cut a text at a NUL and garble bytes that are not UTF-8).
bool isWritableText(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char c = p[i];
        if (c == 0) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
        if (extra == 0 || n - i <= extra) return false;
        uint32_t cp = c & (0x3F >> extra);
        for (size_t k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        static const uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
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
            return nullptr;
        }
        plist_dict_set_item(node, key.c_str(), child);
    }
    return node;
}

plist_t toNode(const PropertyList& value, int depth) {
    if (depth > kMaxDepth) return nullptr;
    switch (value.kind()) {
    case PropertyList::Kind::None: return nullptr;
    case PropertyList::Kind::Boolean: return plist_new_bool(value.asBool() ? 1 : 0);
    case PropertyList::Kind::Integer:
        return plist_new_uint(value.isUnsignedInteger() ? value.asUnsigned()
                                                        : static_cast<uint64_t>(value.asInteger()));
    case PropertyList::Kind::Real: return plist_new_real(value.asReal());
    case PropertyList::Kind::Date: return newDateNode(value.asDate());
    case PropertyList::Kind::Data: {
        const auto& bytes = value.asData();
        return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    case PropertyList::Kind::String:
        if (!isWritableText(value.asString())) return nullptr;
        return plist_new_string(value.asString().c_str());
    case PropertyList::Kind::Array:
    case PropertyList::Kind::Dictionary: return toContainerNode(value, depth);
    }
    return nullptr;
}

std::optional<PropertyList> fromNode(plist_t node, int depth);

std::optional<PropertyList> fromArrayNode(plist_t node, int depth) {
    PropertyList out = PropertyList::array();
    uint32_t n = plist_array_get_size(node);
    for (uint32_t i = 0; i < n; ++i) {
        auto item = fromNode(plist_array_get_item(node, i), depth + 1);
        if (!item) return std::nullopt;
        out.push(std::move(*item));
    }
    return out;
}

std::optional<PropertyList> fromDictNode(plist_t node, int depth) {
    PropertyList::Dictionary entries;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(node, &it);
    if (!it) return PropertyList::dictionary();
    bool ok = true;
    while (true) {
        char* key = nullptr;
        plist_t child = nullptr;
        plist_dict_next_item(node, it, &key, &child);
        if (!child) {
            std::free(key);
            break;
        }
        auto item = fromNode(child, depth + 1);
        if (!item || !key) {
            std::free(key);
            ok = false;
            break;
        }
        entries.emplace_back(key, std::move(*item));
        std::free(key);
    }
    std::free(it);
    if (!ok) return std::nullopt;
    return PropertyList::dictionary(std::move(entries));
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
        if (plist_get_node_type(node) == PLIST_UID) plist_get_uid_val(node, &v);
        else plist_get_uint_val(node, &v);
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
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        PropertyList out = PropertyList::data(bytes, bytes ? length : 0);
        std::free(bytes);
        return out;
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

} // namespace

namespace PropertyListCodec {

std::string toXML(const PropertyList& value) {
    CLocaleScope locale;
    NodeOwner root{toNode(value, 0)};
    if (!root.node) return {};
    char* text = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.node, &text, &length);
    if (!text) return {};
    std::string out(text, length);
    plist_to_xml_free(text);
    return out;
}

std::vector<uint8_t> toBinary(const PropertyList& value) {
    CLocaleScope locale;
    NodeOwner root{toNode(value, 0)};
    if (!root.node) return {};
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.node, &bytes, &length);
    if (!bytes) return {};
    std::vector<uint8_t> out(bytes, bytes + length);
    plist_to_bin_free(bytes);
    return out;
}

std::optional<PropertyList> fromXML(std::string_view text) {
    if (text.empty() || text.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    // Not XML; and a NUL inside a string or key would stop libplist.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    if (!xmlPlistNestingWithin(text, kMaxDepth)) return std::nullopt;
    CLocaleScope locale;
    NodeOwner root;
    plist_from_xml(text.data(), static_cast<uint32_t>(text.size()), &root.node);
    return fromNode(root.node, 0);
}

std::optional<PropertyList> fromBinary(const void* bytes, size_t length) {
    if (!bytes || !startsWithBinaryMagic(bytes, length) ||
        length > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    const auto* data = static_cast<const unsigned char*>(bytes);
    if (!binaryPlistStringsAreSafe(data, length) ||
        !binaryPlistTreeWithin(data, length, kMaxDepth, kMaxNodes))
        return std::nullopt;
    CLocaleScope locale;
    NodeOwner root;
    plist_from_bin(static_cast<const char*>(bytes), static_cast<uint32_t>(length), &root.node);
    return fromNode(root.node, 0);
}

std::optional<PropertyList> fromBinary(const std::vector<uint8_t>& bytes) {
    return fromBinary(bytes.data(), bytes.size());
}

std::optional<PropertyList> fromData(const void* bytes, size_t length) {
    if (!bytes || length == 0) return std::nullopt;
    if (startsWithBinaryMagic(bytes, length)) return fromBinary(bytes, length);
    return fromXML(std::string_view(static_cast<const char*>(bytes), length));
}

std::optional<PropertyList> fromData(const std::vector<uint8_t>& bytes) {
    return fromData(bytes.data(), bytes.size());
}

std::optional<PropertyList> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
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
