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

PropertyList fromValue(const Json& j) {
    switch (j.type()) {
        case Json::value_t::object: {
            PropertyList::Dictionary entries;
            entries.reserve(j.size());
            for (const auto& [key, value] : j.items()) entries.emplace_back(key, fromValue(value));
            return PropertyList::dictionary(std::move(entries));
        }
        case Json::value_t::array: {
            PropertyList::Array items;
            items.reserve(j.size());
            for (const auto& value : j) items.push_back(fromValue(value));
            return PropertyList::array(std::move(items));
        }
        case Json::value_t::string: return PropertyList::string(j.get<std::string>());
        case Json::value_t::boolean: return PropertyList::boolean(j.get<bool>());
        case Json::value_t::number_integer: return PropertyList::integer(j.get<int64_t>());
        case Json::value_t::number_unsigned: {
            const uint64_t u = j.get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                return PropertyList::integer(static_cast<int64_t>(u));
            return PropertyList::unsignedInteger(u);
        }
        case Json::value_t::number_float: return PropertyList::real(j.get<double>());
        default: return PropertyList();
    }
}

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
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return failed("not JSON");
    try {
        return fromValue(j);
    } catch (const std::exception& e) {
        return failed(e.what());
    }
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
