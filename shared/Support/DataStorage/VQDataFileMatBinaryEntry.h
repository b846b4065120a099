#pragma once
// One matrix of a MATLAB version 4 file: where its values start, its rows
// and columns, its element kind (0 double ... 5 unsigned byte, 6 byte text),
// whether it is a text, and the number or short text read while scanning.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shared/Support/DataStorage/VQDataFileEntry.h"

class VQDataFileMatBinaryEntry : public VQDataFileEntry {
public:
    VQDataFileMatBinaryEntry(uint64_t offset, int32_t type, bool aString, bool sparse, uint32_t m, uint32_t n)
        : offsetInFile_(offset), m_(m), n_(n), type_(type), isAString_(aString), isSparse_(sparse) {}

    static std::shared_ptr<VQDataFileMatBinaryEntry> createArrayAt(uint64_t offset, int32_t type, uint32_t m,
                                                                   uint32_t n) {
        return std::make_shared<VQDataFileMatBinaryEntry>(offset, type, false, false, m, n);
    }
    static std::shared_ptr<VQDataFileMatBinaryEntry> createStringAt(uint64_t offset, int32_t type, uint32_t m,
                                                                    uint32_t n) {
        return std::make_shared<VQDataFileMatBinaryEntry>(offset, type, true, false, m, n);
    }
    static std::shared_ptr<VQDataFileMatBinaryEntry> createSparseArrayAt(uint64_t offset, int32_t type, uint32_t m,
                                                                         uint32_t n) {
        return std::make_shared<VQDataFileMatBinaryEntry>(offset, type, false, true, m, n);
    }
    // None unless the dictionary holds "O", "m", "n" and a known "T".
    static std::shared_ptr<VQDataFileMatBinaryEntry> createFromDictionary(const VQValue& dictionary);

    uint64_t offsetInFile() const { return offsetInFile_; }
    uint32_t m() const { return m_; }
    uint32_t n() const { return n_; }
    int32_t Type() const { return type_; }
    bool isSparse() const { return isSparse_; }
    uint64_t elementCount() const { return uint64_t(m_) * n_; }
    // m·n times the element size (8 for an unknown kind, reported).
    uint64_t requiredSize() const;

    bool isAFloatArray() const override { return !isAString_ && type_ == 1; }
    bool isADoubleArray() const override { return !isAString_ && type_ == 0; }
    bool isAnIntArray() const override { return !isAString_ && type_ >= 2 && type_ <= 6; }
    bool isANumber() const override { return elementCount() == 1 && !isAString_; }
    bool isAString() const override { return isAString_; }
    const VQValue& cachedEntry() const override { return cachedValue_; }
    void setCachedValue(VQValue v) { cachedValue_ = std::move(v); }

    // Guarded access: a number on a text entry (or a text on a numeric one) is reported.
    void setNumberValue(const VQNumber& value);
    void setStringValue(const std::string& text);
    std::optional<VQNumber> numberValue() const;
    std::optional<std::string> stringValue() const;

    std::shared_ptr<VQDictionary> dictionaryForm() const override;
    std::string description() const;

private:
    uint64_t offsetInFile_;
    uint32_t m_, n_;
    int32_t type_;
    bool isAString_;
    bool isSparse_;
    VQValue cachedValue_;
};
