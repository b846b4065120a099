// Array containers read from outside: their dictionary form inside property
// lists (documents, the pasteboard, drawing descriptions) and their keyed
// archives. The input is read as a property list and every dictionary in it
// (to a small depth) goes to the dictionary reader of each element type and
// to the data storage's recursive dictionary saving; the same bytes are also
// decoded as a keyed archive by every container class.
//
// Properties that must hold whatever the input: no crash, no hang, no huge
// allocation; a container read from a dictionary holds exactly m·n·o values
// and comes back the same (checksum and sizes) after its dictionary form is
// written and read again; a decoded container is const, and comes back the
// same after being archived and decoded again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/PropertyList/KeyedArchive.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Misc/Container/VQContainerIncludes.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQContainer.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

bool sameContent(const VQArrayContainer& a, const VQArrayContainer& b) {
    return a.m() == b.m() && a.n() == b.n() && a.o() == b.o() && a.checksum() == b.checksum();
}

int64_t countOf(const VQArrayContainer& c) {
    int64_t count = VQShapeCount(c.m(), c.n(), c.o());
    return count < 0 ? -1 : count;
}

// A container read from a dictionary form: its values match its sizes, and
// its own dictionary form reads back to the same values.
template <class C>
void readDictionaryForm(const platform::PropertyList& dictionary) {
    auto c = C::convertFromRawFormat(dictionary);
    if (!c) return;
    check(c->length() == countOf(*c));
    platform::PropertyList again = c->convertToRawFormat();
    auto back = C::convertFromRawFormat(again);
    check(back != nullptr);
    check(sameContent(*c, *back));
}

// A container decoded from a keyed archive is const and survives archiving.
template <class C>
void decodeArchive(const platform::KeyedUnarchiver& coder) {
    auto c = C::initWithCoder(coder);
    check(c != nullptr);
    check(!c->isMutable());
    check(c->length() == countOf(*c));
    auto back = C::unarchive(c->archivedData());
    check(back != nullptr);
    check(sameContent(*c, *back));
}

// A storage that takes every write, so the recursive saving goes all the way.
class SinkStorage : public VQDataStorage {
public:
    bool writeFloatArrayInsideLock(const VQFloatArrayContainer&, const std::string&) override { return true; }
    bool writeDoubleArray(const VQDoubleArrayContainer&, const std::string&) override { return true; }
    bool writeIntArray(const VQIntArrayContainer&, const std::string&) override { return true; }
    bool writeCharacterArray(const VQCharacterArrayContainer&, const std::string&) override { return true; }
    bool writeString(const std::string&, const std::string&) override { return true; }
    bool writeDataBlockInsideLock(const VQData&, const std::string&) override { return true; }
};

void readEveryDictionary(const platform::PropertyList& value, int depth, int& budget) {
    if (depth > 8 || --budget < 0) return;
    if (value.isDictionary()) {
        readDictionaryForm<VQDoubleArrayContainer>(value);
        readDictionaryForm<VQFloatArrayContainer>(value);
        readDictionaryForm<VQIntArrayContainer>(value);
        readDictionaryForm<VQCharacterArrayContainer>(value);
        readDictionaryForm<VQUCharArrayContainer>(value);
        readDictionaryForm<VQUShortArrayContainer>(value);
        for (const auto& entry : value.entries()) readEveryDictionary(entry.second, depth + 1, budget);
    } else if (value.isArray()) {
        for (const auto& item : value.asArray()) readEveryDictionary(item, depth + 1, budget);
    } else {
        // Anything that is not a dictionary: none or an empty container, never a crash.
        readDictionaryForm<VQIntArrayContainer>(value);
        readDictionaryForm<VQDoubleArrayContainer>(value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VQMessageCenter::resetForTesting();

    if (auto plist = platform::PropertyListCodec::fromData(data, size)) {
        int budget = 256;
        readEveryDictionary(*plist, 0, budget);
        SinkStorage storage;
        storage.writeObject(VQValueFromPropertyList(*plist), "T");
    }

    if (auto coder = platform::KeyedUnarchiver::fromData(data, size)) {
        decodeArchive<VQDoubleArrayContainer>(*coder);
        decodeArchive<VQFloatArrayContainer>(*coder);
        decodeArchive<VQIntArrayContainer>(*coder);
        decodeArchive<VQCharacterArrayContainer>(*coder);
        decodeArchive<VQUCharArrayContainer>(*coder);
        decodeArchive<VQShortArrayContainer>(*coder);
        decodeArchive<VQUShortArrayContainer>(*coder);
        auto root = VQContainer::initWithCoder(*coder);
        check(root && root->serialNumber().has_value());
    }
    return 0;
}
