#pragma once
// The machinery shared by every numeric array handle (DoubleArray, IntArray,
// FloatArray, ...): a handle is one pointer to a shared storage record.
// Copying or assigning shares the record, Copy() copies the elements, and a
// mutable handle writes in place where every sharer sees it (no copy on
// write). A bad index is reported and answered with the type's spare element.
#include <cstdint>

#include "shared/Arrays/Storage/VQArrayStorage.h"

// The spare element a bad index of an array of T reads or writes: one per
// element type and thread, since worker threads touch it concurrently.
template <class T>
T& VQArraySpareElement();

// Tag of the constructors that adopt an outside buffer (allocated with new T[]).
struct VQAdoptBuffer {};

template <class T>
class VQArrayHandle {
public:
    using ElementType = T;

    VQArrayHandle();
    VQArrayHandle(long m, long n, long o);
    VQArrayHandle(T* buffer, long m, long n, long o, VQAdoptBuffer);
    VQArrayHandle(const VQArrayHandle& other);
    VQArrayHandle& operator=(const VQArrayHandle& other);
    ~VQArrayHandle();

    long m() const { return rec_->m; }
    long n() const { return rec_->n; }
    long o() const { return rec_->o; }
    long Length() const { return rec_->length; }
    bool IsEmpty() const { return rec_->length == 0; }
    bool NotEmpty() const { return rec_->length != 0; }
    const T* Pointer() const { return rec_->data; }

    T operator()(long i) const {
        const VQArrayStorage<T>* r = rec_;
        if (static_cast<uint64_t>(i) < static_cast<uint64_t>(r->length)) [[likely]]
            return r->data[i];
        return BadIndex(i);
    }
    T operator()(long i, long j) const {
        const VQArrayStorage<T>* r = rec_;
        if (static_cast<uint64_t>(i) < static_cast<uint64_t>(r->m) &&
            static_cast<uint64_t>(j) < static_cast<uint64_t>(r->n)) [[likely]]
            return r->data[i + j * r->m];
        return BadIndex(i, j);
    }
    T operator()(long i, long j, long k) const {
        const VQArrayStorage<T>* r = rec_;
        if (static_cast<uint64_t>(i) < static_cast<uint64_t>(r->m) &&
            static_cast<uint64_t>(j) < static_cast<uint64_t>(r->n) &&
            static_cast<uint64_t>(k) < static_cast<uint64_t>(r->o)) [[likely]]
            return r->data[i + j * r->m + k * r->mn];
        return BadIndex(i, j, k);
    }

    // Reports a bad index with the texts of the type.
    void ErrorMessage(long i) const;
    void ErrorMessage(long i, long j) const;
    void ErrorMessage(long i, long j, long k) const;

    // Whether two handles share one storage record.
    bool SharesStorageWith(const VQArrayHandle& other) const { return rec_ == other.rec_; }
    // The number of handles sharing the record (tests and diagnostics).
    int32_t ReferenceCount() const;
    // Whether this handle is the only one on its record.
    bool IsSoleOwner() const { return ReferenceCount() == 1; }

protected:
    friend struct VQArrayInternals;
    T* WritablePointer() const { return rec_->data; }
    T& WritableAt(long i) const {
        VQArrayStorage<T>* r = rec_;
        if (static_cast<uint64_t>(i) < static_cast<uint64_t>(r->length)) [[likely]]
            return r->data[i];
        return BadIndex(i);
    }
    T& WritableAt(long i, long j) const {
        VQArrayStorage<T>* r = rec_;
        if (static_cast<uint64_t>(i) < static_cast<uint64_t>(r->m) &&
            static_cast<uint64_t>(j) < static_cast<uint64_t>(r->n)) [[likely]]
            return r->data[i + j * r->m];
        return BadIndex(i, j);
    }
    T& WritableAt(long i, long j, long k) const {
        VQArrayStorage<T>* r = rec_;
        if (static_cast<uint64_t>(i) < static_cast<uint64_t>(r->m) &&
            static_cast<uint64_t>(j) < static_cast<uint64_t>(r->n) &&
            static_cast<uint64_t>(k) < static_cast<uint64_t>(r->o)) [[likely]]
            return r->data[i + j * r->m + k * r->mn];
        return BadIndex(i, j, k);
    }
    // Shape changes that every sharer sees.
    void SetShape(long m, long n, long o) const;

    // Reports and answers the spare element.
    [[gnu::cold, gnu::noinline]] T& BadIndex(long i) const;
    [[gnu::cold, gnu::noinline]] T& BadIndex(long i, long j) const;
    [[gnu::cold, gnu::noinline]] T& BadIndex(long i, long j, long k) const;

    VQArrayStorage<T>* rec_;
};

// Equality shared by the types: both without data equal, one without data
// unequal, the same block equal; else the shapes and then the bytes decide.
template <class T>
bool VQArraysEqual(const VQArrayHandle<T>& a, const VQArrayHandle<T>& b);

// The mutable side: writable element access into the shared record.
template <class T, class Read>
class VQMutableArrayHandle : public Read {
public:
    using Read::Read;

    T* Pointer() const { return this->WritablePointer(); }
    T& operator()(long i) const { return this->WritableAt(i); }
    T& operator()(long i, long j) const { return this->WritableAt(i, j); }
    T& operator()(long i, long j, long k) const { return this->WritableAt(i, j, k); }

    // Every element becomes v; zero clears the block to zero bytes.
    void Fill(T v) const;
};

#define VQ_DECLARE_ARRAY_HANDLE(T)       \
    extern template class VQArrayHandle<T>; \
    extern template bool VQArraysEqual<T>(const VQArrayHandle<T>&, const VQArrayHandle<T>&);
VQ_DECLARE_ARRAY_HANDLE(double)
VQ_DECLARE_ARRAY_HANDLE(float)
VQ_DECLARE_ARRAY_HANDLE(int32_t)
VQ_DECLARE_ARRAY_HANDLE(int64_t)
VQ_DECLARE_ARRAY_HANDLE(uint64_t)
VQ_DECLARE_ARRAY_HANDLE(char)
VQ_DECLARE_ARRAY_HANDLE(unsigned char)
VQ_DECLARE_ARRAY_HANDLE(short)
VQ_DECLARE_ARRAY_HANDLE(unsigned short)
#undef VQ_DECLARE_ARRAY_HANDLE

// Fill of the mutable handles (small; the types call it through their operator=).
template <class T>
void VQFillArray(T* data, long length, T v);

template <class T, class Read>
void VQMutableArrayHandle<T, Read>::Fill(T v) const {
    VQFillArray<T>(Pointer(), this->Length(), v);
}
