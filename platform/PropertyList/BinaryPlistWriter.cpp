/*
 * Turns a property-list tree into the bytes of a binary property list. write() makes one Writer;
 * its add() walks the tree depth first, gives each object a number, and gathers leaf encodings in
 * one buffer and container references in another. finish() then lays out header, objects, offset
 * table and trailer, which it can do only after the walk, because the width of a reference depends
 * on the final object count. A value that cannot be stored ends the walk with a reason and no
 * output. The UTF-8 decoder at the end serves the conversion of non-ASCII text to UTF-16.
 */
#include "platform/PropertyList/BinaryPlistWriter.h"

#include "platform/PropertyList/PropertyListCodec.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <string_view>
#include <unordered_set>

namespace platform::BinaryPlistWriter {

namespace {

// Appends the low bytes of v, highest first: 0x1234 in 2 bytes gives 0x12, 0x34. The buffer holds
// 8 bytes, so the count must not exceed that.
template <class Out>
void putBigEndian(Out& out, uint64_t v, int bytes) {
    using Byte = typename Out::value_type;
    Byte b[8];
    for (int i = 0; i < bytes; ++i) b[i] = static_cast<Byte>((v >> (8 * (bytes - 1 - i))) & 0xFF);
    out.insert(out.end(), b, b + bytes);
}

// The smallest width of 1, 2, 4 or 8 bytes that holds v: 255 takes 1, 256 takes 2. No other widths
// occur, because the integer marker can only name powers of two.
int bytesFor(uint64_t v) { return v <= 0xFF ? 1 : v <= 0xFFFF ? 2 : v <= 0xFFFFFFFFu ? 4 : 8; }

// An object marker with its count: in the low nibble below 15, else 0xF
// followed by the count as an integer object.
template <class Out>
void putMarker(Out& out, uint8_t kind, uint64_t count) {
    using Byte = typename Out::value_type;
    // Fifteen itself must take the long form, since a low nibble of 0xF announces a separate
    // count. A text of 20 ASCII characters starts with 0x5F 0x10 0x14.
    if (count < 15) {
        out.push_back(static_cast<Byte>(kind | count));
        return;
    }
    out.push_back(static_cast<Byte>(kind | 0x0F));
    const int n = bytesFor(count);
    // The low nibble is the power of two of the width, so 1, 2, 4 and 8 bytes become 0, 1, 2 and
    // 3.
    out.push_back(static_cast<Byte>(0x10 | (n == 1 ? 0 : n == 2 ? 1 : n == 4 ? 2 : 3)));
    putBigEndian(out, count, n);
}

void putDouble(std::string& out, uint8_t marker, double v) {
    uint64_t bits = 0;
    // Copies the bit pattern, so that putBigEndian can order the bytes independently of the
    // machine's own order.
    std::memcpy(&bits, &v, sizeof bits);
    out.push_back(static_cast<char>(marker));
    putBigEndian(out, bits, 8);
}

// Plain ASCII is stored as it is, anything else as UTF-16 (big-endian).
void putText(std::string& out, std::string_view text) {
    bool ascii = true;
    for (unsigned char c : text) ascii = ascii && c < 0x80;
    if (ascii) {
        putMarker(out, 0x50, text.size());
        out.append(text);
        return;
    }
    std::u16string units;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    // The text must have passed isStorableText: a length of 0 from the decoder would leave i where
    // it is and the loop would not end.
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = 0;
        i += utf8SequenceAt(p + i, text.size() - i, &cp);  // checked before: never 0
        if (cp >= 0x10000) {
            // A code point above 0xFFFF becomes a surrogate pair: U+1F600 less 0x10000 is 0xF600,
            // whose upper bits give 0xD83D and whose low ten bits give 0xDE00.
            units.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(cp));
        }
    }
    // The count is in UTF-16 units, not bytes or characters, so a surrogate pair counts as two.
    putMarker(out, 0x60, units.size());
    for (char16_t u : units) putBigEndian(out, u, 2);
}

class Writer {
public:
    // The hash and equality objects keep a pointer to this Writer, so it must stay at one address
    // for as long as leaves_ is used.
    Writer(int maxDepth, std::string* why)
        : maxDepth_(maxDepth), why_(why), leaves_(64, LeafHash{this}, LeafEqual{this}) {}

    // Objects are numbered depth first, a container before its members;
    // equal leaves share one number.
    std::optional<uint64_t> add(const PropertyList& value, int depth) {
        // Leaves count as a level too: with a limit of 2, a value inside three nested arrays is at
        // depth 3 and is refused.
        if (depth > maxDepth_)
            return fail("The property list is nested more than " + std::to_string(maxDepth_) + " levels deep.");
        switch (value.kind()) {
        case PropertyList::Kind::Array: {
            // The number is taken before the members are added, so the top object gets 0. It is
            // kept as an index, because adding members can move the elements of objects_.
            const uint64_t at = newContainer(0xA0);
            std::vector<uint64_t>& refs = membersAt(depth);
            for (const PropertyList& item : value.asArray()) {
                // The recursion uses the list of depth + 1, so refs is not disturbed while it is
                // being filled.
                auto ref = add(item, depth + 1);
                if (!ref) return std::nullopt;
                refs.push_back(*ref);
            }
            closeContainer(at, refs);
            return at;
        }
        case PropertyList::Kind::Dictionary: {
            const uint64_t at = newContainer(0xD0);
            std::vector<uint64_t>& refs = membersAt(depth);
            const size_t count = value.entries().size();
            // For {x: 1, y: 2} the dictionary is 0, x is 1, its value 2, y is 3 and its value 4;
            // refs ends as 1, 3, 2, 4. Keys fill the reserved slots while values are appended
            // behind them.
            refs.resize(count);  // the keys' numbers first, then the values'
            size_t k = 0;
            for (const auto& [key, item] : value.entries()) {
                if (!PropertyListCodec::isStorableText(key)) return unstorable(key);
                scratch_.clear();
                putText(scratch_, key);
                // The key must be turned into a leaf before the value is added, because adding the
                // value overwrites scratch_. A key and a short text value with the same characters
                // share one object.
                refs[k++] = leaf();
                auto ref = add(item, depth + 1);
                if (!ref) return std::nullopt;
                refs.push_back(*ref);
            }
            closeContainer(at, refs);
            return at;
        }
        default:
            break;
        }
        scratch_.clear();
        if (!encodeLeaf(value, scratch_)) return std::nullopt;
        return leaf();
    }

    // Expects a completed walk: a container that was not closed would be written as empty.
    std::vector<uint8_t> finish(uint64_t top) const {
        const uint64_t count = objects_.size();
        // Numbers run only to count - 1, so this width is always enough; at 256 objects it is
        // already 2 bytes.
        const int refSize = bytesFor(count);
        std::vector<uint8_t> out;
        // Only an estimate to save regrowth, counting 8 bytes for each offset; the output does not
        // depend on it.
        out.reserve(8 + bytes_.size() + refs_.size() * size_t(refSize) + objects_.size() * 3 + 64 +
                    objects_.size() * 8);
        const char* magic = "bplist00";
        out.insert(out.end(), magic, magic + 8);
        std::vector<uint64_t> offsets;
        offsets.reserve(count);
        for (const Object& object : objects_) {
            offsets.push_back(out.size());
            // A leaf's encoding already begins with its own marker byte, so it is copied whole.
            // Containers get theirs here, now that the reference width is known.
            if (object.marker == 0) {
                const char* b = bytes_.data() + object.from;
                out.insert(out.end(), b, b + object.count);
                continue;
            }
            // Four references in a dictionary are two pairs, and the marker counts pairs.
            const uint64_t members = object.marker == 0xD0 ? object.count / 2 : object.count;
            putMarker(out, object.marker, members);
            for (uint64_t i = object.from; i < object.from + object.count; ++i) putBigEndian(out, refs_[i], refSize);
        }
        const uint64_t tableAt = out.size();
        // Objects all start before the table, so the table's own position bounds the offsets: a
        // table at byte 70000 gives 4-byte entries.
        const int offsetSize = bytesFor(tableAt);
        for (uint64_t offset : offsets) putBigEndian(out, offset, offsetSize);
        // The trailer is 32 bytes long: six zeros, the two widths, then object count, top object
        // and table position in 8 bytes each. Readers find it from the end of the data, so nothing
        // may follow it.
        out.insert(out.end(), 6, 0);
        out.push_back(static_cast<uint8_t>(offsetSize));
        out.push_back(static_cast<uint8_t>(refSize));
        putBigEndian(out, count, 8);
        putBigEndian(out, top, 8);
        putBigEndian(out, tableAt, 8);
        return out;
    }

private:
    // A leaf's encoding is bytes_[from, from + count); a container's members
    // are refs_[from, from + count) (a dictionary's keys, then its values).
    struct Object {
        uint8_t marker = 0;  // 0xA0 an array, 0xD0 a dictionary, 0 a written leaf
        // Both stay 0 for a container until closeContainer fills them in.
        uint64_t from = 0, count = 0;
    };
    // Leaves are looked up by their encoding, held once in bytes_.
    struct LeafHash {
        using is_transparent = void;
        const Writer* writer;
        size_t operator()(std::string_view encoded) const { return std::hash<std::string_view>()(encoded); }
        // A number must hash like the encoding it stands for, or a lookup by encoding would miss
        // the stored leaf.
        size_t operator()(uint64_t at) const { return (*this)(writer->encodingOf(at)); }
    };
    // Encodings include the marker, so the integer 1 and the real 1.0 stay separate objects.
    struct LeafEqual {
        using is_transparent = void;
        const Writer* writer;
        std::string_view of(std::string_view encoded) const { return encoded; }
        std::string_view of(uint64_t at) const { return writer->encodingOf(at); }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const { return of(a) == of(b); }
    };

    // Returns nullopt so that add() can return the call itself; encodeLeaf ignores the result and
    // returns false. The caller may pass no place for the reason.
    std::nullopt_t fail(std::string why) {
        if (why_) *why_ = std::move(why);
        return std::nullopt;
    }
    std::nullopt_t unstorable(const std::string& text) {
        return fail("The text \"" + PropertyListCodec::storableText(text.substr(0, 40)) +
                    "\" holds a NUL character or bytes that are not UTF-8, which the format cannot store.");
    }

    // For leaves only, as a container's range refers to refs_. The view ends with the next append
    // to bytes_.
    std::string_view encodingOf(uint64_t at) const {
        const Object& o = objects_[at];
        return std::string_view(bytes_).substr(o.from, o.count);
    }
    uint64_t newContainer(uint8_t marker) {
        objects_.push_back({marker, 0, 0});
        return objects_.size() - 1;
    }
    // The member list of the container being written at this depth, kept
    // from one container to the next.
    std::vector<uint64_t>& membersAt(int depth) {
        if (pending_.size() <= size_t(depth)) pending_.resize(size_t(depth) + 1);
        pending_[size_t(depth)].clear();
        return pending_[size_t(depth)];
    }
    void closeContainer(uint64_t at, const std::vector<uint64_t>& refs) {
        // Inner containers close first and append their own runs, so a container's members must
        // wait in their pending list to end up side by side in refs_.
        objects_[at].from = refs_.size();
        objects_[at].count = refs.size();
        refs_.insert(refs_.end(), refs.begin(), refs.end());
    }
    // The number of the leaf encoded in scratch_. Long texts and data are
    // seldom repeated: they are not looked up, so that they are not hashed.
    uint64_t leaf() {
        if (scratch_.size() <= kLongestShared)
            if (auto found = leaves_.find(std::string_view(scratch_)); found != leaves_.end()) return *found;
        // The object and its bytes must be in place before the number enters leaves_, because
        // inserting hashes the number through encodingOf.
        objects_.push_back({0, bytes_.size(), scratch_.size()});
        bytes_.append(scratch_);
        const uint64_t at = objects_.size() - 1;
        if (scratch_.size() <= kLongestShared) leaves_.insert(at);
        return at;
    }

    bool encodeLeaf(const PropertyList& value, std::string& out) {
        switch (value.kind()) {
        case PropertyList::Kind::Boolean:
            out.push_back(value.asBool() ? '\x09' : '\x08');
            return true;
        case PropertyList::Kind::Integer:
            if (value.isUnsignedInteger() && value.asUnsigned() > uint64_t(std::numeric_limits<int64_t>::max())) {
                out.push_back('\x14');  // beyond the signed range: 16 bytes
                // The upper half is zero because eight bytes alone are read as signed, and 2^64 -
                // 1 would come back as -1.
                putBigEndian(out, 0, 8);
                putBigEndian(out, value.asUnsigned(), 8);
            } else if (const int64_t v = value.asInteger(); v < 0) {
                // Negative values take the full 8 bytes, since the shorter widths are unsigned: -1
                // in one byte would read as 255.
                out.push_back('\x13');
                putBigEndian(out, static_cast<uint64_t>(v), 8);
            } else {
                // 200 becomes 0x10 0xC8 and 1000 becomes 0x11 0x03 0xE8.
                const int n = bytesFor(static_cast<uint64_t>(v));
                out.push_back(static_cast<char>(0x10 | (n == 1 ? 0 : n == 2 ? 1 : n == 4 ? 2 : 3)));
                putBigEndian(out, static_cast<uint64_t>(v), n);
            }
            return true;
        case PropertyList::Kind::Real: {
            // Four bytes where a float holds the value exactly.
            const double v = value.asReal();
            const float f = static_cast<float>(v);
            // 0.5 passes and takes 4 bytes, 0.1 does not and takes 8. NaN differs from itself and
            // so takes 8, as does negative zero.
            if (static_cast<double>(f) == v && !(v == 0 && std::signbit(v))) {
                uint32_t bits = 0;
                std::memcpy(&bits, &f, sizeof bits);
                out.push_back('\x22');
                putBigEndian(out, bits, 4);
            } else {
                putDouble(out, 0x23, v);
            }
            return true;
        }
        case PropertyList::Kind::Date: {
            // The limits of the text form, so that both forms store the same dates.
            const double s = value.asDate();
            // The finite check has to be there for NaN, which would pass both comparisons. With
            // floor, 2147483647.9 is still accepted while -2147483648.5 is refused.
            if (!std::isfinite(s) || std::floor(s) < std::numeric_limits<int32_t>::min() ||
                std::floor(s) > std::numeric_limits<int32_t>::max()) {
                fail("The property list holds a date outside the years the format can store.");
                return false;
            }
            putDouble(out, 0x33, s);
            return true;
        }
        case PropertyList::Kind::Data: {
            const auto& bytes = value.asData();
            putMarker(out, 0x40, bytes.size());
            out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            return true;
        }
        case PropertyList::Kind::String:
            if (!PropertyListCodec::isStorableText(value.asString())) {
                unstorable(value.asString());
                return false;
            }
            putText(out, value.asString());
            return true;
        default:
            // Only an empty value gets here, since add() handles arrays and dictionaries itself.
            fail("The property list holds a missing value, which no format can store.");
            return false;
        }
    }

    // Counts the whole encoding with its marker: an ASCII text of 253 characters takes 3 bytes
    // more, 256 in all, and is the longest that is shared.
    static constexpr size_t kLongestShared = 256;
    int maxDepth_;
    std::string* why_;
    std::vector<Object> objects_;
    std::string bytes_;
    std::vector<uint64_t> refs_;
    std::deque<std::vector<uint64_t>> pending_;  // growing keeps the lists of the outer containers in place
    std::string scratch_;
    std::unordered_set<uint64_t, LeafHash, LeafEqual> leaves_;
};

}  // namespace

// Needs n of at least 1, as the first byte is read before n is considered. The code point is
// written only on success.
size_t utf8SequenceAt(const unsigned char* p, size_t n, uint32_t* codePoint) {
    const unsigned char c = p[0];
    if (c < 0x80) {
        *codePoint = c;
        return 1;
    }
    const size_t extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
    // Refuses a continuation byte or invalid lead byte at the start, and a sequence cut off by the
    // end of the input.
    if (extra == 0 || n <= extra) return 0;
    // Keeps the payload bits of the lead byte: five, four or three for one, two or three following
    // bytes. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    uint32_t v = c & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0;
        v = (v << 6) | (p[k] & 0x3F);
    }
    static const uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    // Indexed by the number of following bytes, so an overlong form such as C0 80, which decodes
    // to 0, falls below its minimum of 0x80.
    if (v < minimum[extra] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    *codePoint = v;
    return extra + 1;
}

std::optional<std::vector<uint8_t>> write(const PropertyList& value, int maxDepth, std::string* why) {
    Writer writer(maxDepth, why);
    const std::optional<uint64_t> top = writer.add(value, 0);
    if (!top) return std::nullopt;
    return writer.finish(*top);
}

}  // namespace platform::BinaryPlistWriter
