// Reading values from and appending matrices to a MATLAB version 4 file.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <type_traits>
#include <vector>

#include "core/Support/QXCheckedConversion.h"
#include "platform/Compression/TextEncoding.h"
#include "shared/Support/DataStorage/VQAsciiFormat.h"
#include "shared/Support/Misc/Container/VQContainerIncludes.h"
#include "shared/Support/DataStorage/VQDataFileMatBinary.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using namespace VQMatFormat;

namespace {

// Floating values read as integers: truncated toward zero; NaN and values
// outside the 32-bit range are counted and limited instead of overflowing.
int32_t truncateTo32(double v, int64_t& outOfRange) {
    if (!QXFitsInt32(v)) ++outOfRange;
    return QXClampToInt32(v);
}

// A floating value bound for an integer type goes through 32 bits first, because casting a value
// that the target can not hold is undefined in C++. A 16-bit target then keeps the low-order bits:
// 70000.7 becomes 70000 and is stored as 4464. outOfRange counts only values that miss the 32-bit
// range.
template <class To, class From>
To convertOne(From v, int64_t& outOfRange) {
    if constexpr (std::is_floating_point_v<To>) return To(v);
    else if constexpr (std::is_floating_point_v<From>) return To(truncateTo32(double(v), outOfRange));
    else return To(v);  // integers: the value, or its low-order bits
}

// in and out may be the same memory only when both types have the same width. With a wider To,
// writing element 0 would destroy stored elements that have not been read yet.
template <class To, class From>
void convertAll(const uint8_t* in, To* out, uint64_t count, bool swap, int64_t& outOfRange) {
    // Type and byte order already match and the bytes lie in their final place, so there is
    // nothing to convert. Data in the other byte order still has to pass through the loop.
    if constexpr (std::is_same_v<To, From>) {
        if (!swap && static_cast<const void*>(in) == static_cast<const void*>(out)) return;
    }
    for (uint64_t i = 0; i < count; ++i) {
        // The small byte array is needed because in has no guaranteed alignment for From, and
        // memcpy also avoids reading the bytes through a pointer of the wrong type.
        uint8_t b[sizeof(From)];
        std::memcpy(b, in + i * sizeof(From), sizeof(From));
        if (swap) std::reverse(b, b + sizeof(From));
        From v;
        std::memcpy(&v, b, sizeof(From));
        out[i] = convertOne<To>(v, outOfRange);
    }
}

// Turns the kind known only at run time into the From type of convertAll. An unknown kind leaves
// out untouched and gives false; readConverted checks the kind's range before it calls this.
template <class To>
bool convertKind(int32_t kind, const uint8_t* in, To* out, uint64_t count, bool swap, int64_t& outOfRange) {
    switch (kind) {
        case Double: convertAll<To, double>(in, out, count, swap, outOfRange); return true;
        case Float: convertAll<To, float>(in, out, count, swap, outOfRange); return true;
        case Int: convertAll<To, int32_t>(in, out, count, swap, outOfRange); return true;
        case Short: convertAll<To, int16_t>(in, out, count, swap, outOfRange); return true;
        case UShort: convertAll<To, uint16_t>(in, out, count, swap, outOfRange); return true;
        case UChar:
        case Text: convertAll<To, uint8_t>(in, out, count, swap, outOfRange); return true;
        default: return false;
    }
}

// Applies the same conversion rules to a cached number as to stored elements, except that the
// count of limited values is dropped and so never reported.
template <class To>
To fromNumber(const VQNumber& n) {
    int64_t ignored = 0;
    if (n.kind() == VQNumber::Kind::Real) return convertOne<To>(n.doubleValue(), ignored);
    return convertOne<To>(n.int64Value(), ignored);
}

// Gives a writable pointer into the container's own storage, valid only as long as the container
// lives. Casting to const first lets the const_cast work whichever constness rawBytes() returns.
template <class C>
typename C::ElementType* elementsOf(const std::shared_ptr<C>& c) {
    return const_cast<typename C::ElementType*>(static_cast<const typename C::ElementType*>(c->rawBytes()));
}

std::string numberText(const VQNumber& n) {
    if (n.isInteger()) return std::to_string(n.int64Value());
    return VQAsciiFormat::formatG(n.doubleValue(), 6);
}

}  // namespace

// ---- reading ----

bool VQDataFileMatBinary::readerSizes(const std::string& name, const VQDataFileMatBinaryEntry& e, bool floatReader,
                                      int64_t& m, int64_t& n, int64_t& o) {
    // A version 4 matrix has two dimensions, so a three-dimensional array "A" is stored with m·n
    // rows and o columns, and its m is kept in the companion "A_3D". A 12 x 2 matrix with a
    // companion of 4 comes out as 4 x 3 x 2. The plain sizes set here stand when there is no
    // companion number.
    m = e.m();
    n = e.n();
    o = 1;
    if (!variablesThatAre3D_.count(name)) return true;
    const std::string companion = name + "_3D";
    // The caller already holds accessLock_, which a thread can not lock twice, so the variant
    // without locking is used.
    auto c = readNumberInsideLock(companion);
    if (!c) return true;
    const int64_t first = c->int64Value();
    // Zero is refused together with negative values because the row count is divided by it below.
    // floatReader only changes the wording of the message.
    if (first < 1) {
        if (floatReader)
            VQMessageCenter::addMessageLongVersion("The variable \"" + companion + "\" was negative",
                                                   "The variable \"" + companion + "\" in file \"" + fileName_ +
                                                       "\" was equal to " + numberText(*c) + ".");
        else
            VQMessageCenter::addMessage("The variable \"" + companion + "\" in file \"" + fileName_ +
                                        "\" was negative");
        return false;
    }
    const int64_t rows = e.m();
    m = first;
    n = rows / first;
    o = e.n();
    // The division rounds down, so the product exposes a companion that does not divide the rows:
    // 10 rows with a companion of 4 give n = 2, and 4·2·o is not 10·o. The 128-bit products can
    // not overflow here.
    if (__int128(m) * n * o != __int128(e.m()) * e.n()) {
        VQMessageCenter::addMessage("The variable \"" + companion + "\" in file \"" + fileName_ +
                                    "\" had an incorrect third dimension.");
        return false;
    }
    return true;
}

bool VQDataFileMatBinary::readStored(const std::string& name, const VQDataFileMatBinaryEntry& e, void* into) {
    // Delivers the stored bytes unchanged; swapping and converting are left to the caller. into
    // must have room for requiredSize() bytes, and accessLock_ must be held because the shared
    // stream position moves.
    makeSureFileIsOpen();
    // The seek leaves the end of the file. Without this reset the next append would skip its own
    // seek and write over existing matrices.
    currentlyAtEnd_ = false;
    const uint64_t bytes = e.requiredSize();
    if (theFile_ && fseeko(theFile_, off_t(e.offsetInFile()), SEEK_SET) == 0 &&
        std::fread(into, 1, size_t(bytes), theFile_) == bytes)
        return true;
    // A short read sets the end-of-file or error flag of the stream; it is cleared because the
    // stream stays in use for other entries.
    if (theFile_) std::clearerr(theFile_);
    VQMessageCenter::addMessage("Failed at reading \"" + name + "\" from file \"" + fileName_ + "\"");
    return false;
}

namespace {

// Whether the entry's bytes lie inside the file as it is now: nothing is
// allocated for values that the file does not hold.
bool backedByFile(std::FILE* f, const VQDataFileMatBinaryEntry& e) {
    // Asking the open descriptor, not the path, gives the size of the very file being read, even
    // if the path names another one by now.
    struct stat st {};
    if (!f || ::fstat(::fileno(f), &st) != 0) return false;
    // The sum is formed in 128 bits so that a huge offset can not wrap around and pass the test.
    return __int128(e.offsetInFile()) + e.requiredSize() <= st.st_size;
}

}  // namespace

// Common body of the typed array readers. A single cached number is answered from the table;
// anything else is read from the file and converted to the container's element type. Null stands
// for an empty or missing name, a bad companion, an unknown kind or a failed read.
template <class C>
std::shared_ptr<C> VQDataFileMatBinary::readConverted(const std::string& name, bool floatReader) {
    using T = typename C::ElementType;
    if (name.empty()) return nullptr;
    std::lock_guard<std::mutex> guard(accessLock_);
    auto e = matEntry(name);
    if (!e) return nullptr;
    if (e->elementCount() == 1 && !e->isAString())
        if (const VQNumber* cached = VQAsNumber(e->cachedEntry())) {
            auto c = C::createArrayOfSizeMNO(1, 1, 1);
            if (c && c->rawBytes()) elementsOf(c)[0] = fromNumber<T>(*cached);
            return c;
        }
    int64_t m, n, o;
    if (!readerSizes(name, *e, floatReader, m, n, o)) return nullptr;
    if (e->Type() < 0 || e->Type() > 6) {
        VQMessageCenter::addMessage("DEBUG: Unknown variable type inside a datafile.");
        return nullptr;
    }
    makeSureFileIsOpen();
    // This test has to come before the container is made: a header that claims far more elements
    // than the file holds then ends in a message instead of a huge allocation.
    if (e->elementCount() > 0 && !backedByFile(theFile_, *e)) {
        VQMessageCenter::addMessage("Failed at reading \"" + name + "\" from file \"" + fileName_ + "\"");
        return nullptr;
    }
    auto c = C::createArrayOfSizeMNO(m, n, o);
    if (!c || c->length() == 0) return c;
    const uint64_t count = e->elementCount();
    // A float matrix read as 32-bit integers has four bytes per element on both sides, so the
    // container itself serves as the read buffer. A short matrix read as doubles goes through
    // temp, since its 2-byte elements can not be widened in place from the front.
    const bool sameWidth = sizeOfKind(e->Type()) == int64_t(sizeof(T));
    std::vector<uint8_t> temp;
    uint8_t* buffer = reinterpret_cast<uint8_t*>(elementsOf(c));
    if (!sameWidth) {
        temp.resize(size_t(e->requiredSize()));
        buffer = temp.data();
    }
    if (!readStored(name, *e, buffer)) return nullptr;
    int64_t outOfRange = 0;
    // With equal widths the conversion runs in place: element i is read before it is written.
    convertKind(e->Type(), buffer, elementsOf(c), count, !littleEndian_, outOfRange);
    // One message carries the total, so a large matrix full of misfits does not produce one
    // message per element.
    if (outOfRange > 0)
        VQMessageCenter::addMessage(std::to_string(outOfRange) + " values of \"" + name +
                                    "\" did not fit a 32-bit integer and were limited to its range.");
    return c;
}

std::shared_ptr<VQDoubleArrayContainer> VQDataFileMatBinary::readDoubleArray(const std::string& name) {
    return readConverted<VQDoubleArrayContainer>(name, false);
}
std::shared_ptr<VQFloatArrayContainer> VQDataFileMatBinary::readFloatArray(const std::string& name) {
    return readConverted<VQFloatArrayContainer>(name, true);
}
std::shared_ptr<VQIntArrayContainer> VQDataFileMatBinary::readIntArray(const std::string& name) {
    return readConverted<VQIntArrayContainer>(name, false);
}
std::shared_ptr<VQShortArrayContainer> VQDataFileMatBinary::readShortArray(const std::string& name) {
    return readConverted<VQShortArrayContainer>(name, false);
}
std::shared_ptr<VQUShortArrayContainer> VQDataFileMatBinary::readUShortArray(const std::string& name) {
    return readConverted<VQUShortArrayContainer>(name, false);
}
std::shared_ptr<VQCharacterArrayContainer> VQDataFileMatBinary::readCharacterArray(const std::string& name) {
    return readConverted<VQCharacterArrayContainer>(name, false);
}
std::shared_ptr<VQUCharArrayContainer> VQDataFileMatBinary::readUCharArray(const std::string& name) {
    return readConverted<VQUCharArrayContainer>(name, false);
}

std::shared_ptr<VQArrayContainer> VQDataFileMatBinary::readNativeArray(const std::string& name) {
    int32_t kind;
    {
        if (name.empty()) return nullptr;
        // The lock is held only inside this block. The typed readers called below take it again,
        // and a std::mutex still held here would deadlock.
        std::lock_guard<std::mutex> guard(accessLock_);
        auto e = matEntry(name);
        if (!e || e->isAString()) return nullptr;
        // An empty entry gives an empty double array, whatever kind the file records for it.
        if (e->m() == 0 || e->n() == 0) return VQDoubleArrayContainer::createArrayOfSizeMNO(0, 0, 0);
        kind = e->Type();
        // A cached single number is delivered as a double whatever its stored kind: a 1 x 1 short
        // matrix with 5 in its cache comes back as a double array holding 5.0.
        if (e->elementCount() == 1 && VQAsNumber(e->cachedEntry())) kind = Double;
        if (kind < 0 || kind > 6) {
            VQMessageCenter::seriousErrorMessage("Unexpected type (" + std::to_string(kind) + ")");
            return nullptr;
        }
    }
    std::shared_ptr<VQArrayContainer> out;
    switch (kind) {
        case Double: out = readDoubleArray(name); break;
        case Float: out = readFloatArray(name); break;
        case Int: out = readIntArray(name); break;
        case Short: out = readShortArray(name); break;
        case UShort: out = readUShortArray(name); break;
        default: out = readUCharArray(name); break;
    }
    if (!out) VQMessageCenter::seriousErrorMessage("Couldn't read the array " + name);
    return out;
}

// Answers from the table and the companion number without reading the matrix itself. The outputs
// count only when the result is true, since they may already be filled in when a bad companion is
// found.
bool VQDataFileMatBinary::getSizeOfVariable(const std::string& name, int64_t& m, int64_t& n, int64_t& o) {
    if (name.empty()) return false;
    std::lock_guard<std::mutex> guard(accessLock_);
    auto e = matEntry(name);
    if (!e) return false;
    m = e->m();
    n = e->n();
    o = 1;
    if (!variablesThatAre3D_.count(name)) return true;
    auto c = readNumberInsideLock(name + "_3D");
    if (!c) return true;
    // A companion below 1 describes no array: no sizes, and no division by it.
    if (c->int64Value() < 1) return false;
    m = c->int64Value();
    n = int64_t(e->m()) / m;
    o = e->n();
    return true;
}

std::optional<VQNumber> VQDataFileMatBinary::readNumber(const std::string& name) {
    if (name.empty()) return std::nullopt;
    std::lock_guard<std::mutex> guard(accessLock_);
    return readNumberInsideLock(name);
}

// accessLock_ must be held by the caller. The result is none for a missing name, a text or an
// entry with more than one element; a cached number saves the read from the file.
std::optional<VQNumber> VQDataFileMatBinary::readNumberInsideLock(const std::string& name) {
    auto e = name.empty() ? nullptr : matEntry(name);
    if (!e || !e->isANumber()) return std::nullopt;
    if (const VQNumber* cached = VQAsNumber(e->cachedEntry())) return *cached;
    const int64_t width = sizeOfKind(e->Type());
    if (width == 0 || e->Type() == Text) {
        VQMessageCenter::addMessage("DEBUG: Unknown variable type inside a datafile.");
        return std::nullopt;
    }
    // Eight bytes hold the widest number kind, a double. Entries with more than one element were
    // turned away above, so the read can not run past the array.
    uint8_t b[8];
    if (!readStored(name, *e, b)) return std::nullopt;
    // Only the first width bytes belong to the value; reversing all eight would move unset bytes
    // into it. A big-endian short stored as 1, 2 becomes 2, 1 and reads as 258.
    if (!littleEndian_) std::reverse(b, b + width);
    switch (e->Type()) {
        case Double: { double v; std::memcpy(&v, b, 8); return VQNumber::real(v); }
        case Float: { float v; std::memcpy(&v, b, 4); return VQNumber::real(v); }
        case Int: { int32_t v; std::memcpy(&v, b, 4); return VQNumber::integer(v); }
        case Short: { int16_t v; std::memcpy(&v, b, 2); return VQNumber::integer(v); }
        case UShort: { uint16_t v; std::memcpy(&v, b, 2); return VQNumber::integer(v); }
        default: return VQNumber::integer(b[0]);
    }
}

std::optional<std::string> VQDataFileMatBinary::readRawString(const std::string& name) {
    if (name.empty()) return std::nullopt;
    std::lock_guard<std::mutex> guard(accessLock_);
    auto e = matEntry(name);
    if (!e) return std::nullopt;
    // An entry without elements is an empty text, which callers can tell apart from none, the
    // answer for a missing name.
    if (e->m() == 0 || e->n() == 0) return std::string();
    if (e->isAString())
        if (const std::string* cached = VQAsString(e->cachedEntry())) return *cached;
    // Entries not marked as text are accepted too: their elements go through convertBytes together
    // with their kind.
    if (e->Type() < 0 || e->Type() > 6) {
        VQMessageCenter::addMessage("DEBUG: Unknown variable type inside a datafile.");
        return std::nullopt;
    }
    makeSureFileIsOpen();
    if (!backedByFile(theFile_, *e)) {
        VQMessageCenter::addMessage("Failed at reading \"" + name + "\" from file \"" + fileName_ + "\"");
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(size_t(e->requiredSize()));
    if (!readStored(name, *e, bytes.data())) return std::nullopt;
    auto text = convertBytes(bytes.data(), !littleEndian_, e->Type(), int64_t(e->elementCount()));
    // Short texts are kept so that later calls are answered without the file. The limit of 49 is
    // also the one writeString uses.
    if (text && e->isAString() && e->elementCount() <= 49) e->setCachedValue(*text);
    return text;
}

// ---- writing ----

std::shared_ptr<VQDataFileMatBinaryEntry> VQDataFileMatBinary::writeEntryWithName(const std::string& name,
                                                                                  const void* bytes, int32_t kind,
                                                                                  int64_t m, int64_t n) {
    // The name is stored with a terminating zero, so a zero inside it would cut it short for a
    // reader.
    if (int64_t(name.size()) > kMaxNameLength || name.find('\0') != std::string::npos ||
        !platform::TextEncoding::isValidUTF8(name)) {
        VQMessageCenter::addMessage("The name \"" + name + "\" can not be used for a matrix of a MATLAB file.");
        return nullptr;
    }
    const int64_t D = dataLength(m, n, kind);
    // Sizes and lengths in 64 bits: a matrix the header words or a version 4
    // reader could not describe is refused, never written wrapped around.
    if (D < 0 || D > kMaxDataBytes || m > INT32_MAX || n > INT32_MAX) {
        VQMessageCenter::addMessage("The entry \"" + name + "\" is too large for a MATLAB file.");
        return nullptr;
    }
    // Null bytes are accepted only for an empty matrix, where no data is written.
    if (D > 0 && !bytes) return nullptr;
    if (!readyToAppend()) return nullptr;
    makeSureFileIsOpen();
    if (!theFile_) return nullptr;
    // Consecutive appends find the stream still at the end and skip the seek and the length check;
    // readStored and the scan reset the flag.
    if (!currentlyAtEnd_) {
        if (fseeko(theFile_, 0, SEEK_END) != 0) return nullptr;
        // After a damaged or unfinished matrix a new one could never be found again.
        if (uint64_t(ftello(theFile_)) != currentLengthOfFile_) {
            VQMessageCenter::addMessage("The file \"" + fileName_ +
                                        "\" ends in a damaged or unfinished matrix; nothing can be added to it.");
            return nullptr;
        }
        currentlyAtEnd_ = true;
    }
    // K counts the terminating zero, which c_str() supplies: "abc" gives 4 bytes.
    const int32_t K = int32_t(name.size()) + 1;
    uint8_t header[kHeaderSize];
    const bool empty = D == 0;
    // A matrix without elements is stored as 0 x 0 whatever its other dimension, and the table
    // entry below gets the same sizes, so it agrees with the header.
    encodeHeader(header, codeForKind(kind), empty ? 0 : int32_t(m), empty ? 0 : int32_t(n), 0, K);
    if (!writeBytes(header, kHeaderSize) || !writeBytes(name.c_str(), K) || !writeBytes(bytes, D)) return nullptr;
    // The data follows the header and the name: for "abc" it starts kHeaderSize + 4 bytes after
    // the old end. Length and table change only after all three writes have succeeded.
    const uint64_t offset = currentLengthOfFile_ + uint64_t(kHeaderSize) + uint64_t(K);
    currentLengthOfFile_ = offset + uint64_t(D);
    const uint32_t em = empty ? 0 : uint32_t(m), en = empty ? 0 : uint32_t(n);
    auto entry = kind == Text ? VQDataFileMatBinaryEntry::createStringAt(offset, kind, em, en)
                              : VQDataFileMatBinaryEntry::createArrayAt(offset, kind, em, en);
    theContent_[name] = entry;
    // An index file made earlier does not list the new matrix, so it may not stay.
    removeIndexFile();
    return entry;
}

bool VQDataFileMatBinary::readyToAppend() {
    if (!allowWriting_) {
        VQMessageCenter::addMessage("The file \"" + fileName_ + "\" was opened for reading only.");
        return false;
    }
    // A file opened for writing is not scanned at once. Its scan happens here, before the first
    // append, which needs the known names, the byte order and the length where the last complete
    // matrix ends.
    if (!contentKnown_) {
        makeSureFileIsOpen();
        if (!theFile_ || !createContentFromFile(nullptr)) return false;
    }
    // Matrices are written little-endian; the scan reads a file in one byte order.
    if (!littleEndian_) {
        VQMessageCenter::addMessage("The file \"" + fileName_ +
                                    "\" is stored big-endian: matrices can not be added to it.");
        return false;
    }
    return true;
}

bool VQDataFileMatBinary::writeArray(const void* bytes, int32_t kind, int64_t m, int64_t n, int64_t o,
                                     const std::string& name) {
    if (name.empty()) {
        VQMessageCenter::addMessage("Trying to write a variable with an empty name.");
        return false;
    }
    // This comes before the duplicate test because the table may still be empty until the scan has
    // run, and an existing name would be missed.
    if (!readyToAppend()) return false;
    if (theContent_.count(name)) {
        VQMessageCenter::seriousErrorMessage("Entry (" + name + ") already exists, can't overwrite it.");
        return false;
    }
    if (o <= 1) return writeEntryWithName(name, bytes, kind, m, n) != nullptr;
    // The opposite of readerSizes: a 4 x 3 x 2 array "A" is written as the number 4 under "A_3D"
    // and a 12 x 2 matrix under "A".
    const std::string companion = name + "_3D";
    if (theContent_.count(companion)) return false;
    const __int128 rows = __int128(m) * n;
    // All sizes are checked before the companion is written, so an oversized array does not leave
    // a companion without its matrix. The row test stands before the casts to 64 bits, which are
    // then reached only by values that fit.
    if (m > INT32_MAX || rows > INT32_MAX || dataLength(int64_t(rows), o, kind) < 0 ||
        dataLength(int64_t(rows), o, kind) > kMaxDataBytes) {
        VQMessageCenter::addMessage("The entry \"" + name + "\" is too large for a MATLAB file.");
        return false;
    }
    const int32_t first = int32_t(m);
    if (!writeEntryWithName(companion, &first, Int, 1, 1)) return false;
    variablesThatAre3D_.insert(name);
    return writeEntryWithName(name, bytes, kind, int64_t(rows), o) != nullptr;
}

// Takes no lock itself; the caller must already hold accessLock_.
bool VQDataFileMatBinary::writeFloatArrayInsideLock(const VQFloatArrayContainer& a, const std::string& name) {
    return writeArray(a.rawBytes(), Float, a.m(), a.n(), a.o(), name);
}

// Each public writer takes accessLock_ and hands the container's bytes to writeArray, which relies
// on the lock being held. Character and unsigned byte arrays are both stored as UChar, so the file
// does not tell them apart.
#define VQ_MAT_WRITER(Op, C, kind)                                      \
    bool VQDataFileMatBinary::Op(const C& a, const std::string& name) { \
        std::lock_guard<std::mutex> guard(accessLock_);                 \
        return writeArray(a.rawBytes(), kind, a.m(), a.n(), a.o(), name); \
    }
VQ_MAT_WRITER(writeDoubleArray, VQDoubleArrayContainer, Double)
VQ_MAT_WRITER(writeIntArray, VQIntArrayContainer, Int)
VQ_MAT_WRITER(writeShortArray, VQShortArrayContainer, Short)
VQ_MAT_WRITER(writeUShortArray, VQUShortArrayContainer, UShort)
VQ_MAT_WRITER(writeCharacterArray, VQCharacterArrayContainer, UChar)
VQ_MAT_WRITER(writeUCharArray, VQUCharArrayContainer, UChar)
#undef VQ_MAT_WRITER

bool VQDataFileMatBinary::writeString(const std::string& text, const std::string& name) {
    if (name.empty()) {
        VQMessageCenter::addMessage("Trying to write a variable with an empty name.");
        return false;
    }
    std::lock_guard<std::mutex> guard(accessLock_);
    if (!readyToAppend()) return false;
    if (theContent_.count(name)) {
        VQMessageCenter::seriousErrorMessage("Entry (" + name + ") already exists, can't overwrite it.");
        return false;
    }
    // A text is one row with a column per byte: "hello" is stored as 1 x 5, and an empty text ends
    // up as 0 x 0.
    auto entry = writeEntryWithName(name, text.data(), Text, 1, int64_t(text.size()));
    if (!entry) return false;
    if (text.size() <= 49) entry->setCachedValue(text);
    return true;
}
