// The per-row results of a fit as columns of the table: the x and y that
// entered the fit, the fitted values and residuals aligned with their table
// rows, and for peak fits the peak parameters and one curve per peak. The
// same columns go to the clipboard as text or become From Command columns,
// and the rows the refit left out can be selected.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Menu.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

namespace {

// appendDerivedColumn turns a name into its index in the list that starts with these four, so
// Residual is column 0 and Y Values column 3; moving one changes which column an index means. The
// strings are also compared literally in computeDerivedColumn, where an unmatched name gives a
// column of empty rows and no error.
const char* const kPerPointNames[] = {"Residual", "Fit", "X Values", "Y Values"};

// One entry drives four places: the menu item, its validation, the dispatch in performExportAction
// and the column that is fetched.
struct ExportAction {
    const char* title;
    const char* action;
    // Must be spelled as in kPerPointNames. appendDerivedColumn does nothing for a name it can't
    // find.
    const char* column;
    bool append;
};
// The order here is the order of the menu items, because addExportItems walks the table from the
// top.
constexpr ExportAction kExports[] = {
    {"Copy X Values as Text", "copyXColumn:", "X Values", false},
    {"Append X Values Column", "appendXColumn:", "X Values", true},
    {"Copy Y Values as Text", "copyYColumn:", "Y Values", false},
    {"Append Y Values Column", "appendYColumn:", "Y Values", true},
    {"Copy Function Values as Text", "copyFunctionColumn:", "Fit", false},
    {"Append Function Values Column", "appendFunctionColumn:", "Fit", true},
    {"Copy Residual as Text", "copyResidualColumn:", "Residual", false},
    {"Append Residual Column", "appendResidualColumn:", "Residual", true},
};

// An unset row is marked twice, by NaN in the values and by 0 in the mask. The mask decides: a row
// counts as set when its byte is 1, even if its value happens to be NaN.
KRDerivedColumn emptyColumn(int64_t rows) {
    KRDerivedColumn column;
    column.values = VQDoubleArrayContainer::createArrayOfLength(rows);
    column.mask = VQCharacterArrayContainer::createArrayOfLength(rows);
    std::fill_n(column.values->mutableDoublePointer(), rows, NAN);
    std::fill_n(column.mask->mutableCharPointer(), rows, 0);
    return column;
}

// A list of one value per peak, every row set.
std::optional<KRDerivedColumn> perPeak(const std::shared_ptr<VQDoubleArrayContainer>& values) {
    // The value array is shared with the fit result, not copied, so writing into the returned
    // column would change the stored peaks. Only the mask is new.
    if (!values) return std::nullopt;
    KRDerivedColumn column;
    column.values = values;
    column.mask = VQCharacterArrayContainer::createArrayOfLength(values->length());
    std::fill_n(column.mask->mutableCharPointer(), values->length(), 1);
    return column;
}

}  // namespace

std::vector<std::string> KRFitCommand::columnNamesExtractedFromCommand() {
    std::vector<std::string> names(std::begin(kPerPointNames), std::end(kPerPointNames));
    if (model() != kPeaks) return names;
    names.insert(names.end(), {"Centers", "Deviations", "Scales"});
    // Peaks count from 1 and follow the three peak lists: with three peaks, "Peak 1" to "Peak 3"
    // stand at indices 7 to 9.
    for (int i = 1, n = numberOfPeaksForFit(); i <= n; ++i) names.push_back("Peak " + std::to_string(i));
    return names;
}

std::optional<KRDerivedColumn> KRFitCommand::derivedColumnWithName(const std::string& name) {
    // Two levels of optional keep two answers apart. The outer one is empty when the guard didn't
    // run the lambda, which becomes the circular answer; the inner one is empty when the fit has
    // no such column.
    std::optional<std::optional<KRDerivedColumn>> answer =
        derivedDataGuard_.tryRun([&]() -> std::optional<KRDerivedColumn> {
            // Has to come before fitResult_ is read, so that the column is taken from the current
            // fit.
            updateCache();
            if (!fitResult_) return std::nullopt;
            // The refit without outliers wins when there is one. Computed columns are kept inside
            // the result they came from, so they disappear together with it.
            KRFitResult& fit = fitResult_->afterOutlierRemoval ? *fitResult_->afterOutlierRemoval : *fitResult_;
            if (auto kept = fit.derivedColumns.find(name); kept != fit.derivedColumns.end()) return kept->second;
            std::optional<KRDerivedColumn> column = computeDerivedColumn(fit, name);
            // A missing column isn't stored, so the next request computes it again.
            if (column) fit.derivedColumns[name] = *column;
            return column;
        });
    if (!answer) return KRDerivedColumn::circularAnswer();
    return *answer;
}

std::optional<KRDerivedColumn> KRFitCommand::computeDerivedColumn(const KRFitResult& fit, const std::string& name) {
    const ArrayPtr& xy = fit.xyUsedForFit;
    if (!fit.residualValues || !xy || xy->length() == 0) return std::nullopt;
    // Points lie one after another, stride numbers each, with x first and y second. With a stride
    // of 2, 20 numbers are 10 points.
    const int64_t stride = xy->doubleArray().m();
    const int64_t n = std::min(xy->length() / stride, fit.residualValues->length());
    if (n == 0) return std::nullopt;
    const int32_t* rowOf = fit.originalLocation ? fit.originalLocation->constIntPointer() : nullptr;
    // Every point below n looks up its row, so a shorter row list would be read past its end.
    if (fit.originalLocation && fit.originalLocation->length() < n) return std::nullopt;
    const auto row = [&](int64_t i) -> int64_t { return rowOf ? rowOf[i] : i; };

    const bool peakList = name == "Centers" || name == "Deviations" || name == "Scales";
    // These lists have one entry per peak, not per table row, so they return before the mapping to
    // rows starts.
    if (peakList) {
        if (!fit.peaks) return std::nullopt;
        if (name == "Centers") return perPeak(fit.peaks->centers);
        if (name == "Scales") return perPeak(fit.peaks->scales);
        // Where the fit holds no deviations, the column named "Deviations" carries the widths.
        return perPeak(fit.peaks->deviations ? fit.peaks->deviations : fit.peaks->widths);
    }

    // The points follow table order, so the last row is the largest; taken
    // as the largest anyway, so that no row can fall outside the column.
    int64_t rows = 0;
    // Points from rows 0, 2 and 5 give a column of length 6 in which rows 1, 3 and 4 stay empty. A
    // negative row adds nothing to the length.
    for (int64_t i = 0; i < n; ++i) rows = std::max(rows, row(i) + 1);
    KRDerivedColumn column = emptyColumn(rows);
    double* out = column.values->mutableDoublePointer();
    char* set = column.mask->mutableCharPointer();
    const double* p = xy->constDoublePointer();
    const double* residual = fit.residualValues->constDoublePointer();
    std::function<double(int64_t)> valueOf;
    // The fitted value is recovered as y minus the residual, without evaluating the function
    // again: y = 5 with residual 0.5 gives 4.5. These lambdas refer to locals and raw array
    // pointers, so they must not outlive this call.
    if (name == "Residual") valueOf = [&](int64_t i) { return residual[i]; };
    else if (name == "Fit") valueOf = [&](int64_t i) { return p[i * stride + 1] - residual[i]; };
    else if (name == "X Values") valueOf = [&](int64_t i) { return p[i * stride]; };
    else if (name == "Y Values") valueOf = [&](int64_t i) { return p[i * stride + 1]; };
    else if (fit.peaks) valueOf = peakCurve(*fit.peaks, name, p, stride);
    if (!valueOf) return column;  // a name this fit has no values for: every row empty
    for (int64_t i = 0; i < n; ++i) {
        // Skipped because a negative row would write in front of the arrays.
        if (row(i) < 0) continue;
        out[row(i)] = valueOf(i);
        set[row(i)] = 1;
    }
    return column;
}

std::function<double(int64_t)> KRFitCommand::peakCurve(const KRFitResult::PeakValues& peaks, const std::string& name,
                                                       const double* points, int64_t stride) const {
    const auto at = std::find(peaks.names.begin(), peaks.names.end(), name);
    if (at == peaks.names.end()) return nullptr;
    // The position of the name picks the peak's centre, scale and spread, so these arrays must run
    // parallel to peaks.names. The length checks below turn a shorter array into "no curve".
    const int64_t u = at - peaks.names.begin();
    // Tag 1 takes the Gaussian with its deviations; the other choice takes the Lorentzian with its
    // widths.
    const bool gaussian = peakType_->whichTagSelected() == 1;
    const ArrayPtr& spreads = gaussian ? peaks.deviations : peaks.widths;
    if (!peaks.centers || !peaks.scales || !spreads || u >= peaks.centers->length() || u >= peaks.scales->length() ||
        u >= spreads->length())
        return nullptr;
    // The scale is the area under the peak, not its height. The offset common to the peaks is
    // added to each single curve, and counts as 0 when the fit has none.
    const double c = peaks.centers->constDoublePointer()[u], s = peaks.scales->constDoublePointer()[u];
    const double w = spreads->constDoublePointer()[u], o = peaks.offset.value_or(0);
    constexpr double kRootTwoPi = 2.5066282746310002;
    if (gaussian)
        return [=](int64_t i) {
            // The closure copies the parameters but keeps the bare pointer to the points, so it is
            // valid only as long as that array.
            const double d = points[i * stride] - c;
            // At the centre the height is s / (w * 2.5066): an area of 2 with w = 0.5 gives about
            // 1.6 above the offset.
            return s / (w * kRootTwoPi) * std::exp(-d * d / (2 * w * w)) + o;
        };
    return [=](int64_t i) {
        const double d = points[i * stride] - c;
        // At the centre this is s / (pi * w), and at d = w half of that, so w is the half width at
        // half height.
        return (s * w / std::numbers::pi) / (d * d + w * w) + o;
    };
}

// ---- the clipboard and the export actions ----

void KRFitCommand::putValuesOntoClipboard(const std::optional<KRDerivedColumn>& column) {
    // Returns before the pasteboard is touched, so a missing column leaves its contents as they
    // were.
    if (!column || !column->values || !column->mask) return;
    const int64_t n = std::min(column->values->length(), column->mask->length());
    const double* v = column->values->constDoublePointer();
    const char* set = column->mask->constCharPointer();
    // Unset rows at the end are dropped, while those in between remain as blank lines so that line
    // numbers still match table rows. A mask of 1, 0, 1, 0, 0 gives three lines, the second one
    // blank.
    int64_t last = n;
    while (last > 0 && set[last - 1] != 1) --last;
    const auto formatter = VQNumberFormatter::createWithSignificantDigitsRemoveTrailingZeros(8, true);
    std::string text;
    for (int64_t r = 0; r < last; ++r) {
        if (set[r] == 1) text += formatter->convertNumber(v[r]);
        text += '\n';
    }
    auto board = platform::Pasteboard::generalPasteboard();
    board->declareTypes({platform::Pasteboard::kStringType});
    board->setStringForType(text, platform::Pasteboard::kStringType);
}

void KRFitCommand::appendDerivedColumn(const std::string& name) {
    const std::vector<std::string> names = columnNamesExtractedFromCommand();
    const auto at = std::find(names.begin(), names.end(), name);
    // The column is passed on by index, which must refer to the same list that
    // columnNamesExtractedFromCommand gives.
    if (at != names.end()) contextMenuExtractColumn(at - names.begin());
}

// The result tells whether the action is known, not whether it did something: copying the residual
// graphic without a residual graph still answers true.
bool KRFitCommand::performExportAction(const std::string& action) {
    if (action == "copyResidualGraphic:") {
        if (residualGraph_) residualGraph_->copyToClipboard();
        return true;
    }
    for (const ExportAction& e : kExports) {
        if (action != e.action) continue;
        if (e.append) appendDerivedColumn(e.column);
        else putValuesOntoClipboard(derivedColumnWithName(e.column));
        return true;
    }
    return action == "selectedFittedValues:";  // an action without effect
}

void KRFitCommand::addToContextMenu(platform::Menu& menu) {
    KRDocumentLink* doc = document();
    // When the document refuses an interactive change, the copy items are left out as well as the
    // function choice.
    if (doc && !doc->allowInteractiveChangeFor(this, platform::PropertyList())) return;
    functionType_->addToContextMenuWithTitle(menu, "Fitting Function");
    // The line style adds nothing to a context menu.
    if (menu.numberOfItems() > 0 && !menu.items().back()->isSeparator())
        menu.addItem(platform::MenuItem::separatorItem());
    addExportItems(menu);
}

void KRFitCommand::addExportItems(platform::Menu& menu) {
    auto add = [&](const char* title, const char* action) {
        // The action string comes back unchanged to performExportAction and validateFitMenuItem,
        // which compare it as text.
        auto item = platform::MenuItem::createWithAction(title, this, action);
        item->setKeyEquivalent("");
        menu.addItem(std::move(item));
    };
    add("Copy Residual Graphic", "copyResidualGraphic:");
    menu.addItem(platform::MenuItem::separatorItem());
    for (const ExportAction& e : kExports) add(e.title, e.action);
}

bool KRFitCommand::validateFitMenuItem(const std::string& action) const {
    for (const ExportAction& e : kExports)
        if (action == e.action) return fitResult_ != nullptr;
    // Needs the list of outliers itself, not just a refit, because selectOutliers reads its rows
    // from that list.
    if (action == "selectOutliers:")
        return fitResult_ && fitResult_->afterOutlierRemoval && fitResult_->afterOutlierRemoval->outliers;
    if (action == "selectedFittedValues:") return fitResult_ && fitResult_->afterOutlierRemoval;
    return validateMenuItem(action);
}

void KRFitCommand::selectOutliers(const platform::View* sender, bool extendSelection) {
    const KRFitResult* again = fitResult_ ? fitResult_->afterOutlierRemoval.get() : nullptr;
    const IntArrayPtr outliers = again ? again->outliers : nullptr;
    if (!outliers) {
        KRFloatingAlert::createAlertWithStringForView("No outliers were computed", sender);
        return;
    }
    // Outliers are positions in the first fit's points; its rows map them to the table.
    const int32_t* rowOf = fitResult_->originalLocation ? fitResult_->originalLocation->constIntPointer() : nullptr;
    // Without a row list, a position is its own row and no upper limit applies.
    const int64_t known = fitResult_->originalLocation ? fitResult_->originalLocation->length() : INT64_MAX;
    // The set sorts the rows and drops duplicates before they go to the table.
    std::set<int64_t> rows;
    for (int64_t k = 0; k < outliers->length(); ++k) {
        // With first-fit rows 0, 2 and 5, outlier 1 selects table row 2. Positions outside the
        // list are passed over.
        const int32_t i = outliers->constIntPointer()[k];
        if (i >= 0 && i < known) rows.insert(rowOf ? rowOf[i] : i);
    }
    KRDocumentLink* doc = document();
    if (KRDataTableLink* table = doc ? doc->table() : nullptr)
        table->selectRowNumbersExtendSelection(std::vector<int64_t>(rows.begin(), rows.end()), extendSelection);
}
