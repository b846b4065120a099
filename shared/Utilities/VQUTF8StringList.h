#pragma once
// Many short texts in two flat arrays: all strings back to back, each followed
// by a NUL, in one byte container, and count + 1 start offsets (32-bit) in an
// int container. The immutable list is shared between threads; its checksum
// is computed once. The mutable list is what producers append to before they
// compact it into an immutable one.
//
// The offsets being 32-bit (in memory and in the stored form), a list holds
// at most 2,147,483,647 bytes: what would pass that is refused with a message
// (appends, extractions, padding, lists made or read from more bytes), never
// stored with offsets that wrap.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Utilities/VQUTF8String.h"

class VQDataStorage;

class VQUTF8StringList {
public:
    using Bytes = std::shared_ptr<VQCharacterArrayContainer>;
    using Offsets = std::shared_ptr<VQIntArrayContainer>;
    using Ptr = std::shared_ptr<VQUTF8StringList>;
    static constexpr int64_t kNotFound = VQUTF8String::kNotFound;
    static constexpr int64_t kMaximumByteCount = 2147483647;

    // The most bytes a list may hold: kMaximumByteCount, or a lower limit set
    // for tests (0 sets kMaximumByteCount back).
    static int64_t maximumByteCount();
    static void setMaximumByteCountForTesting(int64_t limit);

    // Keeps the offsets when they match the bytes, else computes them.
    VQUTF8StringList(Bytes bytes, Offsets starts);
    virtual ~VQUTF8StringList() = default;

    static Ptr createEmpty();
    static Ptr initWithStringList(const VQUTF8StringList& other);
    static Ptr initWithStringArray(const std::vector<std::string>& texts);
    static Bytes utf8BytesFromStringList(const std::vector<std::string>& texts);
    static Offsets computeOffsetsFromUTF8Stream(const Bytes& bytes);
    // The stored form: the bytes under name, the offsets under name + "_offs".
    static Ptr readUTF8StringList(VQDataStorage& storage, const std::string& name);
    bool saveIntoFile(VQDataStorage& storage, const std::string& name) const;

    int64_t count() const { return length_; }
    virtual int64_t numberOfRows() const { return length_; }
    virtual Bytes utf8ByteStream() const { return data_; }
    virtual Offsets startOfEachLine() const { return startOfEachLine_; }
    virtual int64_t lengthOfData() const;
    int64_t memoryUsed() const;

    // String i with its terminator counted in its length; none (and a report) outside the list.
    std::shared_ptr<VQUTF8String> stringAtIndex(int64_t i) const;
    void copyStringAtIndex(int64_t i, VQUTF8String& into) const;
    std::string_view viewAtIndex(int64_t i) const;  // without the terminator
    std::vector<std::string> listOfStrings() const;
    Ptr extracRange(int64_t location, int64_t length) const;
    Ptr extractIndices(const VQIntArrayContainer& indices) const;
    Ptr padLengthTo(int64_t n);
    std::string checksum() const;
    bool isEqual(const VQUTF8StringList* other) const;
    // Binary searches in a list sorted by unsigned bytes.
    int64_t findFirstPrefixInSorted(std::string_view key) const;
    int64_t findExactMatchInSorted(std::string_view key) const;
    virtual std::string description() const;

protected:
    VQUTF8StringList() = default;
    const char* bytesPointer() const;
    const int32_t* offsetsPointer() const;
    virtual int64_t endOfString(int64_t i) const;  // offset i + 1

    Bytes data_;
    Offsets startOfEachLine_;
    int64_t length_ = 0;
    mutable std::mutex accessLock_;
    mutable std::optional<std::string> checksum_;
};

class VQMutableUTF8StringList : public VQUTF8StringList {
public:
    using MPtr = std::shared_ptr<VQMutableUTF8StringList>;

    static MPtr initWithCapacity(int64_t bytes, int64_t rows = 0);
    // A copy of the bytes; the strings found by walking the NUL terminators.
    static MPtr initWithBytes(const VQCharacterArrayContainer* bytes);

    void append(const VQUTF8String* s);
    void append(std::string_view s);
    void appendEmpty();
    void appendEmptyRows(int64_t n);
    void appendInteger(int64_t value);
    void appendDouble(double x);
    void appendList(const VQMutableUTF8StringList& other);
    void removeLastString();
    void trimEmptyRowsFromEnd();
    void setNumberOfRows(int32_t n);
    int64_t numberOfRows() const override;
    void compactMemory();
    Ptr compactList();
    Ptr compactListAllowSharing();

    Bytes utf8ByteStream() const override;
    Offsets startOfEachLine() const override;
    int64_t lengthOfData() const override { return position_; }
    int64_t positionInPointer() const { return position_; }
    char* pointer() const { return pointer_; }
    int32_t* startPointer() const { return startPointer_; }
    int64_t byteCapacity() const { return lengthOfData_; }
    std::string description() const override;

    VQMutableUTF8StringList() = default;  // use the class operations; public for make_shared only

private:
    int64_t endOfString(int64_t i) const override;
    void growBytes(int64_t add);
    void growStarts(int64_t add);
    void appendBytes(const char* bytes, int64_t n);
    void refreshPointers();
    // True when `bytes` more fit the list; otherwise reports it (once per list).
    bool roomFor(int64_t bytes);

    char* pointer_ = nullptr;
    int32_t* startPointer_ = nullptr;
    int64_t position_ = 0;
    int64_t lengthOfStarts_ = 0;
    int64_t lengthOfData_ = 0;
    bool fullReported_ = false;
};
