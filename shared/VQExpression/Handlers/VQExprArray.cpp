/*
 * Creates, fills, copies and releases the numeric arrays that evaluation works on. Memory for a
 * new array is sought first among the blocks kept by the current thread, then, for large sizes, in
 * a single block shared by all threads, and last from the system; releasing offers it back in the
 * same order. Arrays over foreign data own nothing and only hold on to a keeper. The byte count
 * ties both directions together: it selects the pool and the alignment, so it must be the same at
 * allocation and release.
 */
#include "shared/VQExpression/Handlers/VQExprArray.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <utility>

#include "shared/Arrays/Storage/VQArrayMemory.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Aligned delete must be given the alignment used by the matching new. Blocks below kLargeBlock
// use this one, the others kLargeAlignment, and the size alone tells them apart.
constexpr std::align_val_t kAlignment{64};
// Large blocks start on a huge-page boundary so that all of them can be
// backed by huge pages: first touching a fresh block page by page costs more
// than the arithmetic done on it.
constexpr size_t kLargeBlock = size_t(4) << 20;
constexpr std::align_val_t kLargeAlignment{size_t(2) << 20};

// freeAll deletes with kAlignment without looking at the size, so a large block must never get
// into a thread's record.
static_assert(VQExprBlockReuse::kMostBytes < kLargeBlock, "kept blocks have the small blocks' alignment");

// The blocks a thread keeps while a VQExprBlockReuse lives on it. The
// outermost scope frees them as it ends, before the thread can, so the
// thread's record needs no destructor (and is read without one's guard).
struct KeptBlocks {
    // Number of live VQExprBlockReuse objects on this thread; at zero nothing is kept.
    int scopes = 0;
    int count = 0;
    void* block[VQExprBlockReuse::kMostBlocks] = {};
    size_t bytes[VQExprBlockReuse::kMostBlocks] = {};

    // Only an exact size matches. The last entry fills the gap, keeping the used slots contiguous:
    // with three blocks and a match in slot 0, slot 2 moves to slot 0 and count becomes 2.
    void* take(size_t size) {
        for (int i = count - 1; i >= 0; --i) {
            if (bytes[i] != size) continue;
            void* found = block[i];
            --count;
            block[i] = block[count], bytes[i] = bytes[count];
            return found;
        }
        return nullptr;
    }
    // True means the record now owns the block; on false the caller still has to free it.
    bool keep(void* b, size_t size) {
        if (scopes == 0 || size > VQExprBlockReuse::kMostBytes || count == VQExprBlockReuse::kMostBlocks)
            return false;
        block[count] = b, bytes[count] = size;
        ++count;
        return true;
    }
    void freeAll() {
        while (count > 0) {
            --count;
            ::operator delete(block[count], kAlignment);
        }
    }
};
// Needs no lock, being per thread. A block goes to the record of the thread that frees it, which
// may not be the one that allocated it.
thread_local KeptBlocks kept;

// The large block freed last, kept for the next large array of its size:
// a formula evaluated again over the same columns (a column recalculated,
// a graph redrawn) writes its result into pages already mapped, where a
// fresh block costs the system's clearing of every page first, about as
// long as the evaluation itself. One block at most is held, of up to
// VQExprBlockReuse::kMostLargeBytes.
class LastLargeBlock {
public:
    void* take(size_t bytes) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!block_ || bytes_ != bytes) return nullptr;
        // Clearing the pointer hands over ownership, so two threads cannot receive the same block.
        // bytes_ may stay stale, since it is read only while block_ is set.
        return std::exchange(block_, nullptr);
    }
    // Replaces whatever was held, even a block of another size. On false the caller keeps
    // ownership.
    bool keep(void* block, size_t bytes) {
        if (bytes > VQExprBlockReuse::kMostLargeBytes) return false;
        void* older = nullptr;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            older = std::exchange(block_, block);
            bytes_ = bytes;
        }
        // Freed after the lock is released, so other threads do not wait while the system takes
        // back a large block.
        if (older) ::operator delete(older, kLargeAlignment);
        return true;
    }
    // Only a snapshot: another thread may take or replace the block right after, so the pointer is
    // fit for comparing, not for reading.
    void* held() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return block_;
    }

private:
    std::mutex mutex_;
    void* block_ = nullptr;
    size_t bytes_ = 0;
};
// Never destroyed: arrays may be freed by other objects' destructors at exit.
LastLargeBlock& lastLarge() {
    static auto* last = new LastLargeBlock();
    return *last;
}

// Answers null when memory runs out, because the nothrow forms are used. The contents are
// undefined, and a reused block still holds old numbers.
void* allocateBlock(size_t bytes) {
    if (kept.count > 0)
        if (void* block = kept.take(bytes)) return block;
    if (bytes < kLargeBlock) return ::operator new(bytes, kAlignment, std::nothrow);
    if (void* block = lastLarge().take(bytes)) return block;
    void* block = ::operator new(bytes, kLargeAlignment, std::nothrow);
    VQAdviseLargeBlock(block, bytes);
    return block;
}

// bytes must be the count given to allocateBlock. Large blocks always fall through the first test,
// as they exceed what a thread may keep.
void freeBlock(void* block, size_t bytes) {
    if (kept.keep(block, bytes)) return;
    if (bytes < kLargeBlock) {
        ::operator delete(block, kAlignment);
        return;
    }
    if (!lastLarge().keep(block, bytes)) ::operator delete(block, kLargeAlignment);
}

// Declared without a body, so an element type other than the two below fails to build instead of
// getting a wrong name.
template <class T>
const char* elementName();
template <>
const char* elementName<double>() {
    return "double";
}
template <>
const char* elementName<float>() {
    return "float";
}

bool validSize(int64_t m, int64_t n, int64_t o, int64_t& length) {
    if (m < 0 || n < 0 || o < 0) return false;
    // Must precede the divisions below, which would otherwise divide by zero. An empty array is
    // valid, whatever its other dimensions.
    if (m == 0 || n == 0 || o == 0) {
        length = 0;
        return true;
    }
    // Dividing by 16 leaves room for the later multiplication by the element size, at most 8
    // bytes.
    const int64_t limit = std::numeric_limits<int64_t>::max() / 16;
    // Compares by division because the product itself could overflow. With m = 2^40 and n = 2^20,
    // limit / n is 2^39 - 1, so the size is refused before multiplying.
    if (m > limit / n) return false;
    if (m * n > limit / o) return false;
    length = m * n * o;
    return true;
}

}  // namespace

// The count belongs to the current thread, so a scope has to end on the thread where it began.
VQExprBlockReuse::VQExprBlockReuse() { ++kept.scopes; }

VQExprBlockReuse::~VQExprBlockReuse() {
    // An inner scope that ends leaves the kept blocks to the outer one.
    if (--kept.scopes == 0) kept.freeAll();
}

int VQExprBlockReuse::keptOnThisThread() { return kept.count; }

const void* VQExprBlockReuse::largeBlockHeld() { return lastLarge().held(); }

template <class T>
VQExprArray<T>::~VQExprArray() {
    // Empty and borrowed arrays are not owned. length_ must not change after creation, because the
    // block's size is computed from it again here.
    if (owned_) freeBlock(data_, static_cast<size_t>(length_) * sizeof(T));
}

template <class T>
VQExprArrayRef<T> VQExprArray<T>::createArrayOfSize(int64_t m, int64_t n, int64_t o) {
    auto* a = new VQExprArray<T>();
    a->isMutable_ = true;
    // Wrapped before anything can fail, so a refused size or failed allocation still answers a
    // reference to an array, one whose dimensions were never set.
    VQExprArrayRef<T> ref(a);
    int64_t length = 0;
    void* memory = nullptr;
    bool ok = validSize(m, n, o, length);
    if (ok && length > 0) {
        memory = allocateBlock(static_cast<size_t>(length) * sizeof(T));
        ok = memory != nullptr;
    }
    if (!ok) {
        VQMessageCenter::seriousErrorMessage(std::string("Can not allocate an array (") + elementName<T>() +
                                             ") of the size " + std::to_string(m) + " x " + std::to_string(n) +
                                             " x " + std::to_string(o));
        return ref;
    }
    a->m_ = m, a->n_ = n, a->o_ = o, a->length_ = length;
    a->data_ = static_cast<T*>(memory);
    // A zero-length array has null data and owns nothing. Otherwise the elements are uninitialised
    // and the caller must write them before reading.
    a->owned_ = memory != nullptr;
    return ref;
}

template <class T>
VQExprArrayRef<T> VQExprArray<T>::createWithConstData(const T* data, int64_t m, int64_t n, int64_t o,
                                                    std::shared_ptr<const void> keeper) {
    auto* a = new VQExprArray<T>();
    VQExprArrayRef<T> ref(a);
    int64_t length = 0;
    // Null data is accepted only for an empty array; other bad input is refused without a message.
    if (!validSize(m, n, o, length) || (length > 0 && !data)) return ref;
    a->m_ = m, a->n_ = n, a->o_ = o, a->length_ = length;
    a->data_ = const_cast<T*>(data);  // never written: the array is const
    // Keeps the foreign memory alive as long as this array. Without a keeper the caller must
    // guarantee that.
    a->keeper_ = std::move(keeper);
    return ref;
}

template <class T>
VQExprArrayRef<T> VQExprArray<T>::createCopy(const T* data, int64_t m, int64_t n, int64_t o) {
    auto r = createArrayOfSize(m, n, o);
    // Tests the length of the new array, not the requested one, so nothing is copied after a
    // failed allocation.
    if (r->length_ > 0 && data) std::memcpy(r->data_, data, static_cast<size_t>(r->length_) * sizeof(T));
    return r;
}

template <class T>
T* VQExprArray<T>::mutablePointer() {
    if (!isMutable_) {
        VQMessageCenter::addMessage(
            std::string("Asking for a mutable pointer from an array that only contains a const array."));
        return nullptr;
    }
    // This can be null too, for a mutable array without elements, so null alone does not mean the
    // array is const.
    return data_;
}

template <class T>
T VQExprArray<T>::valueAtIndex(int64_t i) const {
    if (i < 0 || i >= length_) {
        VQMessageCenter::addMessage("Index " + std::to_string(i) + " out of range, length is " +
                                    std::to_string(length_));
        return std::numeric_limits<T>::quiet_NaN();
    }
    return data_[i];
}

template <class T>
void VQExprArray<T>::setValueAtIndex(T value, int64_t i) {
    // Writing to a const array is ignored silently, before the index is checked; only a bad index
    // on a mutable array leaves a message.
    if (!isMutable_) return;
    if (i < 0 || i >= length_) {
        VQMessageCenter::addMessage("Index " + std::to_string(i) + " out of range, length is " +
                                    std::to_string(length_));
        return;
    }
    data_[i] = value;
}

template <class T>
VQExprArrayRef<T> VQExprArray<T>::numbersFromTo(int64_t start, int64_t end) const {
    if (start < 0) start = 0;
    // The range excludes end. A negative start is clipped, but an end past the length gives an
    // empty array: with 10 elements, -2 to 3 copies the first three and 8 to 12 copies none.
    if (start >= end || end > length_) return createArrayOfLength(0);
    return createCopy(data_ + start, end - start, 1, 1);
}

template <class T>
bool VQExprArray<T>::copyFromArrayIntoRangeFromTo(const VQExprArray<T>& source, int64_t start, int64_t end) {
    // The source must fill the range exactly. An empty range is refused at 0 but accepted further
    // in, where it copies nothing.
    if (end <= 0 || start < 0 || end < start || end > length_ || source.length_ != end - start) {
        VQMessageCenter::addMessage(std::string("copyFromArray:intoRangeFrom:to: incorrect length."));
        return false;
    }
    if (!isMutable_) {
        VQMessageCenter::addMessage(std::string("copyFromArray:intoRangeFrom:to: requires a mutable array."));
        return false;
    }
    // memmove, because the source may be this array or a const view of the same memory.
    if (end > start) std::memmove(data_ + start, source.data_, static_cast<size_t>(end - start) * sizeof(T));
    return true;
}

template <class T>
std::string VQExprArray<T>::description() const {
    return std::string("<") + elementName<T>() + " array " + std::to_string(m_) + " x " + std::to_string(n_) +
           " x " + std::to_string(o_) + ">";
}

// The template bodies are visible only here, so other code can link just the element types
// instantiated below.
template class VQExprArray<double>;
template class VQExprArray<float>;
