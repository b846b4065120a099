#pragma once
// What the JSON and CSV content targets check of any content they read: each
// column name used once, JSON columns in natural order, and a content file
// written from the content reads back to the same columns.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

#include "app/Model/DataTable/JSONColumns/KRJSONTableContent.h"
#include "app/Model/DataTable/MBSortStringColumnSupport.h"

namespace jsontable_fuzz {

[[noreturn]] inline void fail(const char* why) {
    std::fprintf(stderr, "jsontable_fuzz: %s\n", why);
    std::abort();
}

inline void check(const KRJSONTableContent& content) {
    std::set<std::string> seen;
    const auto& columns = content.columns();
    for (size_t i = 0; i < columns.size(); ++i) {
        if (!seen.insert(columns[i].name).second) fail("a column name is used twice");
        if (content.contentType() == "JSON" && i > 0 &&
            MBSortStringColumnSupport::compareNatural(columns[i - 1].name, columns[i].name) > 0)
            fail("JSON columns are not in natural order");
    }
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("jsontable_fuzz-" + std::to_string(::getpid()) + ".qxbin")).string();
    // Texts with a zero byte cannot be stored in a list of zero-ended texts.
    for (const auto& c : columns) {
        if (c.name.find('\0') != std::string::npos) return;
        for (const auto& t : c.texts)
            if (t.find('\0') != std::string::npos) return;
    }
    if (!content.writeContentFile(path)) fail("the content file could not be written");
    auto back = KRJSONTableContent::readContentFile(path);
    std::filesystem::remove(path);
    if (!back) fail("the content file does not read back");
    if (back->contentType() != content.contentType() || back->columns().size() != columns.size())
        fail("the content file reads back differently");
    for (size_t i = 0; i < columns.size(); ++i)
        if (back->columns()[i].name != columns[i].name || back->columns()[i].texts != columns[i].texts)
            fail("a column reads back differently");
}

}  // namespace jsontable_fuzz

