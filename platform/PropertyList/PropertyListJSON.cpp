#include "platform/PropertyList/PropertyListJSON.h"

#include "platform/Files/AtomicFile.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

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
        stack_.emplace_back();
        stack_.back().isObject = true;
        return true;
    }
    bool key(Json::string_t& name) {
        stack_.back().key = std::move(name);
        return true;
    }
    bool end_object() {
        PropertyList done = PropertyList::dictionary(std::move(stack_.back().entries));
        stack_.pop_back();
        return add(std::move(done));
    }
    bool start_array(std::size_t) {
        stack_.emplace_back();
        return true;
    }
    bool end_array() {
        PropertyList done = PropertyList::array(std::move(stack_.back().items));
        stack_.pop_back();
        return add(std::move(done));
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
    bool add(PropertyList value) {
        if (stack_.empty())
            result = std::move(value);
        else if (stack_.back().isObject)
            stack_.back().entries.emplace_back(std::move(stack_.back().key), std::move(value));
        else
            stack_.back().items.push_back(std::move(value));
        return true;
    }
    std::vector<Frame> stack_;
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
