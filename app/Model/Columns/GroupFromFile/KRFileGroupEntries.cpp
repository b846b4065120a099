/*
 * Reads a variable's numbers or texts from a data file, guided by companion entries that share its
 * name: "_T" holds the type, "_mask" the mask and "_S" the list of distinct texts. Entries are
 * looked up with contains before they are read. An empty optional tells the caller that the
 * variable is not of the wanted kind.
 */
#include "app/Model/Columns/GroupFromFile/KRFileGroupEntries.h"

#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/Misc/Container/VQUCharArrayContainer.h"

namespace file_group_entries {
namespace {
// NUL-separated texts; a last text without its NUL counts too.
std::vector<std::string> splitTexts(const std::shared_ptr<VQCharacterArrayContainer>& array) {
    std::vector<std::string> out;
    if (!array) return out;
    const char* bytes = array->constCharPointer();
    const int64_t n = array->length();
    int64_t start = 0;
    // The bytes "a", NUL, NUL, "b" give three texts: "a", an empty one and "b". A closing NUL adds
    // no empty text at the end.
    for (int64_t i = 0; i < n; ++i)
        if (bytes[i] == '\0') {
            out.emplace_back(bytes + start, size_t(i - start));
            start = i + 1;
        }
    if (start < n) out.emplace_back(bytes + start, size_t(n - start));
    return out;
}
}  // namespace

std::optional<std::string> typeOf(VQDataStorage& file, const std::string& name) {
    return file.contains(name + "_T") ? file.readRawString(name + "_T") : std::nullopt;
}

std::optional<Values> valuesOf(VQDataStorage& file, const std::string& name, const std::string& typeText,
                               bool untypedToo) {
    const auto type = typeOf(file, name);
    // A stated type has to match exactly; a variable without one passes only if the caller accepts
    // untyped data.
    if (type ? *type != typeText : !untypedToo) return std::nullopt;
    Values v;
    v.values = file.contains(name) ? file.readDoubleArray(name) : nullptr;
    if (!v.values) return std::nullopt;
    if (type && file.contains(name + "_mask")) {
        v.mask = file.readUCharArray(name + "_mask");
        // A mask of another length is dropped and the values kept, so a mask that is returned has
        // one element per value.
        if (v.mask && v.mask->length() != v.values->length()) v.mask.reset();
    }
    return v;
}

std::optional<std::vector<std::string>> textRowsOf(VQDataStorage& file, const std::string& name,
                                                   const std::string& pastList, bool untypedIntArrays) {
    const auto type = typeOf(file, name);
    if (type == "Indexed") {
        const auto unique = splitTexts(file.contains(name + "_S") ? file.readCharacterArray(name + "_S") : nullptr);
        auto indexes = file.contains(name) ? file.readIntArray(name) : nullptr;
        std::vector<std::string> rows;
        // An indexed variable without its indexes is still a text variable, so the result is an
        // empty list and not an empty optional.
        if (!indexes) return rows;
        const int32_t* p = indexes->constIntPointer();
        rows.reserve(size_t(indexes->length()));
        // With the texts "a" and "b", the indexes 1, -1 and 5 give "b", an empty text and
        // pastList.
        for (int64_t i = 0; i < indexes->length(); ++i)
            rows.push_back(p[i] < 0 ? std::string() : size_t(p[i]) < unique.size() ? unique[size_t(p[i])] : pastList);
        return rows;
    }
    // An untyped integer array is taken as text only at the caller's wish, and is then read as
    // characters.
    if (type == "UTF8" || (!type && untypedIntArrays && file.isAnIntArray(name)))
        return splitTexts(file.contains(name) ? file.readCharacterArray(name) : nullptr);
    return std::nullopt;
}

}  // namespace file_group_entries
