#pragma once
// The tick set of one axis: major tick values (with optional label texts and
// optional separate label positions), optional very-major ticks (date
// axes), minor ticks, an optional mask that hides major ticks, a flag asking
// for labels as powers of ten, an optional label formatter and the creator's
// information. The class operations compute such sets for a data range and
// an axis length L in drawing units, given the least drawing distance
// between neighbouring major ticks (dMaj) and minor ticks (dMin): linear,
// integer, logarithmic, radian, degree and money ranges, and ticks from a
// step or a list of values the user gives. Labels made here are typeset
// markup: "\pi" is π, "\minus" a minus sign, "\degree" a degree sign.
//
// An axis is computed once and then only read; masking and removing values
// make new axes. Failures are reported to the message centre and answered
// with empty lists or none.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/Support/Misc/Container/VQValue.h"

class VQNumberFormatterBase;
class VQCurrencyFormatter;

class VQAxis : public std::enable_shared_from_this<VQAxis> {
public:
    using Ptr = std::shared_ptr<VQAxis>;
    using List = std::vector<double>;
    using Labels = std::vector<std::string>;

    VQAxis() = default;
    virtual ~VQAxis() = default;

    // ---- class operations ----
    static Ptr createEmpty();
    // None (after a message) when the major is not a list of numbers or the
    // minor is neither none nor such a list.
    static Ptr createWithMajorMinor(const VQValue& major, const VQValue& minor);
    static Ptr createWithMajorMinor(const List& major, const std::optional<List>& minor);
    static Ptr linearAxis(double min, double max, double L, double dMaj, double dMin = 0);
    static Ptr linearIntegerAxis(double min, double max, double L, double dMaj);
    // None unless min and max are finite and positive.
    static Ptr logarithmicAxis(double min, double max, double L, double dMaj, double dMin);
    // From a step (a number), a list (a number list or a double array
    // container) or one number in a number list; none for anything else.
    static Ptr linearAxisFrom(const VQValue& given, double min, double max, double L, double dMaj, double dMin);
    // From a base value or a list.
    static Ptr logarithmicAxisFrom(const VQValue& given, double min, double max, double L, double dMaj);
    static Ptr angleAxisRadians(double min, double max, double L, double dMaj, double dMin);
    static Ptr angleAxisDegrees(double min, double max, double L, double dMaj, double dMin);
    static Ptr currencyAxis(double min, double max, double L, double dMaj, double dMin,
                            const std::shared_ptr<VQCurrencyFormatter>& formatter);
    // How many digits the tick labels of the range need, roughly.
    static int howManyDigitsForTickMarksInRange(double min, double max);

    // ---- initialisers: none lists become empty lists where said ----
    static Ptr initWithMajorMinor(const std::optional<List>& major, const std::optional<List>& minor);
    static Ptr initWithMajorVeryMajorMinor(const std::optional<List>& major, const std::optional<List>& veryMajor,
                                           const std::optional<List>& minor);
    // Labels whose count differs from the majors' are reported and dropped.
    static Ptr initWithMajorLabelsMinor(const std::optional<List>& major, const std::optional<Labels>& labels,
                                        const std::optional<List>& minor);
    static Ptr initWithMajorLabelsVeryMajorMinor(const std::optional<List>& major, const std::optional<Labels>& labels,
                                                 const std::optional<List>& veryMajor,
                                                 const std::optional<List>& minor);
    static Ptr initWithMajorMaskLabelsMinor(const std::optional<List>& major, const std::optional<std::vector<bool>>& mask,
                                            const std::optional<Labels>& labels, const std::optional<List>& minor);
    // Lists kept as given; labels must match the label positions.
    static Ptr initWithMajorLabelPositionsLabelsMinor(const std::optional<List>& major,
                                                      const std::optional<List>& labelPositions,
                                                      const std::optional<Labels>& labels,
                                                      const std::optional<List>& minor);
    // The category positions become the majors; none when the labels do not match the label positions.
    static Ptr initCategories(const List& categories, const std::optional<List>& labelPositions,
                              const std::optional<Labels>& labels);
    static Ptr initLinear(double min, double max, double L, double dMaj, double dMin);
    static Ptr initLinearInteger(double min, double max, double L, double dMaj);
    static Ptr initLogarithmic(double min, double max, double L, double dMaj, double dMin);

    // Fill the major and minor lists by the linear or integer rules.
    void computeLinearTicks(double min, double max, double L, double dMaj, double dMin);
    void computeLinearIntegerTicks(double min, double max, double L, double dMaj);

    // ---- reading ----
    const std::optional<List>& majorTickMarks() const { return major_; }
    const std::optional<List>& minorTickMarks() const { return minor_; }
    const std::optional<List>& veryMajorTickMarks() const { return veryMajor_; }
    const std::optional<std::vector<bool>>& majorTickMarksMask() const { return mask_; }
    const std::optional<Labels>& majorTickMarkLabels() const { return labels_; }
    const std::optional<Labels>& labelValues() const { return labels_; }
    // The label positions, or the majors when there are none.
    const std::optional<List>& labelPositions() const { return labelLocations_ ? labelLocations_ : major_; }
    const std::shared_ptr<VQNumberFormatterBase>& formatter() const { return formatter_; }
    const std::shared_ptr<VQDictionary>& information() const { return information_; }
    bool powersOfTen() const { return powersOfTen_; }
    void setFormatter(std::shared_ptr<VQNumberFormatterBase> formatter);
    void setPowersOfTen(bool flag) { powersOfTen_ = flag; }
    void setInformation(std::shared_ptr<VQDictionary> information) { information_ = std::move(information); }
    bool isEmpty() const { return !major_ || major_->empty(); }
    long howManyMajorTickMarks() const;
    // The longest label text (UTF-16 units) of the majors.
    long maximumLengthOfTickMark() const;

    // A new axis that hides (mask) or drops the ticks equal to a value of
    // the set (within 1e-8 relative); the axis itself when nothing changes.
    Ptr maskValuesFromSet(const List& values) const;
    Ptr removeValuesFromSet(const List& values) const;

protected:
    // For kinds of axis that compute their own ticks (date axes): the tick
    // lists as given (a very-major list may be absent), and the label texts
    // with the positions they are drawn at.
    void setTickMarks(List major, std::optional<List> veryMajor, List minor);
    void setLabelsAtPositions(std::optional<List> positions, std::optional<Labels> labels);

private:
    static Ptr fromList(List values, double min, double max);
    // This axis itself (a copy when it is not held by a shared pointer).
    Ptr self() const;

    std::optional<List> minor_;
    std::optional<List> major_;
    std::optional<List> veryMajor_;
    std::optional<Labels> labels_;
    std::optional<List> labelLocations_;
    std::optional<std::vector<bool>> mask_;
    bool powersOfTen_ = false;
    std::shared_ptr<VQNumberFormatterBase> formatter_;
    std::shared_ptr<VQDictionary> information_;
};
