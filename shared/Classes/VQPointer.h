#pragma once
// Joint ownership of one object on the heap by several copies of a value
// type: copies of the handle share the object, a count and a mutex that
// guards the count, and the last handle to go deletes the object. Copies may
// be made, assigned and destroyed on different threads at once; the object
// itself is not guarded by the handle.
#include <cstdint>
#include <mutex>

template <class T>
class VQPointer {
public:
    // Starts a group owning the object (which may be none). Hand an object to
    // this constructor once; further handles are copies.
    explicit VQPointer(T* object = nullptr)
        : referenceCount_(new int32_t(1)), countMutex_(new std::mutex), object_(object) {}
    VQPointer(const VQPointer& other) { join(other); }
    VQPointer& operator=(const VQPointer& other) {
        if (referenceCount_ == other.referenceCount_) return *this;
        // Join the other group first: the other handle may live inside the
        // object that leaving this group deletes.
        Group old{referenceCount_, countMutex_, object_};
        join(other);
        leave(old);
        return *this;
    }
    virtual ~VQPointer() { leave(Group{referenceCount_, countMutex_, object_}); }

    T* object() const { return object_; }
    T* operator->() const { return object_; }
    // The number of handles in the group (diagnostics and tests).
    int32_t ReferenceCount() const {
        std::lock_guard<std::mutex> lock(*countMutex_);
        return *referenceCount_;
    }

private:
    struct Group {
        int32_t* count;
        std::mutex* mutex;
        T* object;
    };

    void join(const VQPointer& other) {
        std::lock_guard<std::mutex> lock(*other.countMutex_);
        referenceCount_ = other.referenceCount_;
        countMutex_ = other.countMutex_;
        object_ = other.object_;
        ++*referenceCount_;
    }
    // Exactly one thread sees the count reach 0 and frees the group. Out of
    // line: inlined into one function, several releases make the compiler
    // warn about a use after free it cannot rule out.
    [[gnu::noinline]] static void leave(Group g) {
        bool last;
        {
            std::lock_guard<std::mutex> lock(*g.mutex);
            last = (--*g.count == 0);
        }
        if (!last) return;
        delete g.object;
        delete g.mutex;
        delete g.count;
    }

    int32_t* referenceCount_;
    std::mutex* countMutex_;
    T* object_;
};
