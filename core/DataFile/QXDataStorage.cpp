/*
 * Builds the shared conveniences of a storage on its virtual calls, so a derived class supplies
 * the entry kinds and gets the rest from here. Single numbers come from the array reads, and
 * references between entries are followed by asking HoldsText and ReadString in turn. The free
 * Read and Write functions let the type of the value pick the matching virtual call. WriteOne goes
 * through Write first, then stores a second entry that tells the kind of the first and flushes, so
 * the order within each call matters.
 */
#include "core/DataFile/QXDataStorage.h"

#include <set>
#include <vector>

#include "core/Support/QXCheckedConversion.h"
#include "core/Support/QXError.h"

// Goes through the array read, so an absent entry, which reads as the empty array, and an entry of
// two or more elements both give 0. A caller that must tell these from a stored 0 has to ask
// Contains or read the array.
double QXDataStorage::ReadNumber(const std::string& name) const {
    const QXDoubleArray values = ReadDoubleArray(name);
    return values.Length() == 1 ? values(0) : 0.0;
}

int32_t QXDataStorage::ReadInt(const std::string& name) const {
    const QXIntArray values = ReadIntArray(name);
    return values.Length() == 1 ? values(0) : 0;
}

// With a holding the text "b", b the text "c" and c an array, a resolves to "c". When the first
// text names no text entry it is returned at once, without a Contains check; only longer chains
// reach the check at the end.
std::string QXDataStorage::ResolveName(const std::string& name) const {
    if (!HoldsText(name)) return name;
    std::string target = ReadString(name);
    if (!HoldsText(target)) return target;
    // Starting with the name itself catches an entry that refers to itself. Each pass adds one
    // name, so the loop ends even on a circle: with a holding "b" and b holding "a", it stops when
    // the target is "a" again.
    std::set<std::string> visited{name};
    while (HoldsText(target) && !visited.count(target)) {
        visited.insert(target);
        target = ReadString(target);
    }
    // Visited names all hold texts, so a target found among them can only mean that the chain came
    // back to itself.
    if (visited.count(target)) {
        QXErrorMessage("QXDataStorage::ResolveName", "Circular reference for " + name);
        return name;
    }
    return Contains(target) ? target : name;
}

QXList<std::string> QXDataStorage::AllVariableNamesWithPrefix(const std::string& prefix) const {
    const QXList<std::string> all = AllVariableNames();
    std::vector<std::string> kept;
    for (int64_t i = 0; i < all.Length(); ++i) {
        std::string name = all(i);
        // A name shorter than the prefix compares unequal, and an empty prefix keeps every name.
        // The matches are collected first because the result list is created with its final
        // length.
        if (name.compare(0, prefix.size(), prefix) == 0) kept.push_back(std::move(name));
    }
    QXMutableList<std::string> result(int64_t(kept.size()));
    for (size_t i = 0; i < kept.size(); ++i) result(int64_t(i)) = std::move(kept[i]);
    return result;
}

// ---- Read and Write ---------------------------------------------------------

void Read(const QXDataStorage& storage, const std::string& name, double& value) {
    value = storage.ReadNumber(name);
}
void Read(const QXDataStorage& storage, const std::string& name, int32_t& value) {
    // Reads the entry as a double and truncates here instead of calling ReadInt, so a stored 2.7
    // gives 2 and -2.7 gives -2.
    value = QXTruncateToInt32(storage.ReadNumber(name), "Read(QXDataStorage,name,int)");
}
void Read(const QXDataStorage& storage, const std::string& name, std::string& value) {
    value = storage.ReadString(name);
}
void Read(const QXDataStorage& storage, const std::string& name, QXDoubleArray& value) {
    value = storage.ReadDoubleArray(name);
}
void Read(const QXDataStorage& storage, const std::string& name, QXFloatArray& value) {
    value = storage.ReadFloatArray(name);
}
void Read(const QXDataStorage& storage, const std::string& name, QXIntArray& value) {
    value = storage.ReadIntArray(name);
}
void Read(const QXDataStorage& storage, const std::string& name, QXCharArray& value) {
    value = storage.ReadCharArray(name);
}
void Read(const QXDataStorage& storage, const std::string& name, QXUCharArray& value) {
    value = storage.ReadUCharArray(name);
}
void Read(const QXDataStorage& storage, const std::string& name, QXShortIntArray& value) {
    value = storage.ReadShortIntArray(name);
}
void Read(const QXDataStorage& storage, const std::string& name, QXUShortIntArray& value) {
    value = storage.ReadUShortIntArray(name);
}

void Write(QXDataStorage& storage, const std::string& name, double value) {
    storage.Store(value, name);
}
void Write(QXDataStorage& storage, const std::string& name, const std::string& value) {
    // Store takes the value before the name. Both are strings here, so swapped arguments would
    // still compile.
    storage.Store(value, name);
}
void Write(QXDataStorage& storage, const std::string& name, const QXDoubleArray& value) {
    storage.Store(value, name);
}
void Write(QXDataStorage& storage, const std::string& name, const QXFloatArray& value) {
    storage.Store(value, name);
}
void Write(QXDataStorage& storage, const std::string& name, const QXIntArray& value) {
    storage.Store(value, name);
}
void Write(QXDataStorage& storage, const std::string& name, const QXCharArray& value) {
    storage.Store(value, name);
}
void Write(QXDataStorage& storage, const std::string& name, const QXUCharArray& value) {
    storage.Store(value, name);
}
void Write(QXDataStorage& storage, const std::string& name, const QXShortIntArray& value) {
    storage.Store(value, name);
}
void Write(QXDataStorage& storage, const std::string& name, const QXUShortIntArray& value) {
    storage.Store(value, name);
}

// ---- WriteOne ---------------------------------------------------------------

void WriteOneKind(QXDataStorage& storage, const std::string& name, const std::string& kind) {
    storage.Store(kind, "Seq_" + name);
    // One flush after both entries covers the value written before and its kind.
    storage.Flush();
}

namespace {
template <class Array>
void writeOneArray(QXDataStorage& storage, const std::string& name, const Array& value) {
    Write(storage, name, value);
    // The kind text depends on the array's shape at the time of writing: n() of 0 or 1 gives
    // "NumberList", 2 or more gives "Array".
    WriteOneKind(storage, name, value.n() < 2 ? "NumberList" : "Array");
}
}  // namespace

void WriteOne(QXDataStorage& storage, const std::string& name, const QXDoubleArray& value) {
    writeOneArray(storage, name, value);
}
void WriteOne(QXDataStorage& storage, const std::string& name, const QXFloatArray& value) {
    writeOneArray(storage, name, value);
}
void WriteOne(QXDataStorage& storage, const std::string& name, const QXIntArray& value) {
    writeOneArray(storage, name, value);
}
void WriteOne(QXDataStorage& storage, const std::string& name, const QXCharArray& value) {
    writeOneArray(storage, name, value);
}
void WriteOne(QXDataStorage& storage, const std::string& name, const std::string& value) {
    Write(storage, name, value);
    WriteOneKind(storage, name, "String");
}
void WriteOne(QXDataStorage& storage, const std::string& name, double value) {
    Write(storage, name, value);
    WriteOneKind(storage, name, "Real Number");
}
