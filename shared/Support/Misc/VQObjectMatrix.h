#pragma once
// A fixed m x n grid of object references, stored column by column (entry
// (i, j) is slot j * m + i). It has no lock: one thread uses it at a time.
// Any index outside the grid raises VQRangeException.
#include <cstdint>
#include <memory>
#include <vector>

#include "shared/Support/Misc/VQObjectArray.h"

namespace vqobjectmatrix {
[[noreturn]] void throwOutOfRange(const char* operation, long i, long j, long m, long n);
}

template <class T = VQObject>
class VQObjectMatrix {
public:
    using Ref = std::shared_ptr<T>;

    // None when m or n is negative; 0 x 0 when either is 0.
    static std::shared_ptr<VQObjectMatrix> createWithMN(std::int64_t m, std::int64_t n) {
        if (m < 0 || n < 0) return nullptr;
        if (m == 0 || n == 0) m = n = 0;
        return std::shared_ptr<VQObjectMatrix>(new VQObjectMatrix(m, n));
    }

    Ref objectAtIJ(std::int64_t i, std::int64_t j) const {
        if (i < 0 || i >= m_ || j < 0 || j >= n_) vqobjectmatrix::throwOutOfRange("objectAtI:j:", i, j, m_, n_);
        return slots_[static_cast<std::size_t>(j * m_ + i)];
    }
    void setObjectIJ(Ref object, std::int64_t i, std::int64_t j) {
        if (i < 0 || i >= m_ || j < 0 || j >= n_) vqobjectmatrix::throwOutOfRange("setObject:atI:j:", i, j, m_, n_);
        slots_[static_cast<std::size_t>(j * m_ + i)] = std::move(object);
    }
    std::int64_t m() const { return m_; }
    std::int64_t n() const { return n_; }

private:
    VQObjectMatrix(std::int64_t m, std::int64_t n) : slots_(static_cast<std::size_t>(m * n)), m_(m), n_(n) {}

    std::vector<Ref> slots_;
    std::int64_t m_;
    std::int64_t n_;
};
