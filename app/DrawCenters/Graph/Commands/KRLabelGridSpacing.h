#pragma once
// One axis of the grid that thins the labels of many points: the cell a
// distance from the grid's start falls in, exactly as dividing it by the
// cell's size and dropping the fraction gives it. A million rows ask, and a
// division takes as long as several multiplications: the reciprocal answers,
// and the division is made only where the product lies too near a whole
// number for the two to be sure to agree.
class KRLabelGridSpacing {
public:
    explicit KRLabelGridSpacing(double cell) : cell_(cell), inverse_(1 / cell) {}

    // The integer part of d / cell, for d ≥ 0 within the grid.
    int cellOf(double d) const {
        const double q = d * inverse_;
        const int whole = static_cast<int>(q);
        const double fraction = q - whole;
        // Both quotients lie within a few units of the last place of d / cell.
        const double near = 1e-9 * (q + 1);
        if (!(fraction >= near && fraction <= 1 - near)) return static_cast<int>(d / cell_);
        return whole;
    }

private:
    double cell_, inverse_;
};
