#pragma once
// The storage record that every numeric array handle points to: the element
// block, the three dimensions (first index fastest) and a reference count
// guarded by the record's own mutex. Copying a handle shares the record;
// the record goes when its last handle does.
#include <cstdint>
#include <mutex>

template <class T>
struct VQArrayStorage {
    std::mutex mutex;          // guards referenceCount only
    T* data = nullptr;         // none for the empty array (unless an adopted buffer)
    int64_t m = 0;             // first dimension, fastest running
    int64_t n = 0;
    int64_t o = 0;
    int64_t mn = 0;            // m*n, the stride of the third index
    int64_t length = 0;        // m*n*o
    int32_t referenceCount = 0;
};

using DoubleArrayStorage = VQArrayStorage<double>;
using FloatArrayStorage = VQArrayStorage<float>;
using IntArrayStorage = VQArrayStorage<int32_t>;
using IntegerArrayStorage = VQArrayStorage<int64_t>;
using UIntegerArrayStorage = VQArrayStorage<uint64_t>;
using CharacterArrayStorage = VQArrayStorage<char>;
using UCharArrayStorage = VQArrayStorage<unsigned char>;
using VQShortArrayStorage = VQArrayStorage<short>;
using VQUShortArrayStorage = VQArrayStorage<unsigned short>;

// A new record with count 1. Bad sizes and failed allocations are reported
// and give the empty record; elements are not initialised.
template <class T>
VQArrayStorage<T>* VQCreateArrayStorage(long m, long n, long o);
// A new record that owns `buffer` (allocated with new T[]), whatever the sizes.
template <class T>
VQArrayStorage<T>* VQAdoptArrayStorage(T* buffer, long m, long n, long o);
// Frees the block and the record (and updates the type's memory count).
template <class T>
void VQDestroyArrayStorage(VQArrayStorage<T>* record);

// The record every destroyed handle points to; never freed, never counted.
template <class T>
VQArrayStorage<T>* VQDeadArrayStorage();

// Memory accounting, in bytes of live storage.
int64_t DoubleArrayAllocation();  // double arrays keep no count: reports and answers 0
int64_t FloatArrayAllocation();
int64_t UShortArrayAllocation();

// The count and reporting threshold of one element type (tests and diagnostics).
struct VQArrayAccountingState {
    int64_t allocated = 0;
    int64_t nextTime = 0;
};
template <class T>
VQArrayAccountingState VQArrayAccounting();
template <class T>
void VQSetArrayAccountingForTesting(VQArrayAccountingState state);
