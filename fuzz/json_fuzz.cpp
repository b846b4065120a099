// Reads any bytes as JSON into a property list. The answer must be the one
// the JSON library's own reader gives (the codec reads most texts with a
// faster reader): the same refusals, the same kinds and values, keys in the
// same order. What reads is written again, pretty and compact, and both
// texts must read back to the same value and be written the same way again;
// text the reader refuses must say why.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/PropertyList/PropertyListJSON.h"

namespace {

[[noreturn]] void fail(const char* why, const std::string& text) {
    std::fprintf(stderr, "json_fuzz: %s\n%s\n", why, text.c_str());
    std::abort();
}

using platform::PropertyList;

PropertyList convert(const nlohmann::ordered_json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::object: {
            PropertyList::Dictionary entries;
            for (const auto& [k, item] : v.items()) entries.emplace_back(k, convert(item));
            return PropertyList::dictionary(std::move(entries));
        }
        case nlohmann::json::value_t::array: {
            PropertyList::Array items;
            for (const auto& item : v) items.push_back(convert(item));
            return PropertyList::array(std::move(items));
        }
        case nlohmann::json::value_t::string: return PropertyList::string(v.get<std::string>());
        case nlohmann::json::value_t::boolean: return PropertyList::boolean(v.get<bool>());
        case nlohmann::json::value_t::number_integer: return PropertyList::integer(v.get<int64_t>());
        case nlohmann::json::value_t::number_unsigned: {
            const uint64_t u = v.get<uint64_t>();
            return u <= uint64_t(std::numeric_limits<int64_t>::max()) ? PropertyList::integer(int64_t(u))
                                                                       : PropertyList::unsignedInteger(u);
        }
        case nlohmann::json::value_t::number_float: return PropertyList::real(v.get<double>());
        default: return PropertyList();
    }
}

// Kind for kind, bit for bit, keys in order.
bool identical(const PropertyList& a, const PropertyList& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case PropertyList::Kind::Integer:
            return a.isUnsignedInteger() == b.isUnsignedInteger() && a.asUnsigned() == b.asUnsigned() &&
                   a.asInteger() == b.asInteger();
        case PropertyList::Kind::Real: return std::bit_cast<uint64_t>(a.asReal()) == std::bit_cast<uint64_t>(b.asReal());
        case PropertyList::Kind::Array:
            if (a.size() != b.size()) return false;
            for (size_t i = 0; i < a.size(); ++i)
                if (!identical(*a.at(i), *b.at(i))) return false;
            return true;
        case PropertyList::Kind::Dictionary:
            if (a.size() != b.size()) return false;
            for (size_t i = 0; i < a.size(); ++i)
                if (a.entries()[i].first != b.entries()[i].first || !identical(a.entries()[i].second, b.entries()[i].second))
                    return false;
            return true;
        default: return a == b;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto value = platform::PropertyListJSON::fromJSON(data, size);
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The library's reader has no depth limit of its own: deeper texts are the codec's to refuse.
    if (platform::PropertyListJSON::lastError() != "nested too deeply") {
        const auto reference = nlohmann::ordered_json::parse(input, nullptr, false);
        if (reference.is_discarded() != !value) fail(value ? "read what the library refuses" : "refused what the library reads", input);
        if (value && !identical(*value, convert(reference))) fail("read as another value than the library reads", input);
    }
    if (!value) {
        if (platform::PropertyListJSON::lastError().empty()) fail("refused without a reason", "");
        return 0;
    }
    for (bool pretty : {true, false}) {
        const std::string text = platform::PropertyListJSON::toJSON(*value, pretty);
        if (text.empty()) continue;  // a value JSON cannot hold (a none at the top)
        auto again = platform::PropertyListJSON::fromJSON(text);
        if (!again) fail("what was written does not read back", text);
        if (!(*again == *value)) fail("what was written reads back as another value", text);
        if (platform::PropertyListJSON::toJSON(*again, pretty) != text) fail("a second writing differs", text);
    }
    return 0;
}
