#pragma once
// The base library's shared-ownership handle: copies share one object and a
// plain (not atomic) count, and the last handle to go deletes the object.
// Copies of one handle are made, assigned and released on one thread only.
#include <cstdint>

template <class T>
class QXPointer {
public:
    // A handle on nothing: still a group of its own.
    QXPointer() : count_(new int32_t(1)), object_(nullptr) {}
    // Starts a group that owns the object (which may be none).
    explicit QXPointer(T* object) : count_(new int32_t(1)), object_(object) {}
    QXPointer(const QXPointer& other) : count_(other.count_), object_(other.object_) { ++*count_; }
    QXPointer& operator=(const QXPointer& other) {
        if (count_ == other.count_) return *this;
        // Join first: the other handle may live inside the object released below.
        ++*other.count_;
        int32_t* oldCount = count_;
        T* oldObject = object_;
        count_ = other.count_;
        object_ = other.object_;
        release(oldCount, oldObject);
        return *this;
    }
    virtual ~QXPointer() { release(count_, object_); }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    int32_t ReferenceCount() const { return *count_; }

private:
    // Out of line: the compiler cannot see that other handles hold the count,
    // and warns about a use after free when it inlines several releases.
    [[gnu::noinline]] static void release(int32_t* count, T* object) {
        if (--*count == 0) {
            delete object;
            delete count;
        }
    }

    int32_t* count_;
    T* object_;
};
