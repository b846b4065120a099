#pragma once
// The Euclidean norm of long vectors as MINPACK's enorm forms it, safe from
// overflow and underflow (large components scaled by the largest of them,
// intermediate ones as they are, small ones scaled by the largest of them),
// summed in blocks of lm_kBlockRows components whose sums are added in block
// order: the norm is the same however many threads summed the blocks.
#include <cstddef>
#include <cstdint>
#include <vector>

// The three sums of a run of components. giant, the bound between
// intermediate and large components, depends on the length of the whole
// vector (VQNormGiantFor).
struct VQNormSums {
    double s1 = 0, s2 = 0, s3 = 0, x1max = 0, x3max = 0;

    void add(double x, double giant);
    // A block of components: when all are intermediate (or zero), as they
    // nearly always are, their squares are summed in the lanes of
    // VQRowsSquares; any other block goes component by component.
    void addRun(const double* x, int64_t count, double giant);
    // The sums of the components that follow.
    void append(const VQNormSums& next);
    double norm() const;
};

double VQNormGiantFor(int64_t count);
// The number of blocks of rows in rows rows.
int64_t VQBlocksIn(int64_t rows);
// The sums parts[first], parts[first + stride], ... appended in order.
VQNormSums VQNormSumsAppended(const std::vector<VQNormSums>& parts, size_t first, size_t stride);

// Calls work(begin, end, block) for the blocks in [from, to), where from is
// the first row of a block (the last block may end early).
template <class Work>
void VQForBlocksIn(int64_t from, int64_t to, int64_t rowsPerBlock, Work&& work) {
    for (int64_t b = from / rowsPerBlock; b * rowsPerBlock < to; ++b) {
        const int64_t begin = b * rowsPerBlock, end = begin + rowsPerBlock < to ? begin + rowsPerBlock : to;
        work(begin, end, b);
    }
}

// The norm of a vector of count components from its blocks' sums, formed as
// the blocks are filled (different blocks may be added at once).
class VQBlockedNorm {
public:
    explicit VQBlockedNorm(int64_t count);
    // The blocks of x in [from, to): whole blocks from row 0, or all rows.
    void addRows(const double* x, int64_t from, int64_t to);
    double norm() const;

private:
    std::vector<VQNormSums> parts_;
    double giant_;
};
