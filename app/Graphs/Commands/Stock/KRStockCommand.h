#pragma once
// The stock command ("Stock"): one mark per data row of a price series at
// the row's date, a line from the low to the high value and either a box
// from open to close (candlesticks, filled by whether the row rose) or an
// open tick to the left and a close tick to the right (open-high-low-close
// bars). Date, low and high are required; open and close may be missing.
//
//   KRStockCommand.cpp           settings, changes, tokens, sliders, the record cache and its ranges
//   +Drawing.cpp                 marks inside the visible window, assembly, the magnified redraw's data
//   +Legend.cpp                  legend sample, hover read-out, nearest record
//   +Panel.cpp                   the settings view "Stocks" as a model
//
// The cache holds one record of five values per accepted row (date, low,
// high, open, close; +inf for a missing open or close), shared with the
// magnified redraw of every drawing made from it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/Shared/KRStockCommandLink.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"

class KRColorSelectorController;
namespace platform {
class View;
}  // namespace platform
class KRColumnSelectorController;
class KRMaskInputController;
class KRNumberInputController;
class KRTokenInputController;

// The accepted rows: 5 values per record and the table row of each record.
struct KRStockRecords {
    std::vector<double> values;
    std::vector<int64_t> rows;
    size_t count() const { return rows.size(); }
    double date(size_t i) const { return values[5 * i]; }
    double low(size_t i) const { return values[5 * i + 1]; }
    double high(size_t i) const { return values[5 * i + 2]; }
    double open(size_t i) const { return values[5 * i + 3]; }
    double close(size_t i) const { return values[5 * i + 4]; }
};

class KRStockCommand : public KRDrawingCommand, public KRStockCommandLink {
public:
    static constexpr const char* kNotADateColumn =
        "The width for the marker is specified as a day, but the column is not a date column.  This will likely mean "
        "that the marker will fill the graph.  Convert the column to a date or specify the width of the marker using "
        "a different option.";
    static constexpr double kDay = 86400;
    static constexpr int64_t kNotFound = INT64_MAX;

    KRStockCommand();
    ~KRStockCommand() override;
    std::string className() const override { return "KRStockCommand"; }
    std::string type() const override { return "Stock"; }
    std::optional<std::string> helpDocument() const override { return std::string("Commands/Stock"); }
    std::string imageName() const override { return "Stocks"; }

    // ---- settings (KRStockCommand.cpp) ----
    void createForCommandLine() override;
    void finishConnections() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    // A day-wide mark on a date column that is not one: a floating alert by the selector.
    void userSelectedANewColumn(KRColumnSelectorController& selector) override;
    std::vector<std::string> labelsFor(const KRDependencyBase& asker) override;
    platform::PropertyList labelForTokenName(const std::string& name) override;
    bool xUsesDateAxis() const override;
    bool yUsesDateAxis() const override;
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;

    KRColumnSelectorController& dateColumn() const { return *dateColumn_; }
    KRColumnSelectorController& lowColumn() const { return *lowColumn_; }
    KRColumnSelectorController& highColumn() const { return *highColumn_; }
    KRColumnSelectorController& openColumn() const { return *openColumn_; }
    KRColumnSelectorController& closeColumn() const { return *closeColumn_; }
    KRColorSelectorController& fillPositive() const { return *fillPositive_; }
    KRColorSelectorController& fillNegative() const { return *fillNegative_; }
    KRMenuInputController& drawingType() const { return *drawingType_; }
    KRMenuInputController& markerWidthType() const { return *markerWidthType_; }
    KRNumberInputController& markerSize() const { return *markerSize_; }
    KRNumberInputController& markerWidth() const { return *markerWidth_; }
    KRMaskInputController& mask() const { return *mask_; }
    KRNumberInputController& lineWidth() const { return *lineWidth_; }
    KRColorSelectorController& lineColor() const { return *lineColor_; }
    KRTokenInputController& legend() const { return *legend_; }

    // ---- the record cache (KRStockCommand.cpp) ----
    void updateCache();
    // Rebuilt only when a column's or the mask's change number moved; the
    // flags change nothing (logarithmic axes use the same records).
    void updateCacheXLinearYLinear(bool xLinear, bool yLinear);
    void updateDataXLinearYLinear(bool xLinear, bool yLinear) override { updateCacheXLinearYLinear(xLinear, yLinear); }
    VQBoundingRange domainRangeXLinearYLinear(bool, bool) const override { return xRange_; }
    VQBoundingRange valueRangeXLinearYLinear(bool, bool) const override { return yRange_; }
    const std::shared_ptr<const KRStockRecords>& cachedRecords() const { return records_; }

    // ---- drawing (+Drawing.cpp) ----
    // "Line Width": 1 when not finite, 0.5 when 0 or less (or no number), at most 700.
    double lineWidthValue() const;
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch& scratch) override;
    std::shared_ptr<VQDrawingGroup> drawingFor(const InfoPtr& info);

    // ---- legend, hover, nearest record (+Legend.cpp) ----
    bool partOfLegend() override;
    std::string legendName() const override;
    KRDependencyBase* legendDoubleClickController() const override;
    std::optional<std::string> stringForSpotLight() const override { return legendName(); }
    std::shared_ptr<VQDrawingGroup> drawLegendInto(const VQRect& rect, const VQDrawingInfo* info, double scale,
                                                   const platform::PropertyList& information) override;
    platform::PropertyList hoverInfoForPoint(_Point2D point, double maximumDistance,
                                             const VQ1DAdezDrawingInfo& info) override;
    // The position among the cached records (not the table row) of the
    // record whose date is nearest v, the first on ties; kNotFound without
    // records. tableRowClosestTo maps that position to the row it was read from.
    int64_t rowClosestTo(double v) const override;
    int64_t tableRowClosestTo(double v) const;

    // ---- the settings view (+Panel.cpp) ----
    // Made on first use from a fresh twin whose controls the command takes over.
    void containingView();
    std::shared_ptr<platform::View> settingsPanel() override;
    // The panel once made; its row shows it while open.
    const std::shared_ptr<platform::View>& panelView() const { return panelView_; }
    bool panelExists() const { return panelView_ != nullptr; }
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void clearView() override;

private:
    std::shared_ptr<KRColumnSelectorController> dateColumn_, lowColumn_, highColumn_, openColumn_, closeColumn_;
    std::shared_ptr<KRColorSelectorController> fillPositive_, fillNegative_;
    std::shared_ptr<KRMenuInputController> drawingType_, markerWidthType_;
    std::shared_ptr<KRNumberInputController> markerSize_, markerWidth_;
    std::shared_ptr<KRMaskInputController> mask_;
    std::shared_ptr<KRNumberInputController> lineWidth_;
    std::shared_ptr<KRColorSelectorController> lineColor_;
    std::shared_ptr<KRTokenInputController> legend_;

    // Date, low, high, open, close, mask; 0 until the first build.
    int64_t serials_[6] = {0, 0, 0, 0, 0, 0};
    std::shared_ptr<const KRStockRecords> records_;
    VQBoundingRange xRange_ = VQBoundingRangeCreateInvalid(), yRange_ = VQBoundingRangeCreateInvalid();
    std::shared_ptr<platform::View> panelView_;
};
