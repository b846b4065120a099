#pragma once
// The tick set of one axis as the date axis fills it: major, very-major and
// minor tick positions and, for axes labelled by a formatter, one label text
// per major tick. Positions are axis values (for dates, seconds since 1970).
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KRAxisTicks {
public:
    using Ticks = std::vector<double>;

    KRAxisTicks() = default;
    KRAxisTicks(Ticks major, Ticks minor) : major_(std::move(major)), minor_(std::move(minor)) {}
    // The very-major ticks are held as given, absent ones included.
    KRAxisTicks(Ticks major, std::optional<Ticks> veryMajor, Ticks minor)
        : major_(std::move(major)), veryMajor_(std::move(veryMajor)), minor_(std::move(minor)) {}
    // Labels for the major ticks; labels whose count differs from the major
    // ticks' are dropped with the serious error "Length mismatch for labels".
    KRAxisTicks(Ticks major, std::vector<std::string> labels, Ticks minor);
    virtual ~KRAxisTicks() = default;

    const Ticks& majorTickMarks() const { return major_; }
    const std::optional<Ticks>& veryMajorTickMarks() const { return veryMajor_; }
    const Ticks& minorTickMarks() const { return minor_; }
    const std::optional<std::vector<std::string>>& labels() const { return labels_; }

    // Whether the axis has no major ticks.
    bool isEmpty() const { return major_.empty(); }

    // A linear axis from min to max with steps of 1, 2 or 5 × 10^k, the
    // smallest whose on-screen width exceeds minDistance points; no minor ticks.
    static std::shared_ptr<KRAxisTicks> linearAxis(double min, double max, double intervalLength,
                                                   double minDistanceBetweenMajorTicks);

private:
    Ticks major_;
    std::optional<Ticks> veryMajor_;
    Ticks minor_;
    std::optional<std::vector<std::string>> labels_;
};
