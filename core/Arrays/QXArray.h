#pragma once
// The numeric base library's arrays: one to three dimensions, first index
// fastest, shared storage counted atomically. A read handle (QXArray<T>) and a
// write handle (QXMutableArray<T>) share one storage record; writes are seen by
// every sharer at once (no copy on write). A bad index is reported and answered
// with the handle's own spare element.
//
// The element types and their handle names are in QXDoubleArray.h and its
// siblings (QXFloatArray.h, QXIntArray.h, QXShortIntArray.h,
// QXUShortIntArray.h, QXUCharArray.h, QXCharArray.h).
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

template <class T, class... Ts>
inline constexpr bool QXIsOneOf = (std::is_same_v<T, Ts> || ...);

// Names under which each element type reports.
template <class T>
struct QXArrayTraits;
template <>
struct QXArrayTraits<double> {
    static constexpr const char* typeName = "QXDoubleArray";
    static constexpr const char* negativeLabel = "QXMutableDoubleArray";
    static constexpr const char* shortName = "Double";
};
template <>
struct QXArrayTraits<float> {
    static constexpr const char* typeName = "QXFloatArray";
    static constexpr const char* negativeLabel = "QXMutableFloatArray";
    static constexpr const char* shortName = "Float";
};
template <>
struct QXArrayTraits<int32_t> {
    static constexpr const char* typeName = "QXIntArray";
    static constexpr const char* negativeLabel = "QXMutableIntArray";
    static constexpr const char* shortName = "Int";
};
template <>
struct QXArrayTraits<int16_t> {
    static constexpr const char* typeName = "QXShortIntArray";
    static constexpr const char* negativeLabel = "QXMutableShortIntArray";
    static constexpr const char* shortName = "ShortInt";
};
template <>
struct QXArrayTraits<uint16_t> {
    static constexpr const char* typeName = "QXUShortIntArray";
    static constexpr const char* negativeLabel = nullptr;  // made empty silently
    static constexpr const char* shortName = "UShortInt";
};
template <>
struct QXArrayTraits<unsigned char> {
    static constexpr const char* typeName = "QXUCharArray";
    static constexpr const char* negativeLabel = "QXMutableUCharArray";
    static constexpr const char* shortName = "UChar";
};
template <>
struct QXArrayTraits<char> {
    static constexpr const char* typeName = "QXCharArray";
    static constexpr const char* negativeLabel = nullptr;  // made empty silently
    static constexpr const char* shortName = "Char";
};

// The shared record. Either all dimensions are at least 1 and data holds
// length values, or everything is 0 and there is no block.
template <class T>
struct QXArrayStorage {
    int64_t m = 0;
    int64_t n = 0;
    int64_t o = 0;
    int64_t mn = 0;
    int64_t length = 0;
    std::atomic<int32_t> referenceCount{1};
    // Only the double array counts its write handles; nothing reads the count.
    std::atomic<int32_t> mutableReferences{0};
    T* data = nullptr;
};

template <class T>
class QXMutableArray;

// Note: braces make a list of values (QXDoubleArray{5} holds one value, 5);
// parentheses give dimensions (QXDoubleArray(5) holds five values).
template <class T>
class QXArray {
public:
    using value_type = T;

    QXArray();
    explicit QXArray(int64_t m, int64_t n = 1, int64_t o = 1);
    QXArray(std::initializer_list<T> values)
        requires QXIsOneOf<T, double, int32_t>;
    QXArray(const QXArray& other);
    QXArray& operator=(const QXArray& other);
    virtual ~QXArray();

    int64_t m() const { return storage->m; }
    int64_t n() const { return storage->n; }
    int64_t o() const { return storage->o; }
    int64_t Length() const { return storage->length; }
    bool IsEmpty() const { return storage->length == 0; }
    bool NotEmpty() const { return storage->length != 0; }

    QXMutableArray<T> Copy() const;

    T operator()(int64_t i) const {
        if (i < 0 || i >= storage->length) return PrintErrorMessage(i), invalidEntry;
        return storage->data[i];
    }
    T operator()(int64_t i, int64_t j) const {
        if (i < 0 || i >= storage->m || j < 0 || j >= storage->n) return PrintErrorMessage(i, j), invalidEntry;
        return storage->data[i + j * storage->m];
    }
    T operator()(int64_t i, int64_t j, int64_t k) const {
        if (!validIndex(i, j, k)) return PrintErrorMessage(i, j, k), invalidEntry;
        return storage->data[i + j * storage->m + k * storage->mn];
    }

    void PrintErrorMessage(int64_t i) const;
    void PrintErrorMessage(int64_t i, int64_t j) const;
    void PrintErrorMessage(int64_t i, int64_t j, int64_t k) const;

    // Debugging access: a bad index writes "Out of bounds" to the standard
    // error stream only.
    T e(int32_t i) const;
    T e(int32_t i, int32_t j) const;
    T e(int32_t i, int32_t j, int32_t k) const;

    int64_t Find(T value) const
        requires QXIsOneOf<T, double, float, int32_t>;
    int64_t FindNaN() const
        requires std::is_floating_point_v<T>;
    bool ContainsNaN() const
        requires std::is_floating_point_v<T>
    { return FindNaN() >= 0; }

    // Debugging prints on the standard error stream.
    void pinfo() const;
    void pi(int64_t i) const;
    void pj(int64_t j) const;
    void pall() const;
    void pslice(int64_t k) const
        requires std::is_floating_point_v<T>;
    void prange(int64_t start, int64_t end) const
        requires QXIsOneOf<T, double, float, int32_t>;
    void pcrange(int64_t first, int64_t last) const
        requires QXIsOneOf<T, double, float, int32_t>;
    void psigns() const
        requires QXIsOneOf<T, double, float, int32_t, char>;

    // The contiguous block (none for the empty array), for whole-array work.
    const T* Data() const { return storage->data; }
    bool SharesStorageWith(const QXArray& other) const { return storage == other.storage; }

protected:
    struct AdoptTag {};
    QXArray(QXArrayStorage<T>* adopted, AdoptTag) : storage(adopted) {}
    static QXArrayStorage<T>* CreateStorage(int64_t m, int64_t n, int64_t o);
    static void Release(QXArrayStorage<T>* s);
    bool validIndex(int64_t i, int64_t j, int64_t k) const {
        return i >= 0 && i < storage->m && j >= 0 && j < storage->n && k >= 0 && k < storage->o;
    }

    QXArrayStorage<T>* storage;
    T invalidEntry{};

    friend class QXMutableArray<T>;
};

template <class T>
class QXMutableArray : public QXArray<T> {
public:
    QXMutableArray();
    explicit QXMutableArray(int64_t m, int64_t n = 1, int64_t o = 1);
    QXMutableArray(std::initializer_list<T> values)
        requires QXIsOneOf<T, double, int32_t>;
    QXMutableArray(const QXMutableArray& other);
    QXMutableArray& operator=(const QXMutableArray& other);
    // Every element of the shared storage set to the value.
    QXMutableArray& operator=(T value);
    ~QXMutableArray() override;

    using QXArray<T>::operator();
    T& operator()(int64_t i) {
        if (i < 0 || i >= this->storage->length) return this->PrintErrorMessage(i), this->invalidEntry;
        return this->storage->data[i];
    }
    T& operator()(int64_t i, int64_t j) {
        if (i < 0 || i >= this->storage->m || j < 0 || j >= this->storage->n)
            return this->PrintErrorMessage(i, j), this->invalidEntry;
        return this->storage->data[i + j * this->storage->m];
    }
    T& operator()(int64_t i, int64_t j, int64_t k) {
        if (!this->validIndex(i, j, k)) return this->PrintErrorMessage(i, j, k), this->invalidEntry;
        return this->storage->data[i + j * this->storage->m + k * this->storage->mn];
    }

    T* MutableData() { return this->storage->data; }

private:
    void countWriter(int delta);
};

template <class T>
bool operator==(const QXArray<T>& a, const QXArray<T>& b);
template <class T>
bool operator!=(const QXArray<T>& a, const QXArray<T>& b) {
    return !(a == b);
}

// Exchanges the storages of two handles of the same kind.
template <class T>
void Swap(QXArray<T>& a, QXArray<T>& b) {
    QXArray<T> t = a;
    a = b;
    b = t;
}
template <class T>
void Swap(QXMutableArray<T>& a, QXMutableArray<T>& b) {
    QXMutableArray<T> t = a;
    a = b;
    b = t;
}

#define QX_DECLARE_ARRAY_INSTANCE(T)            \
    extern template class QXArray<T>;           \
    extern template class QXMutableArray<T>;    \
    extern template bool operator==(const QXArray<T>&, const QXArray<T>&);
QX_DECLARE_ARRAY_INSTANCE(double)
QX_DECLARE_ARRAY_INSTANCE(float)
QX_DECLARE_ARRAY_INSTANCE(int32_t)
QX_DECLARE_ARRAY_INSTANCE(int16_t)
QX_DECLARE_ARRAY_INSTANCE(uint16_t)
QX_DECLARE_ARRAY_INSTANCE(unsigned char)
QX_DECLARE_ARRAY_INSTANCE(char)
#undef QX_DECLARE_ARRAY_INSTANCE
