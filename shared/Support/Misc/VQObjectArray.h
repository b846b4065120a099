#pragma once
// A list of object references: contiguous slots that each hold one shared
// reference or none, with an optional recursive lock so that threads can
// share one list, and sole access for a caller that needs several operations
// to see one consistent state.
//
// A list is growable (made with a capacity: it grows on writes beyond its end
// and answers none on reads beyond its end) or of fixed length (made with a
// length: all slots start empty, and reads beyond the end raise
// VQRangeException, the one exception of the library's lists).
#include <concepts>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Raised by reads outside a fixed-length VQObjectArray and by any index
// outside a VQObjectMatrix.
class VQRangeException : public std::out_of_range {
public:
    explicit VQRangeException(const std::string& reason) : std::out_of_range(reason) {}
    const char* name() const { return "NSRangeException"; }
};

// A convenient common base for objects kept in the lists.
class VQObject {
public:
    virtual ~VQObject() = default;
    virtual std::string description() const;
};

namespace vqobjectarray {
void reportSetOutOfRange();
void reportNilTransfer(bool insideLocks);
[[noreturn]] void throwOutOfRange(std::uint64_t index, std::uint64_t length);
std::string describe(const void* object);
std::string summary(std::uint64_t length, std::uint64_t nonEmpty);
std::string listDescription(const std::vector<std::string>& items);

template <class T>
std::string describeObject(const T* object) {
    if (!object) return "(null)";
    if constexpr (requires { { object->description() } -> std::convertible_to<std::string>; })
        return object->description();
    else
        return describe(object);
}
}  // namespace vqobjectarray

template <class T = VQObject>
class VQObjectArray {
public:
    using Ref = std::shared_ptr<T>;

    // Growable, with room for `capacity` slots.
    static std::shared_ptr<VQObjectArray> arrayWithCapacity(std::uint64_t capacity, bool threadSafe = true) {
        return std::make_shared<VQObjectArray>(capacity, threadSafe, true);
    }
    // Fixed, `length` empty slots.
    static std::shared_ptr<VQObjectArray> arrayWithLength(std::uint64_t length, bool threadSafe = true) {
        return std::make_shared<VQObjectArray>(length, threadSafe, false);
    }

    VQObjectArray(std::uint64_t size, bool threadSafe, bool growable)
        : slots_(size), length_(growable ? 0 : size), allowArrayToIncrease_(growable) {
        if (threadSafe) accessLock_ = std::make_unique<std::recursive_mutex>();
    }
    VQObjectArray(const VQObjectArray&) = delete;
    VQObjectArray& operator=(const VQObjectArray&) = delete;

    void setAllowArrayToIncrease(bool flag) { allowArrayToIncrease_ = flag; }
    bool allowArrayToIncrease() const { return allowArrayToIncrease_; }
    // After this the list works without locking.
    void removeLock() { accessLock_.reset(); }
    bool isThreadSafe() const { return accessLock_ != nullptr; }

    // Operations that take the lock for their duration.
    void addObject(Ref object) {
        Guard g(*this);
        addObjectWithoutLock(std::move(object));
    }
    template <class List>
    void addObjectsFromArray(const List& list) {
        if (list.empty()) return;
        Guard g(*this);
        std::uint64_t k = list.size();
        if (k + length_ >= capacity()) grow(std::max<std::uint64_t>(4, k + 2 * capacity()));
        for (const auto& object : list) slots_[length_++] = object;
    }
    void setObjectAtIndex(Ref object, std::uint64_t index) {
        bool outOfRange;
        {
            Guard g(*this);
            outOfRange = !allowArrayToIncrease_ && index >= length_;
            if (!outOfRange) setObjectWithoutLockAtIndex(std::move(object), index);
        }
        if (outOfRange) vqobjectarray::reportSetOutOfRange();  // reported outside the lock
    }
    Ref objectAtIndex(std::uint64_t index) const {
        Guard g(*this);
        if (index >= length_) {
            if (allowArrayToIncrease_) return nullptr;
            vqobjectarray::throwOutOfRange(index, length_);  // the guard releases the lock
        }
        return slots_[index];
    }
    Ref lastObject() const {
        Guard g(*this);
        return length_ ? slots_[length_ - 1] : nullptr;
    }
    std::uint64_t count() const {
        Guard g(*this);
        return length_;
    }
    bool containsObject(const T* object) const {
        Guard g(*this);
        for (std::uint64_t k = 0; k < length_; ++k)
            if (slots_[k].get() == object) return true;
        return false;
    }
    bool containsObject(const Ref& object) const { return containsObject(object.get()); }
    void removeObject(const T* object) {
        Guard g(*this);
        for (std::uint64_t k = 0; k < length_; ++k) {
            if (slots_[k].get() != object) continue;
            for (std::uint64_t j = k; j + 1 < length_; ++j) slots_[j] = std::move(slots_[j + 1]);
            slots_[--length_].reset();
            return;
        }
    }
    void removeObject(const Ref& object) { removeObject(object.get()); }
    void removeLastObject() {
        Guard g(*this);
        if (length_) slots_[--length_].reset();
    }
    void removeAllObjects() {
        Guard g(*this);
        removeAllObjectsInsideLock();
    }
    void deleteAllObjects() {
        Guard g(*this);
        deleteAllObjectsInsideLock();
    }
    void setLengthTo(std::uint64_t length) {
        Guard g(*this);
        if (length >= length_) return;
        for (std::uint64_t k = length; k < length_; ++k) slots_[k].reset();
        length_ = length;
    }
    // Calls `action` with every non-empty slot in order; entries appended
    // meanwhile are visited too, and `action` may call back into the list.
    template <class Action>
    void makeObjectsPerform(Action&& action) {
        Guard g(*this);
        for (std::uint64_t k = 0; k < length_; ++k) {
            Ref object = slots_[k];
            if (object) action(*object);
        }
    }
    void makeObjectsPerformSelector(void (T::*operation)()) {
        makeObjectsPerform([operation](T& object) { (object.*operation)(); });
    }
    template <class Arg>
    void makeObjectsPerformSelectorWithObject(void (T::*operation)(Arg), Arg argument) {
        makeObjectsPerform([operation, &argument](T& object) { (object.*operation)(argument); });
    }
    // Moves every non-empty entry of `other` to the end of this list.
    void transferNonNilFromArray(VQObjectArray* other) {
        if (!other) {
            vqobjectarray::reportNilTransfer(false);
            deleteAllObjects();
            return;
        }
        Guard mine(*this);
        Guard theirs(*other);
        transferNonNilFromArrayInsideLocks(other);
    }

    // Operations without the lock: for a caller that holds sole access, or a list without a lock.
    void addObjectWithoutLock(Ref object) {
        if (length_ == capacity()) grow(std::max<std::uint64_t>(4, 2 * capacity()));
        slots_[length_++] = std::move(object);
    }
    void setObjectWithoutLockAtIndex(Ref object, std::uint64_t index) {
        if (index >= length_) {
            if (!allowArrayToIncrease_) {
                vqobjectarray::reportSetOutOfRange();
                return;
            }
            if (index >= capacity()) {
                std::uint64_t wanted = 2 * capacity() > index ? 2 * capacity() : index + 10;
                grow(std::max<std::uint64_t>(4, wanted));
            }
            for (std::uint64_t k = length_; k <= index; ++k) slots_[k].reset();
            length_ = index + 1;
        }
        if (slots_[index] != object) slots_[index] = std::move(object);
    }
    Ref objectAtIndexInsideLock(std::uint64_t index) {
        if (index >= length_) {
            if (allowArrayToIncrease_) return nullptr;
            // The caller's sole access ends with the exception.
            if (userHasLock_) releaseSoleAccess();
            vqobjectarray::throwOutOfRange(index, length_);
        }
        return slots_[index];
    }
    std::uint64_t countInsideLock() const { return length_; }
    std::uint64_t length() const { return length_; }
    std::uint64_t lengthInsideLock() const { return length_; }
    std::uint64_t capacity() const { return slots_.size(); }
    void removeAllObjectsInsideLock() {
        for (std::uint64_t k = 0; k < length_; ++k) slots_[k].reset();
        length_ = 0;
    }
    void deleteAllObjectsInsideLock() {
        for (auto& slot : slots_) slot.reset();
    }
    const std::vector<Ref>& listOfObjects() const { return slots_; }
    const std::vector<Ref>& listOfObjectsWithoutLock() const { return slots_; }
    void transferNonNilFromArrayInsideLocks(VQObjectArray* other) {
        if (!other) {
            vqobjectarray::reportNilTransfer(true);
            deleteAllObjectsInsideLock();
            return;
        }
        if (other == this || other->length_ == 0) return;
        for (std::uint64_t k = 0; k < other->length_; ++k) {
            if (!other->slots_[k]) continue;
            if (length_ == capacity()) grow(length_ ? 2 * length_ : 4);
            slots_[length_++] = std::move(other->slots_[k]);
            other->slots_[k].reset();
        }
    }

    void getSoleAccess() {
        if (accessLock_) accessLock_->lock();
        userHasLock_ = true;
    }
    void releaseSoleAccess() {
        userHasLock_ = false;
        if (accessLock_) accessLock_->unlock();
    }

    std::uint64_t numberOfNonEmptyObjects() const {
        std::uint64_t n = 0;
        for (std::uint64_t k = 0; k < length_; ++k)
            if (slots_[k]) ++n;
        return n;
    }
    std::string description() const { return vqobjectarray::summary(length_, numberOfNonEmptyObjects()); }
    std::string fullDescription() const {
        std::vector<std::string> items;
        for (std::uint64_t k = 0; k < length_; ++k) items.push_back(vqobjectarray::describeObject(slots_[k].get()));
        return vqobjectarray::listDescription(items);
    }

private:
    // Holds the list's lock, when it has one, for one operation.
    class Guard {
    public:
        explicit Guard(const VQObjectArray& list) : lock_(list.accessLock_.get()) {
            if (lock_) lock_->lock();
        }
        ~Guard() {
            if (lock_) lock_->unlock();
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        std::recursive_mutex* lock_;
    };

    void grow(std::uint64_t newCapacity) {
        std::vector<Ref> bigger(newCapacity);
        for (std::uint64_t k = 0; k < length_; ++k) bigger[k] = std::move(slots_[k]);
        slots_.swap(bigger);
    }

    std::unique_ptr<std::recursive_mutex> accessLock_;
    std::vector<Ref> slots_;  // size() is the capacity
    std::uint64_t length_ = 0;
    bool userHasLock_ = false;
    bool allowArrayToIncrease_ = true;
};
