/*
 * Converts between typedstream bytes and PropertyList values. Reading checks the header, then
 * takes groups: a type encoding, parsed into nodes, followed by one value per node. An object
 * value leads to its class chain and on to the reader for that class, which reads further groups.
 * Writing walks a value recursively and appends the same layout. Both directions number strings in
 * one table, and objects and classes together in a second, in order of first appearance, so the
 * order of steps on one side has to match the other. Colors, paths and images are dictionaries
 * marked by a "$class" key.
 */
#include "platform/PropertyList/SequentialArchive.h"

#include <cstring>
#include <map>
#include <set>

namespace platform {

namespace {

// A head byte is either a small number in itself or one of these tags, which tell what comes next:
// a wider integer, a floating value, a new table entry, nothing at all, or the close of an object.
constexpr int8_t kInteger2 = -127;
constexpr int8_t kInteger4 = -126;
constexpr int8_t kFloating = -125;
constexpr int8_t kNew = -124;
constexpr int8_t kNil = -123;
constexpr int8_t kEndOfObject = -122;
// The whole range from -128 to -111 belongs to tags, so a number such as -120 cannot stand in one
// byte and takes the two-byte form instead.
constexpr int kFirstTag = -128;
constexpr int kLastTag = -111;
// References begin just above the tags: table entry 0 is written as -110, entry 1 as -109. One
// byte reaches entry 237, written as 127; entry 238 becomes 128 and needs the two-byte form.
constexpr int kFirstReference = -110;

// Each class newly defined in a stream, superclasses included, must be named here or decoding
// fails. A name added here also needs a branch in classContent if objects of that class are to be
// read, since being listed only lets the class chain through.
const std::set<std::string>& allowedClasses() {
    static const std::set<std::string> names = {
        "NSObject", "NSString", "NSMutableString", "NSData", "NSMutableData", "NSNumber", "NSValue",
        "NSArray", "NSMutableArray", "NSDictionary", "NSMutableDictionary", "NSColor", "NSBezierPath",
        "NSImageRep", "NSBitmapImageRep", "NSPDFImageRep", "NSImage"};
    return names;
}

// ---- type encodings ----

struct TypeNode {
    char kind = 0;              // the type letter; '[' array, '{' struct
    int64_t count = 0;          // array length
    std::vector<TypeNode> items;  // array element (one) or struct fields
};

// Recursive descent over a type encoding. One text may hold several types in a row: "ff" gives two
// nodes, "[12c]" one array node of count 12 with a single 'c' item, and "{P=ff}" one struct node
// with two fields.
class TypeParser {
public:
    // Keeps a reference, not a copy, so the text has to outlive the parser; the callers use it as
    // a temporary within one expression.
    explicit TypeParser(const std::string& text) : s_(text) {}
    bool parseAll(std::vector<TypeNode>& out) {
        while (pos_ < s_.size()) {
            TypeNode node;
            if (!parse(node, 0)) return false;
            out.push_back(std::move(node));
        }
        // An empty text describes no value and is refused, so a successful parse yields at least
        // one node.
        return !out.empty();
    }

private:
    bool parse(TypeNode& node, int depth) {
        // The text comes from the input, so its nesting is bounded to keep the recursion shallow.
        // The outermost type is depth 0, which leaves room for eight levels inside it.
        if (depth > 8) return false;
        while (pos_ < s_.size() && std::strchr("rnNoORV", s_[pos_])) ++pos_;
        // Skipping the qualifier letters may use up the text: "r" alone names no type.
        if (pos_ >= s_.size()) return false;
        char c = s_[pos_++];
        if (std::strchr("cCsSiIlLqQfd*%:+#@", c)) {
            node.kind = c;
            return true;
        }
        if (c == '[') {
            node.kind = '[';
            int64_t n = 0;
            bool digits = false;
            while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') {
                n = n * 10 + (s_[pos_++] - '0');
                digits = true;
                // Tested after every digit, so n cannot overflow however long the run of digits
                // is: it is at most 2^30 before the next multiplication by ten.
                if (n > (1 << 30)) return false;
            }
            TypeNode item;
            // The length is required: "[c]" fails, while "[0c]" is a valid empty array. The item
            // is parsed even when the count is zero, so value() can rely on items.front().
            if (!digits || !parse(item, depth + 1)) return false;
            node.count = n;
            node.items.push_back(std::move(item));
            return pos_ < s_.size() && s_[pos_++] == ']';
        }
        if (c == '{') {
            node.kind = '{';
            while (pos_ < s_.size() && s_[pos_] != '=' && s_[pos_] != '}') ++pos_;
            // The struct's name is passed over and not kept. Without '=', as in "{P}", the scan
            // stops at the closing brace and the node has no fields.
            if (pos_ < s_.size() && s_[pos_] == '=') ++pos_;
            while (pos_ < s_.size() && s_[pos_] != '}') {
                TypeNode field;
                if (!parse(field, depth + 1)) return false;
                node.items.push_back(std::move(field));
                if (node.items.size() > 64) return false;
            }
            return pos_ < s_.size() && s_[pos_++] == '}';
        }
        return false;
    }

    const std::string& s_;
    size_t pos_ = 0;
};

// ---- decoding ----

class Decoder {
public:
    // The bytes are borrowed and must stay alive while decoding runs; the limits are copied.
    Decoder(const uint8_t* bytes, size_t length, const SequentialArchive::Limits& limits)
        : b_(bytes), n_(length), limits_(limits) {}

    // Reads the header and then one group, which has to hold exactly one value other than none.
    // Bytes after that group are not looked at.
    std::optional<PropertyList> run() {
        int8_t version;
        std::string signature;
        int64_t system;
        if (!byte(version) || (version != 3 && version != 4)) return std::nullopt;
        // This read comes before the byte order is known. That works because decode has already
        // checked that the length is the single byte 11, which reads the same in either order.
        if (!unsharedBytes(signature)) return std::nullopt;
        if (signature == "streamtyped")
            little_ = true;
        else if (signature == "typedstream")
            little_ = false;
        else
            return std::nullopt;
        // The number after the signature has to be read to reach the first group, but its value is
        // not used.
        if (!integer(system)) return std::nullopt;
        std::vector<PropertyList> values;
        if (!group(values) || values.size() != 1 || values[0].isNone()) return std::nullopt;
        return std::move(values[0]);
    }

private:
    // An entry of the table that objects and classes share. A reference is only an index, so
    // isClass is what tells an object reference from a class reference.
    struct Shared {
        bool isClass = false;
        std::vector<std::string> chain;  // classes: the name and its superclasses
        bool complete = false;           // objects: fully read
        PropertyList value;
        // What reading the object cost from the output budget, charged again for each reference to
        // it.
        size_t weight = 1;
    };

    size_t remaining() const { return n_ - pos_; }

    bool byte(int8_t& v) {
        if (pos_ >= n_) return false;
        v = static_cast<int8_t>(b_[pos_++]);
        return true;
    }
    bool peek(int8_t& v) const {
        if (pos_ >= n_) return false;
        v = static_cast<int8_t>(b_[pos_]);
        return true;
    }
    // Assembles width bytes in the stream's order: 01 02 gives 0x0201 when little-endian and
    // 0x0102 when big-endian. It does not check bounds, so callers test remaining() first.
    uint64_t fixed(int width) {
        uint64_t v = 0;
        for (int i = 0; i < width; ++i) {
            uint64_t byteValue = b_[pos_ + i];
            v |= little_ ? byteValue << (8 * i) : byteValue << (8 * (width - 1 - i));
        }
        pos_ += width;
        return v;
    }
    // Finishes an integer whose first byte has already been taken. Callers that must look at the
    // head for other tags first, such as nil or new, use this directly.
    bool integerWithHead(int8_t head, int64_t& v) {
        if (head == kInteger2) {
            if (remaining() < 2) return false;
            // The narrowing restores the sign: the bytes FF FF arrive as 65535 and become -1.
            v = static_cast<int16_t>(fixed(2));
            return true;
        }
        if (head == kInteger4) {
            if (remaining() < 4) return false;
            v = static_cast<int32_t>(fixed(4));
            return true;
        }
        // The other tags are not numbers; taking one as a value would hide that the reader has
        // lost its place.
        if (head >= kFirstTag && head <= kLastTag) return false;
        v = head;
        return true;
    }
    bool integer(int64_t& v) {
        int8_t head;
        return byte(head) && integerWithHead(head, v);
    }
    // Reads a length and accepts it only if that many bytes are still left, so a huge or negative
    // length fails before anything is allocated or copied.
    bool count(int64_t& v) { return integer(v) && v >= 0 && static_cast<uint64_t>(v) <= remaining(); }
    bool unsharedBytes(std::string& s) {
        int64_t length;
        if (!count(length)) return false;
        s.assign(reinterpret_cast<const char*>(b_ + pos_), static_cast<size_t>(length));
        pos_ += static_cast<size_t>(length);
        // Long text costs more of the budget: up to 63 bytes cost one unit, 640 bytes cost eleven.
        return spend(static_cast<size_t>(length) / 64);
    }
    // Turns a written reference into a table index, so head -109 gives 1. Entries not yet defined
    // are refused, which means a reference can only point backwards.
    bool reference(int8_t head, int64_t& index, size_t tableSize) {
        if (!integerWithHead(head, index)) return false;
        index -= kFirstReference;
        return index >= 0 && static_cast<uint64_t>(index) < tableSize;
    }
    bool sharedString(std::optional<std::string>& s) {
        int8_t head;
        if (!byte(head)) return false;
        if (head == kNil) {
            s.reset();
            return true;
        }
        // A new string takes the next index as soon as it is read. The signature and '+' values go
        // through unsharedBytes directly and take no index.
        if (head == kNew) {
            std::string text;
            if (!unsharedBytes(text)) return false;
            strings_.push_back(text);
            s = std::move(text);
            return true;
        }
        int64_t index;
        if (!reference(head, index, strings_.size())) return false;
        s = strings_[static_cast<size_t>(index)];
        return spend(s->size() / 64);
    }
    // Output budget: copies made for references count again, so an archive
    // cannot expand far beyond its size.
    bool spend(size_t units) {
        // The extra unit makes even an empty item cost something, so a long run of tiny values
        // also reaches the limit.
        produced_ += units + 1;
        return produced_ <= limits_.maxObjects * 4;
    }

    // Appends a class name and then its superclasses to chain, nearest first. A nil ends the
    // chain; a reference ends it too, by adding the whole stored chain of a class seen before.
    bool classChain(std::vector<std::string>& chain, int depth) {
        if (depth > limits_.maxDepth) return false;
        int8_t head;
        if (!byte(head)) return false;
        if (head == kNil) return true;
        if (head == kNew) {
            std::optional<std::string> name;
            int64_t version;
            if (!sharedString(name) || !name || !integer(version)) return false;
            if (!allowedClasses().count(*name)) return false;
            // The slot is taken before the superclass is read, since numbers follow the order in
            // which definitions begin. In a stream that opens with a string object, the object is
            // 0, NSString 1 and NSObject 2.
            size_t index = shared_.size();
            shared_.push_back(Shared{true, {}, true, {}, 1});
            std::vector<std::string> rest;
            if (!classChain(rest, depth + 1)) return false;
            chain.push_back(*name);
            chain.insert(chain.end(), rest.begin(), rest.end());
            // Goes by index because reading the superclasses may have grown the vector and moved
            // its entries.
            shared_[index].chain = chain;
            return true;
        }
        int64_t index;
        if (!reference(head, index, shared_.size()) || !shared_[static_cast<size_t>(index)].isClass) return false;
        const auto& stored = shared_[static_cast<size_t>(index)].chain;
        chain.insert(chain.end(), stored.begin(), stored.end());
        return true;
    }

    // Counts nested objects across all the recursive paths through groups and arrays. The early
    // return leaves depth_ raised, which does not matter because a failure ends the whole
    // decoding.
    bool object(PropertyList& out) {
        if (++depth_ > limits_.maxDepth) return false;
        bool ok = objectBody(out);
        --depth_;
        return ok;
    }

    bool objectBody(PropertyList& out) {
        int8_t head;
        if (!byte(head)) return false;
        if (head == kNil) {
            out = PropertyList();
            return true;
        }
        if (head == kNew) {
            if (++objects_ > limits_.maxObjects) return false;
            size_t index = shared_.size();
            // Reserved before the class and content are read, so the object's number precedes
            // those of everything inside it. While complete is false, a reference from within the
            // object to itself is refused.
            shared_.push_back(Shared{});
            std::vector<std::string> chain;
            if (!classChain(chain, 0) || chain.empty()) return false;
            // The difference in produced_ across the content becomes the weight. A short string
            // costs one unit for its encoding and one for its bytes, so its weight is 3, and a
            // later reference to it is charged 4.
            size_t before = produced_;
            if (!classContent(chain.front(), out)) return false;
            int8_t end;
            // The end tag must come right after the content, so a class reader that takes too few
            // or too many groups fails here.
            if (!byte(end) || end != kEndOfObject) return false;
            shared_[index].complete = true;
            shared_[index].value = out;
            shared_[index].weight = produced_ - before + 1;
            return true;
        }
        int64_t index;
        if (!reference(head, index, shared_.size())) return false;
        Shared& s = shared_[static_cast<size_t>(index)];
        if (s.isClass || !s.complete) return false;  // a class, or a cycle
        // Charged before the copy is made. Weights include the references inside an object, so
        // arrays that each hold the previous one twice double in cost at every level and soon hit
        // the limit.
        if (!spend(s.weight)) return false;
        out = s.value;
        return true;
    }

    // Reads one value as its type node directs. The encoding fixes the shape, but integers of
    // every width share the same compact form, so 'c' and 'q' are read alike outside arrays.
    bool value(const TypeNode& type, PropertyList& out) {
        switch (type.kind) {
        case 'c': case 'C': case 's': case 'S': case 'i': case 'I': case 'l': case 'L': case 'q': case 'Q': {
            int64_t v;
            if (!integer(v)) return false;
            out = PropertyList::integer(v);
            return spend(0);
        }
        case 'f': case 'd': {
            int8_t head;
            if (!byte(head)) return false;
            // A floating value has its own tag before the raw bits. Without that tag it is a whole
            // number in integer form, so the byte 01 under 'f' reads as 1.0.
            if (head == kFloating) {
                const int width = type.kind == 'f' ? 4 : 8;
                if (remaining() < static_cast<size_t>(width)) return false;
                uint64_t bits = fixed(width);
                if (width == 4) {
                    uint32_t b32 = static_cast<uint32_t>(bits);
                    float f;
                    std::memcpy(&f, &b32, 4);
                    out = PropertyList::real(f);
                } else {
                    double d;
                    std::memcpy(&d, &bits, 8);
                    out = PropertyList::real(d);
                }
                return spend(0);
            }
            int64_t v;
            if (!integerWithHead(head, v)) return false;
            out = PropertyList::real(static_cast<double>(v));
            return spend(0);
        }
        case '*': case '%': case ':': {
            std::optional<std::string> s;
            if (!sharedString(s)) return false;
            // A nil string becomes a none, which is distinct from an empty string.
            out = s ? PropertyList::string(*s) : PropertyList();
            return spend(0);
        }
        case '+': {
            std::string s;
            if (!unsharedBytes(s)) return false;
            out = PropertyList::data(s.data(), s.size());
            return true;
        }
        case '#': {
            std::vector<std::string> chain;
            if (!classChain(chain, 0)) return false;
            // Only the nearest class name is kept; its superclasses are read to move past them and
            // to fill the table.
            out = chain.empty() ? PropertyList() : PropertyList::string(chain.front());
            return true;
        }
        case '@': return object(out);
        case '[': {
            const TypeNode& item = type.items.front();
            // Arrays of chars are raw bytes with no heads or tags, unlike a lone 'c'. Reading them
            // item by item would take bytes such as 0x81 for integer tags.
            if (item.kind == 'c' || item.kind == 'C') {
                if (static_cast<uint64_t>(type.count) > remaining()) return false;
                out = PropertyList::data(b_ + pos_, static_cast<size_t>(type.count));
                pos_ += static_cast<size_t>(type.count);
                return spend(static_cast<size_t>(type.count) / 64);
            }
            if (static_cast<uint64_t>(type.count) > remaining()) return false;
            PropertyList::Array items;
            for (int64_t i = 0; i < type.count; ++i) {
                PropertyList v;
                if (!value(item, v)) return false;
                items.push_back(std::move(v));
            }
            out = PropertyList::array(std::move(items));
            return true;
        }
        case '{': {
            PropertyList::Array fields;
            for (const auto& f : type.items) {
                PropertyList v;
                if (!value(f, v)) return false;
                fields.push_back(std::move(v));
            }
            out = PropertyList::array(std::move(fields));
            return true;
        }
        default: return false;
        }
    }

    // One group: its type encoding, then a value of each type in it.
    bool group(std::vector<PropertyList>& values) {
        std::optional<std::string> encoding;
        // The encoding is itself a shared string, so a repeated type costs one reference. It has
        // to be present, and its length is capped before parsing.
        if (!sharedString(encoding) || !encoding || encoding->empty() || encoding->size() > 256) return false;
        std::vector<TypeNode> types;
        if (!TypeParser(*encoding).parseAll(types)) return false;
        for (const auto& t : types) {
            PropertyList v;
            if (!value(t, v)) return false;
            values.push_back(std::move(v));
        }
        return true;
    }

    // A group that must hold exactly one value.
    bool single(PropertyList& out) {
        std::vector<PropertyList> values;
        if (!group(values) || values.size() != 1) return false;
        out = std::move(values[0]);
        return true;
    }

    // Looks at the next byte without taking it, because objectBody checks the end tag itself. At
    // the end of the input this is false, so loops that wait for it go on to group(), which fails
    // and stops them.
    bool atEndOfObject() const {
        int8_t next;
        return peek(next) && next == kEndOfObject;
    }

    bool classContent(const std::string& name, PropertyList& out);
    bool numberContent(PropertyList& out);
    bool colorContent(PropertyList& out);
    bool bezierContent(PropertyList& out);
    bool imageContent(const std::string& name, PropertyList& out);

    const uint8_t* b_;
    size_t n_, pos_ = 0;
    SequentialArchive::Limits limits_;
    // Set from the signature before the first multi-byte number is read.
    bool little_ = true;
    int depth_ = 0;
    size_t objects_ = 0, produced_ = 0;
    std::vector<std::string> strings_;
    // Objects and classes are numbered together here; strings have a separate numbering in
    // strings_.
    std::vector<Shared> shared_;
};

// Picks the reader by the object's own class, not its superclasses. Each branch has to consume the
// content exactly up to the end tag.
bool Decoder::classContent(const std::string& name, PropertyList& out) {
    if (name == "NSString" || name == "NSMutableString") {
        PropertyList v;
        if (!single(v)) return false;
        if (v.isData())
            out = PropertyList::string(std::string(v.asData().begin(), v.asData().end()));
        else if (v.isString())
            out = std::move(v);
        else
            return false;
        return true;
    }
    if (name == "NSData" || name == "NSMutableData") {
        PropertyList length, bytes;
        if (!single(length) || !length.isInteger() || !single(bytes) || !bytes.isData()) return false;
        // The size is stored twice, once as a number and once in the array's encoding, and the two
        // have to agree.
        if (static_cast<int64_t>(bytes.asData().size()) != length.asInteger()) return false;
        out = std::move(bytes);
        return true;
    }
    if (name == "NSNumber" || name == "NSValue") return numberContent(out);
    if (name == "NSArray" || name == "NSMutableArray" || name == "NSDictionary" || name == "NSMutableDictionary") {
        const bool dictionary = name.find("Dictionary") != std::string::npos;
        PropertyList n;
        // Each entry takes at least one byte, so a count above the bytes left cannot be met and is
        // refused before the loop.
        if (!single(n) || !n.isInteger() || n.asInteger() < 0 ||
            static_cast<uint64_t>(n.asInteger()) > remaining())
            return false;
        out = dictionary ? PropertyList::dictionary() : PropertyList::array();
        for (int64_t i = 0; i < n.asInteger(); ++i) {
            PropertyList key, item;
            // The "$class" key is kept for colors, paths and images. Letting a plain dictionary
            // carry it would make the two impossible to tell apart, for callers and for the
            // encoder.
            if (dictionary && (!single(key) || !key.isString() || key.asString() == "$class")) return false;
            if (!single(item) || item.isNone()) return false;
            if (dictionary)
                out.set(key.asString(), std::move(item));
            else
                out.push(std::move(item));
        }
        return true;
    }
    if (name == "NSColor") return colorContent(out);
    if (name == "NSBezierPath") return bezierContent(out);
    if (name == "NSBitmapImageRep" || name == "NSPDFImageRep" || name == "NSImage" || name == "NSImageRep")
        return imageContent(name, out);
    return false;  // NSObject alone holds nothing to read
}

bool Decoder::numberContent(PropertyList& out) {
    PropertyList type;
    if (!single(type) || !type.isString()) return false;
    std::vector<TypeNode> types;
    if (!TypeParser(type.asString()).parseAll(types) || types.size() != 1) return false;
    // The first group names the number's type as text; the value follows in a group with an
    // encoding of its own. The name is used to refuse other kinds and to recognise booleans.
    const char k = types[0].kind;
    if (!std::strchr("cCsSiIlLqQfd", k)) return false;
    PropertyList v;
    if (!single(v)) return false;
    // Booleans are stored as chars, so a 'c' of 0 or 1 comes back as a boolean, while a 'c' of 5
    // stays an integer.
    if (k == 'c' && v.isInteger() && (v.asInteger() == 0 || v.asInteger() == 1))
        out = PropertyList::boolean(v.asInteger() == 1);
    else
        out = std::move(v);
    return true;
}

bool Decoder::colorContent(PropertyList& out) {
    PropertyList space;
    if (!single(space) || !space.isInteger()) return false;
    const int64_t s = space.asInteger();
    out = PropertyList::dictionary();
    out.set("$class", PropertyList::string("NSColor"));
    out.set("Space", PropertyList::integer(s));
    std::vector<PropertyList> values;
    // This space has no components: it holds two strings and then a value that may be nil, in
    // which case "Color" is left out.
    if (s == 6) {
        if (!group(values) || values.size() != 3 || !values[0].isString() || !values[1].isString()) return false;
        out.set("Catalog", values[0]);
        out.set("Name", values[1]);
        if (!values[2].isNone()) out.set("Color", values[2]);
        return true;
    }
    // The number of components follows from the space, so space 3 must bring exactly two. A space
    // outside 1 to 6 gives 0 here and fails.
    const size_t expected = (s == 1 || s == 2) ? 4 : (s == 3 || s == 4) ? 2 : s == 5 ? 5 : 0;
    if (expected == 0 || !group(values) || values.size() != expected) return false;
    PropertyList components = PropertyList::array();
    for (const auto& v : values) {
        if (!v.isNumber()) return false;
        components.push(PropertyList::real(v.asReal()));
    }
    out.set("Components", std::move(components));
    return true;
}

bool Decoder::bezierContent(PropertyList& out) {
    PropertyList n;
    if (!single(n) || !n.isInteger() || n.asInteger() < 0 || static_cast<uint64_t>(n.asInteger()) > remaining())
        return false;
    PropertyList elements = PropertyList::array();
    for (int64_t i = 0; i < n.asInteger(); ++i) {
        PropertyList kind;
        if (!single(kind) || !kind.isInteger() || kind.asInteger() < 0 || kind.asInteger() > 3) return false;
        const int points = kind.asInteger() == 2 ? 3 : kind.asInteger() == 3 ? 0 : 1;
        // An element is a flat array of its kind and then x and y for each point: kind 2 has seven
        // entries, kind 3 only one.
        PropertyList element = PropertyList::array({kind});
        for (int p = 0; p < points; ++p) {
            std::vector<PropertyList> xy;
            if (!group(xy) || xy.size() != 2 || !xy[0].isNumber() || !xy[1].isNumber()) return false;
            element.push(PropertyList::real(xy[0].asReal()));
            element.push(PropertyList::real(xy[1].asReal()));
        }
        elements.push(std::move(element));
    }
    // The drawing settings follow: integers (winding rule, cap, join), then
    // reals (width, miter limit, flatness), as far as they are present.
    std::vector<int64_t> integers;
    std::vector<double> reals;
    while (!atEndOfObject()) {
        std::vector<PropertyList> values;
        if (!group(values)) return false;
        for (const auto& v : values) {
            // Values are sorted by type alone, so integers and reals may come in any mix of
            // groups, but the order within each sort decides which setting a value becomes.
            if (v.isInteger()) integers.push_back(v.asInteger());
            else if (v.isReal()) reals.push_back(v.asReal());
        }
    }
    out = PropertyList::dictionary();
    out.set("$class", PropertyList::string("NSBezierPath"));
    out.set("Elements", std::move(elements));
    const char* intKeys[] = {"WindingRule", "LineCap", "LineJoin"};
    const char* realKeys[] = {"LineWidth", "MiterLimit", "Flatness"};
    // Names are given by position. Settings that are absent get no key, and values past the third
    // are dropped.
    for (size_t i = 0; i < 3 && i < integers.size(); ++i) out.set(intKeys[i], PropertyList::integer(integers[i]));
    for (size_t i = 0; i < 3 && i < reals.size(); ++i) out.set(realKeys[i], PropertyList::real(reals[i]));
    return true;
}

// The first data block anywhere in a value.
const PropertyList* firstData(const PropertyList& v, int depth = 0) {
    // Bounds the depth-first search. The pointer returned points into the value passed in, so it
    // is valid only as long as that value; imageContent copies the data at once.
    if (depth > 16) return nullptr;
    if (v.isData()) return &v;
    if (v.isArray())
        for (const auto& item : v.asArray())
            if (const PropertyList* d = firstData(item, depth + 1)) return d;
    if (v.isDictionary())
        for (const auto& entry : v.entries())
            if (const PropertyList* d = firstData(entry.second, depth + 1)) return d;
    return nullptr;
}

// Image classes differ in what surrounds their data, so this reads every group without assuming a
// layout and keeps the first data block found. Reading goes on after the match, since the end tag
// must still be reached.
bool Decoder::imageContent(const std::string& name, PropertyList& out) {
    PropertyList found;
    while (!atEndOfObject()) {
        std::vector<PropertyList> values;
        if (!group(values)) return false;
        for (const auto& v : values)
            if (found.isNone())
                if (const PropertyList* d = firstData(v)) found = *d;
    }
    if (found.isNone()) return false;
    out = PropertyList::dictionary();
    out.set("$class", PropertyList::string(name));
    out.set("Data", std::move(found));
    return true;
}

// ---- encoding ----

class Encoder {
public:
    // Writes the header that decode expects: version 4, length 11, the signature, then 1000 in
    // two-byte form, and after it the single root group.
    bool root(const PropertyList& value) {
        out_.push_back(4);
        out_.push_back(11);
        const char* signature = "streamtyped";
        out_.insert(out_.end(), signature, signature + 11);
        integer(1000);
        return object1(value);
    }
    std::vector<uint8_t> take() { return std::move(out_); }

private:
    void tag(int8_t t) { out_.push_back(static_cast<uint8_t>(t)); }
    // Takes the short form where the value fits: 5 is one byte, while 200 becomes the two-byte tag
    // followed by C8 00. The lower bound keeps small negative numbers clear of the tags.
    void integer(int64_t v) {
        if (v >= kFirstReference && v <= 127) {
            tag(static_cast<int8_t>(v));
        } else if (v >= INT16_MIN && v <= INT16_MAX) {
            tag(kInteger2);
            fixed(static_cast<uint16_t>(v), 2);
        } else {
            tag(kInteger4);
            fixed(static_cast<uint32_t>(static_cast<int32_t>(v)), 4);
        }
    }
    void fixed(uint64_t v, int width) {
        // Low byte first, as the "streamtyped" signature written by root() announces.
        for (int i = 0; i < width; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void bytes(const void* p, size_t n) {
        integer(static_cast<int64_t>(n));
        const auto* b = static_cast<const uint8_t*>(p);
        out_.insert(out_.end(), b, b + n);
    }
    void sharedString(const std::string& s) {
        auto it = strings_.find(s);
        if (it != strings_.end()) return integer(it->second + kFirstReference);
        tag(kNew);
        bytes(s.data(), s.size());
        // The size before insertion is the new string's index, the same number the decoder gives
        // it by appending to its own table.
        strings_.emplace(s, static_cast<int64_t>(strings_.size()));
    }
    // Always writes the tagged form, even for whole numbers. With single set, precision drops to a
    // float, so 0.1 reads back as about 0.10000000149.
    void floating(double v, bool single) {
        tag(kFloating);
        if (single) {
            float f = static_cast<float>(v);
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            fixed(bits, 4);
        } else {
            uint64_t bits;
            std::memcpy(&bits, &v, 8);
            fixed(bits, 8);
        }
    }
    // A class and its superclasses (each defined once, then referred to).
    void classChain(const std::vector<std::pair<std::string, int>>& chain, size_t from = 0) {
        if (from == chain.size()) return tag(kNil);
        auto it = classes_.find(chain[from].first);
        if (it != classes_.end()) return integer(it->second + kFirstReference);
        tag(kNew);
        sharedString(chain[from].first);
        integer(chain[from].second);
        // Numbered before the superclasses are written, as the decoder does. A class met again
        // ends the chain with one reference, because its superclasses are already known from the
        // first time.
        classes_.emplace(chain[from].first, shared_++);
        classChain(chain, from + 1);
    }
    void beginObject(std::initializer_list<std::pair<std::string, int>> chain) {
        tag(kNew);
        // Objects are never referred back to, and equal ones are written out again, but each still
        // uses up a number. Without this step every later class reference would point at the wrong
        // entry.
        ++shared_;
        classChain(std::vector<std::pair<std::string, int>>(chain));
    }
    void endObject() { tag(kEndOfObject); }
    void groupInteger(const char* type, int64_t v) {
        sharedString(type);
        integer(v);
    }
    bool object1(const PropertyList& v) {
        sharedString("@");
        return object(v);
    }
    bool object(const PropertyList& v);
    bool graphic(const PropertyList& v, const std::string& name);

    std::vector<uint8_t> out_;
    std::map<std::string, int64_t> strings_;
    std::map<std::string, int64_t> classes_;
    int64_t shared_ = 0;
};

// Writes one object with its class chain, content and end tag. False means the value cannot be
// represented, and the bytes already written are then of no use.
bool Encoder::object(const PropertyList& v) {
    switch (v.kind()) {
    case PropertyList::Kind::String:
        beginObject({{"NSString", 1}, {"NSObject", 0}});
        sharedString("+");
        bytes(v.asString().data(), v.asString().size());
        endObject();
        return true;
    case PropertyList::Kind::Data: {
        beginObject({{"NSData", 0}, {"NSObject", 0}});
        groupInteger("i", static_cast<int64_t>(v.asData().size()));
        // The length is part of the type, so five bytes go under "[5c]" and follow raw. Blocks of
        // equal length share that string.
        sharedString("[" + std::to_string(v.asData().size()) + "c]");
        out_.insert(out_.end(), v.asData().begin(), v.asData().end());
        endObject();
        return true;
    }
    case PropertyList::Kind::Boolean:
    case PropertyList::Kind::Integer:
    case PropertyList::Kind::Real: {
        beginObject({{"NSNumber", 0}, {"NSValue", 0}, {"NSObject", 0}});
        // The type letter is written twice: first as text under "*", then as the encoding of the
        // value's own group, where it is already a shared string and costs only a reference.
        const char* type = v.isBoolean() ? "c" : v.isInteger() ? "q" : "d";
        sharedString("*");
        sharedString(type);
        if (v.isReal()) {
            sharedString("d");
            floating(v.asReal(), false);
        } else {
            groupInteger(type, v.isBoolean() ? (v.asBool() ? 1 : 0) : v.asInteger());
        }
        endObject();
        return true;
    }
    case PropertyList::Kind::Array:
        beginObject({{"NSArray", 0}, {"NSObject", 0}});
        groupInteger("i", static_cast<int64_t>(v.size()));
        for (const auto& item : v.asArray())
            if (!object1(item)) return false;
        endObject();
        return true;
    case PropertyList::Kind::Dictionary: {
        // A "$class" key turns the dictionary into a color, path or image; if it is not a string
        // or names anything else, encoding fails rather than writing a plain dictionary.
        if (const PropertyList* c = v.get("$class")) return c->isString() && graphic(v, c->asString());
        beginObject({{"NSDictionary", 0}, {"NSObject", 0}});
        groupInteger("i", static_cast<int64_t>(v.size()));
        for (const auto& [key, item] : v.entries()) {
            if (!object1(PropertyList::string(key)) || !object1(item)) return false;
        }
        endObject();
        return true;
    }
    // A none or a date has no form here, so one anywhere inside a container makes the whole
    // encoding fail.
    default: return false;
    }
}

bool Encoder::graphic(const PropertyList& v, const std::string& name) {
    if (name == "NSColor") {
        const PropertyList* space = v.get("Space");
        const PropertyList* comps = v.get("Components");
        if (!space || !space->isInteger() || !comps || !comps->isArray()) return false;
        const size_t expected = space->asInteger() <= 2 ? 4 : space->asInteger() <= 4 ? 2 : 5;
        // Does the range check that the line above leaves out: a space of 0 would get 4 there but
        // is refused here, as is 6.
        if (space->asInteger() < 1 || space->asInteger() > 5 || comps->size() != expected) return false;
        beginObject({{"NSColor", 0}, {"NSObject", 0}});
        groupInteger("c", space->asInteger());
        // One encoding covers all the components, for example "ffff" for space 1, and the values
        // follow with no types between them.
        sharedString(std::string(expected, 'f'));
        for (const auto& c : comps->asArray()) floating(c.asReal(), true);
        endObject();
        return true;
    }
    if (name == "NSBezierPath") {
        const PropertyList* elements = v.get("Elements");
        if (!elements || !elements->isArray()) return false;
        beginObject({{"NSBezierPath", 0}, {"NSObject", 0}});
        groupInteger("i", static_cast<int64_t>(elements->size()));
        for (const auto& e : elements->asArray()) {
            const PropertyList* kind = e.at(0);
            if (!kind || !kind->isInteger() || kind->asInteger() < 0 || kind->asInteger() > 3) return false;
            const size_t points = kind->asInteger() == 2 ? 3 : kind->asInteger() == 3 ? 0 : 1;
            // The exact size is required, so the coordinates read below are all present: seven
            // entries for kind 2, one for kind 3.
            if (e.size() != 1 + 2 * points) return false;
            groupInteger("c", kind->asInteger());
            for (size_t p = 0; p < points; ++p) {
                sharedString("ff");
                floating(e.at(1 + 2 * p)->asReal(), true);
                floating(e.at(2 + 2 * p)->asReal(), true);
            }
        }
        for (const char* key : {"WindingRule", "LineCap", "LineJoin"}) {
            const PropertyList* k = v.get(key);
            // A missing setting is written as 0 and not skipped, because the reader names settings
            // by position: leaving out LineCap would turn LineJoin into LineCap.
            groupInteger("i", k ? k->asInteger() : 0);
        }
        for (const char* key : {"LineWidth", "MiterLimit", "Flatness"}) {
            const PropertyList* k = v.get(key);
            sharedString("f");
            floating(k ? k->asReal() : 0.0, true);
        }
        endObject();
        return true;
    }
    if (name == "NSBitmapImageRep" || name == "NSPDFImageRep" || name == "NSImage") {
        const PropertyList* data = v.get("Data");
        if (!data || !data->isData()) return false;
        if (name == "NSImage")
            beginObject({{"NSImage", 0}, {"NSObject", 0}});
        else
            beginObject({{name, 0}, {"NSImageRep", 0}, {"NSObject", 0}});
        // The bytes go in as a nested NSData object, where the decoder's search for the first data
        // block finds them.
        if (!object1(*data)) return false;
        endObject();
        return true;
    }
    return false;
}

} // namespace

namespace SequentialArchive {

bool looksLikeArchive(const void* bytes, size_t length) {
    // Two header bytes and the eleven of the signature make 13, so the comparisons below stay
    // within the buffer.
    if (!bytes || length < 13) return false;
    const auto* b = static_cast<const uint8_t*>(bytes);
    return (b[0] == 4 || b[0] == 3) && b[1] == 11 &&
           (std::memcmp(b + 2, "streamtyped", 11) == 0 || std::memcmp(b + 2, "typedstream", 11) == 0);
}

std::optional<PropertyList> decode(const void* bytes, size_t length, const Limits& limits) {
    // The size limit and header are checked before any decoding starts, and run() relies on the
    // length byte having been checked here.
    if (!bytes || length > limits.maxBytes || !looksLikeArchive(bytes, length)) return std::nullopt;
    return Decoder(static_cast<const uint8_t*>(bytes), length, limits).run();
}

std::vector<uint8_t> encode(const PropertyList& value) {
    Encoder e;
    // An empty result is the only sign of failure, since a successful one holds at least the
    // header.
    if (!e.root(value)) return {};
    return e.take();
}

} // namespace SequentialArchive

}  // namespace platform
