// Reading values from and appending variables to an ASCII data file.
#include <cmath>
#include <cstring>
#include <mutex>

#include "core/Support/QXCheckedConversion.h"
#include "shared/Support/DataStorage/VQAsciiFormat.h"
#include "shared/Support/Misc/Container/VQContainerIncludes.h"
#include "shared/Support/DataStorage/VQDataFileAscii.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using namespace VQAsciiFormat;

namespace {

// A value read as text, stored in the container's element type: floating
// types by value, integers truncated toward zero (limited to 32 bits),
// signed bytes as the low byte of that integer.
template <class T>
T fromText(double v) {
    if constexpr (std::is_floating_point_v<T>) {
        return T(v);
    } else {
        // A value of 300 read for a byte container passes the 32-bit limit unchanged and is stored
        // as 44, the low byte of 0x12C.
        return T(QXClampToInt32(v));
    }
}

// Zero is also a legitimate cached value, so callers must test `found` and not the result to learn
// whether a number was held.
double cachedAsDouble(const VQValue& value, bool& found) {
    const VQNumber* n = VQAsNumber(value);
    found = n != nullptr;
    return n ? n->doubleValue() : 0.0;
}

}  // namespace

// Parses one value at a time from wherever the stream stands, so the caller must have sought to
// the array's first value. Nothing is allocated until the sizes are known to fit in the rest of
// the file.
template <class C>
std::shared_ptr<C> VQDataFileAscii::readFromFile(std::FILE* stream, int64_t m, int64_t n, int64_t o,
                                                 int64_t available, VQProgress* progress, int64_t* valuesRead) {
    using T = typename C::ElementType;
    // readArrayLocked passes sizes held as 32-bit integers, whose product can reach about 2^93:
    // too big for 64 bits, but not for 128. The limit below rounds up for a last value without a
    // separator: 7 bytes can hold 4 one-digit values, as (7 + 1) / 2 = 4.
    const __int128 count128 = __int128(m) * n * o;
    // Every value takes a byte and a separator, the last one perhaps only a byte.
    if (m < 0 || n < 0 || o < 0 || count128 > (__int128(available) + 1) / 2) return nullptr;
    const int64_t count = int64_t(count128);
    auto c = C::createArrayOfSizeMNO(m, n, o);
    // The loop writes `count` elements through a raw pointer, so a container of any other length
    // must be refused here.
    if (!c || c->length() != count) return nullptr;
    T* out = const_cast<T*>(static_cast<const T*>(c->rawBytes()));
    NumberReader reader(stream);
    for (int64_t i = 0; i < count; ++i) {
        // Set before each read, so when value i cannot be read the caller learns that exactly i
        // values were stored before it.
        if (valuesRead) *valuesRead = i;
        auto v = reader.next();
        if (!v) return nullptr;
        out[i] = fromText<T>(*v);
        // Progress is reported once per 65536 values, first after i = 65535. An abort by the user
        // drops the container and returns null, just as a failed read does.
        if (progress && (i & 0xFFFF) == 0xFFFF) {
            progress->updatePercentage(float(double(i) / double(count)));
            if (progress->userHasAborted()) return nullptr;
        }
    }
    if (valuesRead) *valuesRead = count;
    return c;
}

// The cast is unchecked: whatever is put into theContent_ must be a VQDataFileAsciiEntry. Callers
// hold accessLock_.
std::shared_ptr<VQDataFileAsciiEntry> VQDataFileAscii::asciiEntry(const std::string& name) {
    return std::static_pointer_cast<VQDataFileAsciiEntry>(entryForKey(name));
}

// The three sizes are left untouched when the answer is false. A string answers true with 0×0×0,
// the sizes its entry is created with.
bool VQDataFileAscii::getSizeOfVariable(const std::string& name, int64_t& m, int64_t& n, int64_t& o) {
    if (name.empty()) return false;
    std::lock_guard<std::mutex> guard(accessLock_);
    auto e = asciiEntry(name);
    if (!e) return false;
    m = e->m();
    n = e->n();
    o = e->o();
    return true;
}

std::optional<VQNumber> VQDataFileAscii::readNumber(const std::string& name) {
    if (name.empty()) return std::nullopt;
    std::lock_guard<std::mutex> guard(accessLock_);
    return readNumberInsideLock(name);
}

// The caller must already hold accessLock_. Code inside the lock has to use this one, because
// readNumber would lock the same std::mutex a second time.
std::optional<VQNumber> VQDataFileAscii::readNumberInsideLock(const std::string& name) {
    auto e = name.empty() ? nullptr : asciiEntry(name);
    if (!e || !e->isANumber()) return std::nullopt;
    // A variable of type "Number" got its value during the scan and is answered without touching
    // the file. A 1×1×1 Real or Integer array also counts as a number but has no value in memory,
    // so it goes on to the read below.
    if (const VQNumber* cached = VQAsNumber(e->value())) return *cached;
    makeSureFileIsOpen();
    if (!theFile_ || fseeko(theFile_, off_t(e->startOfData()), SEEK_SET) != 0) return std::nullopt;
    // The seek has moved the stream away from the end of the file, and the flag must say so for
    // code that relies on it.
    currentlyAtEnd_ = false;
    NumberReader reader(theFile_);
    auto v = reader.next();
    if (!v) return std::nullopt;
    return VQNumber::real(float(*v));
}

void VQDataFileAscii::reportUnreadable(const std::string& name, int64_t valuesRead) {
    VQMessageCenter::addMessageLongVersion("Could not read the array \"" + name + "\"",
                                           "Could not read the array \"" + name + "\" from the file \"" + fileName_ +
                                               "\".  Could only read " + std::to_string(valuesRead) + " entries");
}

// Shared body of the four public array readers, which take accessLock_ before calling it. The
// container type alone decides the conversion, so an Integer variable can be read as floats and a
// Real one as integers.
template <class C>
std::shared_ptr<C> VQDataFileAscii::readArrayLocked(const std::string& name) {
    using T = typename C::ElementType;
    auto e = asciiEntry(name);
    if (!e || e->isAString()) return nullptr;
    bool found = false;
    const double cached = cachedAsDouble(e->value(), found);
    // A "Number" variable is served from memory as a 1×1×1 array. Arrays never have a cached
    // value, so even those with a single element are parsed from the file.
    if (e->elementCount() == 1 && found) {
        auto c = C::createArrayOfSizeMNO(1, 1, 1);
        if (c && c->rawBytes()) *const_cast<T*>(static_cast<const T*>(c->rawBytes())) = fromText<T>(cached);
        return c;
    }
    makeSureFileIsOpen();
    currentlyAtEnd_ = false;
    if (!theFile_ || fseeko(theFile_, off_t(e->startOfData()), SEEK_SET) != 0) return nullptr;
    // This counts everything up to the end of the file, including later variables, so it is only
    // an upper bound. It still stops a damaged size line from causing a huge allocation.
    const int64_t available = int64_t(currentLengthOfFile_) - e->startOfData();
    int64_t valuesRead = 0;
    auto c = readFromFile<C>(theFile_, e->m(), e->n(), e->o(), std::max<int64_t>(available, 0), nullptr, &valuesRead);
    // Parsing may have run into the end of the file. The stream is shared by later calls, so its
    // end and error flags must not linger.
    std::clearerr(theFile_);
    // When the sizes were refused before any parsing, the message reports 0 entries.
    if (!c) reportUnreadable(name, valuesRead);
    return c;
}

std::shared_ptr<VQFloatArrayContainer> VQDataFileAscii::readFloatArray(const std::string& name) {
    if (name.empty()) return nullptr;
    std::lock_guard<std::mutex> guard(accessLock_);
    return readArrayLocked<VQFloatArrayContainer>(name);
}

std::shared_ptr<VQDoubleArrayContainer> VQDataFileAscii::readDoubleArray(const std::string& name) {
    if (name.empty()) return nullptr;
    std::lock_guard<std::mutex> guard(accessLock_);
    return readArrayLocked<VQDoubleArrayContainer>(name);
}

std::shared_ptr<VQIntArrayContainer> VQDataFileAscii::readIntArray(const std::string& name) {
    if (name.empty()) return nullptr;
    std::lock_guard<std::mutex> guard(accessLock_);
    return readArrayLocked<VQIntArrayContainer>(name);
}

std::shared_ptr<VQCharacterArrayContainer> VQDataFileAscii::readCharacterArray(const std::string& name) {
    if (name.empty()) return nullptr;
    std::lock_guard<std::mutex> guard(accessLock_);
    return readArrayLocked<VQCharacterArrayContainer>(name);
}

std::optional<std::string> VQDataFileAscii::readRawString(const std::string& name) {
    if (name.empty()) return std::nullopt;
    std::lock_guard<std::mutex> guard(accessLock_);
    auto e = asciiEntry(name);
    if (!e || !e->isAString()) return std::nullopt;
    // The text was kept in the entry by the scan or by writeString, so the file is not read.
    if (const std::string* text = VQAsString(e->value())) return *text;
    return std::nullopt;
}

// ---- writing ----

bool VQDataFileAscii::append(const std::string& text) {
    // writeValues and writeString take currentLengthOfFile_ as the offset of what they write next,
    // so text must be added through here to keep that offset right.
    if (!writeBytes(text.data(), int64_t(text.size()))) return false;
    currentLengthOfFile_ += text.size();
    return true;
}

// All checks come before the first byte is written, so a refused variable leaves the file as it
// was. The caller holds accessLock_.
bool VQDataFileAscii::beginEntry(const std::string& name, const char* type, const int64_t* sizes) {
    if (name.empty()) {
        VQMessageCenter::addMessage("Trying to write a variable with an empty name.");
        return false;
    }
    // A name the scan would read differently would lose the variable and those after it.
    if (!fitsOneLine(name) || name.front() == ' ' || name.back() == ' ' || normaliseName(name) != name) {
        VQMessageCenter::addMessage("The name \"" + name + "\" can not be used for a variable of a text data file.");
        return false;
    }
    // Entries keep their sizes as 32-bit integers, and writeValues narrows to that type relying on
    // this check.
    if (sizes && (sizes[0] > INT32_MAX || sizes[1] > INT32_MAX || sizes[2] > INT32_MAX)) {
        VQMessageCenter::addMessage("The entry \"" + name + "\" is too large for a data file.");
        return false;
    }
    if (!allowWriting_) {
        VQMessageCenter::addMessage("The file \"" + fileName_ + "\" was opened for reading only.");
        return false;
    }
    // New variables go after the ones the file holds, where the scan finds them again.
    if (!contentKnown_) readInContentOfFile(nullptr);
    if (!scanReachedEnd_) {
        VQMessageCenter::addMessage("The file \"" + fileName_ +
                                    "\" has text after its last variable that its reader stops at; nothing can be "
                                    "added to it.");
        return false;
    }
    // The scan lets a later variable replace an earlier one of the same name, but writing does not
    // use that: a name can be written only once.
    if (theContent_.count(name)) {
        VQMessageCenter::seriousErrorMessage("Entry (" + name + ") already exists, can't overwrite it.");
        return false;
    }
    makeSureFileIsOpen();
    if (!theFile_ || fseeko(theFile_, 0, SEEK_END) != 0) return false;
    currentlyAtEnd_ = true;
    // A 2×3×1 array of floats named "a" starts with the lines "a", "Real" and "2 3 1". A string
    // passes no sizes and has no size line.
    std::string head = name + "\n" + type + "\n";
    if (sizes) head += formatInt(sizes[0]) + " " + formatInt(sizes[1]) + " " + formatInt(sizes[2]) + "\n";
    return append(head);
}

template <class T>
bool VQDataFileAscii::writeValues(const T* values, int64_t count, const std::string& name, bool integer, int64_t m,
                                  int64_t n, int64_t o) {
    const int64_t sizes[3] = {m, n, o};
    if (!beginEntry(name, integer ? "Integer" : "Real", sizes)) return false;
    // beginEntry has just appended the header, so the length is now the offset of the first value.
    const int64_t start = int64_t(currentLengthOfFile_);
    int perLine = 7;
    if constexpr (std::is_same_v<T, double>) perLine = 4;
    if constexpr (std::is_same_v<T, char> || std::is_same_v<T, signed char>) perLine = 20;
    auto text = [](T v) {
        if constexpr (std::is_same_v<T, double>) return formatG(v, 16);
        else if constexpr (std::is_same_v<T, float>) return formatG(v, 8);
        else return formatInt(int64_t(v));
    };
    std::string out;
    int64_t i = 0;
    // The strict comparison leaves the last 1 to perLine values to the loop below: 14 floats give
    // one line of 7 here and 7 more there.
    for (; count - i > perLine; i += perLine) {
        for (int k = 0; k < perLine; ++k) {
            out += text(values[i + k]);
            out += k + 1 < perLine ? ' ' : '\n';
        }
        // Text goes to the file in chunks of about 1 MB, so a long array is never held as text in
        // full.
        if (out.size() > (1u << 20)) {
            if (!append(out)) return false;
            out.clear();
        }
    }
    for (; i < count; ++i) out += text(values[i]) + " ";
    // The star closes the array; the scan skips to it without parsing the values.
    out += "\n*\n";
    if (!append(out)) return false;
    // An empty array is entered as 0×0×0, whichever of its sizes was zero. The entry is made only
    // after all the text is written.
    const int32_t em = count ? int32_t(m) : 0, en = count ? int32_t(n) : 0, eo = count ? int32_t(o) : 0;
    theContent_[name] = integer ? VQDataFileAsciiEntry::createIntArrayEntryAt(start, em, en, eo)
                                : VQDataFileAsciiEntry::createRealArrayEntryAt(start, em, en, eo);
    return true;
}

// Takes no lock, unlike the other writers: the caller must hold accessLock_.
bool VQDataFileAscii::writeFloatArrayInsideLock(const VQFloatArrayContainer& a, const std::string& name) {
    return writeValues(a.constFloatPointer(), a.length(), name, false, a.m(), a.n(), a.o());
}

bool VQDataFileAscii::writeDoubleArray(const VQDoubleArrayContainer& a, const std::string& name) {
    std::lock_guard<std::mutex> guard(accessLock_);
    return writeValues(a.constDoublePointer(), a.length(), name, false, a.m(), a.n(), a.o());
}

bool VQDataFileAscii::writeIntArray(const VQIntArrayContainer& a, const std::string& name) {
    std::lock_guard<std::mutex> guard(accessLock_);
    return writeValues(a.constIntPointer(), a.length(), name, true, a.m(), a.n(), a.o());
}

// Bytes are written as Integer values, not as text: 'A' becomes 65 and the byte 0xFF becomes -1.
bool VQDataFileAscii::writeCharacterArray(const VQCharacterArrayContainer& a, const std::string& name) {
    std::lock_guard<std::mutex> guard(accessLock_);
    // Signed bytes, whatever the signedness of char on this machine.
    const char* p = a.constCharPointer();
    return writeValues(reinterpret_cast<const signed char*>(p), a.length(), name, true, a.m(), a.n(), a.o());
}

bool VQDataFileAscii::writeString(const std::string& text, const std::string& name) {
    std::lock_guard<std::mutex> guard(accessLock_);
    // A value the scan would cut or split would take the variables after it along.
    if (!fitsOneLine(text)) {
        VQMessageCenter::addMessage("The text \"" + name +
                                    "\" can not be written to a text data file: it has a line break or is longer "
                                    "than 253 bytes.");
        return false;
    }
    if (!beginEntry(name, "String", nullptr)) return false;
    const int64_t start = int64_t(currentLengthOfFile_);
    if (!append(text + "\n")) return false;
    // The entry carries the text itself, so readRawString can answer at once without a new scan.
    theContent_[name] = VQDataFileAsciiEntry::createStringEntryAt(start, text);
    return true;
}
