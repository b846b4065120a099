#pragma once
// The p value of Student's t-test on column data, in three kinds: paired
// differences of two columns, two independent samples (pooled or unequal
// variances, with a hypothesised shift) and one sample against a mean. This
// base holds what the three share: the "Tail" menu (tag 1 two-tailed, any
// other one-tailed), the kept p value, the statistics kept per column by its
// change number (so that a change of the tail, the variance choice, the shift
// or the mean reads no data), the p value from t and the degrees of freedom,
// and the shown fields.
//
// Usable values: rows that are included and hold a finite number. A t that
// is not finite (fewer than two usable values, or no spread at all) gives no
// p value and makes the parameter invalid.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Variables/KRVariable.h"

class KRColumnSelectorController;
class KRMenuInputController;
class KRNumberInputController;

class KRParameterNumberFromTTest : public KRParameterController {
public:
    // The mean, variance (divisor n - 1) and count of a column's usable values.
    struct Sample {
        double mean = std::numeric_limits<double>::quiet_NaN();
        double variance = std::numeric_limits<double>::quiet_NaN();
        int64_t count = 0;
    };
    static Sample sampleOf(KRColumnLink* column);
    // F(-|t|; nu), doubled for two tails; none for a t or nu that is not finite.
    static std::optional<double> pValue(double t, double nu, bool twoTailed);

    std::string returnType() const override { return "Number"; }
    bool isNumber() const override { return true; }
    // The p value (brought up to date first); NaN without one.
    double valueOfVariable() const override;
    std::optional<double> number() const;
    std::optional<std::string> valueDescription() const override { return std::string("?"); }
    bool localValidity() const override;
    std::optional<std::string> whyIsThisInvalid() const override;
    KRMenuInputController& tail() const { return *tail_; }
    // The kind's head, then each chosen column's name.
    std::optional<std::string> stringToolTipForVariable() const override;

    void finishConnections() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void containingView() override;
    void disconnectUI() override;
    void forceViewReset() override;
    // The p value and the one or two means shown.
    const std::vector<std::shared_ptr<platform::TextField>>& fields() const { return fields_; }
    // The kind's settings, then the p value and the means it shows.
    std::vector<RowLine> rowLines() override;

protected:
    // The column settings the kind reads, in order ("First", "Second").
    virtual std::vector<KRColumnSelectorController*> columnInputs() const = 0;
    // Connects the kind's inputs; called once, before the tail.
    virtual void connectInputs() = 0;
    // The names of the kind's inputs, in the order its row shows them (the tail after them).
    virtual std::vector<std::string> inputNames() const = 0;
    // The statistics of the columns whose change numbers moved on (all of
    // them when `changed` holds true for every column).
    virtual void updateStatistics(const std::vector<bool>& changed) const = 0;
    // t and its degrees of freedom from the kept statistics.
    virtual std::pair<double, double> tStatistic() const = 0;
    // The means shown next to the p value.
    virtual std::vector<double> shownMeans() const = 0;
    virtual std::string toolTipHead() const = 0;
    virtual std::vector<std::string> toolTipLabels() const = 0;
    // A number input's number; 0 when absent or not finite.
    static double numberOrZero(KRNumberInputController& input);

private:
    void updateVariable() const;

    std::shared_ptr<KRMenuInputController> tail_;
    mutable std::optional<double> pValue_;
    mutable bool upToDate_ = false, tNotFinite_ = false;
    mutable std::vector<int64_t> serials_;
    bool fieldsOutOfDate_ = true;
    std::vector<std::shared_ptr<platform::TextField>> fields_;
};
