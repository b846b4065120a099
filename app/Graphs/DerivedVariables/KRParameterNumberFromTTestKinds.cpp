/*
 * Each t-test kind builds its named inputs in connectInputs, keeps statistics of its columns in
 * updateStatistics and turns them into t and degrees of freedom in tStatistic. The base calls them
 * in that order: inputs once, statistics when a column has changed, then t from what was kept.
 * Numbers and menu choices such as the shift are read in tStatistic itself, so they take effect
 * without another pass over the rows. Nothing here tests for too few values or zero spread: the
 * divisions then give NaN or infinity, which the base takes as no p value.
 */
#include "app/Graphs/DerivedVariables/KRParameterNumberFromTTestKinds.h"
#include "app/Model/Variables/Kinds/KRVariableSettingLines.h"

#include <cmath>

#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"

namespace {
// Runs finishConnections on the finished object, not in a constructor, because a virtual call made
// from a base constructor would not reach the kind's own connectInputs. The document is set first,
// so it is in place while the inputs are connected.
template <class T>
std::shared_ptr<T> made(KRDocumentLink* document) {
    auto p = std::make_shared<T>();
    p->setDocument(document);
    p->finishConnections();
    return p;
}

// In the order of columnInputs(): first column, then second.
const std::vector<std::string> kTwoLabels{"\nFirst sample : \n", "\nSecond sample : \n"};
}  // namespace

// ---- paired ----

std::shared_ptr<KRParameterNumberFromTTestPaired> KRParameterNumberFromTTestPaired::createValueFor(KRDocumentLink* d) {
    return made<KRParameterNumberFromTTestPaired>(d);
}

// The names given here must stay the same as those in inputNames().
void KRParameterNumberFromTTestPaired::connectInputs() {
    first_ = std::make_shared<KRColumnSelectorController>();
    second_ = std::make_shared<KRColumnSelectorController>();
    connectWithName(first_, "First");
    connectWithName(second_, "Second");
}

std::vector<std::string> KRParameterNumberFromTTestPaired::toolTipLabels() const { return kTwoLabels; }

// Both means and the differences use the same rows, so a row missing in one column drops out of
// the other column's mean too. A null column or an unavailable view returns the default Pairs,
// with count 0 and NaN means.
KRParameterNumberFromTTestPaired::Pairs KRParameterNumberFromTTestPaired::pairsOf(KRColumnLink* first,
                                                                                  KRColumnLink* second) {
    Pairs out;
    if (!first || !second) return out;
    const KRColumnNumbers x = first->numbersView(0), y = second->numbersView(0);
    const KRColumnFlags xin = first->includedView(0), yin = second->includedView(0);
    if (!x || !y || !xin || !yin) return out;
    // The smallest of all six lengths keeps every index below in range; columns of 10 and 8 rows
    // give at most 8 pairs.
    const int64_t n = std::min({first->howManyEntries(), second->howManyEntries(), x.size(), y.size(), xin.size(),
                                yin.size()});
    double sumX = 0, sumY = 0, sumD = 0;
    int64_t count = 0;
    for (int64_t i = 0; i < n; ++i) {
        // One test covers both values, since a NaN or an infinity on either side makes the
        // difference non-finite (infinity minus infinity is NaN).
        if (xin[i] == 0 || yin[i] == 0 || !std::isfinite(x[i] - y[i])) continue;
        sumX += x[i];
        sumY += y[i];
        sumD += x[i] - y[i];
        ++count;
    }
    // As a double, a count of 0 makes the means 0/0 = NaN instead of an integer division by zero.
    const double c = static_cast<double>(count);
    out.differences.count = count;
    out.differences.mean = sumD / c;
    out.firstMean = sumX / c;
    out.secondMean = sumY / c;
    // A second pass, because the deviations need the finished mean. It must skip the same rows as
    // the first. Differences 1, 2, 3 have mean 2 and squares 2, so the variance is 2 / (3 - 1) =
    // 1. A single pair gives 0/0 = NaN.
    double squares = 0;
    for (int64_t i = 0; i < n; ++i) {
        const double d = x[i] - y[i] - out.differences.mean;
        if (xin[i] != 0 && yin[i] != 0 && std::isfinite(d)) squares += d * d;
    }
    out.differences.variance = squares / (c - 1);
    return out;
}

void KRParameterNumberFromTTestPaired::updateStatistics(const std::vector<bool>& changed) const {
    // Pairing ties the rows of both columns together, so a change in either one rereads both.
    if (changed[0] || changed[1]) pairs_ = pairsOf(first_->selectedColumn(), second_->selectedColumn());
}

// Differences 1, 2, 3 give t = 2 / sqrt(1/3), about 3.46, with 2 degrees of freedom.
std::pair<double, double> KRParameterNumberFromTTestPaired::tStatistic() const {
    const Sample& d = pairs_.differences;
    const double n = static_cast<double>(d.count);
    return {d.mean / std::sqrt(d.variance / n), n - 1};
}

// ---- two samples ----

std::shared_ptr<KRParameterNumberFromTTestTwoSample> KRParameterNumberFromTTestTwoSample::createValueFor(
    KRDocumentLink* d) {
    return made<KRParameterNumberFromTTestTwoSample>(d);
}

void KRParameterNumberFromTTestTwoSample::connectInputs() {
    first_ = std::make_shared<KRColumnSelectorController>();
    second_ = std::make_shared<KRColumnSelectorController>();
    variance_ = std::make_shared<KRMenuInputController>(2);
    KRVariableSettingLines::titleChoices(*variance_, {{"Unequal variances", 1}, {"Pooled variance", 2}});
    shiftBy_ = std::make_shared<KRNumberInputController>("0");
    connectWithName(first_, "First");
    connectWithName(second_, "Second");
    connectWithName(variance_, "Variance");
    connectWithName(shiftBy_, "Shift By");
}

std::vector<std::string> KRParameterNumberFromTTestTwoSample::toolTipLabels() const { return kTwoLabels; }

// The samples are independent, so only the column that changed is read again.
void KRParameterNumberFromTTestTwoSample::updateStatistics(const std::vector<bool>& changed) const {
    if (changed[0]) samples_[0] = sampleOf(first_->selectedColumn());
    if (changed[1]) samples_[1] = sampleOf(second_->selectedColumn());
}

std::pair<double, double> KRParameterNumberFromTTestTwoSample::tStatistic() const {
    const double m1 = samples_[0].mean, m2 = samples_[1].mean;
    const double v1 = samples_[0].variance, v2 = samples_[1].variance;
    const double n1 = static_cast<double>(samples_[0].count), n2 = static_cast<double>(samples_[1].count);
    // The shift is the hypothesised value of first mean minus second mean: means 7 and 4 with a
    // shift of 3 give t = 0.
    const double difference = m1 - m2 - numberOrZero(*shiftBy_);
    if (variance_->whichTagSelected() == 1) {
        // The weights use s^2/(n-1), as this program always has; the degrees
        // of freedom differ slightly from the textbook Welch value.
        const double w1 = v1 / (n1 - 1), w2 = v2 / (n2 - 1);
        // c is the first sample's share of the summed weights. With v1 = 4, n1 = 5, v2 = 9, n2 =
        // 10 both weights are 1, c is 0.5 and nu = 36 / (2.25 + 1), about 11.1.
        const double c = w1 / (w1 + w2);
        const double nu = (n1 - 1) * (n2 - 1) / ((n2 - 1) * c * c + (1 - c) * (1 - c) * (n1 - 1));
        return {difference / std::sqrt(v1 / n1 + v2 / n2), nu};
    }
    // Each variance counts by its degrees of freedom: v1 = 4, n1 = 5, v2 = 9, n2 = 10 give (16 +
    // 81) / 13, about 7.46, with nu = 13.
    const double pooled = ((n1 - 1) * v1 + (n2 - 1) * v2) / (n1 + n2 - 2);
    return {difference / (std::sqrt(1 / n1 + 1 / n2) * std::sqrt(pooled)), n1 + n2 - 2};
}

// ---- one sample ----

std::shared_ptr<KRParameterNumberFromTTestOneSample> KRParameterNumberFromTTestOneSample::createValueFor(
    KRDocumentLink* d) {
    return made<KRParameterNumberFromTTestOneSample>(d);
}

void KRParameterNumberFromTTestOneSample::connectInputs() {
    first_ = std::make_shared<KRColumnSelectorController>();
    mean_ = std::make_shared<KRNumberInputController>("0");
    connectWithName(first_, "First");
    connectWithName(mean_, "Mean");
}

void KRParameterNumberFromTTestOneSample::updateStatistics(const std::vector<bool>& changed) const {
    if (changed[0]) sample_ = sampleOf(first_->selectedColumn());
}

// A mean of 5 tested against 3, with variance 4 and 16 values, gives t = 2 / (0.25 * 2) = 4 with
// 15 degrees of freedom.
std::pair<double, double> KRParameterNumberFromTTestOneSample::tStatistic() const {
    const double n = static_cast<double>(sample_.count);
    return {(sample_.mean - numberOrZero(*mean_)) / (std::sqrt(1 / n) * std::sqrt(sample_.variance)), n - 1};
}
