/*
 * Computes the p value of a t test from the chosen columns and shows it with the sample means.
 * Every reader of the result goes through updateVariable, which refreshes only when a setting has
 * changed or a column has a new serial number. It passes the changed columns to updateStatistics,
 * takes t and the degrees of freedom from tStatistic and turns them into a probability with
 * pValue. The outcome has three states: a number, NaN while a column is missing, and empty when t
 * gives no probability. The fields have their own flag, so they are rewritten only after a change.
 */
#include "app/Graphs/DerivedVariables/KRParameterNumberFromTTest.h"
#include "app/Model/Variables/Kinds/KRVariableSettingLines.h"

#include <cmath>

#include "app/Foundation/Calculations/MBStatisticsFunctions.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Inputs/VQNumberFormatter.h"

KRParameterNumberFromTTest::Sample KRParameterNumberFromTTest::sampleOf(KRColumnLink* column) {
    Sample s;
    if (!column) return s;
    const KRColumnNumbers x = column->numbersView(0);
    const KRColumnFlags in = column->includedView(0);
    const int64_t n = std::min({column->howManyEntries(), x.size(), in.size()});
    // A missing view or no rows returns the sample as it was constructed, before any division
    // takes place.
    if (!x || !in || n <= 0) return s;
    double sum = 0;
    for (int64_t i = 0; i < n; ++i)
        if (in[i] != 0 && std::isfinite(x[i])) {
            sum += x[i];
            ++s.count;
        }
    // With no usable row this is 0 / 0 and the mean becomes NaN, which forceViewReset shows as
    // empty text.
    s.mean = sum / static_cast<double>(s.count);
    double squares = 0;
    for (int64_t i = 0; i < n; ++i) {
        const double d = x[i] - s.mean;
        // A value that is not finite gives a difference that is not finite, so this test skips the
        // same rows as the first pass.
        if (in[i] != 0 && std::isfinite(d)) squares += d * d;
    }
    // Divides by count - 1, the sample variance. For 2, 4, 6 the mean is 4, the squares add up to
    // 8 and the variance is 8 / 2 = 4. A single value gives 0 / 0, so its variance is NaN.
    s.variance = squares / static_cast<double>(s.count - 1);
    return s;
}

std::optional<double> KRParameterNumberFromTTest::pValue(double t, double nu, bool twoTailed) {
    // MB_tcdf answers +inf for a t it cannot place: that is no probability.
    if (!std::isfinite(t) || !std::isfinite(nu)) return std::nullopt;
    // The distribution is symmetric, so the lower tail at -|t| serves either sign of t. If that
    // tail is 0.02, the two-tailed result is 0.04 and the one-tailed 0.02. The one-tailed value is
    // thus the smaller tail, whichever way the difference points.
    const double p = MB_tcdf(-std::fabs(t), nu);
    if (!std::isfinite(p)) return std::nullopt;
    return twoTailed ? 2 * p : p;
}

double KRParameterNumberFromTTest::numberOrZero(KRNumberInputController& input) {
    const std::optional<double> n = input.number();
    // An empty input and one that is not finite both count as 0, so the caller gets a usable
    // number in either case.
    return n && std::isfinite(*n) ? *n : 0;
}

void KRParameterNumberFromTTest::finishConnections() {
    // tail_ also marks that the inputs exist, so a repeated call does not connect them twice. The
    // columns are connected before the tail menu, and the base class is called each time.
    if (!tail_) {
        connectInputs();
        tail_ = std::make_shared<KRMenuInputController>(1);
        // Tag 1 must remain the two-tailed choice, because updateVariable compares the selected
        // tag with 1.
        KRVariableSettingLines::titleChoices(*tail_, {{"Two-tailed", 1}, {"One-tailed", 2}});
        connectWithName(tail_, "Tail");
    }
    KRParameterController::finishConnections();
}

void KRParameterNumberFromTTest::updateVariable() const {
    const std::vector<KRColumnSelectorController*> columns = columnInputs();
    std::vector<int64_t> serials;
    bool allChosen = true;
    for (KRColumnSelectorController* c : columns) {
        KRColumnLink* column = c->selectedColumn();
        // A column that is not chosen is recorded as -1, so choosing or clearing one counts as a
        // change too.
        serials.push_back(column ? column->serialNumber() : -1);
        allChosen &= column != nullptr;
    }
    // Both tests are needed: the flag catches a changed setting such as the tail, the serial
    // numbers catch new content in a column.
    if (upToDate_ && serials == serials_) return;
    std::vector<bool> changed;
    // Marks the columns whose statistics are outdated. Stored 4, 9 against 4, 10 now gives false,
    // true; on the first run nothing is stored and all are true. When only the tail changed all
    // are false. This has to be worked out before serials_ is replaced.
    for (size_t i = 0; i < serials.size(); ++i) changed.push_back(i >= serials_.size() || serials[i] != serials_[i]);
    updateStatistics(changed);
    serials_ = serials;
    upToDate_ = true;
    pValue_.reset();
    tNotFinite_ = false;
    if (!allChosen) {
        // NaN, not an empty optional, so that a missing column is not taken for a t that failed;
        // tNotFinite_ stays false.
        pValue_ = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    const auto [t, nu] = tStatistic();
    pValue_ = pValue(t, nu, tail_->whichTagSelected() == 1);
    tNotFinite_ = !pValue_;
}

double KRParameterNumberFromTTest::valueOfVariable() const {
    updateVariable();
    // Both the missing column and the failed t come out as NaN here; number keeps them apart.
    return pValue_.value_or(std::numeric_limits<double>::quiet_NaN());
}

std::optional<double> KRParameterNumberFromTTest::number() const {
    updateVariable();
    return pValue_;
}

bool KRParameterNumberFromTTest::localValidity() const {
    // The selection is tested first, since tNotFinite_ says nothing about a column that is not
    // chosen.
    for (KRColumnSelectorController* c : columnInputs())
        if (!c->somethingSelected()) return false;
    updateVariable();
    return !tNotFinite_;
}

std::optional<std::string> KRParameterNumberFromTTest::whyIsThisInvalid() const {
    const std::vector<KRColumnSelectorController*> columns = columnInputs();
    // Any count but one takes the other branch, which reads the first two entries, so columnInputs
    // must never be empty. Missing columns are reported before a failed t, in the same order as in
    // localValidity.
    if (columns.size() == 1) {
        if (!columns[0]->somethingSelected()) return std::string("Select a column");
    } else {
        const bool first = columns[0]->somethingSelected(), second = columns[1]->somethingSelected();
        if (!first && !second) return std::string("No sample data selected.");
        if (!first) return std::string("Select a column for sample 1");
        if (!second) return std::string("Select a column for sample 2");
    }
    updateVariable();
    if (tNotFinite_) return std::string("Too few values or no spread: the t statistic is not finite");
    return KRParameterController::whyIsThisInvalid();
}

void KRParameterNumberFromTTest::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // Any change of a setting drops the p value; the statistics stay with
    // their columns' change numbers.
    upToDate_ = false;
    // forceViewReset does nothing unless this is set, so it is raised before the base class passes
    // the change on.
    fieldsOutOfDate_ = true;
    KRParameterController::entryChangedAlreadySentFor(supplier, visited);
}

std::optional<std::string> KRParameterNumberFromTTest::stringToolTipForVariable() const {
    std::string tip = toolTipHead();
    const std::vector<KRColumnSelectorController*> columns = columnInputs();
    const std::vector<std::string> labels = toolTipLabels();
    // Stops at the shorter list. A column that is not chosen leaves out its label as well as its
    // name.
    for (size_t i = 0; i < columns.size() && i < labels.size(); ++i)
        if (KRColumnLink* c = columns[i]->selectedColumn()) tip += labels[i] + c->displayNameForToken();
    return tip;
}

void KRParameterNumberFromTTest::containingView() {
    // Read before the base class call, which may create the view and so change the answer.
    const bool fresh = !viewExists();
    KRParameterController::containingView();
    if (!fresh || !fields_.empty()) return;
    // The loop runs one step past the means because the first field is for the p value: two means
    // give three fields.
    for (size_t i = 0; i <= shownMeans().size(); ++i) fields_.push_back(std::make_shared<platform::TextField>());
    fieldsOutOfDate_ = true;
    forceViewReset();
}

std::vector<KRVariable::RowLine> KRParameterNumberFromTTest::rowLines() {
    std::vector<std::string> names = inputNames();
    names.push_back("Tail");
    std::vector<RowLine> lines = KRVariableSettingLines::settings(*this, names);
    const size_t means = shownMeans().size();
    for (size_t i = 0; i < fields_.size(); ++i) {
        // The position decides the title, so this order must match the one in which forceViewReset
        // fills its texts.
        const std::string title = i == 0 ? "p value" : means == 1 ? "Mean" : i == 1 ? "First Mean" : "Second Mean";
        lines.push_back(KRVariableSettingLines::readOut(title, fields_[i]));
    }
    return lines;
}

void KRParameterNumberFromTTest::disconnectUI() {
    // Emptying the list lets containingView make new fields for the next view; until then
    // forceViewReset returns at once.
    fields_.clear();
    KRParameterController::disconnectUI();
}

void KRParameterNumberFromTTest::forceViewReset() {
    if (fields_.empty() || !fieldsOutOfDate_) return;
    static const auto formatter = VQNumberFormatter::createWithSignificantDigitsRemoveTrailingZeros(9, true);
    // valueOfVariable runs updateVariable, so the means read further down are taken after the
    // statistics have been refreshed.
    std::vector<std::string> texts{formatter->convertNumber(valueOfVariable())};
    const std::vector<KRColumnSelectorController*> columns = columnInputs();
    const std::vector<double> means = shownMeans();
    for (size_t i = 0; i < means.size(); ++i) {
        // The index stops at the last column, so with one column and two means both look at column
        // 0. A mean without a chosen column, or one that is not finite, is shown as empty text.
        const bool chosen = columns[std::min(i, columns.size() - 1)]->somethingSelected();
        texts.push_back(chosen && std::isfinite(means[i]) ? formatter->convertNumber(means[i]) : std::string());
    }
    for (size_t i = 0; i < texts.size() && i < fields_.size(); ++i)
        if (fields_[i]->stringValue() != texts[i]) fields_[i]->setStringValue(texts[i]);
    // Cleared only after the fields have their new texts, so later calls return early until the
    // next change.
    fieldsOutOfDate_ = false;
    updateValidity();
}
