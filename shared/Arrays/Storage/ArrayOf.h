#pragma once
// A one-dimensional array of records (points, vectors, paths, arrays, index
// records) whose copies share one buffer. Each buffer has its own reference
// count and mutex on the heap; the records themselves are not guarded.
// Writers fill records through Pointer() and Length().
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <type_traits>

#include "shared/Arrays/Storage/VQArrayMemory.h"
#include "shared/Support/Errors/VQErrorEntry.h"

template <class T>
class ArrayOf {
public:
    ArrayOf() : count_(new int32_t(1)), mutex_(new std::mutex) {}

    // max(n, 0) records: class types default-constructed, plain records left
    // uninitialised. A count whose bytes do not fit is reported and gives an
    // empty array; memory that runs out is reported the same way and then
    // thrown as std::bad_alloc, so that nothing is written through an array
    // shorter than the caller asked for.
    explicit ArrayOf(long n) : ArrayOf() {
        if (n <= 0) return;
        if (static_cast<unsigned long>(n) > static_cast<unsigned long>(PTRDIFF_MAX) / sizeof(T)) {
            VQErrorMessage("Allocating ArrayOf<T>(...)", "memory allocation failed");
            return;
        }
        try {
            data_ = new T[static_cast<size_t>(n)];
        } catch (const std::bad_alloc&) {
            // The delegated constructor has finished, so the destructor frees the rest.
            VQErrorMessage("Allocating ArrayOf<T>(...)", "memory allocation failed");
            throw;
        }
        length_ = n;
        VQAdviseLargeBlock(data_, static_cast<size_t>(n) * sizeof(T));
    }

    ArrayOf(const ArrayOf& other)
        : data_(other.data_), length_(other.length_), count_(other.count_), mutex_(other.mutex_) {
        std::lock_guard<std::mutex> guard(*mutex_);
        ++*count_;
    }

    // The source is retained before the old buffer is released, each under
    // its own mutex, so crosswise assignments on two threads cannot deadlock.
    ArrayOf& operator=(const ArrayOf& other) {
        if (mutex_ == other.mutex_) return *this;
        {
            std::lock_guard<std::mutex> guard(*other.mutex_);
            ++*other.count_;
        }
        Release();
        data_ = other.data_;
        length_ = other.length_;
        count_ = other.count_;
        mutex_ = other.mutex_;
        return *this;
    }

    ~ArrayOf() { Release(); }

    // Record i by value; a bad index is reported and answers the spare record.
    T operator()(long i) const {
        if (i >= 0 && i < length_) [[likely]]
            return data_[i];
        VQPutOutOfRangeError1D(static_cast<int>(i), static_cast<int>(length_));
        return spare_;
    }

    // Shortens this handle's view to its first n records (0 <= n < Length());
    // the buffer stays as it is. For a list filled up to a bound and then cut
    // to the size used, without copying it.
    void ShrinkTo(long n) {
        if (n >= 0 && n < length_) length_ = n;
    }

    T* Pointer() const { return data_; }
    long Length() const { return length_; }
    bool IsEmpty() const { return length_ == 0; }
    bool SharesBufferWith(const ArrayOf& other) const { return mutex_ == other.mutex_; }
    int32_t ReferenceCount() const {
        std::lock_guard<std::mutex> guard(*mutex_);
        return *count_;
    }

private:
    void Release() {
        if (!mutex_) return;
        bool last;
        {
            std::lock_guard<std::mutex> guard(*mutex_);
            last = --*count_ == 0;
        }
        if (last) {
            // Plain records go as a block, which a release open at the end of a job may hold back.
            if constexpr (std::is_trivially_destructible_v<T> && alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__)
                VQFreeBlock(data_, static_cast<size_t>(length_) * sizeof(T));
            else
                delete[] data_;
            delete count_;
            delete mutex_;
        }
        data_ = nullptr;
        length_ = 0;
        count_ = nullptr;
        mutex_ = nullptr;
    }

    T* data_ = nullptr;
    long length_ = 0;
    int32_t* count_;
    std::mutex* mutex_;
    T spare_{};
};

// A new buffer of A's records followed by max(add, 0) more.
template <class T>
ArrayOf<T> IncreaseSize(const ArrayOf<T>& A, long add) {
    long length = A.Length();
    ArrayOf<T> r(length + (add > 0 ? add : 0));
    T* to = r.Pointer();
    if (!to) return r;
    const T* from = A.Pointer();
    for (long i = 0; i < length; ++i) to[i] = from[i];
    return r;
}
