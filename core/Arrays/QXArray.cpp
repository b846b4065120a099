#include "core/Arrays/QXArray.h"

#include <cmath>
#include <cstring>
#include <iostream>
#include <new>

#include "core/Support/QXError.h"

namespace {

// Numbers in the prints: floating values in the stream's default form (six
// significant digits), bytes as decimal numbers rather than characters.
template <class T>
void printValue(std::ostream& out, T v) {
    if constexpr (std::is_floating_point_v<T>)
        out << v;
    else if constexpr (std::is_same_v<T, char>)
        out << static_cast<int>(static_cast<signed char>(v));  // signed whatever the platform's char
    else
        out << static_cast<int64_t>(v);
}

void endLine() {
    std::cerr << '\n';
    std::cerr.flush();
}

void printLine(const char* text) {
    std::cerr << text;
    endLine();
}

}  // namespace

// ---- storage --------------------------------------------------------------

template <class T>
QXArrayStorage<T>* QXArray<T>::CreateStorage(int64_t m, int64_t n, int64_t o) {
    if ((m < 0 || n < 0 || o < 0) && QXArrayTraits<T>::negativeLabel)
        QXErrorMessage(QXArrayTraits<T>::negativeLabel, "Negative index in constructor");
    auto* s = new QXArrayStorage<T>;
    if (m < 1 || n < 1 || o < 1) return s;
    int64_t mn = 0, length = 0;
    if (__builtin_mul_overflow(m, n, &mn) || __builtin_mul_overflow(mn, o, &length) ||
        length > int64_t(PTRDIFF_MAX / sizeof(T))) {
        QXErrorMessage(QXArrayTraits<T>::negativeLabel ? QXArrayTraits<T>::negativeLabel
                                                       : QXArrayTraits<T>::typeName,
                       "Array too large");
        return s;
    }
    T* block = new (std::nothrow) T[static_cast<size_t>(length)];
    if (!block) {
        // The size was fine but the memory ran out: an empty array here would
        // be written through by callers that trust the size they asked for.
        QXErrorMessage(QXArrayTraits<T>::typeName, "Could not allocate " + QXInt2String(length) + " values");
        delete s;
        throw std::bad_alloc();
    }
    s->m = m;
    s->n = n;
    s->o = o;
    s->mn = mn;
    s->length = length;
    s->data = block;
    return s;
}

template <class T>
void QXArray<T>::Release(QXArrayStorage<T>* s) {
    if (s->referenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete[] s->data;
        delete s;
    }
}

// ---- read handle -----------------------------------------------------------

template <class T>
QXArray<T>::QXArray() : storage(CreateStorage(0, 0, 0)) {}

template <class T>
QXArray<T>::QXArray(int64_t m, int64_t n, int64_t o) : storage(CreateStorage(m, n, o)) {}

template <class T>
QXArray<T>::QXArray(std::initializer_list<T> values)
    requires QXIsOneOf<T, double, int32_t>
    : storage(CreateStorage(static_cast<int64_t>(values.size()), 1, 1)) {
    if (storage->length == static_cast<int64_t>(values.size()) && storage->length > 0)
        std::memcpy(storage->data, values.begin(), values.size() * sizeof(T));
}

template <class T>
QXArray<T>::QXArray(const QXArray& other) : storage(other.storage) {
    storage->referenceCount.fetch_add(1, std::memory_order_relaxed);
}

template <class T>
QXArray<T>& QXArray<T>::operator=(const QXArray& other) {
    if (storage == other.storage) return *this;
    other.storage->referenceCount.fetch_add(1, std::memory_order_relaxed);
    QXArrayStorage<T>* old = storage;
    storage = other.storage;
    Release(old);
    return *this;
}

template <class T>
QXArray<T>::~QXArray() {
    Release(storage);
}

template <class T>
QXMutableArray<T> QXArray<T>::Copy() const {
    QXMutableArray<T> result(storage->m, storage->n, storage->o);
    if (storage->length && result.Length() == storage->length)
        std::memcpy(result.MutableData(), storage->data, sizeof(T) * storage->length);
    return result;
}

template <class T>
void QXArray<T>::PrintErrorMessage(int64_t i) const {
    QXErrorOutOfRange(QXArrayTraits<T>::typeName, i, storage->length);
}
template <class T>
void QXArray<T>::PrintErrorMessage(int64_t i, int64_t j) const {
    QXErrorOutOfRange(QXArrayTraits<T>::typeName, i, j, storage->m, storage->n);
}
template <class T>
void QXArray<T>::PrintErrorMessage(int64_t i, int64_t j, int64_t k) const {
    QXErrorOutOfRange(QXArrayTraits<T>::typeName, i, j, k, storage->m, storage->n, storage->o);
}

template <class T>
T QXArray<T>::e(int32_t i) const {
    if (i < 0 || i >= storage->length) return printLine("Out of bounds"), invalidEntry;
    return storage->data[i];
}
template <class T>
T QXArray<T>::e(int32_t i, int32_t j) const {
    if (i < 0 || i >= storage->m || j < 0 || j >= storage->n) return printLine("Out of bounds"), invalidEntry;
    return storage->data[i + j * storage->m];
}
template <class T>
T QXArray<T>::e(int32_t i, int32_t j, int32_t k) const {
    if (!validIndex(i, j, k)) return printLine("Out of bounds"), invalidEntry;
    return storage->data[i + j * storage->m + k * storage->mn];
}

template <class T>
int64_t QXArray<T>::Find(T value) const
    requires QXIsOneOf<T, double, float, int32_t>
{
    for (int64_t i = 0; i < storage->length; ++i)
        if (storage->data[i] == value) return i;
    return -1;
}

template <class T>
int64_t QXArray<T>::FindNaN() const
    requires std::is_floating_point_v<T>
{
    for (int64_t i = 0; i < storage->length; ++i)
        if (std::isnan(storage->data[i])) return i;
    return -1;
}

// ---- prints -----------------------------------------------------------------

namespace {

template <class T>
void printRun(const T* first, int64_t count, int64_t stride) {
    for (int64_t c = 0; c < count; ++c) {
        if (c) std::cerr << ", ";
        printValue(std::cerr, first[c * stride]);
    }
    endLine();
}

}  // namespace

template <class T>
void QXArray<T>::pinfo() const {
    const QXArrayStorage<T>& s = *storage;
    if (s.length == 0) return printLine("Empty");
    if constexpr (std::is_same_v<T, double>) {
        if (s.o > 1)
            std::cerr << s.m << " x " << s.n << " x " << s.o << " double array";
        else if (s.n != 1)
            std::cerr << s.m << " x " << s.n << " double array";
        else if (s.m > 9)
            std::cerr << "double vector with " << s.m << " entries";
        else {
            std::cerr << "(";
            for (int64_t i = 0; i < s.m; ++i) {
                if (i) std::cerr << ",";
                printValue(std::cerr, s.data[i]);
            }
            std::cerr << ")";
        }
    } else {
        if (s.o > 1)
            std::cerr << s.m << " x " << s.n << " x " << s.o << " array";
        else if (s.n != 1)
            std::cerr << s.m << " x " << s.n << " array";
        else
            std::cerr << s.m << " entries";
    }
    endLine();
}

template <class T>
void QXArray<T>::pi(int64_t i) const {
    if (i < 0 || i >= storage->m) return printLine("Out of bounds.");
    printRun(storage->data + i, storage->n, storage->m);
}

template <class T>
void QXArray<T>::pj(int64_t j) const {
    if (j < 0 || j >= storage->n) return printLine("Out of bounds.");
    printRun(storage->data + j * storage->m, storage->m, 1);
}

template <class T>
void QXArray<T>::pall() const {
    const QXArrayStorage<T>& s = *storage;
    if constexpr (std::is_same_v<T, float>) {
        if (s.length > 1000) return printLine("More than 1000 numbers, save it to a file instead.");
        if (s.m == 0) return printLine("Empty");
        if (s.o > 1) {
            for (int64_t k = 0; k < s.o; ++k) {
                std::cerr << "k = " << k << ":";
                endLine();
                for (int64_t j = 0; j < s.n; ++j) {
                    std::cerr << "  ";
                    printRun(s.data + j * s.m + k * s.mn, s.m, 1);
                }
            }
            return;
        }
    }
    if (s.m == 0) return printLine("Empty");
    for (int64_t j = 0; j < s.n; ++j) printRun(s.data + j * s.m, s.m, 1);
}

template <class T>
void QXArray<T>::pslice(int64_t k) const
    requires std::is_floating_point_v<T>
{
    const QXArrayStorage<T>& s = *storage;
    if (s.m == 0) return printLine("Empty");
    if (k < 0 || k >= s.o) {
        std::cerr << "Out of bounds, o = " << s.o;
        return endLine();
    }
    for (int64_t j = 0; j < s.n; ++j) printRun(s.data + j * s.m + k * s.mn, s.m, 1);
}

template <class T>
void QXArray<T>::prange(int64_t start, int64_t end) const
    requires QXIsOneOf<T, double, float, int32_t>
{
    if (start < 0) return printLine("start out of bounds");
    if (end >= storage->length) return printLine("end out of bounds");
    if (end < start) return;
    printRun(storage->data + start, end - start + 1, 1);
}

template <class T>
void QXArray<T>::pcrange(int64_t first, int64_t last) const
    requires QXIsOneOf<T, double, float, int32_t>
{
    if (first < 0) return printLine("start out of bounds");
    if (last >= storage->n) return printLine("end out of bounds");
    for (int64_t j = first; j <= last; ++j) printRun(storage->data + j * storage->m, storage->m, 1);
}

template <class T>
void QXArray<T>::psigns() const
    requires QXIsOneOf<T, double, float, int32_t, char>
{
    const QXArrayStorage<T>& s = *storage;
    if (s.m == 0) return printLine("Empty");
    if (s.o > 1) return printLine("only works for 2D arrays");
    for (int64_t j = 0; j < s.n; ++j) {
        for (int64_t i = 0; i < s.m; ++i) {
            const T v = s.data[i + j * s.m];
            char c;
            if constexpr (std::is_floating_point_v<T>) {
                if (std::isnan(v))
                    c = '*';
                else if (std::isinf(v))
                    c = v < 0 ? 'P' : 'M';  // the letters are the other way round on purpose
                else
                    c = v < 0 ? '-' : (v == 0 ? '0' : '+');
            } else {
                const auto sv = static_cast<std::make_signed_t<T>>(v);
                c = sv < 0 ? '-' : (sv == 0 ? '0' : '+');
            }
            std::cerr << c;
        }
        endLine();
    }
}

// ---- write handle ----------------------------------------------------------

template <class T>
void QXMutableArray<T>::countWriter(int delta) {
    if constexpr (std::is_same_v<T, double>) this->storage->mutableReferences.fetch_add(delta);
}

template <class T>
QXMutableArray<T>::QXMutableArray() : QXArray<T>() {
    countWriter(1);
}

template <class T>
QXMutableArray<T>::QXMutableArray(int64_t m, int64_t n, int64_t o) : QXArray<T>(m, n, o) {
    countWriter(1);
}

template <class T>
QXMutableArray<T>::QXMutableArray(std::initializer_list<T> values)
    requires QXIsOneOf<T, double, int32_t>
    : QXArray<T>(values) {
    countWriter(1);
}

template <class T>
QXMutableArray<T>::QXMutableArray(const QXMutableArray& other) : QXArray<T>(other) {
    countWriter(1);
}

template <class T>
QXMutableArray<T>& QXMutableArray<T>::operator=(const QXMutableArray& other) {
    if (this->storage == other.storage) return *this;
    other.storage->referenceCount.fetch_add(1, std::memory_order_relaxed);
    if constexpr (std::is_same_v<T, double>) {
        other.storage->mutableReferences.fetch_add(1);
        this->storage->mutableReferences.fetch_sub(1);
    }
    QXArrayStorage<T>* old = this->storage;
    this->storage = other.storage;
    QXArray<T>::Release(old);
    return *this;
}

template <class T>
QXMutableArray<T>& QXMutableArray<T>::operator=(T value) {
    QXArrayStorage<T>& s = *this->storage;
    if (s.length == 0) return *this;
    if (value == T(0))
        std::memset(s.data, 0, sizeof(T) * s.length);  // also turns -0 into +0
    else
        for (int64_t i = 0; i < s.length; ++i) s.data[i] = value;
    return *this;
}

template <class T>
QXMutableArray<T>::~QXMutableArray() {
    countWriter(-1);
}

// ---- equality ---------------------------------------------------------------

template <class T>
bool operator==(const QXArray<T>& a, const QXArray<T>& b) {
    if (a.m() != b.m() || a.n() != b.n() || a.o() != b.o()) return false;
    if (a.Data() == b.Data() || a.Length() == 0) return true;
    return std::memcmp(a.Data(), b.Data(), sizeof(T) * a.Length()) == 0;
}

#define QX_INSTANTIATE_ARRAY(T)         \
    template class QXArray<T>;          \
    template class QXMutableArray<T>;   \
    template bool operator==(const QXArray<T>&, const QXArray<T>&);
QX_INSTANTIATE_ARRAY(double)
QX_INSTANTIATE_ARRAY(float)
QX_INSTANTIATE_ARRAY(int32_t)
QX_INSTANTIATE_ARRAY(int16_t)
QX_INSTANTIATE_ARRAY(uint16_t)
QX_INSTANTIATE_ARRAY(unsigned char)
QX_INSTANTIATE_ARRAY(char)
