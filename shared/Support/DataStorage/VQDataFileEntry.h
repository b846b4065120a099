#pragma once
// What every entry object of a data file's table answers, whatever the format.
#include <memory>

#include "shared/Support/Misc/Container/VQValue.h"

class VQDataFileEntry {
public:
    virtual ~VQDataFileEntry() = default;
    virtual bool isAString() const = 0;
    virtual bool isAFloatArray() const = 0;
    virtual bool isADoubleArray() const = 0;
    virtual bool isAnIntArray() const = 0;
    virtual bool isANumber() const = 0;
    // The value read while scanning (a number or a text), or none.
    virtual const VQValue& cachedEntry() const = 0;
    // The entry as a dictionary (for the file's structure); none when the format keeps none.
    virtual std::shared_ptr<VQDictionary> dictionaryForm() const { return nullptr; }
};
