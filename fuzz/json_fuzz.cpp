// Reads any bytes as JSON into a property list. What reads is written again,
// pretty and compact, and both texts must read back to the same value and be
// written the same way again; text the reader refuses must say why.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/PropertyList/PropertyListJSON.h"

namespace {

[[noreturn]] void fail(const char* why, const std::string& text) {
    std::fprintf(stderr, "json_fuzz: %s\n%s\n", why, text.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto value = platform::PropertyListJSON::fromJSON(data, size);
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
