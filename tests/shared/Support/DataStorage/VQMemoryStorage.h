/*
 * Writes funnel into one insertion routine that fills two private members together: a map for
 * lookup by name and a vector for the order of writing. Reads look an entry up under the lock
 * inherited from the base class and then work on the returned pointer after releasing it. That
 * holds because entries are added but not replaced or erased, and a std::map keeps its elements in
 * place when others are inserted. Arrays come back as shared pointers to the stored container,
 * texts and data blocks as copies.
 */
#pragma once
// A data storage held in memory, for tests of code that saves into and reads
// from a storage. It keeps each entry once, in the order written, follows the
// locking convention (public operations lock, InsideLock ones do not) and
// refuses to overwrite an entry, as the data files do.
#include <map>
#include <string>
#include <vector>

#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/Misc/Container/VQShortArrayContainer.h"
#include "shared/Support/Misc/Container/VQUCharArrayContainer.h"
#include "shared/Support/Misc/Container/VQUShortArrayContainer.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Errors/VQMessageCenter.h"

class VQMemoryStorage : public VQDataStorage {
public:
    // Each write method fills exactly one of the three members, and the readers tell the kinds
    // apart by which one is set.
    struct Entry {
        std::shared_ptr<VQArrayContainer> array;  // for arrays
        std::optional<std::string> text;         // for strings
        std::optional<VQData> data;              // for data blocks
    };

    std::vector<std::string> names() {
        std::lock_guard<std::mutex> guard(accessLock_);
        return order_;
    }
    // The pointer stays valid for the life of the storage, since later writes do not move a map
    // element. An unknown name gives nullptr.
    const Entry* entry(const std::string& name) {
        std::lock_guard<std::mutex> guard(accessLock_);
        auto it = entries_.find(name);
        return it == entries_.end() ? nullptr : &it->second;
    }

    // The caller must already hold accessLock_. Locking here would take a std::mutex twice on one
    // thread, which is undefined behaviour and usually a deadlock.
    bool containsInsideLock(const std::string& name) override { return entries_.count(name) != 0; }
    // A number has no kind of its own: it is an array of length one, whatever its element type.
    bool isANumber(const std::string& name) override {
        auto e = find(name);
        return e && e->array && e->array->length() == 1;
    }
    bool isAString(const std::string& name) override {
        auto e = find(name);
        return e && e->text;
    }
    bool isAFloatArray(const std::string& name) override { return isOfType(name, VQArrayElementType::Float); }
    bool isADoubleArray(const std::string& name) override { return isOfType(name, VQArrayElementType::Double); }
    bool isAnIntArray(const std::string& name) override { return isOfType(name, VQArrayElementType::Int); }
    // On false, for an unknown name or an entry without an array, m, n and o keep the values the
    // caller gave them.
    bool getSizeOfVariable(const std::string& name, int64_t& m, int64_t& n, int64_t& o) override {
        auto e = find(name);
        if (!e || !e->array) return false;
        m = e->array->m();
        n = e->array->n();
        o = e->array->o();
        return true;
    }
    // The prefix is compared with at most as many leading characters as the name has, so the name
    // "ab" does not match the prefix "abc". An empty prefix matches every name, and no match gives
    // an empty vector, not nullopt.
    std::optional<std::vector<std::string>> variablesWithPrefix(const std::string& prefix) override {
        std::lock_guard<std::mutex> guard(accessLock_);
        std::vector<std::string> out;
        for (const auto& n : order_)
            if (n.compare(0, prefix.size(), prefix) == 0) out.push_back(n);
        return out;
    }

    // The casts try double, float and int in turn; a one-element array of another type ends in
    // nullopt. Float values become real numbers, and int values stay integers.
    std::optional<VQNumber> readNumber(const std::string& name) override {
        auto e = find(name);
        if (!e || !e->array || e->array->length() != 1) return std::nullopt;
        if (auto d = std::dynamic_pointer_cast<VQDoubleArrayContainer>(e->array))
            return VQNumber::real(d->valueAtIndex(0));
        if (auto f = std::dynamic_pointer_cast<VQFloatArrayContainer>(e->array))
            return VQNumber::real(f->valueAtIndex(0));
        if (auto i = std::dynamic_pointer_cast<VQIntArrayContainer>(e->array))
            return VQNumber::integer(i->valueAtIndex(0));
        return std::nullopt;
    }
    // No conversion takes place: asking for doubles where floats were stored gives null. The
    // result is the stored container itself, so a change made through it shows in later reads.
    std::shared_ptr<VQDoubleArrayContainer> readDoubleArray(const std::string& name) override {
        return typed<VQDoubleArrayContainer>(name);
    }
    std::shared_ptr<VQFloatArrayContainer> readFloatArray(const std::string& name) override {
        return typed<VQFloatArrayContainer>(name);
    }
    std::shared_ptr<VQIntArrayContainer> readIntArray(const std::string& name) override {
        return typed<VQIntArrayContainer>(name);
    }
    std::shared_ptr<VQCharacterArrayContainer> readCharacterArray(const std::string& name) override {
        return typed<VQCharacterArrayContainer>(name);
    }
    std::optional<std::string> readRawString(const std::string& name) override {
        auto e = find(name);
        return e ? e->text : std::nullopt;
    }
    std::optional<VQData> readDataBlock(const std::string& name) override {
        auto e = find(name);
        return e ? e->data : std::nullopt;
    }

    // The entry needs a shared container of its own, which a const reference cannot give, so it
    // takes what mutableCopy returns.
    bool writeDoubleArray(const VQDoubleArrayContainer& a, const std::string& name) override {
        return store(name, Entry{a.mutableCopy(), {}, {}});
    }
    // The lock is the caller's here, so this goes straight to storeInsideLock; store would lock a
    // second time.
    bool writeFloatArrayInsideLock(const VQFloatArrayContainer& a, const std::string& name) override {
        auto copy = VQFloatArrayContainer::createArrayWithMutableObject(a.floatArray().Copy());
        return storeInsideLock(name, Entry{copy, {}, {}});
    }
    bool writeIntArray(const VQIntArrayContainer& a, const std::string& name) override {
        return store(name, Entry{a.mutableCopy(), {}, {}});
    }
    bool writeCharacterArray(const VQCharacterArrayContainer& a, const std::string& name) override {
        return store(name, Entry{a.mutableCopy(), {}, {}});
    }
    bool writeUCharArray(const VQUCharArrayContainer& a, const std::string& name) override {
        return store(name, Entry{a.mutableCopy(), {}, {}});
    }
    bool writeUShortArray(const VQUShortArrayContainer& a, const std::string& name) override {
        return store(name, Entry{a.mutableCopy(), {}, {}});
    }
    bool writeShortArray(const VQShortArrayContainer& a, const std::string& name) override {
        return store(name, Entry{VQShortArrayContainer::createArrayWithMutableObject(a.shortArray().Copy()), {}, {}});
    }
    bool writeString(const std::string& text, const std::string& name) override {
        return store(name, Entry{nullptr, text, {}});
    }
    bool writeDataBlockInsideLock(const VQData& data, const std::string& name) override {
        return storeInsideLock(name, Entry{nullptr, {}, data});
    }

private:
    // Takes the lock itself, so it must not be called from an InsideLock method.
    const Entry* find(const std::string& name) {
        std::lock_guard<std::mutex> guard(accessLock_);
        auto it = entries_.find(name);
        return it == entries_.end() ? nullptr : &it->second;
    }
    bool isOfType(const std::string& name, VQArrayElementType type) {
        auto e = find(name);
        return e && e->array && e->array->elementType() == type;
    }
    // An entry holding a text or data has a null array, and casting null gives null, so it is
    // treated like a wrong type.
    template <class C>
    std::shared_ptr<C> typed(const std::string& name) {
        auto e = find(name);
        return e ? std::dynamic_pointer_cast<C>(e->array) : nullptr;
    }
    bool store(const std::string& name, Entry entry) {
        std::lock_guard<std::mutex> guard(accessLock_);
        return storeInsideLock(name, std::move(entry));
    }
    // Both checks come before any change, so a refused write leaves the map and the order as they
    // were.
    bool storeInsideLock(const std::string& name, Entry entry) {
        if (name.empty()) {
            VQMessageCenter::addMessage("Trying to write a variable with an empty name.");
            return false;
        }
        // Without this check the assignment below would replace the entry silently and the name
        // would be listed twice in order_.
        if (entries_.count(name)) {
            VQMessageCenter::seriousErrorMessage("Entry (" + name + ") already exists, can't overwrite it.");
            return false;
        }
        entries_[name] = std::move(entry);
        order_.push_back(name);
        return true;
    }

    std::map<std::string, Entry> entries_;
    // Holds the same names as entries_, which is sorted by name and so cannot tell the order of
    // writing.
    std::vector<std::string> order_;
};
