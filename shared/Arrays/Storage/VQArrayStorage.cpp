/*
 * Creates, adopts and destroys the storage records that array handles share, and keeps a running
 * byte total per element type that is counted. newRecord settles the shape and a count of 1;
 * creation then checks the limit and allocates, while adoption takes the caller's buffer. Both
 * book their bytes through account, and destruction subtracts the same amount. A limit or
 * allocation failure is reported and leaves an empty record, not null, so handles have something
 * to point at.
 */
#include "shared/Arrays/Storage/VQArrayStorage.h"

#include <cstdarg>
#include <cstdio>
#include <limits>
#include <new>

#include "shared/Arrays/Storage/VQArrayMemory.h"
#include "shared/Arrays/Storage/VQArrayTraits.h"
#include "shared/Arrays/Storage/VQLock.h"
#include "shared/Support/Errors/VQErrorEntry.h"

namespace {

struct Accounting {
    VQLock lock;
    int64_t allocated = 0;
    int64_t nextTime = 0;
};

template <class T>
Accounting& accountingOf() {
    static Accounting* state = [] {
        auto* a = new Accounting;  // lives for the whole program: records may outlive static destruction
        a->nextTime = VQArrayTraits<T>::thresholdStart;
        return a;
    }();
    return *state;
}

// Made when the program starts, before any array of the type can exist.
template <class T>
struct AccountingAtStartUp {
    AccountingAtStartUp() { accountingOf<T>(); }
};
using uchar = unsigned char;
using ushort = unsigned short;
AccountingAtStartUp<float> accountingFloat;
AccountingAtStartUp<int32_t> accountingInt;
AccountingAtStartUp<int64_t> accountingInteger;
AccountingAtStartUp<uint64_t> accountingUInteger;
AccountingAtStartUp<uchar> accountingUChar;
AccountingAtStartUp<short> accountingShort;
AccountingAtStartUp<ushort> accountingUShort;

template <class T>
void account(int64_t bytes, bool fromBuffer) {
    using Tr = VQArrayTraits<T>;
    if constexpr (Tr::keepsCount) {
        Accounting& a = accountingOf<T>();
        int64_t reportMB = -1;
        a.lock.Lock();
        a.allocated += bytes;
        if constexpr (Tr::hasThreshold) {
            if (a.allocated > a.nextTime) {
                // Moves one step per call, however far the total has jumped: with a threshold of
                // 10 MB and a step of 1 MB, a total of 13 MB moves it to 11 MB, and the next call
                // finds it exceeded again. Freeing arrays does not lower it.
                a.nextTime += fromBuffer ? Tr::stepBuffer : Tr::stepDimensions;
                if (fromBuffer ? Tr::reportBuffer : Tr::reportDimensions) reportMB = a.allocated / 1000000;
            }
        }
        a.lock.Unlock();
        // Reported after unlocking, so the lock is not held while the message is handled; -1 means
        // nothing to report.
        if (reportMB >= 0) {
            char text[100];
            std::snprintf(text, sizeof text, "Hit another megabyte (%ld MB)", static_cast<long>(reportMB));
            VQPutErrorMessage(text);
        }
    }
}

template <class T>
void reportNegative(long m, long n, long o) {
    VQPutErrorMessage(VQArrayFormat(99, "%s(P,m,n,o): One of the dimensions is negative (m = %ld,n = %ld, o = %ld)",
                                    VQArrayTraits<T>::name, m, n, o)
                          .c_str());
}

// Steps shared by both creation forms: dimension checks and the shape.
template <class T>
VQArrayStorage<T>* newRecord(long m, long n, long o) {
    if (m < 0 || n < 0 || o < 0) reportNegative<T>(m, n, o);
    auto* r = new VQArrayStorage<T>;
    r->m = m < 1 ? 0 : m;
    r->n = n < 1 ? 0 : n;
    r->o = o < 1 ? 0 : o;
    // Products that do not fit 64 bits can never be allocated: treat them as too large.
    int64_t mn = 0, length = 0;
    bool overflow = __builtin_mul_overflow(r->m, r->n, &mn) || __builtin_mul_overflow(mn, r->o, &length);
    r->mn = overflow ? std::numeric_limits<int64_t>::max() : mn;
    r->length = overflow ? std::numeric_limits<int64_t>::max() : length;
    // One zero dimension clears the others, so empty records share one shape: (-1,5,2) becomes
    // (0,5,2) above and (0,0,0) here.
    if (r->length == 0) r->m = r->n = r->o = r->mn = 0;
    r->referenceCount = 1;
    return r;
}

template <class T>
void makeEmpty(VQArrayStorage<T>* r) {
    r->m = r->n = r->o = r->mn = r->length = 0;
}

}  // namespace

template <class T>
VQArrayStorage<T>* VQCreateArrayStorage(long m, long n, long o) {
    using Tr = VQArrayTraits<T>;
    VQArrayStorage<T>* r = newRecord<T>(m, n, o);
    if (Tr::limit >= 0 && r->length > Tr::limit) {
        VQPutErrorMessage(Tr::limitMessage);
        makeEmpty(r);
    }
    if (r->length > 0) {
        // Keeps the byte count within PTRDIFF_MAX: 8-byte elements may number at most 2^60-1, and
        // a longer request goes straight to the failure below.
        if (static_cast<uint64_t>(r->length) <= static_cast<uint64_t>(PTRDIFF_MAX) / sizeof(T))
            r->data = VQAllocateBlock<T>(static_cast<size_t>(r->length));
        if (!r->data) {
            VQPutErrorMessage("Memory allocation failed");
            // Without this the range tests would admit indices into a null block.
            makeEmpty(r);
        }
    }
    account<T>(r->length * static_cast<int64_t>(sizeof(T)), false);
    return r;
}

// The record now owns the buffer, which must hold m*n*o elements and be one VQFreeBlock can free.
// It is kept and later freed even when a zero dimension makes the record empty.
template <class T>
VQArrayStorage<T>* VQAdoptArrayStorage(T* buffer, long m, long n, long o) {
    VQArrayStorage<T>* r = newRecord<T>(m, n, o);
    r->data = buffer;
    account<T>(r->length * static_cast<int64_t>(sizeof(T)), true);
    return r;
}

template <class T>
void VQDestroyArrayStorage(VQArrayStorage<T>* r) {
    if (!r || r == VQDeadArrayStorage<T>()) return;
    // Length must still be the booked one here: it gives the size to free and the bytes to
    // subtract, so the record is emptied only afterwards.
    VQFreeBlock(r->data, size_t(r->length) * sizeof(T));
    if constexpr (VQArrayTraits<T>::keepsCount) {
        Accounting& a = accountingOf<T>();
        a.lock.Lock();
        a.allocated -= r->length * static_cast<int64_t>(sizeof(T));
        a.lock.Unlock();
    }
    r->data = nullptr;
    makeEmpty(r);
    delete r;
}

// One record per type, recognised by its address and never deleted, so handles destroyed late in
// the program can still be compared with it.
template <class T>
VQArrayStorage<T>* VQDeadArrayStorage() {
    static VQArrayStorage<T>* dead = new VQArrayStorage<T>;
    return dead;
}

template <class T>
VQArrayAccountingState VQArrayAccounting() {
    VQArrayAccountingState s;
    if constexpr (VQArrayTraits<T>::keepsCount) {
        Accounting& a = accountingOf<T>();
        a.lock.Lock();
        s.allocated = a.allocated;
        s.nextTime = a.nextTime;
        a.lock.Unlock();
    }
    return s;
}

// Live records still subtract their bytes later: with the total set to 0 while an 800-byte array
// exists, destroying that array leaves -800.
template <class T>
void VQSetArrayAccountingForTesting(VQArrayAccountingState state) {
    if constexpr (VQArrayTraits<T>::keepsCount) {
        Accounting& a = accountingOf<T>();
        a.lock.Lock();
        a.allocated = state.allocated;
        a.nextTime = state.nextTime;
        a.lock.Unlock();
    }
}

int64_t DoubleArrayAllocation() {
    VQPutErrorMessage("Need to turn it on");
    return 0;
}
int64_t FloatArrayAllocation() { return VQArrayAccounting<float>().allocated; }
int64_t UShortArrayAllocation() { return VQArrayAccounting<unsigned short>().allocated; }

#define VQ_INSTANTIATE_STORAGE(T)                                                     \
    template VQArrayStorage<T>* VQCreateArrayStorage<T>(long, long, long);           \
    template VQArrayStorage<T>* VQAdoptArrayStorage<T>(T*, long, long, long);        \
    template void VQDestroyArrayStorage<T>(VQArrayStorage<T>*);                      \
    template VQArrayStorage<T>* VQDeadArrayStorage<T>();                             \
    template VQArrayAccountingState VQArrayAccounting<T>();                          \
    template void VQSetArrayAccountingForTesting<T>(VQArrayAccountingState);
VQ_FOR_EACH_ARRAY_ELEMENT(VQ_INSTANTIATE_STORAGE)

std::string VQArrayFormat(size_t maxChars, const char* format, ...) {
    // Text is cut at 511 characters here, before maxChars applies, so a larger maxChars has no
    // effect.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string s(text);
    if (s.size() > maxChars) s.resize(maxChars);
    return s;
}
