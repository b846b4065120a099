#pragma once
// What a linked column reads of a variable of its data file: the numbers
// as one column, or the packed texts. None when the file holds no such
// variable or not of that kind.
#include <memory>
#include <string>

class VQCharacterArrayContainer;
class VQDataStorage;
class VQDoubleArrayContainer;

class KRLinkedValues {
public:
    static std::shared_ptr<VQDoubleArrayContainer> numbers(VQDataStorage& file, const std::string& variable);
    // NUL-terminated texts one after the other (a last text without its NUL gets one).
    static std::shared_ptr<VQCharacterArrayContainer> texts(VQDataStorage& file, const std::string& variable);
};
