#pragma once
// One variable of an ASCII data file: where its values start, its sizes, its
// kind (1 real array, 2 integer array, 3 string) and the value kept in memory
// for a "Number" or a string.
#include <cstdint>
#include <memory>

#include "shared/Support/DataStorage/VQDataFileEntry.h"

class VQDataFileAsciiEntry : public VQDataFileEntry {
public:
    enum Kind : uint8_t { Real = 1, Integer = 2, String = 3 };

    VQDataFileAsciiEntry(int64_t startOfData, int32_t m, int32_t n, int32_t o, Kind type)
        : startOfData_(startOfData), m_(m), n_(n), o_(o), type_(type) {}

    static std::shared_ptr<VQDataFileAsciiEntry> createRealArrayEntryAt(int64_t start, int32_t m, int32_t n,
                                                                        int32_t o) {
        return std::make_shared<VQDataFileAsciiEntry>(start, m, n, o, Real);
    }
    static std::shared_ptr<VQDataFileAsciiEntry> createIntArrayEntryAt(int64_t start, int32_t m, int32_t n,
                                                                       int32_t o) {
        return std::make_shared<VQDataFileAsciiEntry>(start, m, n, o, Integer);
    }
    static std::shared_ptr<VQDataFileAsciiEntry> createStringEntryAt(int64_t start, const std::string& value) {
        auto e = std::make_shared<VQDataFileAsciiEntry>(start, 0, 0, 0, String);
        e->setValue(value);
        return e;
    }

    int64_t startOfData() const { return startOfData_; }
    int32_t m() const { return m_; }
    int32_t n() const { return n_; }
    int32_t o() const { return o_; }
    Kind type() const { return type_; }
    // m·n·o, or -1 when the product does not fit 64 bits (sizes come from the file).
    int64_t elementCount() const {
        const __int128 count = __int128(m_) * n_ * o_;
        return count > INT64_MAX ? -1 : int64_t(count);
    }
    const VQValue& value() const { return value_; }
    void setValue(VQValue v) { value_ = std::move(v); }

    bool isAFloatArray() const override { return type_ == Real; }
    bool isAnIntArray() const override { return type_ == Integer; }
    bool isADoubleArray() const override { return false; }  // real arrays answer as float arrays
    bool isAString() const override { return type_ == String; }
    bool isANumber() const override { return (type_ == Real || type_ == Integer) && elementCount() == 1; }
    const VQValue& cachedEntry() const override { return none_; }

private:
    int64_t startOfData_;
    int32_t m_, n_, o_;
    Kind type_;
    VQValue value_;
    VQValue none_;
};
