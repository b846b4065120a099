#pragma once
// MINPACK's QR factorisation with column pivoting (lm_qrfac) for tall
// matrices, with one pass over the rows per column, shared by a team. The
// pass for column j applies its reflection to the later columns and then
// forms, below row j, the norm sums of those columns and the products of
// every two of them: the next pivot's norm, the recomputed norms and the
// next reflection's products are read from them, whichever column the pivot
// turns out to be. The first pass only measures; the caller may make it as
// the columns are filled (measureRows). Products and norms are summed per
// block of rows and the blocks added in order, so the results do not depend
// on the size of the team. Columns change places through the index of their
// positions, not by moving their rows.
//
// With qtb, the reflections are applied to the m values of source too (one
// more column, never pivoted), written to qtb, whose first n values become
// those of Q^T source; source is left as it is. Without wholeColumns only
// the leading n rows of a, which hold R, are left in pivot order and nothing
// below them is written (lm_lmdif needs no more).
#include <cstdint>
#include <utility>
#include <vector>

#include "shared/Variables/1D/Plot1D/VQBlockedNorm.h"

class QXChunkTeam;

class VQBlockedQR {
public:
    VQBlockedQR(QXChunkTeam& team, int m, int n, double* a, const double* source, double* qtb, bool wholeColumns);

    // The first pass over the rows [from, to): whole blocks of lm_kBlockRows
    // from row 0, or all rows; different rows may be measured at once.
    void measureRows(int64_t from, int64_t to);
    // lm_qrfac's results; measured: every row was given to measureRows.
    void factor(bool pivot, int* ipvt, double* rdiag, double* acnorm, double* wa, bool measured);

private:
    // What one pass measures: the norm sums of columns from row top, the
    // products of pairs of vectors below row top, per block.
    struct Measures {
        int top = 0;
        std::vector<int> columns;
        std::vector<std::pair<int, int>> pairs;
        std::vector<VQNormSums> norms;
        std::vector<double> products;
        double giant = 0;
        bool allPairs = false;  // every product of two of the vectors
    };

    double& product(int a, int b);
    // Where vector index is read, and where it is written (the same but for
    // qtb before the first reflection).
    const double* value(int index) const { return values_[static_cast<size_t>(index)]; }
    double* store(int index) const { return stores_[static_cast<size_t>(index)]; }
    int at(int position) const { return position_[static_cast<size_t>(position)]; }
    std::vector<int> later(int j) const;
    Measures plan(int top, const std::vector<int>& measured, bool products) const;
    void measureBlock(Measures& p, int64_t from, int64_t to, int64_t block,
                      const std::vector<const double*>* values) const;
    void collect(const Measures& p);
    void productsWithPivot(int j, int pivot, const std::vector<int>& targets);
    void reflect(int j, int minmn, bool pivot, double* rdiag, double* wa);
    void apply(int j, double ajnorm, const std::vector<int>& targets, const std::vector<double>& factors,
               bool beforeLast);
    void pass(int top, const std::vector<int>& measured);
    void putInPivotOrder();

    QXChunkTeam& team_;
    const int m_, n_;
    double* const qtb_;
    const bool whole_;
    std::vector<const double*> values_;  // the columns, then source or qtb
    std::vector<double*> stores_;        // the columns, then qtb
    std::vector<int> position_;          // the column at each position
    std::vector<double> products_;       // of two vectors below the current row
    std::vector<VQNormSums> tails_;      // of each column from the current row down
    int pairsAt_ = -1;                   // the row below which products_ holds every product
    Measures first_;
};
