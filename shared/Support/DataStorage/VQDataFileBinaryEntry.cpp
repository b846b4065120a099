/*
 * Describes one stored item of a binary data file: where its data starts, its element kind, its
 * three dimensions and whether it is text. The data itself stays in the file; an entry holds at
 * most one cached value, a number or a string, which the setters accept only if it matches the
 * text flag. An entry can be turned into a small dictionary and rebuilt from it, with the kind and
 * the text flag packed into one number. Rebuilding checks the ranges first, so a malformed
 * dictionary gives no entry.
 */
#include "shared/Support/DataStorage/VQDataFileBinaryEntry.h"

#include <charconv>

#include "shared/Support/DataStorage/VQBinaryFormat.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Reals are written by std::to_chars in the shortest form that reads back to the same value, so
// 0.1 gives "0.1". It adds no terminating zero, hence the string is built from the pointer range.
std::string numberText(const VQNumber& v) {
    if (v.kind() == VQNumber::Kind::Real) {
        char buf[40];
        auto r = std::to_chars(buf, buf + sizeof buf, v.doubleValue());
        return std::string(buf, r.ptr);
    }
    if (v.kind() == VQNumber::Kind::Unsigned) return std::to_string(v.uint64Value());
    return std::to_string(v.int64Value());
}

// Returns false for a missing key or a value that is not a number, and then leaves out untouched.
bool numberField(const VQDictionary& d, const char* key, int64_t& out) {
    const VQValue* v = d.find(key);
    const VQNumber* num = v ? VQAsNumber(*v) : nullptr;
    if (!num) return false;
    out = num->int64Value();
    return true;
}

}  // namespace

VQDataFileBinaryEntry::VQDataFileBinaryEntry(uint64_t offset, int32_t type, bool aString, uint32_t m, uint32_t n,
                                             uint32_t o)
    : offsetInFile_(offset), m_(m), n_(n), o_(o), type_(type), isAString_(aString) {}

std::shared_ptr<VQDataFileBinaryEntry> VQDataFileBinaryEntry::createArrayAt(uint64_t offset, int32_t type, uint32_t m,
                                                                            uint32_t n, uint32_t o) {
    return std::make_shared<VQDataFileBinaryEntry>(offset, type, false, m, n, o);
}

std::shared_ptr<VQDataFileBinaryEntry> VQDataFileBinaryEntry::createStringAt(uint64_t offset, int32_t type, uint32_t m,
                                                                             uint32_t n, uint32_t o) {
    return std::make_shared<VQDataFileBinaryEntry>(offset, type, true, m, n, o);
}

// Gives the number of bytes the stored data takes, elements times element size. An unknown kind is
// reported and counted with 8 bytes per element.
uint64_t VQDataFileBinaryEntry::requiredSize() const {
    int64_t size = VQBinaryFormat::sizeOfKind(type_);
    if (size == 0) {
        VQMessageCenter::addMessage("DEBUG: Unknown variable type inside a datafile.");
        size = 8;
    }
    // Saturates rather than wraps for dimensions no real file has.
    unsigned __int128 total = (unsigned __int128)m_ * n_ * o_ * uint64_t(size);
    // Three 32-bit dimensions and a small element size fit in 128 bits, so the product itself
    // cannot wrap. For example, 3,000,000,000 x 3,000,000,000 x 1 elements of 8 bytes need 7.2e19
    // bytes, above the 64-bit limit of about 1.8e19, and give UINT64_MAX.
    return total > UINT64_MAX ? UINT64_MAX : uint64_t(total);
}

// A string entry refuses a number with a message and keeps its cached value; setStringValue does
// the reverse.
void VQDataFileBinaryEntry::setNumberValue(const VQNumber& value) {
    if (isAString_) {
        VQMessageCenter::addMessage("Calling setNumberValue for a string entry.");
        return;
    }
    cachedValue_ = value;
}

void VQDataFileBinaryEntry::setStringValue(const std::string& text) {
    if (!isAString_) {
        VQMessageCenter::addMessage("Calling setStringValue for a number entry.");
        return;
    }
    cachedValue_ = text;
}

// None can mean a string entry, which is also reported, or a number that has not been cached yet.
// Nothing is read from the file here.
std::optional<VQNumber> VQDataFileBinaryEntry::numberValue() const {
    if (isAString_) {
        VQMessageCenter::addMessage("Calling numberValue for a string entry.");
        return std::nullopt;
    }
    if (const VQNumber* n = VQAsNumber(cachedValue_)) return *n;
    return std::nullopt;
}

std::optional<std::string> VQDataFileBinaryEntry::stringValue() const {
    if (!isAString_) {
        VQMessageCenter::addMessage("Calling stringValue for a number entry.");
        return std::nullopt;
    }
    if (const std::string* s = VQAsString(cachedValue_)) return *s;
    return std::nullopt;
}

std::shared_ptr<VQDictionary> VQDataFileBinaryEntry::dictionaryForm() const {
    auto d = VQDictionary::create();
    d->set("O", VQNumber::unsignedInteger(offsetInFile_));
    d->set("m", VQNumber::integer(m_));
    d->set("n", VQNumber::integer(n_));
    d->set("o", VQNumber::integer(o_));
    // The value is stored only if it is cached, so a missing "V" means it still has to be read
    // from the file.
    if (!VQIsNone(cachedValue_)) d->set("V", cachedValue_);
    // Adds 32 to the kind for text, leaving the low five bits for the kind: kind 7 as text gives
    // 39, kind 1 as a number or array gives 1.
    d->set("F", VQNumber::integer(type_ + (isAString_ ? 32 : 0)));
    return d;
}

// Reverses dictionaryForm. All five numeric fields are required, while "V" is optional.
std::shared_ptr<VQDataFileBinaryEntry> VQDataFileBinaryEntry::createFromDictionary(const VQValue& value) {
    auto d = VQAsDictionary(value);
    if (!d) return nullptr;
    int64_t O, m, n, o, F;
    if (!numberField(*d, "O", O) || !numberField(*d, "m", m) || !numberField(*d, "n", n) ||
        !numberField(*d, "o", o) || !numberField(*d, "F", F))
        return nullptr;
    // The ranges are checked before the narrowing casts below. F of 39 passes as text of kind 7,
    // whereas 40 leaves a remainder of 8 and is refused.
    if (F < 0 || F > 63 || F % 32 > 7 || O < 0 || m < 0 || n < 0 || o < 0 || m > UINT32_MAX || n > UINT32_MAX ||
        o > UINT32_MAX)
        return nullptr;
    bool text = F & 32;
    auto e = std::make_shared<VQDataFileBinaryEntry>(uint64_t(O), int32_t(F % 32), text, uint32_t(m), uint32_t(n),
                                                     uint32_t(o));
    // A cached value whose type does not match the text flag is ignored, and the entry is still
    // returned without it.
    if (const VQValue* v = d->find("V")) {
        if (text) {
            if (const std::string* s = VQAsString(*v)) e->cachedValue_ = *s;
        } else if (const VQNumber* num = VQAsNumber(*v)) {
            e->cachedValue_ = *num;
        }
    }
    return e;
}

std::string VQDataFileBinaryEntry::description() const {
    auto dims = [this](const char* text) {
        return std::string(text) + " (" + std::to_string(m_) + "x" + std::to_string(n_) + "x" + std::to_string(o_) +
               ").";
    };
    const VQNumber* num = VQAsNumber(cachedValue_);
    if (isAString_) {
        const std::string* s = VQAsString(cachedValue_);
        // Cached text of up to 39 bytes is shown as it is; longer or uncached text is described by
        // its length, multiplied in 64 bits so that large dimensions do not wrap.
        if (s && s->size() <= 39) return *s;
        return "A string with length " + std::to_string(uint64_t(m_) * n_);
    }
    // Dereferences num, so it may be called only after num has been tested, as each case below
    // does.
    auto cached = [&](const char* suffix) { return numberText(*num) + " (" + suffix + ")"; };
    switch (type_) {
        case 0: return num ? cached("double") : dims("A double precision array");
        case 1: return num ? cached("float") : dims("A single precision array");
        case 2:
            if (num) return cached("int");
            if (elementCount() == 1) return "A single int";
            return dims("A 4 byte integer array");
        case 3: return num ? cached("short int") : dims("A 2 byte signed integer array");
        case 4: return num ? cached("unsigned short int") : dims("A 2 byte unsigned integer array");
        case 5: return num ? cached("char") : dims("A 1 byte integer array");
        case 6: return num ? cached("unsigned char") : dims("A 1 byte unsigned integer array");
        case 7: return dims("A string with size");
        default: return "An unknown object";
    }
}
