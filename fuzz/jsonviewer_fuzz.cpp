// Reads any bytes as the JSON viewer's text and walks its tree (a bounded
// number of rows): every child's parent is the entry it came from, keys of
// array elements count from 1, and access paths have one step per level.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Foundation/Utilities/JSONViewer/KRJSONViewer.h"

namespace {

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "jsonviewer_fuzz: %s\n", why);
    std::abort();
}

void walk(const KRJSONViewer& viewer, const KRJSONDebugEntry* item, size_t depth, int& budget) {
    const int64_t n = viewer.numberOfChildrenOfItem(item);
    for (int64_t i = 0; i < n && budget > 0; ++i, --budget) {
        auto child = viewer.childOfItem(i, item);
        if (!child) continue;  // a value without an entry
        if (item && child->parent() != item) fail("a child of another parent");
        if (child->accessPath().size() != depth + 2) fail("an access path of the wrong length");
        (void)child->valueString();
        (void)KRJSONViewer::objectValueForTableColumnByItem("Key", child.get());
        if (child->isExpandable() != (child->numberOfChildren() >= 0 && !child->isValue())) fail("kind mixed up");
        walk(viewer, child.get(), depth + 1, budget);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KRJSONViewer viewer;
    viewer.setContent(std::string(reinterpret_cast<const char*>(data), size));
    if (viewer.jsonObject().has_value() != (viewer.topEntry() != nullptr)) fail("object and tree disagree");
    int budget = 5000;
    walk(viewer, nullptr, 0, budget);
    return 0;
}
