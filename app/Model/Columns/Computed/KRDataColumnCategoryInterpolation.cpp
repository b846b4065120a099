/*
 * Turns each row of a chosen category column into a number near the place of its text on the
 * category axis. Two input controllers hold the source column and the spread, and a change of
 * either is passed on to the document so that the rows are drawn again. The computing takes two
 * passes over the rows, because the distance between rows of one category depends on how many
 * there are. It also leaves the error text, which is therefore read after the rows are brought up
 * to date.
 */
#include "app/Model/Columns/Computed/KRDataColumnCategoryInterpolation.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Model/Columns/Computed/KRComputedColumnSettingsLine.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"

KRDataColumnCategoryInterpolation::~KRDataColumnCategoryInterpolation() = default;

void KRDataColumnCategoryInterpolation::createForCommandLine() {
    KRComputedColumnBase::createForCommandLine();
    // Entries of an older document this kind does not read are written back.
    keepEntriesItDoesNotRead();
    column_ = std::make_shared<KRColumnSelectorController>();
    column_->shouldAllowStringColumns();
    spread_ = std::make_shared<KRNumberInputController>("0");
}

void KRDataColumnCategoryInterpolation::finishConnections() {
    KRComputedColumnBase::finishConnections();
    connectWithName(column_, "Column");
    connectWithName(spread_, "Spread");
}

AmbrelColumn* KRDataColumnCategoryInterpolation::categoryColumn() {
    auto* c = dynamic_cast<AmbrelColumn*>(column_->selectedColumn());
    // A choice of this very column comes back as null, just like no choice, and computeRows takes
    // null as zero rows. Otherwise it would ask for the rows it is working out.
    return c == this ? nullptr : c;
}

void KRDataColumnCategoryInterpolation::setCategoryColumn(AmbrelColumn* column) {
    column_->setSelectedColumnWithoutUndo(column);
    sourcesChanged();
}

void KRDataColumnCategoryInterpolation::startFromColumn(AmbrelColumn* lookedAt) {
    if (lookedAt && lookedAt != this && lookedAt->collapserType() == 0) setCategoryColumn(lookedAt);
}

void KRDataColumnCategoryInterpolation::computeRows() {
    error_.reset();
    AmbrelColumn* source = categoryColumn();
    const int64_t rows = source ? std::max<int64_t>(source->howManyEntries(), 0) : 0;
    double spread = 0;
    if (std::optional<double> s = spread_->number(); s && std::isfinite(*s)) {
        // A spread of 1.5 counts as 1 and -0.2 as 0, so the bands of neighbouring categories
        // cannot overlap.
        spread = std::clamp(*s, 0.0, 1.0);
    } else {
        error_ = "The spread of \"" + displayName() + "\" is not a number; its rows stand at their categories";
    }
    // Each row's category (its place from 1) and its rank among the rows of that category.
    std::unordered_map<std::string, int64_t> placeOf;
    std::vector<int64_t> count, place(size_t(rows), 0), rank(size_t(rows), 0);
    for (int64_t i = 0; i < rows; ++i) {
        std::optional<std::string> text = source->stringVersionForRow(i);
        if (!text || text->empty()) continue;
        // A text seen before keeps its place. The rows "b", "a", "b" get the places 1, 2, 1 and
        // the ranks 0, 0, 1, with counts of 2 and 1.
        auto [at, added] = placeOf.try_emplace(*text, int64_t(placeOf.size()) + 1);
        if (added) count.push_back(0);
        place[size_t(i)] = at->second;
        rank[size_t(i)] = count[size_t(at->second - 1)]++;
    }
    startRows(rows);
    for (int64_t i = 0; i < rows; ++i) {
        // Places start at 1, so 0 marks a row without a text, which gets no value.
        if (!place[size_t(i)]) continue;
        const double m = double(count[size_t(place[size_t(i)] - 1)]);
        // With a spread of 0.6, two rows at place 1 stand at 0.85 and 1.15, and a single row
        // stands at 1 exactly.
        setRow(i, double(place[size_t(i)]) - spread / 2 + spread * (double(rank[size_t(i)]) + 0.5) / m);
    }
}

std::optional<std::string> KRDataColumnCategoryInterpolation::whatIsTheError() {
    howManyEntries();  // brings the rows, and what went wrong, up to date
    return error_;
}

void KRDataColumnCategoryInterpolation::entryChangedAlreadySentFor(KRDependencyBase* supplier,
                                                                   KRVisitedSet& visited) {
    KRComputedColumnBase::entryChangedAlreadySentFor(supplier, visited);
    // A new choice of its own shows in its rows.
    if (supplier && (supplier == column_.get() || supplier == spread_.get()))
        if (KRDocumentLink* doc = document()) doc->dataColumnChanged(this);
}

void KRDataColumnCategoryInterpolation::loadSettingsView() {
    AmbrelColumn::loadSettingsView();
    setViewInsideToggleView(krcomputed::settingLines({{"Column", "Categories", column_.get()},
                                                      {"Spread", "Spread", spread_.get()}}));
}

void KRDataColumnCategoryInterpolation::disconnectUI() {
    if (column_) column_->disconnectUI();
    if (spread_) spread_->disconnectUI();
    KRComputedColumnBase::disconnectUI();
}
