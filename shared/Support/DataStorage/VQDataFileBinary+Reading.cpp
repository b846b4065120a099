// Reading values from a binary data file: one seek and one read per value,
// converted to the machine's byte order and to the element type asked for.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <type_traits>

#include "core/Support/QXCheckedConversion.h"
#include "platform/Compression/TextEncoding.h"
#include "platform/Files/AtomicFile.h"
#include "shared/Arrays/Storage/VQArrayMemory.h"
#include "shared/Arrays/Storage/VQArrayTraits.h"
#include "shared/Support/Misc/Container/VQContainerIncludes.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using namespace VQBinaryFormat;

namespace {

// Floating values read "as a 32-bit integer": truncated toward zero; values
// outside the range (and NaN) are counted and limited instead of overflowing.
int32_t truncateTo32(double v, int64_t& outOfRange) {
    // The counter is added to, not reset, so one counter can gather the misfits of a whole array:
    // 3e9 adds one and comes back as 2147483647, while -2.9 simply becomes -2.
    if (!QXFitsInt32(v)) ++outOfRange;
    return QXClampToInt32(v);
}

// The branch is picked at compile time. The low-order rule means that 300 read as an 8-bit
// unsigned value gives 300 - 256 = 44.
template <class To, class From>
To convertElement(From v, int64_t& outOfRange) {
    if constexpr (std::is_floating_point_v<To>) return To(v);
    else if constexpr (std::is_floating_point_v<From>) return To(truncateTo32(double(v), outOfRange));
    else return To(v);  // integers: the value, or its low-order bytes
}

// The input and the output must either start at the same address with equal element widths or not
// overlap at all; readConvertedLocked sets up one or the other.
template <class To, class From>
void convertArray(const uint8_t* in, To* out, uint64_t count, int64_t& outOfRange) {
    if constexpr (std::is_same_v<To, From>) {
        // With equal types the bytes were usually read straight into the output, and memcpy must
        // not be given overlapping ranges, so that case does nothing.
        if (static_cast<const void*>(in) != static_cast<const void*>(out)) std::memcpy(out, in, count * sizeof(To));
    } else {
        // In place when the widths agree: element i is read before it is written.
        for (uint64_t i = 0; i < count; ++i) {
            From v;
            // Copying through a local variable works for a byte buffer of any alignment and avoids
            // reading memory through a pointer of the wrong type.
            std::memcpy(&v, in + i * sizeof(From), sizeof(From));
            out[i] = convertElement<To>(v, outOfRange);
        }
    }
}

// Turns the kind found in the file at run time into a compile-time source type, so that the loop
// in convertArray has no test of the kind per element. An unknown kind returns false and leaves
// the output untouched.
template <class T>
bool convertKind(int32_t kind, const uint8_t* in, T* out, uint64_t count, int64_t& outOfRange) {
    switch (kind) {
        case Double: convertArray<T, double>(in, out, count, outOfRange); return true;
        case Float: convertArray<T, float>(in, out, count, outOfRange); return true;
        case Int: convertArray<T, int32_t>(in, out, count, outOfRange); return true;
        case Short: convertArray<T, int16_t>(in, out, count, outOfRange); return true;
        case UShort: convertArray<T, uint16_t>(in, out, count, outOfRange); return true;
        case Char: convertArray<T, int8_t>(in, out, count, outOfRange); return true;
        // Text is treated as unsigned bytes: the stored byte 0xFF becomes 255 here, but -1 as
        // Char.
        case UChar:
        case Text: convertArray<T, uint8_t>(in, out, count, outOfRange); return true;
        default: return false;
    }
}

// Converts a number held in memory by the same rules as one read from the file. The range count is
// dropped, so a real value too large for 32 bits is limited without a message.
template <class T>
T convertNumber(const VQNumber& number) {
    int64_t ignored = 0;
    if (number.kind() == VQNumber::Kind::Real) return convertElement<T>(number.doubleValue(), ignored);
    return convertElement<T>(number.int64Value(), ignored);
}

std::string lastComponent(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

// Delivers the bytes in the order they are stored; swapping and converting are left to the caller,
// who must hold accessLock_. A file that isn't open, a failed seek and a short read all end in the
// same message and false.
bool VQDataFileBinary::readStoredBytes(const VQDataFileBinaryEntry& e, void* into, uint64_t bytes,
                                       const std::string& name) {
    makeSureFileIsOpen();
    // Reading moves the stream away from its end. Clearing the flag first, even if the read then
    // fails, makes moveToEnd seek again before the next append; otherwise new bytes could land on
    // top of stored ones.
    currentlyAtEnd_ = false;
    // Long runs are read by descriptor and explicit offset, past the stream's buffer. A long run
    // that fails is reported and not tried again through the stream.
    if (theFile_ && bytes >= kLargeRunBytes) {
        // Data still in the stream's buffer must reach the file before pread sees it.
        if (std::fflush(theFile_) == 0 && readLargeRun(::fileno(theFile_), into, bytes, int64_t(e.offsetInFile())))
            return true;
    } else if (theFile_ && seekTo(theFile_, int64_t(e.offsetInFile())) &&
               readExactly(theFile_, into, int64_t(bytes))) {
        return true;
    }
    VQMessageCenter::addMessage("Failed at reading \"" + name + "\" from file \"" + fileName_ + "\"");
    return false;
}

// Reads, swaps, converts and then reports, in that order. The caller holds accessLock_, has
// checked count against the entry and provides room for count elements of T. After a failed read
// the output may already be partly overwritten.
template <class T>
bool VQDataFileBinary::readConvertedLocked(const std::string& name, const VQDataFileBinaryEntry& e, T* out,
                                           uint64_t count) {
    // The width in the file, not that of T, governs the read and the swap.
    const int64_t stored = sizeOfKind(e.Type());
    if (stored == 0) {
        VQMessageCenter::addMessage("DEBUG: Unknown variable type inside a datafile.");
        return false;
    }
    const uint64_t bytes = count * uint64_t(stored);
    // Stored in another element size: read into a buffer of its own, left
    // uninitialised (the read fills it; clearing it first would cost as much).
    std::unique_ptr<uint8_t[]> temp;
    // With equal widths the output doubles as the read buffer, even if the types differ: a Float
    // entry read as int32_t arrives as raw floats in the output and is converted in place.
    uint8_t* buffer = reinterpret_cast<uint8_t*>(out);
    // For 1000 Short values read as double, the separate buffer takes 2000 bytes and the output
    // 8000. Sharing one block would let the first converted elements overwrite stored ones not yet
    // read.
    if (size_t(stored) != sizeof(T)) {
        temp = std::make_unique_for_overwrite<uint8_t[]>(size_t(bytes));
        buffer = temp.get();
    }
    if (!readStoredBytes(e, buffer, bytes, name)) return false;
    // Must come before the conversion, which needs values in the machine's byte order. Elements of
    // one byte have no order to change.
    if (needToSwap_ && stored > 1) swapElements(buffer, int64_t(count), stored);
    int64_t outOfRange = 0;
    convertKind(e.Type(), buffer, out, count, outOfRange);
    // One message covers the whole array, however many values were limited, and the read still
    // counts as successful.
    if (outOfRange > 0)
        VQMessageCenter::addMessage(std::to_string(outOfRange) + " values of \"" + name +
                                    "\" did not fit a 32-bit integer and were limited to its range.");
    return true;
}

// Fills memory owned by the caller. A count below the entry's element count reads just the leading
// elements; a larger one is refused before anything is read.
template <class T>
bool VQDataFileBinary::readElementsInto(const std::string& name, T* out, uint64_t count) {
    // Taken before the lookup and held through the read, because the entry table, the stream
    // position and currentlyAtEnd_ are shared with other calls.
    std::lock_guard<std::mutex> guard(accessLock_);
    auto e = name.empty() ? nullptr : binaryEntryForKey(name);
    if (!e || e->isAString() || count > e->elementCount()) return false;
    return readConvertedLocked(name, *e, out, count);
}

// An empty optional means no such entry, a string entry or a failed read, whereas an entry without
// elements gives an empty vector. The sizes are stored before the data is read, so they can be set
// even when the result is empty.
template <class T>
std::optional<std::vector<T>> VQDataFileBinary::readArrayAs(const std::string& name, int64_t* m, int64_t* n,
                                                            int64_t* o) {
    if (name.empty()) return std::nullopt;
    std::lock_guard<std::mutex> guard(accessLock_);
    auto e = binaryEntryForKey(name);
    if (!e || e->isAString()) return std::nullopt;
    if (m) *m = e->m();
    if (n) *n = e->n();
    if (o) *o = e->o();
    std::vector<T> out(e->elementCount());
    // A single value already held in memory is converted from there, and the file isn't touched.
    const VQNumber* cached = VQAsNumber(e->cachedEntry());
    if (out.size() == 1 && cached) {
        out[0] = convertNumber<T>(*cached);
        return out;
    }
    if (!out.empty() && !readConvertedLocked(name, *e, out.data(), out.size())) return std::nullopt;
    return out;
}

// The template bodies live in this source file, so other sources can link only against the element
// types listed below; a new one needs its own line. In C++ char and int8_t are distinct types,
// which is why both appear.
#define VQ_INSTANTIATE(T)                                                                                       \
    template bool VQDataFileBinary::readElementsInto<T>(const std::string&, T*, uint64_t);                     \
    template std::optional<std::vector<T>> VQDataFileBinary::readArrayAs<T>(const std::string&, int64_t*,      \
                                                                            int64_t*, int64_t*);
VQ_INSTANTIATE(double)
VQ_INSTANTIATE(float)
VQ_INSTANTIATE(int32_t)
VQ_INSTANTIATE(int16_t)
VQ_INSTANTIATE(uint16_t)
VQ_INSTANTIATE(char)
VQ_INSTANTIATE(int8_t)
VQ_INSTANTIATE(uint8_t)
#undef VQ_INSTANTIATE

namespace {

// The container a long run of stored values is read into, its values'
// memory placed to agree with their offset in the file on every disk's
// boundary: the read from the disk then lands in it with nothing to move.
// The ordinary container for everything else: shorter values, values
// stored in another width (read into a buffer first), offsets that the
// elements' alignment rules out.
template <class C, class T>
std::shared_ptr<C> containerFor(const VQDataFileBinaryEntry& e) {
    using Mutable = typename C::MutableArrayType;
    // (Not for element types whose memory count reports its steps: an adopted block counts with other steps.)
    if constexpr (std::is_constructible_v<Mutable, T*, long, long, long, VQAdoptBuffer> &&
                  !VQArrayTraits<T>::hasThreshold) {
        constexpr uint64_t kBoundary = 4096;
        const uint64_t count = e.elementCount(), bytes = count * sizeof(T);
        // A negative limit means that the element type has none. A count above the limit leaves
        // the choice to the ordinary container.
        const bool fits = VQArrayTraits<T>::limit < 0 || count <= uint64_t(VQArrayTraits<T>::limit);
        // Only the widths must match, not the kinds, since readConvertedLocked converts equal
        // widths in place. The size threshold is the one at which readStoredBytes reads by
        // descriptor. The block takes on the offset's remainder, so an offset of 10001 would put
        // doubles at a misaligned address.
        if (fits && sizeOfKind(e.Type()) == int64_t(sizeof(T)) && bytes >= VQDataFileBinary::kLargeRunBytes &&
            e.offsetInFile() % alignof(T) == 0) {
            // With an offset of 10000 the block starts 10000 - 8192 = 1808 bytes past a 4096
            // boundary. File and memory then both reach their next boundary after 2288 bytes. If
            // no block can be had, the ordinary container below is used.
            if (void* block = VQAllocatePlacedBlock(size_t(bytes), kBoundary, size_t(e.offsetInFile() % kBoundary))) {
                std::unique_ptr<Mutable> values;
                // Until the constructor has returned, the block has no other owner, so an
                // exception must free it here before it travels on.
                try {
                    values = std::make_unique<Mutable>(static_cast<T*>(block), long(e.m()), long(e.n()), long(e.o()),
                                                       VQAdoptBuffer{});
                } catch (...) {
                    VQFreeBlock(block, size_t(bytes));
                    throw;
                }
                return C::createArrayWithMutableObject(*values);
            }
        }
    }
    return C::createArrayOfSizeMNO(e.m(), e.n(), e.o());
}

// The common steps of the typed container readers.
template <class C, class T>
std::shared_ptr<C> readContainer(VQDataFileBinary& file, const std::string& name,
                                 const std::function<std::shared_ptr<VQDataFileBinaryEntry>()>& entry,
                                 const std::function<bool(const VQDataFileBinaryEntry&, T*, uint64_t)>& read) {
    // The lookup and the read come in as lambdas built by the member function, which holds
    // accessLock_ while they run; nothing here may take that lock again.
    auto e = entry();
    if (!e || e->isAString()) return nullptr;
    const VQNumber* cached = VQAsNumber(e->cachedEntry());
    auto c = containerFor<C, T>(*e);
    if (!c) return nullptr;
    // The container was made just above and hasn't been given to a caller yet, so filling it
    // through its read-only view changes nothing that others can see.
    T* out = const_cast<T*>(static_cast<const T*>(c->rawBytes()));
    if (e->elementCount() == 1 && cached) {
        if (out) out[0] = convertNumber<T>(*cached);
        return c;
    }
    // Comes before the test of the data pointer, so that an empty entry succeeds even if its
    // container has no memory to point to.
    if (e->elementCount() == 0) return c;
    if (!out || !read(*e, out, e->elementCount())) return nullptr;
    return c;
}

}  // namespace

// Every reader made here takes accessLock_ itself. The mutex isn't recursive, so code that already
// holds the lock must not call one.
#define VQ_READ_CONTAINER(Op, C, T)                                                                          \
    std::shared_ptr<C> VQDataFileBinary::Op(const std::string& name) {                                     \
        if (name.empty()) return nullptr;                                                                  \
        std::lock_guard<std::mutex> guard(accessLock_);                                                    \
        return readContainer<C, T>(                                                                        \
            *this, name, [&] { return binaryEntryForKey(name); },                                          \
            [&](const VQDataFileBinaryEntry& e, T* out, uint64_t count) {                                  \
                return readConvertedLocked(name, e, out, count);                                           \
            });                                                                                            \
    }

// The double container is required in every build. For the other types the VQ_HAS_ switches decide
// between this direct reader and the one of VQDataFile.
VQ_READ_CONTAINER(readDoubleArray, VQDoubleArrayContainer, double)
#if VQ_HAS_FLOAT_CONTAINER
VQ_READ_CONTAINER(readFloatArray, VQFloatArrayContainer, float)
#else
std::shared_ptr<VQFloatArrayContainer> VQDataFileBinary::readFloatArray(const std::string& n) { return VQDataFile::readFloatArray(n); }
#endif
#if VQ_HAS_INT_CONTAINER
VQ_READ_CONTAINER(readIntArray, VQIntArrayContainer, int32_t)
#else
std::shared_ptr<VQIntArrayContainer> VQDataFileBinary::readIntArray(const std::string& n) { return VQDataFile::readIntArray(n); }
#endif
#if VQ_HAS_SHORT_CONTAINER
VQ_READ_CONTAINER(readShortArray, VQShortArrayContainer, int16_t)
#else
std::shared_ptr<VQShortArrayContainer> VQDataFileBinary::readShortArray(const std::string& n) { return VQDataFile::readShortArray(n); }
#endif
#if VQ_HAS_USHORT_CONTAINER
VQ_READ_CONTAINER(readUShortArray, VQUShortArrayContainer, uint16_t)
#else
std::shared_ptr<VQUShortArrayContainer> VQDataFileBinary::readUShortArray(const std::string& n) { return VQDataFile::readUShortArray(n); }
#endif
#if VQ_HAS_CHAR_CONTAINER
VQ_READ_CONTAINER(readCharacterArray, VQCharacterArrayContainer, char)
#else
std::shared_ptr<VQCharacterArrayContainer> VQDataFileBinary::readCharacterArray(const std::string& n) { return VQDataFile::readCharacterArray(n); }
#endif
#if VQ_HAS_UCHAR_CONTAINER
VQ_READ_CONTAINER(readUCharArray, VQUCharArrayContainer, unsigned char)
#else
std::shared_ptr<VQUCharArrayContainer> VQDataFileBinary::readUCharArray(const std::string& n) { return VQDataFile::readUCharArray(n); }
#endif
#undef VQ_READ_CONTAINER

// Works in two steps: the kind is settled under the lock, then the matching typed reader looks the
// entry up again and reads it.
std::shared_ptr<VQArrayContainer> VQDataFileBinary::readNativeArray(const std::string& name) {
    if (name.empty()) return nullptr;
    int32_t kind;
    {
        // The inner block ends the lock before the typed readers are called; they take the same
        // mutex, and holding it here would block forever.
        std::lock_guard<std::mutex> guard(accessLock_);
        auto e = binaryEntryForKey(name);
        if (!e || e->isAString()) return nullptr;
        kind = e->Type();
        // An entry without elements gives an empty double container, whatever its stored kind.
        if (e->elementCount() == 0) return VQDoubleArrayContainer::createArrayOfSizeMNO(0, 0, 0);
        // A single number held in memory is returned as a double container, even if the file
        // stores it as an integer.
        if (e->elementCount() == 1 && VQAsNumber(e->cachedEntry())) kind = Double;
        if (!isValidKind(kind)) {
            VQMessageCenter::seriousErrorMessage("Unexpected type (" + std::to_string(kind) + ")");
            return nullptr;
        }
    }
    std::shared_ptr<VQArrayContainer> out;
    switch (kind) {
        case Double: out = readDoubleArray(name); break;
#if VQ_HAS_FLOAT_CONTAINER
        case Float: out = readFloatArray(name); break;
#endif
#if VQ_HAS_INT_CONTAINER
        case Int: out = readIntArray(name); break;
#endif
#if VQ_HAS_SHORT_CONTAINER
        case Short: out = readShortArray(name); break;
#endif
#if VQ_HAS_USHORT_CONTAINER
        case UShort: out = readUShortArray(name); break;
#endif
#if VQ_HAS_CHAR_CONTAINER
        case Char: out = readCharacterArray(name); break;
#endif
#if VQ_HAS_UCHAR_CONTAINER
        case UChar:
        case Text: out = readUCharArray(name); break;
#endif
        // A valid kind whose container type isn't part of the build ends here, leaves the result
        // null and is reported below.
        default: break;
    }
    if (!out) VQMessageCenter::seriousErrorMessage("Couldn't read the array " + name);
    return out;
}

// Only adds the lock; trimPadding, which runs with the lock held, calls the inner method instead.
std::optional<VQNumber> VQDataFileBinary::readNumber(const std::string& name) {
    if (name.empty()) return std::nullopt;
    std::lock_guard<std::mutex> guard(accessLock_);
    return readNumberInsideLock(name);
}

// A value in memory is answered first. One read from the file is returned without being kept, so
// the next call reads it again.
std::optional<VQNumber> VQDataFileBinary::readNumberInsideLock(const std::string& name) {
    auto e = name.empty() ? nullptr : binaryEntryForKey(name);
    if (!e || !e->isANumber()) return std::nullopt;
    if (const VQNumber* cached = VQAsNumber(e->cachedEntry())) return *cached;
    const uint64_t size = e->requiredSize();
    // An entry of no bytes counts as 0 with a message, not as a failure.
    if (size == 0) {
        VQMessageCenter::addMessage("Trying to extract a number from an empty variable.");
        return VQNumber::integer(0);
    }
    // Eight bytes is the width of one Double, the widest kind handled here.
    if (size > 8) return std::nullopt;
    double value[1];
    // Floating kinds go through double. The others fit int32_t unchanged, the widest ranges being
    // Int itself and UShort with its maximum of 65535, so nothing is limited on the way.
    if (e->Type() == Double || e->Type() == Float) {
        if (!readConvertedLocked(name, *e, value, 1)) return std::nullopt;
        return VQNumber::real(value[0]);
    }
    int32_t integer[1];
    if (!readConvertedLocked(name, *e, integer, 1)) return std::nullopt;
    return VQNumber::integer(integer[0]);
}

std::optional<std::string> VQDataFileBinary::readRawString(const std::string& name) {
    if (name.empty()) return std::nullopt;
    std::lock_guard<std::mutex> guard(accessLock_);
    return readRawStringLocked(name);
}

// Accepts more than string entries: a numeric array becomes one byte per element through
// readConvertedLocked.
std::optional<std::string> VQDataFileBinary::readRawStringLocked(const std::string& name) {
    auto e = binaryEntryForKey(name);
    if (!e) return std::nullopt;
    if (e->m() == 0 || e->n() == 0) return std::string();
    if (e->isAString())
        if (const std::string* cached = VQAsString(e->cachedEntry())) return *cached;
    // m·n bytes, but never more than the entry holds (a damaged entry may have o = 0).
    const uint64_t L = std::min<uint64_t>(uint64_t(e->m()) * e->n(), e->elementCount());
    if (L == 0) return std::string();
    std::string bytes(L, '\0');
    // For the byte kinds the stored bytes are the text already, so they need neither swap nor
    // conversion.
    if (e->Type() == Text || e->Type() == UChar || e->Type() == Char) {
        if (!readStoredBytes(*e, bytes.data(), L, name)) return std::nullopt;
    } else if (!readConvertedLocked(name, *e, bytes.data(), L)) {
        return std::nullopt;
    }
    std::string text = bytes;
    // Bytes that aren't valid UTF-8 are taken as Mac Roman: a lone 0x8A becomes the two bytes C3
    // A4, so the text can be longer than the entry. If the conversion fails, the raw bytes are
    // returned.
    if (!platform::TextEncoding::isValidUTF8(text)) {
        if (auto roman = platform::TextEncoding::convertToUTF8(bytes, "MACINTOSH")) text = *roman;
    }
    // The converted text is kept, so later reads of a string entry skip both the file and the
    // conversion. Other kinds are left out, as the test above uses a kept string only for string
    // entries.
    if (e->isAString()) e->setStringValue(text);
    return text;
}

// Undoes the padding added by writeBytesBlockInsideLock, whose companion entry holds the number of
// filler bytes: 1000 stored bytes with a companion of 24 give 976. Without a companion the stored
// size is the real one. The caller holds accessLock_.
std::optional<int64_t> VQDataFileBinary::trimPadding(const std::string& name, uint64_t stored) {
    const std::string trimName = name + "_trim";
    if (!binaryEntryForKey(trimName)) return int64_t(stored);
    auto P = readNumberInsideLock(trimName);
    // A companion that can't be read, is negative or would leave no data is refused; 1000 filler
    // bytes out of 1000 already fails.
    if (!P || P->int64Value() < 0 || uint64_t(P->int64Value()) >= stored) {
        // The companion does not fit the block: the entry is damaged.
        VQMessageCenter::addMessage("The entry \"" + name + "\" of the file \"" + lastComponent(fileName_) +
                                    "\" is damaged.");
        return std::nullopt;
    }
    return int64_t(stored) - P->int64Value();
}

// Returns the stored bytes of an entry of any kind, neither swapped nor converted. The size is
// trimmed before the read, so filler bytes are left in the file.
std::optional<VQData> VQDataFileBinary::readDataBlock(const std::string& name) {
    if (name.empty()) return std::nullopt;
    std::lock_guard<std::mutex> guard(accessLock_);
    auto e = binaryEntryForKey(name);
    if (!e) return std::nullopt;
    auto size = trimPadding(name, e->requiredSize());
    if (!size) return std::nullopt;
    VQData data;
    data.bytes.resize(size_t(*size));
    if (*size > 0 && !readStoredBytes(*e, data.bytes.data(), uint64_t(*size), name)) return std::nullopt;
    return data;
}

// On false the three sizes keep the values the caller gave them.
bool VQDataFileBinary::getSizeOfVariable(const std::string& name, int64_t& m, int64_t& n, int64_t& o) {
    std::lock_guard<std::mutex> guard(accessLock_);
    auto e = name.empty() ? nullptr : binaryEntryForKey(name);
    if (!e) return false;
    m = e->m();
    n = e->n();
    o = e->o();
    return true;
}

// Zero stands for a missing entry. It can't be mistaken for an entry written by this class, whose
// data follows at least its own header and name.
uint64_t VQDataFileBinary::locationOfDataFor(const std::string& name) {
    std::lock_guard<std::mutex> guard(accessLock_);
    auto e = name.empty() ? nullptr : binaryEntryForKey(name);
    return e ? e->offsetInFile() : 0;
}

// False can mean either another kind or no such entry.
bool VQDataFileBinary::savedAsFloat(const std::string& name) {
    std::lock_guard<std::mutex> guard(accessLock_);
    auto e = name.empty() ? nullptr : binaryEntryForKey(name);
    return e && e->isAFloatArray();
}

// Copies the bytes as they are stored, without filler bytes, and in pieces, so that memory use
// doesn't grow with the entry.
bool VQDataFileBinary::streamDataIntoFile(const std::string& name, const std::string& destination) {
    if (name.empty()) return false;
    std::lock_guard<std::mutex> guard(accessLock_);
    auto e = binaryEntryForKey(name);
    if (!e) return false;
    // Has to come before the seek below, because reading the companion number can move the stream.
    auto size = trimPadding(name, e->requiredSize());
    makeSureFileIsOpen();
    // The source is checked before the destination is created, so an unusable entry leaves the
    // destination alone.
    if (!size || !theFile_ || !seekTo(theFile_, int64_t(e->offsetInFile()))) return false;
    currentlyAtEnd_ = false;
    // The destination is saved like any other file: an earlier file there
    // stays whole unless the entry arrives whole.
    platform::AtomicFile out(destination);
    if (!out.isOpen()) {
        VQMessageCenter::addMessageLongVersion("Could not create the file \"" + destination + "\"", out.error());
        return false;
    }
    std::vector<uint8_t> block(1000000);
    int64_t left = *size;
    // Two flags, so that the message can tell a source that couldn't be read from a destination
    // that couldn't be written.
    bool read = true, ok = true;
    while (ok && left > 0) {
        // An entry of 2500000 bytes is copied as 1000000, 1000000 and 500000. An empty one skips
        // the loop and saves an empty file.
        size_t want = size_t(std::min<int64_t>(left, int64_t(block.size())));
        read = std::fread(block.data(), 1, want, theFile_) == want;
        ok = read && out.write(block.data(), want);
        left -= int64_t(want);
    }
    // The failure has to be marked before commit, whose result becomes the return value.
    if (!ok) out.markFailed("Could not copy the entry " + name);
    ok = out.commit();
    if (!read)
        VQMessageCenter::addMessage("Failed at reading \"" + name + "\" from file \"" + fileName_ + "\"");
    else if (!ok)
        VQMessageCenter::addMessageLongVersion("Could not write the file \"" + destination + "\"", out.error());
    return ok;
}
