/*
 * Each class hands the shared base its column inputs, its statistics and its t, and the base
 * drives them through the protected overrides. The statistics are mutable members that the const
 * updateStatistics refreshes; tStatistic and shownMeans read only these, so they are meaningful
 * only after an update. The input pointers stay null until connectInputs has run, which is why
 * objects are to be made through createValueFor before the reference accessors are used.
 */
#pragma once
// The three t-tests: paired ("Paired t-Test"), two independent samples
// ("Two sample t-Test") and one sample ("One sample t-Test").
#include <memory>

#include "app/Graphs/DerivedVariables/KRParameterNumberFromTTest.h"

// Tests whether the mean of first minus second, taken row by row, is zero. It has no shift input.
class KRParameterNumberFromTTestPaired : public KRParameterNumberFromTTest {
public:
    // The statistics of the pairs: the first min(n1, n2) rows, a pair usable
    // when both rows are included and their difference is finite.
    struct Pairs {
        // Of first minus second, so a positive mean means the first column is larger.
        Sample differences;
        // Taken over the usable pairs only, so this can differ from the mean of the whole column.
        double firstMean = std::numeric_limits<double>::quiet_NaN();
        double secondMean = std::numeric_limits<double>::quiet_NaN();
    };
    // Static and free of kept state: the result depends on the two columns alone, and either may
    // be null.
    static Pairs pairsOf(KRColumnLink* first, KRColumnLink* second);
    static std::shared_ptr<KRParameterNumberFromTTestPaired> createValueFor(KRDocumentLink* document);
    std::string className() const override { return "KRParameterNumberFromTTestPaired"; }
    std::string type() const override { return "Paired t-Test"; }
    KRColumnSelectorController& first() const { return *first_; }
    KRColumnSelectorController& second() const { return *second_; }

protected:
    // This order fixes the indexes of `changed` in updateStatistics: 0 is the first column, 1 the
    // second.
    std::vector<KRColumnSelectorController*> columnInputs() const override { return {first_.get(), second_.get()}; }
    void connectInputs() override;
    // The same strings that connectInputs passes to connectWithName; change both together.
    std::vector<std::string> inputNames() const override { return {"First", "Second"}; }
    void updateStatistics(const std::vector<bool>& changed) const override;
    std::pair<double, double> tStatistic() const override;
    // The means of the two columns, not the mean difference that t is built on.
    std::vector<double> shownMeans() const override { return {pairs_.firstMean, pairs_.secondMean}; }
    std::string toolTipHead() const override { return "Paired two sample t-test"; }
    std::vector<std::string> toolTipLabels() const override;

private:
    std::shared_ptr<KRColumnSelectorController> first_, second_;
    // Kept between updates; holds count 0 and NaN until the first one.
    mutable Pairs pairs_;
};

// Compares the means of two columns that need not have the same length, as each is summarised on
// its own.
class KRParameterNumberFromTTestTwoSample : public KRParameterNumberFromTTest {
public:
    static std::shared_ptr<KRParameterNumberFromTTestTwoSample> createValueFor(KRDocumentLink* document);
    std::string className() const override { return "KRParameterNumberFromTTestTwoSample"; }
    std::string type() const override { return "Two sample t-Test"; }
    KRColumnSelectorController& first() const { return *first_; }
    KRColumnSelectorController& second() const { return *second_; }
    // Tag 1 unequal variances, any other tag (2 by default) pooled.
    KRMenuInputController& variance() const { return *variance_; }
    // Subtracted from first mean minus second mean; an absent or non-finite number counts as 0.
    KRNumberInputController& shiftBy() const { return *shiftBy_; }

protected:
    std::vector<KRColumnSelectorController*> columnInputs() const override { return {first_.get(), second_.get()}; }
    void connectInputs() override;
    // Variance and shift are inputs of the row but not columns, so they are missing from
    // columnInputs() and have no entry in `changed`.
    std::vector<std::string> inputNames() const override { return {"First", "Second", "Variance", "Shift By"}; }
    void updateStatistics(const std::vector<bool>& changed) const override;
    std::pair<double, double> tStatistic() const override;
    std::vector<double> shownMeans() const override { return {samples_[0].mean, samples_[1].mean}; }
    std::string toolTipHead() const override { return "Two sample t-test"; }
    std::vector<std::string> toolTipLabels() const override;

private:
    std::shared_ptr<KRColumnSelectorController> first_, second_;
    std::shared_ptr<KRMenuInputController> variance_;
    std::shared_ptr<KRNumberInputController> shiftBy_;
    // Index 0 belongs to the first column and 1 to the second, matching `changed`.
    mutable Sample samples_[2];
};

// Tests one column's mean against a number typed by the user.
class KRParameterNumberFromTTestOneSample : public KRParameterNumberFromTTest {
public:
    static std::shared_ptr<KRParameterNumberFromTTestOneSample> createValueFor(KRDocumentLink* document);
    std::string className() const override { return "KRParameterNumberFromTTestOneSample"; }
    std::string type() const override { return "One sample t-Test"; }
    KRColumnSelectorController& first() const { return *first_; }
    // The hypothesised mean, not the mean of the data; that one is in sample_.mean and is what
    // shownMeans() returns.
    KRNumberInputController& mean() const { return *mean_; }

protected:
    // A single column, so `changed` has just index 0 to look at here.
    std::vector<KRColumnSelectorController*> columnInputs() const override { return {first_.get()}; }
    void connectInputs() override;
    std::vector<std::string> inputNames() const override { return {"First", "Mean"}; }
    void updateStatistics(const std::vector<bool>& changed) const override;
    std::pair<double, double> tStatistic() const override;
    std::vector<double> shownMeans() const override { return {sample_.mean}; }
    std::string toolTipHead() const override { return "One sample t-test"; }
    std::vector<std::string> toolTipLabels() const override { return {"\nSample column: \n"}; }

private:
    std::shared_ptr<KRColumnSelectorController> first_;
    std::shared_ptr<KRNumberInputController> mean_;
    // Refreshed only when the column changes; a new hypothesised mean is applied in tStatistic to
    // the kept values.
    mutable Sample sample_;
};
