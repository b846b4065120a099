#pragma once
// What a linked column reads of a variable of its data file: the numbers
// as one column, or the packed texts. None when the file holds no such
// variable or not of that kind.
#include <memory>
#include <optional>
#include <string>

#include "app/Model/Columns/KRImportedCells.h"

class VQCharacterArrayContainer;
class VQDataStorage;
class VQDoubleArrayContainer;

class KRLinkedValues {
public:
    static std::shared_ptr<VQDoubleArrayContainer> numbers(VQDataStorage& file, const std::string& variable);
    // NUL-terminated texts one after the other (a last text without its NUL gets one).
    static std::shared_ptr<VQCharacterArrayContainer> texts(VQDataStorage& file, const std::string& variable);
    // The same as the cells a column takes; none when there is no such
    // entry. The empty forms show an entry that is not there.
    static std::optional<KRImportedCells> numberCells(VQDataStorage& file, const std::string& entry);
    static std::optional<KRImportedCells> textCells(VQDataStorage& file, const std::string& entry);
    static KRImportedCells noNumbers();
    static KRImportedCells noTexts();
};
