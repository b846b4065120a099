#pragma once
// One entry of a binary data file's table: where its data starts, its
// dimensions, its element kind (0 double ... 6 unsigned byte, 7 text byte),
// whether it is a text, and the single number or short text kept with it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shared/Support/DataStorage/VQDataFileEntry.h"

class VQDataFileBinaryEntry : public VQDataFileEntry {
public:
    VQDataFileBinaryEntry(uint64_t offset, int32_t type, bool aString, uint32_t m, uint32_t n, uint32_t o);

    static std::shared_ptr<VQDataFileBinaryEntry> createArrayAt(uint64_t offset, int32_t type, uint32_t m, uint32_t n,
                                                                uint32_t o);
    static std::shared_ptr<VQDataFileBinaryEntry> createStringAt(uint64_t offset, int32_t type, uint32_t m, uint32_t n,
                                                                 uint32_t o);
    static std::shared_ptr<VQDataFileBinaryEntry> createSparseArrayAt(uint64_t offset, int32_t type, uint32_t m,
                                                                      uint32_t n, uint32_t o) {
        return createArrayAt(offset, type, m, n, o);
    }
    // None unless the dictionary holds "O", "m", "n", "o" and a valid "F".
    static std::shared_ptr<VQDataFileBinaryEntry> createFromDictionary(const VQValue& dictionary);

    uint64_t offsetInFile() const { return offsetInFile_; }
    uint32_t m() const { return m_; }
    uint32_t n() const { return n_; }
    uint32_t o() const { return o_; }
    int32_t Type() const { return type_; }
    uint64_t elementCount() const { return uint64_t(m_) * n_ * o_; }

    bool isAString() const override { return isAString_; }
    bool isAFloatArray() const override { return type_ == 1 && !isAString_; }
    bool isADoubleArray() const override { return type_ == 0 && !isAString_; }
    bool isAnIntArray() const override { return type_ >= 2 && type_ <= 7 && !isAString_; }
    bool isANumber() const override { return elementCount() == 1 && !isAString_; }
    const VQValue& cachedEntry() const override { return cachedValue_; }

    // Stored bytes: m·n·o times the kind's size (8 for an unknown kind, reported).
    uint64_t requiredSize() const;

    void setNumberValue(const VQNumber& value);
    void setStringValue(const std::string& text);
    std::optional<VQNumber> numberValue() const;
    std::optional<std::string> stringValue() const;

    std::shared_ptr<VQDictionary> dictionaryForm() const override;
    std::string description() const;

private:
    uint64_t offsetInFile_;
    uint32_t m_, n_, o_;
    int32_t type_;
    bool isAString_;
    VQValue cachedValue_;
};
