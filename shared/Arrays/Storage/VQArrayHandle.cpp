/*
 * Implements handles that share one reference-counted storage record. Constructors create or adopt
 * a record with count 1; copying and assignment raise the count under the record's own mutex, and
 * the release that brings it to zero destroys the record. Destruction points the handle at a
 * per-type dead record, which copying, assignment and a second destruction recognise and report.
 * BadIndex reports an out-of-range access and answers the spare element, so callers still get a
 * usable reference.
 */
#include "shared/Arrays/Storage/VQArrayHandle.h"

#include <cstdio>
#include <cstring>

#include "shared/Arrays/Storage/VQArrayTraits.h"
#include "shared/Support/Errors/VQErrorEntry.h"

template <class T>
T& VQArraySpareElement() {
    // Zeroed once per thread, not per use: a value written through a bad index stays and is what
    // the next bad read returns.
    static thread_local T spare{};
    return spare;
}

template <class T>
VQArrayHandle<T>::VQArrayHandle() : rec_(VQCreateArrayStorage<T>(0, 0, 0)) {}

template <class T>
VQArrayHandle<T>::VQArrayHandle(long m, long n, long o) : rec_(VQCreateArrayStorage<T>(m, n, o)) {}

template <class T>
VQArrayHandle<T>::VQArrayHandle(T* buffer, long m, long n, long o, VQAdoptBuffer)
    : rec_(VQAdoptArrayStorage<T>(buffer, m, n, o)) {}

namespace {

template <class T>
void reportInvalidArgument(const char* operation) {
    char text[120];
    std::snprintf(text, sizeof text, "%s::%s: One of the arguments is invalid", VQArrayTraits<T>::name, operation);
    VQPutErrorMessage(text);
}

// The caller must already have a handle on the record; otherwise it could be destroyed while this
// waits for the mutex inside it.
template <class T>
void retain(VQArrayStorage<T>* r) {
    std::lock_guard<std::mutex> guard(r->mutex);
    ++r->referenceCount;
}

template <class T>
void release(VQArrayStorage<T>* r) {
    bool last;
    {
        std::lock_guard<std::mutex> guard(r->mutex);
        last = --r->referenceCount == 0;
    }
    // The mutex lives in the record, so the guard must have unlocked it before the record is
    // deleted; last carries the decision out of the lock.
    if (last) VQDestroyArrayStorage<T>(r);
}

}  // namespace

template <class T>
VQArrayHandle<T>::VQArrayHandle(const VQArrayHandle& other) : rec_(other.rec_) {
    // The copy keeps the dead record and takes no reference, so its own destructor will report
    // too.
    if (rec_ == VQDeadArrayStorage<T>()) {
        reportInvalidArgument<T>(VQArrayTraits<T>::name);
        return;
    }
    retain(rec_);
}

// The source is retained before the target's old record is released, each
// under its own mutex: crosswise assignments on two threads cannot deadlock.
template <class T>
VQArrayHandle<T>& VQArrayHandle<T>::operator=(const VQArrayHandle& other) {
    // Also covers two handles already on one record: the count stays as it is and nothing is
    // released.
    if (rec_ == other.rec_) return *this;
    VQArrayStorage<T>* dead = VQDeadArrayStorage<T>();
    if (rec_ == dead || other.rec_ == dead) {
        reportInvalidArgument<T>("operator=");
        return *this;
    }
    VQArrayStorage<T>* old = rec_;
    retain(other.rec_);
    rec_ = other.rec_;
    release(old);
    return *this;
}

template <class T>
VQArrayHandle<T>::~VQArrayHandle() {
    VQArrayStorage<T>* dead = VQDeadArrayStorage<T>();
    if (rec_ == dead) {
        char text[120];
        std::snprintf(text, sizeof text, "%s::~%s: Calling it twice", VQArrayTraits<T>::name, VQArrayTraits<T>::name);
        VQPutErrorMessage(text);
        return;
    }
    release(rec_);
    rec_ = dead;
    // Keep this store although the object ends here: it is what lets a
    // second destruction of the same handle be caught instead of releasing
    // the record again (the compiler would otherwise drop it as dead).
    asm volatile("" : : "r"(&rec_) : "memory");
}

template <class T>
int32_t VQArrayHandle<T>::ReferenceCount() const {
    if (rec_ == VQDeadArrayStorage<T>()) return 0;
    std::lock_guard<std::mutex> guard(rec_->mutex);
    return rec_->referenceCount;
}

// Length is left alone, so m*n*o must still equal it: the two- and three-index accessors check
// only m, n and o. Reshaping 6 elements from 2x3x1 to 3x2x1 keeps mn at 6, and (2,1) then reads
// element 2+1*3 = 5, the last.
template <class T>
void VQArrayHandle<T>::SetShape(long m, long n, long o) const {
    rec_->m = m;
    rec_->n = n;
    rec_->o = o;
    rec_->mn = m * n;
}

// The three-index text is cut to 99 characters for double and float arrays,
// to 69 for the others.
template <class T>
void VQArrayHandle<T>::ErrorMessage(long i) const {
    VQPutErrorMessage(VQArrayFormat(49, "%s(%ld) out of range [0,%ld].", VQArrayTraits<T>::name, i,
                                    static_cast<long>(rec_->length - 1))
                          .c_str());
}

template <class T>
void VQArrayHandle<T>::ErrorMessage(long i, long j) const {
    VQPutErrorMessage(VQArrayFormat(69, "%s(%ld,%ld) out of range [0,%ld]x[0,%ld].", VQArrayTraits<T>::name, i, j,
                                    static_cast<long>(rec_->m - 1), static_cast<long>(rec_->n - 1))
                          .c_str());
}

template <class T>
void VQArrayHandle<T>::ErrorMessage(long i, long j, long k) const {
    size_t cut = VQArrayTraits<T>::isFloating ? 99 : 69;
    VQPutErrorMessage(VQArrayFormat(cut, "%s(%ld,%ld,%ld) out of range [0,%ld]x[0,%ld]x[0,%ld].",
                                    VQArrayTraits<T>::name, i, j, k, static_cast<long>(rec_->m - 1),
                                    static_cast<long>(rec_->n - 1), static_cast<long>(rec_->o - 1))
                          .c_str());
}

// Negative indices arrive here as well: the accessors compare as unsigned, so -1 becomes 2^64-1
// and fails the range test.
template <class T>
T& VQArrayHandle<T>::BadIndex(long i) const {
    ErrorMessage(i);
    return VQArraySpareElement<T>();
}

template <class T>
T& VQArrayHandle<T>::BadIndex(long i, long j) const {
    ErrorMessage(i, j);
    return VQArraySpareElement<T>();
}

template <class T>
T& VQArrayHandle<T>::BadIndex(long i, long j, long k) const {
    ErrorMessage(i, j, k);
    return VQArraySpareElement<T>();
}

template <class T>
bool VQArraysEqual(const VQArrayHandle<T>& a, const VQArrayHandle<T>& b) {
    const T* pa = a.Pointer();
    const T* pb = b.Pointer();
    if (!pa && !pb) return true;
    if (!pa || !pb) return false;
    if (pa == pb) return true;
    if (a.m() != b.m() || a.n() != b.n() || a.o() != b.o()) return false;
    // Compares bytes, not values: 0.0 and -0.0 differ here, while NaNs of the same bit pattern are
    // equal.
    return std::memcmp(pa, pb, static_cast<size_t>(a.Length()) * sizeof(T)) == 0;
}

template <class T>
void VQFillArray(T* data, long length, T v) {
    if (!data || length <= 0) return;
    // -0.0 also compares equal to zero and is stored as +0.0; a NaN does not and goes to the loop.
    if (v == T(0)) {
        std::memset(data, 0, static_cast<size_t>(length) * sizeof(T));
    } else if constexpr (sizeof(T) == 1) {
        // memset repeats one byte, so it fits only one-byte types: a short of 1 would become
        // 0x0101 = 257.
        std::memset(data, static_cast<unsigned char>(v), static_cast<size_t>(length));
    } else {
        for (long i = 0; i < length; ++i) data[i] = v;
    }
}

// The templates are defined in this source file, so an element type missing from the list has no
// code to link against.
#define VQ_INSTANTIATE_HANDLE(T)                                                               \
    template T& VQArraySpareElement<T>();                                                      \
    template class VQArrayHandle<T>;                                                           \
    template bool VQArraysEqual<T>(const VQArrayHandle<T>&, const VQArrayHandle<T>&);          \
    template void VQFillArray<T>(T*, long, T);
VQ_FOR_EACH_ARRAY_ELEMENT(VQ_INSTANTIATE_HANDLE)
