#pragma once
// The numeric arrays that flow through an evaluation: an m x n x o block of
// doubles or floats, first index fastest, either mutable (a temporary made by
// the evaluation) or const (a caller's data, shared and never written).
//
// The reference count is intrusive and exact: an evaluation may overwrite a
// mutable temporary in place only when nothing else, on any thread, holds it,
// and a count read with acquire order answers that question without a race
// (there are no weak references that could revive the object).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

template <class T>
class VQExprArray;

// While one lives on a thread, the array blocks of up to kMostBytes that the
// thread frees are kept, a few at a time, and given again to its next arrays
// of the same size. An evaluation in pieces makes and drops the same
// temporaries for every piece; without this the allocator hands that memory
// back to the system between pieces and every piece faults it in again,
// page by page. Scopes nest; the kept blocks are freed when the outermost
// one ends.
class VQExprBlockReuse {
public:
    static constexpr size_t kMostBytes = size_t(1) << 20;
    static constexpr int kMostBlocks = 8;
    VQExprBlockReuse();
    ~VQExprBlockReuse();
    VQExprBlockReuse(const VQExprBlockReuse&) = delete;
    VQExprBlockReuse& operator=(const VQExprBlockReuse&) = delete;
    // How many blocks this thread keeps now (tests).
    static int keptOnThisThread();
    // Apart from these scopes, the last large block freed on any thread, up
    // to this size, is kept for the next large array of the same size.
    static constexpr size_t kMostLargeBytes = size_t(256) << 20;
    // That block, if one is held (tests).
    static const void* largeBlockHeld();
};

// Intrusive handle of a VQExprArray.
template <class T>
class VQExprArrayRef {
public:
    VQExprArrayRef() = default;
    explicit VQExprArrayRef(VQExprArray<T>* p) : p_(p) {
        if (p_) p_->retain();
    }
    VQExprArrayRef(const VQExprArrayRef& o) : p_(o.p_) {
        if (p_) p_->retain();
    }
    VQExprArrayRef(VQExprArrayRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    VQExprArrayRef& operator=(VQExprArrayRef o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~VQExprArrayRef() {
        if (p_) p_->release();
    }
    VQExprArray<T>* get() const { return p_; }
    VQExprArray<T>* operator->() const { return p_; }
    VQExprArray<T>& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const VQExprArrayRef& o) const { return p_ == o.p_; }

private:
    VQExprArray<T>* p_ = nullptr;
};

template <class T>
class VQExprArray {
public:
    // A new mutable array of m x n x o entries, not initialised. When the
    // memory cannot be had the failure is reported and the array is empty.
    static VQExprArrayRef<T> createArrayOfSize(int64_t m, int64_t n, int64_t o);
    static VQExprArrayRef<T> createArrayOfLength(int64_t length) { return createArrayOfSize(length, 1, 1); }
    // A const array over someone else's storage; keeper keeps that storage alive.
    static VQExprArrayRef<T> createWithConstData(const T* data, int64_t m, int64_t n, int64_t o,
                                             std::shared_ptr<const void> keeper);
    // A mutable copy of the given entries.
    static VQExprArrayRef<T> createCopy(const T* data, int64_t m, int64_t n, int64_t o);

    VQExprArray(const VQExprArray&) = delete;
    VQExprArray& operator=(const VQExprArray&) = delete;

    int64_t m() const { return m_; }
    int64_t n() const { return n_; }
    int64_t o() const { return o_; }
    int64_t length() const { return length_; }
    bool isEmpty() const { return length_ == 0; }
    bool isMutable() const { return isMutable_; }
    bool sameShape(int64_t m, int64_t n, int64_t o) const { return m_ == m && n_ == n && o_ == o; }
    template <class U>
    bool sameShape(const VQExprArray<U>& other) const {
        return sameShape(other.m(), other.n(), other.o());
    }

    const T* constPointer() const { return data_; }
    // Null (and reported) on a const array.
    T* mutablePointer();
    // Entry i; an index outside the array is reported and gives NaN.
    T valueAtIndex(int64_t i) const;
    void setValueAtIndex(T value, int64_t i);

    // Whether this handle's owner is the only holder (exact, see above).
    bool isUniquelyHeld() const { return refs_.load(std::memory_order_acquire) == 1; }
    // Whether a one-argument function may write its result into this array.
    bool canBeOverwritten() const { return isMutable_ && isUniquelyHeld(); }

    // A new array of the entries from start up to, not including, end;
    // empty when start is not below end or end is beyond the length.
    VQExprArrayRef<T> numbersFromTo(int64_t start, int64_t end) const;
    // Copies source (exactly end - start entries) into [start, end) of this
    // mutable array; reports and copies nothing otherwise.
    bool copyFromArrayIntoRangeFromTo(const VQExprArray<T>& source, int64_t start, int64_t end);

    size_t memoryUsed() const { return sizeof(*this) + (owned_ ? static_cast<size_t>(length_) * sizeof(T) : 0); }
    std::string description() const;

private:
    VQExprArray() = default;
    ~VQExprArray();
    void retain() const { refs_.fetch_add(1, std::memory_order_relaxed); }
    void release() const {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    friend class VQExprArrayRef<T>;

    mutable std::atomic<int32_t> refs_{0};
    int64_t m_ = 0, n_ = 0, o_ = 0, length_ = 0;
    T* data_ = nullptr;
    bool owned_ = false;
    bool isMutable_ = false;
    std::shared_ptr<const void> keeper_;
};

using VQExprDoubleArray = VQExprArray<double>;
using VQExprFloatArray = VQExprArray<float>;
using VQExprDoubleArrayRef = VQExprArrayRef<double>;
using VQExprFloatArrayRef = VQExprArrayRef<float>;

extern template class VQExprArray<double>;
extern template class VQExprArray<float>;
