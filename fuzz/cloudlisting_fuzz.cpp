// Reads any bytes as the image service's listing reply: the records it
// keeps must all be dictionaries, every date added must come from a text
// that was there, and the preview page of all of them must be whole.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Foundation/Utilities/Cloud/KRAmbrelCloudController.h"
#include "platform/PropertyList/PropertyListCodec.h"

namespace {

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "cloudlisting_fuzz: %s\n", why);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto reply = platform::PropertyListCodec::fromData(data, size);
    const auto records = KRAmbrelCloudController::recordsFromListing(reply);
    for (const auto& record : records) {
        if (!record.isDictionary()) fail("a record that is no dictionary");
        for (const auto& [source, target] : {std::pair{"created", "createdDate"}, {"modified", "modifiedDate"}}) {
            const auto* date = record.get(target);
            const auto* text = record.get(source);
            if (date && (!date->isDate() || !text || !text->isString())) fail("a date without its text");
        }
    }
    const std::string page = KRAmbrelCloudController::previewPage(records);
    if (page.rfind("<!DOCTYPE html>\n", 0) != 0 || page.size() < 16 ||
        page.compare(page.size() - 16, 16, "</body>\n</html>\n") != 0)
        fail("the preview page is not whole");
    return 0;
}
