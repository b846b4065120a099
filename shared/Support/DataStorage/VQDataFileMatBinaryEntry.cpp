/*
 * Keeps one matrix's header facts, with a number or text cached beside them, and turns them into
 * and back from a dictionary with short keys. The guarded setters and getters check the text flag
 * first, so a value of the wrong sort is reported and neither stored nor returned. dictionaryForm
 * and createFromDictionary are a pair: a key changed in one must change in the other.
 */
#include "shared/Support/DataStorage/VQDataFileMatBinaryEntry.h"

#include "shared/Support/DataStorage/VQMatFormat.h"
#include "shared/Support/Errors/VQMessageCenter.h"

uint64_t VQDataFileMatBinaryEntry::requiredSize() const {
    int64_t size = VQMatFormat::sizeOfKind(type_);
    if (size == 0) {
        // An unknown kind still gives a size, counted at 8 bytes an element: a 2x3 matrix then
        // needs 6 * 8 = 48 bytes.
        VQMessageCenter::addMessage("DEBUG: Unknown variable type inside a datafile.");
        size = 8;
    }
    return elementCount() * uint64_t(size);
}

void VQDataFileMatBinaryEntry::setNumberValue(const VQNumber& value) {
    if (isAString_) {
        VQMessageCenter::addMessage("Calling setNumberValue for a string entry.");
        return;
    }
    cachedValue_ = value;
}

void VQDataFileMatBinaryEntry::setStringValue(const std::string& text) {
    if (!isAString_) {
        VQMessageCenter::addMessage("Calling setStringValue for a number entry.");
        return;
    }
    cachedValue_ = text;
}

std::optional<VQNumber> VQDataFileMatBinaryEntry::numberValue() const {
    if (isAString_) {
        VQMessageCenter::addMessage("Calling numberValue for a string entry.");
        return std::nullopt;
    }
    // An entry of the right sort with no number cached gives none without a message; only the
    // wrong sort is reported.
    if (const VQNumber* n = VQAsNumber(cachedValue_)) return *n;
    return std::nullopt;
}

std::optional<std::string> VQDataFileMatBinaryEntry::stringValue() const {
    if (!isAString_) {
        VQMessageCenter::addMessage("Calling stringValue for a number entry.");
        return std::nullopt;
    }
    if (const std::string* s = VQAsString(cachedValue_)) return *s;
    return std::nullopt;
}

// The cached value is left out, so an entry rebuilt from this dictionary starts without one.
std::shared_ptr<VQDictionary> VQDataFileMatBinaryEntry::dictionaryForm() const {
    auto d = VQDictionary::create();
    d->set("O", VQNumber::unsignedInteger(offsetInFile_));
    d->set("m", VQNumber::integer(m_));
    d->set("n", VQNumber::integer(n_));
    d->set("T", VQNumber::integer(type_));
    // Only the presence of "S" counts when reading back, its value is not looked at; a numeric
    // entry therefore must not have the key at all.
    if (isAString_) d->set("S", VQNumber::integer(1));
    return d;
}

std::shared_ptr<VQDataFileMatBinaryEntry> VQDataFileMatBinaryEntry::createFromDictionary(const VQValue& value) {
    auto d = VQAsDictionary(value);
    if (!d) return nullptr;
    // The pointers lead into the dictionary and hold only while d keeps it alive. A missing key
    // and a value that is not a number both give null.
    auto number = [&d](const char* key) -> const VQNumber* {
        const VQValue* v = d->find(key);
        return v ? VQAsNumber(*v) : nullptr;
    };
    const VQNumber *O = number("O"), *m = number("m"), *n = number("n"), *T = number("T");
    if (!O || !m || !n || !T) return nullptr;
    const int64_t type = T->int64Value(), rows = m->int64Value(), cols = n->int64Value();
    // The range of the kind is checked on the 64-bit value, since the cast alone could hide a bad
    // one: 4294967296 becomes 0 as int32_t, but is refused here as greater than 6. Rows and
    // columns must fit the 32-bit fields they are narrowed to below; zero is allowed.
    if (VQMatFormat::sizeOfKind(int32_t(type)) == 0 || type < 0 || type > 6 || rows < 0 || cols < 0 ||
        rows > UINT32_MAX || cols > UINT32_MAX)
        return nullptr;
    return std::make_shared<VQDataFileMatBinaryEntry>(O->uint64Value(), int32_t(type), d->contains("S"), false,
                                                      uint32_t(rows), uint32_t(cols));
}

std::string VQDataFileMatBinaryEntry::description() const {
    const std::string size = "(" + std::to_string(m_) + "x" + std::to_string(n_) + ").";
    // The text flag is tested before the kind, because a text may be stored with any element kind;
    // its length is m times n.
    if (isAString_) return "A string with length " + std::to_string(int64_t(elementCount()));
    if (isSparse_) return "A sparse matrix";
    switch (type_) {
        case 0: return "A double precision array " + size;
        case 1: return "A single precision array " + size;
        case 2: return "A 4 byte integer array " + size;
        case 3: return "A 2 byte signed integer array " + size;
        case 4: return "A 2 byte unsigned integer array " + size;
        case 5: return "A 1 byte unsigned integer array " + size;
        case 6: return "A string with size " + size;
        default: return "An unknown object";
    }
}
