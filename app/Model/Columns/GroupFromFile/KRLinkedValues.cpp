#include "app/Model/Columns/GroupFromFile/KRLinkedValues.h"

#include <algorithm>

#include "app/Model/Columns/KRColumnArrays.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"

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

std::shared_ptr<VQCharacterArrayContainer> KRLinkedValues::texts(VQDataStorage& file, const std::string& variable) {
    if (variable.empty()) return nullptr;
    auto bytes = file.readCharacterArray(variable);
    if (!bytes) return nullptr;
    const int64_t n = bytes->length();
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
    c.numbers = values;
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
