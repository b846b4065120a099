#pragma once
// Flat arrays as the columns keep them: new containers of a length, copies
// that grow with spare room, and raw access. Values past a column's row
// count carry no meaning; growth fills new positions with a given value.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

namespace krcol {

using Bytes = std::shared_ptr<VQCharacterArrayContainer>;
using Offsets = std::shared_ptr<VQIntArrayContainer>;
using Numbers = std::shared_ptr<VQDoubleArrayContainer>;

inline int64_t lengthOf(const VQArrayContainer* a) { return a ? a->length() : 0; }
inline int64_t lengthOf(const Bytes& a) { return a ? a->length() : 0; }
inline int64_t lengthOf(const Offsets& a) { return a ? a->length() : 0; }
inline int64_t lengthOf(const Numbers& a) { return a ? a->length() : 0; }

// A new container of n entries. A container that could not get them is
// empty: std::bad_alloc is thrown instead, so that nothing is ever written
// through it (the import and the drawing turn it into their failure).
template <class P>
P withLength(P p, int64_t n) {
    if (n > 0 && (!p || p->length() < n)) throw std::bad_alloc();
    return p;
}
inline Bytes makeBytes(int64_t n) { return withLength(VQCharacterArrayContainer::createArrayOfLength(n < 0 ? 0 : n), n); }
inline Offsets makeOffsets(int64_t n) { return withLength(VQIntArrayContainer::createArrayOfLength(n < 0 ? 0 : n), n); }
inline Numbers makeNumbers(int64_t n) {
    return withLength(VQDoubleArrayContainer::createArrayOfLength(uint64_t(n < 0 ? 0 : n)), n);
}

inline Bytes makeMask(int64_t n, char fill) {
    Bytes m = makeBytes(n);
    if (n > 0) std::memset(m->mutableCharPointer(), fill, size_t(n));
    return m;
}
inline Numbers makeNumbersFilled(int64_t n, double fill) {
    Numbers v = makeNumbers(n);
    double* p = n > 0 ? v->mutableDoublePointer() : nullptr;
    for (int64_t i = 0; i < n; ++i) p[i] = fill;
    return v;
}
inline Bytes bytesFrom(const char* p, int64_t n) {
    Bytes b = makeBytes(n);
    if (n > 0) std::memcpy(b->mutableCharPointer(), p, size_t(n));
    return b;
}
inline Bytes bytesFrom(std::string_view s) { return bytesFrom(s.data(), int64_t(s.size())); }
inline Offsets offsetsFrom(const std::vector<int32_t>& v) {
    Offsets o = makeOffsets(int64_t(v.size()));
    if (!v.empty()) std::memcpy(o->mutableIntPointer(), v.data(), v.size() * sizeof(int32_t));
    return o;
}
inline Numbers numbersFrom(const std::vector<double>& v) {
    Numbers o = makeNumbers(int64_t(v.size()));
    if (!v.empty()) std::memcpy(o->mutableDoublePointer(), v.data(), v.size() * sizeof(double));
    return o;
}
inline const char* chars(const Bytes& b) { return b ? b->constCharPointer() : nullptr; }
inline const int32_t* ints(const Offsets& o) { return o ? o->constIntPointer() : nullptr; }
inline const double* doubles(const Numbers& n) { return n ? n->constDoublePointer() : nullptr; }

// A copy of `old` of length n: the first min(n, old) entries kept, the rest `fill`.
inline Numbers resized(const Numbers& old, int64_t n, double fill) {
    Numbers v = makeNumbers(n);
    int64_t keep = std::min<int64_t>(n, lengthOf(old));
    double* p = n > 0 ? v->mutableDoublePointer() : nullptr;
    if (keep > 0) std::memcpy(p, old->constDoublePointer(), size_t(keep) * sizeof(double));
    for (int64_t i = keep; i < n; ++i) p[i] = fill;
    return v;
}
inline Bytes resized(const Bytes& old, int64_t n, char fill) {
    Bytes v = makeBytes(n);
    int64_t keep = std::min<int64_t>(n, lengthOf(old));
    char* p = n > 0 ? v->mutableCharPointer() : nullptr;
    if (keep > 0) std::memcpy(p, old->constCharPointer(), size_t(keep));
    if (n > keep) std::memset(p + keep, fill, size_t(n - keep));
    return v;
}
inline Offsets resized(const Offsets& old, int64_t n, int32_t fill) {
    Offsets v = makeOffsets(n);
    int64_t keep = std::min<int64_t>(n, lengthOf(old));
    int32_t* p = n > 0 ? v->mutableIntPointer() : nullptr;
    if (keep > 0) std::memcpy(p, old->constIntPointer(), size_t(keep) * sizeof(int32_t));
    for (int64_t i = keep; i < n; ++i) p[i] = fill;
    return v;
}
// A mutable copy of a container (a container held by a column is never shared
// for writing once handed out).
template <class P>
P mutableCopyOf(const P& a) {
    return a ? a->mutableCopy() : P();
}

}  // namespace krcol
