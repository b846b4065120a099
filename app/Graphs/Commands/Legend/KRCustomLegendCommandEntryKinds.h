#pragma once
// The custom legend's entries whose single row comes from their own
// settings: a marker, a colour square, a pattern square and a title line.
#include <memory>
#include <string>

#include "app/Graphs/Commands/Legend/KRCustomLegendCommandEntry.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"

namespace platform {
class View;
}  // namespace platform
class KRButtonInputController;
class KRColorSelectorController;
class KRNumberInputController;
class KRPatternInputController;
class KRTokenInputController;

// What the kinds with a text share: "Legend", the row's text.
class KRCustomLegendCommandEntryWithText : public KRCustomLegendCommandEntry {
public:
    KRCustomLegendCommandEntryWithText();
    ~KRCustomLegendCommandEntryWithText() override;
    KRTokenInputController& legend() const { return *legend_; }
    // The rendered "Legend" text; the legend input edits it.
    std::string nameForLegend(int64_t i, KRInputController** responsible) override;

protected:
    std::shared_ptr<KRTokenInputController> legend_;
};

class KRCustomLegendCommandEntryMarker : public KRCustomLegendCommandEntryWithText {
public:
    KRCustomLegendCommandEntryMarker();
    ~KRCustomLegendCommandEntryMarker() override;
    std::string className() const override { return "KRCustomLegendCommandEntryMarker"; }
    std::string entryType() const override { return "Marker"; }
    std::string settingsViewName() const override { return "Advanced Legend Entry-Marker"; }
    // The marker types in menu order (40 items, three separators).
    static KRMenuDescription pointStyleMenu();
    // "Point Style", "Point Size", "Point Color", "Line Width", "Fill Color", "Legend".
    void finishConnections() override;

    std::shared_ptr<VQDrawingBasic> imageForLegend(int64_t i, const VQRect& rect, double scale,
                                                   std::vector<KRClickRegion>* doubleClicks) override;

    // The fill colour is hidden for solid markers and lines, the line width
    // for the solid ones.
    void updatePointStyleVisibility();
    // Without the fill colour or line width where the marker takes none.
    std::vector<std::string> shownSettings() const override;
    static bool hidesFillColor(int32_t tag);
    static bool hidesLineWidth(int32_t tag);
    bool fillColorHidden() const { return fillColorHidden_; }
    bool lineWidthHidden() const { return lineWidthHidden_; }
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

    // Sliders: "Line Width" 0.25 to 10, "Point Size" 2 to 40; others −20 to 20.
    bool answers(KROwnerQuestion question) const override;
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;
    static VQBoundingRange markerSliderRange(const std::string& key);
    static double markerSliderValue(const std::string& key, double proposed);

    KRMenuInputController& pointStyle() const { return *pointStyle_; }
    KRNumberInputController& pointSize() const { return *pointSize_; }
    KRColorSelectorController& pointColor() const { return *pointColor_; }
    KRNumberInputController& lineWidth() const { return *lineWidth_; }
    KRColorSelectorController& fillColor() const { return *fillColor_; }

protected:
    Ptr makeScratchEntry() const override;
    void settingsViewLoaded(KRCustomLegendCommandEntry& scratch) override;

private:
    std::shared_ptr<KRMenuInputController> pointStyle_;
    std::shared_ptr<KRNumberInputController> pointSize_, lineWidth_;
    std::shared_ptr<KRColorSelectorController> pointColor_, fillColor_;
    bool fillColorHidden_ = false, lineWidthHidden_ = false;
};

class KRCustomLegendCommandEntryColor : public KRCustomLegendCommandEntryWithText {
public:
    KRCustomLegendCommandEntryColor();
    ~KRCustomLegendCommandEntryColor() override;
    std::string className() const override { return "KRCustomLegendCommandEntryColor"; }
    std::string entryType() const override { return "Color"; }
    std::string settingsViewName() const override { return "Advanced Legend Entry-Color"; }
    // "Color", "Legend", "Border".
    void finishConnections() override;
    // An entry stored before "Border" existed has none.
    void setFromPropertyList(const platform::PropertyList& value) override;
    std::shared_ptr<VQDrawingBasic> imageForLegend(int64_t i, const VQRect& rect, double scale,
                                                   std::vector<KRClickRegion>* doubleClicks) override;
    KRColorSelectorController& color() const { return *color_; }
    KRButtonInputController& border() const { return *border_; }

protected:
    Ptr makeScratchEntry() const override;

private:
    std::shared_ptr<KRColorSelectorController> color_;
    std::shared_ptr<KRButtonInputController> border_;
};

class KRCustomLegendCommandEntryPattern : public KRCustomLegendCommandEntryWithText {
public:
    KRCustomLegendCommandEntryPattern();
    ~KRCustomLegendCommandEntryPattern() override;
    std::string className() const override { return "KRCustomLegendCommandEntryPattern"; }
    std::string entryType() const override { return "Pattern"; }
    std::string settingsViewName() const override { return "Advanced Legend Entry-Pattern"; }
    // "Pattern", "Legend".
    void finishConnections() override;
    // The pattern in the square of the rectangle, cropped to its rounded
    // corners, outlined in the style's pen whenever its width allows.
    std::shared_ptr<VQDrawingBasic> imageForLegend(int64_t i, const VQRect& rect, double scale,
                                                   std::vector<KRClickRegion>* doubleClicks) override;
    KRPatternInputController& pattern() const { return *pattern_; }

protected:
    Ptr makeScratchEntry() const override;

private:
    std::shared_ptr<KRPatternInputController> pattern_;
};

class KRCustomLegendCommandEntryTitle : public KRCustomLegendCommandEntryWithText {
public:
    std::string className() const override { return "KRCustomLegendCommandEntryTitle"; }
    std::string entryType() const override { return "Title"; }
    std::string settingsViewName() const override { return "Advanced Legend Entry-Title"; }
    // "Legend".
    void finishConnections() override;
    // A "T" in the 11-point system font at the centre of the view.
    void updateMBGraphicView(MBGraphicView& view) override;

protected:
    Ptr makeScratchEntry() const override;
};
