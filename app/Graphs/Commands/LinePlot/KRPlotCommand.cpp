/*
 * Answers questions about the plot's settings from the attached inputs and the plot cache, and
 * produces the derived column "Mask". Most queries forward to one input or read the cache as it
 * stands, without rebuilding it. Only the derived column calls updateCache() first, and it does so
 * inside a guard, because a request can come back to this command while it is still computing.
 */
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"

#include <cmath>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Graphs/Commands/Shared/KRSelectedColumnSerial.h"
#include "app/Model/CommandBase/KRStoredValueInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

namespace {
const KRMenuEntry kSep = KRMenuEntry::separator();

// A selected column that is not a number column but a text column.
bool isCategories(KRColumnSelectorController& selector) {
    // A column that reports itself as both number and text counts as a number column; with no
    // column selected the answer is false.
    KRColumnLink* c = selector.selectedColumn();
    return c && !c->isNumberColumn() && c->isStringColumn();
}
}  // namespace

// The setting pointers are null after construction, so the inputs must be created before the
// queries below dereference them.
KRPlotCommand::KRPlotCommand() = default;
KRPlotCommand::~KRPlotCommand() = default;

void KRPlotCommand::setXColumnYColumn(int64_t x, int64_t y) {
    xColumn_->setStartingSelection(x);
    yColumn_->setStartingSelection(y);
}

int64_t KRPlotCommand::xColumnNumber() const { return xColumn_->locationOfSelectedColumn(); }
int64_t KRPlotCommand::yColumnNumber() const { return yColumn_->locationOfSelectedColumn(); }

// Compares without storing the new serials, so the answer stays true until the cache code updates
// them. Only the x and y columns count here, not the mask.
bool KRPlotCommand::somethingChanged() const {
    return KRSelectedColumnSerial(*xColumn_) != serialX_ || KRSelectedColumnSerial(*yColumn_) != serialY_;
}

bool KRPlotCommand::xIsCategories() const { return isCategories(*xColumn_); }
bool KRPlotCommand::yIsCategories() const { return isCategories(*yColumn_); }

bool KRPlotCommand::xUsesDateAxis() const {
    KRColumnLink* c = xColumn_->selectedColumn();
    return c && c->isDateColumn();
}

bool KRPlotCommand::yUsesDateAxis() const {
    KRColumnLink* c = yColumn_->selectedColumn();
    return c && c->isDateColumn();
}

double KRPlotCommand::pointSizeValue() const {
    std::optional<double> v = pointSize_->number();
    if (!v) return 5;
    // The finite test must come before the cap: NaN would pass through std::min unchanged and
    // infinity would turn into 1000.
    if (!std::isfinite(*v) || *v <= 0) return 4;
    return std::min(*v, 1000.0);
}

// False until the cache has been built with at least one point.
bool KRPlotCommand::requiresXFloatAxis() const { return cachedPlot_ && cachedPlot_->numberOfPoints() > 0; }
bool KRPlotCommand::requiresYFloatAxis() const { return requiresXFloatAxis(); }

// ---- mask and derived columns ----

bool KRPlotCommand::usesMask() const { return mask_->maskIsDefined(); }

std::shared_ptr<VQCharacterArrayContainer> KRPlotCommand::computeMaskWithLength(int64_t rows) {
    return mask_->computeMaskWithLength(rows);
}

int64_t KRPlotCommand::maskSerialNumber() const { return mask_->serialNumber(); }

std::vector<std::string> KRPlotCommand::columnNamesExtractedFromCommand() {
    // Must match the name derivedColumnWithName accepts.
    if (usesMask()) return {"Mask"};
    return {};
}

std::optional<KRDerivedColumn> KRPlotCommand::derivedColumnWithName(const std::string& name) {
    if (name != "Mask") return std::nullopt;
    auto answer = derivedDataGuard_.run([&] {
        updateCache();
        if (auto it = derivedData_.find(name); it != derivedData_.end()) return it->second;
        KRDerivedColumn record;
        if (cachedMask_) {
            const int64_t m = static_cast<int64_t>(cachedMask_->length());
            int64_t n = m;
            for (KRColumnSelectorController* s : {xColumn_.get(), yColumn_.get()}) {
                KRColumnLink* c = s->selectedColumn();
                // The result covers the longer of the mask and the chosen columns; a row-number
                // column does not lengthen it.
                if (c && !c->isRowNumberColumn()) n = std::max(n, c->howManyEntries());
            }
            MutableDoubleArray values(n, 1, 1);
            MutableCharacterArray mask(n, 1, 1);
            const CharacterArray from = cachedMask_->characterArray();
            for (int64_t i = 0; i < n; ++i) {
                // Rows past the mask's end give 0, and testing i < m first keeps the read in
                // bounds. A mask of 1, 0, 1 with a five-row column gives 1, 0, 1, 0, 0.
                values(i) = i < m && from(i) != 0 ? 1 : 0;
                mask(i) = 1;
            }
            record.values = VQDoubleArrayContainer::createArrayWithMutableObject(values);
            record.mask = VQCharacterArrayContainer::createArrayWithMutableObject(mask);
        } else {
            // Without a mask the answer is an empty column, distinct from the circular answer
            // below.
            record.values = VQDoubleArrayContainer::createArrayOfLength(0);
            record.mask = VQCharacterArrayContainer::createArrayOfLength(0);
        }
        derivedData_[name] = record;
        return record;
    });
    // The guard yields nothing when a computation is already under way.
    return answer ? *answer : KRDerivedColumn::circularAnswer();
}

std::string KRPlotCommand::rowTitle() const {
    return titleOfKind("Plot", {{"of", {yColumn_.get()}}, {"against", {xColumn_.get()}}});
}
