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
//
// The same bytes are also read as the text forms of the typed array, 3D
// shift-scale and 3D point containers, and the arrays read from the property
// list are served as storage entries to the readers of the typed array, 3D
// transform, 3D shift-scale, 3D point and plane point-with-value containers:
// whatever the shape, they give a container or none, and the array text
// reader never holds more values than its header and the data allow.
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>
#include <string>

#include "platform/PropertyList/KeyedArchive.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Misc/Container/VQContainerIncludes.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQContainer.h"
#include "shared/Variables/0D/Array/VQContainerArray.h"
#include "shared/Variables/2D/Point2DValue/VQContainerPoint2DValue.h"
#include "shared/Variables/2D/PointValueCollection2D/VQContainerPointValueCollection2D.h"
#include "shared/Variables/3D/Point3D/VQContainerPoint3D.h"
#include "shared/Variables/3D/ShiftScale3D/VQContainerShiftScale3D.h"
#include "shared/Variables/3D/Transform3D/VQContainerTransform3D.h"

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

// Storage entries of any shape: one array container, served under every name.
class OneEntryStorage : public VQDataStorage {
public:
    explicit OneEntryStorage(std::shared_ptr<VQArrayContainer> entry) : entry_(std::move(entry)) {}
    std::string resolveNameAllowingRedirection(const std::string& name) override { return name; }
    bool getSizeOfVariable(const std::string&, int64_t& m, int64_t& n, int64_t& o) override {
        m = entry_->m();
        n = entry_->n();
        o = entry_->o();
        return true;
    }
    std::shared_ptr<VQArrayContainer> readNativeArray(const std::string&) override { return entry_; }
    std::shared_ptr<VQDoubleArrayContainer> readDoubleArray(const std::string&) override {
        auto d = std::dynamic_pointer_cast<VQDoubleArrayContainer>(entry_);
        return d ? d : VQContainerArray::createWithArray(entry_)->doubleNumbers();
    }
    bool containsInsideLock(const std::string&) override { return true; }
    std::optional<std::vector<std::string>> variablesWithPrefix(const std::string&) override {
        return std::vector<std::string>{};
    }

private:
    std::shared_ptr<VQArrayContainer> entry_;
};

void readStorageEntries(const std::shared_ptr<VQArrayContainer>& entry) {
    if (!entry) return;
    OneEntryStorage storage(entry);
    auto array = VQContainerArray::readArray(storage, "A");
    check(array && array->length() == entry->length());
    VQContainerArray::descriptionForInFile("A", storage);
    if (auto t = VQContainerTransform3D::readTransform3D(storage, "A")) check(entry->length() == 12);
    if (auto s = VQContainerShiftScale3D::readShiftScale3D(storage, "A")) check(entry->length() == 6);
    if (auto p = VQContainerPoint3D::readPoint3D(storage, "A")) check(p->isEmpty() || entry->length() == 3);
    VQContainerPoint3D::descriptionForInFile("A", storage);
    if (auto p = VQContainerPoint2DValue::readPoint2DValue(storage, "A")) check(p->isEmpty() || entry->length() == 3);
    // The same entry as points and as values ("A_V" resolves to it too).
    if (auto c = VQContainerPointValueCollection2D::readPointValueCollection2D(storage, "A")) {
        const auto* pv = c->pointValueCollectionPointer();
        check(pv->Values().Length() == pv->Length());
    }
}

// The text forms. The array reader never holds more values than the header
// announces and the data can hold (two bytes a value).
void readTextForms(const uint8_t* data, size_t size) {
    auto open = [&]() { return size ? fmemopen(const_cast<uint8_t*>(data), size, "r") : nullptr; };
    if (FILE* f = open()) {
        auto array = VQContainerArray::createFromTextFile(f);
        std::fclose(f);
        if (array) {
            check(array->isDouble());
            check(array->length() <= static_cast<int64_t>(size / 2 + 1));
            FILE* out = std::tmpfile();
            if (out) {
                check(array->appendAsText(out));
                std::rewind(out);
                auto back = VQContainerArray::createFromTextFile(out);
                std::fclose(out);
                check(back && back->m() == array->m() && back->n() == array->n() && back->o() == array->o());
            }
        }
    }
    if (FILE* f = open()) {
        if (auto s = VQContainerShiftScale3D::createFromTextFile(f)) check(std::isfinite(s->scaleX()));
        std::fclose(f);
    }
    if (FILE* f = open()) {
        VQContainerPoint3D::createFromTextFile(f);
        std::fclose(f);
    }
    if (FILE* f = open()) {
        if (auto c = VQContainerPointValueCollection2D::createFromTextFile(f))
            check(c->numberOfPoints() <= static_cast<int>(size / 6 + 1));
        std::fclose(f);
    }
}

void readEveryDictionary(const platform::PropertyList& value, int depth, int& budget) {
    if (depth > 8 || --budget < 0) return;
    if (value.isDictionary()) {
        readStorageEntries(VQDoubleArrayContainer::convertFromRawFormat(value));
        readStorageEntries(VQUShortArrayContainer::convertFromRawFormat(value));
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
    readTextForms(data, size);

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
        auto array = VQContainerArray::initWithCoder(*coder);
        check(array != nullptr);
        if (array->hasArray()) {
            platform::KeyedArchiver again;
            array->encodeWithCoder(again);
            auto back = VQContainerArray::initWithCoder(platform::KeyedUnarchiver(again.root()));
            check(back->isEqualTo(*array));
        }
        VQContainerPoint3D::initWithCoder(*coder);
        auto root = VQContainer::initWithCoder(*coder);
        check(root && root->serialNumber().has_value());
    }
    return 0;
}
