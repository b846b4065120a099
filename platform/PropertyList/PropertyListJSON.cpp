#include "platform/PropertyList/PropertyListJSON.h"

#include "platform/Files/AtomicFile.h"

#include <cmath>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <simdjson.h>

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

thread_local std::string gLastError;

std::optional<PropertyList> failed(std::string why) {
    gLastError = std::move(why);
    return std::nullopt;
}

// The deepest nesting of arrays and objects, counted outside strings, so
// that nothing recursive ever sees a deeper text.
bool nestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// The value of a document the fast reader took, kind for kind what the
// standard reader makes of the same text.
PropertyList fromElement(simdjson::dom::element e) {
    using Type = simdjson::dom::element_type;
    switch (e.type()) {
        case Type::ARRAY: {
            const simdjson::dom::array a = e.get_array().value_unsafe();
            PropertyList::Array items;
            items.reserve(a.size());
            for (simdjson::dom::element item : a) items.push_back(fromElement(item));
            return PropertyList::array(std::move(items));
        }
        case Type::OBJECT: {
            const simdjson::dom::object o = e.get_object().value_unsafe();
            PropertyList::Dictionary entries;
            entries.reserve(o.size());
            for (simdjson::dom::key_value_pair field : o)
                entries.emplace_back(std::string(field.key), fromElement(field.value));
            return PropertyList::dictionary(std::move(entries));
        }
        case Type::INT64: return PropertyList::integer(e.get_int64().value_unsafe());
        case Type::UINT64: {
            const uint64_t u = e.get_uint64().value_unsafe();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                return PropertyList::integer(static_cast<int64_t>(u));
            return PropertyList::unsignedInteger(u);
        }
        case Type::DOUBLE: return PropertyList::real(e.get_double().value_unsafe());
        case Type::STRING: return PropertyList::string(std::string(e.get_string().value_unsafe()));
        case Type::BOOL: return PropertyList::boolean(e.get_bool().value_unsafe());
        case Type::NULL_VALUE: return PropertyList();
    }
    return PropertyList();
}

// The fast reader (simdjson): none when it does not take the text. It
// refuses what the standard reader refuses (bad syntax and UTF-8, control
// characters and lone surrogates in strings, nesting deeper than the
// limit, which it counts the same way) and some of what that one reads
// (integers beyond 64 bits, numbers beyond the range of a double); the
// standard reader then decides, so answers and errors are what they were.
std::optional<PropertyList> fastRead(std::string_view text) {
    simdjson::dom::parser parser;
    if (parser.allocate(text.size(), PropertyListJSON::kMaximumDepth) != simdjson::SUCCESS) return std::nullopt;
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size(), true).get(root) != simdjson::SUCCESS) return std::nullopt;
    return fromElement(root);
}

// Builds the value straight from the parser's events, without a tree of the
// library's own in between (half the memory and time of large documents).
// Containers collect their items and are made in one piece when they close,
// so that large objects are built in linear time.
class Builder {
public:
    bool null() { return add(PropertyList()); }
    bool boolean(bool v) { return add(PropertyList::boolean(v)); }
    bool number_integer(Json::number_integer_t v) { return add(PropertyList::integer(v)); }
    bool number_unsigned(Json::number_unsigned_t u) {
        if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return add(PropertyList::integer(static_cast<int64_t>(u)));
        return add(PropertyList::unsignedInteger(u));
    }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return add(PropertyList::real(v)); }
    bool string(Json::string_t& text) { return add(PropertyList::string(std::move(text))); }
    bool binary(Json::binary_t&) { return false; }
    bool start_object(std::size_t) {
        Frame& f = open();
        f.isObject = true;
        return true;
    }
    bool key(Json::string_t& name) {
        stack_[depth_ - 1].key = std::move(name);
        return true;
    }
    bool end_object() {
        Frame& f = stack_[--depth_];
        // Made to its size; the frame keeps its room for the next object at this depth.
        PropertyList::Dictionary entries;
        entries.reserve(f.entries.size());
        std::move(f.entries.begin(), f.entries.end(), std::back_inserter(entries));
        f.entries.clear();
        return add(PropertyList::dictionary(std::move(entries)));
    }
    bool start_array(std::size_t) {
        open().isObject = false;
        return true;
    }
    bool end_array() {
        Frame& f = stack_[--depth_];
        PropertyList::Array items;
        items.reserve(f.items.size());
        std::move(f.items.begin(), f.items.end(), std::back_inserter(items));
        f.items.clear();
        return add(PropertyList::array(std::move(items)));
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    std::optional<PropertyList> result;

private:
    struct Frame {
        bool isObject = false;
        PropertyList::Array items;
        PropertyList::Dictionary entries;
        std::string key;
    };
    // The frames stay when their container closes, so that the many records
    // of a large document reuse the room of the ones before them.
    Frame& open() {
        if (depth_ == stack_.size()) stack_.emplace_back();
        return stack_[depth_++];
    }
    bool add(PropertyList value) {
        if (depth_ == 0) {
            result = std::move(value);
            return true;
        }
        Frame& f = stack_[depth_ - 1];
        if (f.isObject)
            f.entries.emplace_back(std::move(f.key), std::move(value));
        else
            f.items.push_back(std::move(value));
        return true;
    }
    std::vector<Frame> stack_;
    size_t depth_ = 0;
};

// Fills j from the value; false (with the reason) for what JSON cannot hold.
bool toValue(const PropertyList& p, Json& j, int depth) {
    if (depth > PropertyListJSON::kMaximumDepth) {
        gLastError = "nested too deeply";
        return false;
    }
    switch (p.kind()) {
        case PropertyList::Kind::None: j = nullptr; return true;
        case PropertyList::Kind::Boolean: j = p.asBool(); return true;
        case PropertyList::Kind::Integer:
            if (p.isUnsignedInteger())
                j = p.asUnsigned();
            else
                j = p.asInteger();
            return true;
        case PropertyList::Kind::Real:
            if (!std::isfinite(p.asReal())) {
                gLastError = "a number that is not finite";
                return false;
            }
            j = p.asReal();
            return true;
        case PropertyList::Kind::String: j = p.asString(); return true;
        case PropertyList::Kind::Array:
            j = Json::array();
            for (const PropertyList& item : p.asArray()) {
                Json element;
                if (!toValue(item, element, depth + 1)) return false;
                j.push_back(std::move(element));
            }
            return true;
        case PropertyList::Kind::Dictionary:
            j = Json::object();
            for (const auto& [key, value] : p.entries()) {
                Json element;
                if (!toValue(value, element, depth + 1)) return false;
                j[key] = std::move(element);
            }
            return true;
        case PropertyList::Kind::Date: gLastError = "a date"; return false;
        case PropertyList::Kind::Data: gLastError = "data"; return false;
    }
    return false;
}

}  // namespace

namespace PropertyListJSON {

const std::string& lastError() { return gLastError; }

std::optional<PropertyList> fromJSON(std::string_view text) {
    gLastError.clear();
    if (auto fast = fastRead(text)) return fast;
    if (!nestingWithin(text, kMaximumDepth)) return failed("nested too deeply");
    Builder builder;
    try {
        if (!Json::sax_parse(text.begin(), text.end(), &builder) || !builder.result) return failed("not JSON");
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    return std::move(builder.result);
}

std::optional<PropertyList> fromJSON(const void* bytes, size_t length) {
    if (!bytes && length) return failed("no data");
    return fromJSON(std::string_view(static_cast<const char*>(bytes), length));
}

std::string toJSON(const PropertyList& value, bool pretty) {
    gLastError.clear();
    if (value.isNone()) {
        gLastError = "nothing to write";
        return {};
    }
    try {
        Json j;
        if (!toValue(value, j, 0)) return {};
        return j.dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::strict);
    } catch (const std::exception& e) {
        gLastError = e.what();
        return {};
    }
}

std::optional<PropertyList> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return failed("cannot open " + path.string());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return failed("cannot read " + path.string());
    return fromJSON(text);
}

bool writeFile(const std::filesystem::path& path, const PropertyList& value) {
    const std::string text = toJSON(value, true);
    if (text.empty()) return false;
    std::string error;
    if (platform::AtomicFile::writeWhole(path.string(), text.data(), text.size(), &error)) return true;
    gLastError = error;
    return false;
}

}  // namespace PropertyListJSON

}  // namespace platform
