/*
 * Turns one entry of a data file into the numbers or packed texts a column can hold. numberCells
 * and textCells wrap what numbers and texts read, and a null from those becomes nullopt. Texts may
 * be stored row by row or as distinct texts with a place for each row; both forms leave here as
 * NUL-terminated texts.
 */
#include "app/Model/Columns/GroupFromFile/KRLinkedValues.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "app/Model/Columns/KRColumnArrays.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

std::shared_ptr<VQDoubleArrayContainer> KRLinkedValues::numbers(VQDataStorage& file, const std::string& variable) {
    if (variable.empty() || file.isAString(variable)) return nullptr;
    auto values = file.readDoubleArray(variable);
    if (!values) return nullptr;
    // Rows and matrices are read as one column of all their values.
    const int64_t count = values->length();
    auto column = krcol::makeNumbers(count);
    if (count > 0) std::copy_n(values->constDoublePointer(), count, column->mutableDoublePointer());
    return column;
}

namespace {

// The texts of a column stored as its distinct texts (packed under
// "<entry>_S") and each row's place among them (integers under the entry),
// packed one text a row; a place outside the list is an empty text.
std::shared_ptr<VQCharacterArrayContainer> textsFromUniqueList(VQDataStorage& file, const std::string& entry) {
    // Null means the entry is not in this form or lacks one of its halves; texts then reads it as
    // plain packed text.
    if (!file.isAnIntArray(entry)) return nullptr;
    auto packed = file.readCharacterArray(entry + "_S");
    auto places = packed ? file.readIntArray(entry) : nullptr;
    if (!places) return nullptr;
    std::vector<std::string_view> unique;
    const std::string_view all(packed->constCharPointer(), size_t(packed->length()));
    // Empty texts between two NULs are kept so that the places still match: "a", NUL, NUL, "b"
    // gives "a", "" and "b". A last text without its NUL runs to the end of the bytes, where nul +
    // 1 passes the size and stops the loop.
    for (size_t start = 0; start < all.size();) {
        const size_t nul = std::min(all.find('\0', start), all.size());
        unique.push_back(all.substr(start, nul - start));
        start = nul + 1;
    }
    const int64_t n = places->length();
    const int32_t* at = places->constIntPointer();
    const auto textOf = [&](int64_t row) {
        return at[row] >= 0 && size_t(at[row]) < unique.size() ? unique[size_t(at[row])] : std::string_view();
    };
    // Sizes the array with the same textOf the copy uses, so the two loops agree to the byte. With
    // the distinct texts "a" and "bc", places 1, 0, 7 need 3 + 2 + 1 = 6 bytes.
    int64_t total = 0;
    for (int64_t row = 0; row < n; ++row) total += int64_t(textOf(row).size()) + 1;
    auto bytes = krcol::makeBytes(total);
    char* to = bytes->mutableCharPointer();
    for (int64_t row = 0; row < n; ++row) {
        const std::string_view text = textOf(row);
        to = std::copy(text.begin(), text.end(), to);
        *to++ = '\0';
    }
    return bytes;
}

}  // namespace

std::shared_ptr<VQCharacterArrayContainer> KRLinkedValues::texts(VQDataStorage& file, const std::string& variable) {
    if (variable.empty()) return nullptr;
    if (auto rows = textsFromUniqueList(file, variable)) return rows;
    auto bytes = file.readCharacterArray(variable);
    if (!bytes) return nullptr;
    const int64_t n = bytes->length();
    // Bytes that already end in NUL are passed on as read. An entry of length 0 goes on below and
    // becomes a single NUL, which is one empty text.
    if (n > 0 && bytes->constCharPointer()[n - 1] == '\0') return bytes;
    auto ended = krcol::makeBytes(n + 1);
    if (n > 0) std::copy_n(bytes->constCharPointer(), n, ended->mutableCharPointer());
    ended->mutableCharPointer()[n] = '\0';
    return ended;
}

std::optional<KRImportedCells> KRLinkedValues::numberCells(VQDataStorage& file, const std::string& entry) {
    auto values = numbers(file, entry);
    if (!values) return std::nullopt;
    KRImportedCells c;
    // flags stays unset unless the mask has one byte for each value, so a mask of another length
    // is ignored.
    c.numbers = values;
    // The cells left empty, where the writer marked them ("<entry>_mask", 0 for empty).
    if (file.contains(entry + "_mask"))
        if (auto mask = file.readCharacterArray(entry + "_mask"); mask && mask->length() == values->length())
            c.flags = mask;
    return c;
}

std::optional<KRImportedCells> KRLinkedValues::textCells(VQDataStorage& file, const std::string& entry) {
    auto bytes = texts(file, entry);
    if (!bytes) return std::nullopt;
    KRImportedCells c;
    c.bytes = bytes;
    return c;
}

KRImportedCells KRLinkedValues::noNumbers() {
    KRImportedCells c;
    c.numbers = krcol::makeNumbers(0);
    return c;
}

KRImportedCells KRLinkedValues::noTexts() {
    KRImportedCells c;
    c.bytes = krcol::makeBytes(0);
    return c;
}
