#pragma once
// A colour-ramp variable: a document variable of type "Color Ramp" that
// defines a ramp by value intervals. Each line has a value range and a
// start and an end colour; the variable adds a linear or logarithmic scale
// and a default colour for values no line covers. From its lines it builds
// one interval ramp and keeps it until something changes. A logarithmic
// variable holds the natural logarithms of its ends and looks values up by
// their logarithms.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Schemes/KRColorByIndex.h"
#include "app/Model/Schemes/KRColorRamp.h"
#include "app/Model/Schemes/KRColorSchemePicker.h"
#include "app/Model/Schemes/KRSchemeLine.h"
#include "app/Model/Schemes/KRSchemeVariable.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Quartz/VQDrawingGroup.h"

class KRColumnLink;
class KRColorRampVariable;
class KRInputController;
class KRMenuInputController;
class KRRangeInputController;
class VQIntArrayContainer;
class VQFloatArrayContainer;

class KRColorRampVariableSingleLine : public KRSchemeLine {
public:
    using Ptr = std::shared_ptr<KRColorRampVariableSingleLine>;
    static constexpr const char* kDragType = "KRColorRampVariableLine";

    // Range "0,1", both colours black.
    static Ptr createNewFor(KRColorRampVariable* variable);
    static Ptr createNewCommandLineFor(KRColorRampVariable* variable) { return createNewFor(variable); }
    KRColorRampVariableSingleLine();
    ~KRColorRampVariableSingleLine() override;
    std::string className() const override { return "KRColorRampVariableSingleLine"; }
    std::string entryClassName() const override { return className(); }

    void setParent(KRColorRampVariable* variable);
    KRColorRampVariable* owningVariable() const;
    KRVariableLink* insideVariable() override;

    KRRangeInputController& range() const { return *range_; }
    KRRangeInputController& rangeController() const { return *range_; }
    VQBoundingRange valueRange();
    const VQColor& startColor() const { return fromColor_; }
    const VQColor& endColor() const { return toColor_; }
    void setStartColorRecordUndo(const VQColor& color, bool recordUndo);
    void setEndColorRecordUndo(const VQColor& color, bool recordUndo);
    void convertColors(VQColor (*convert)(const VQColor&));

    // "Range", "From Color", "To Color".
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void fillFromPropertyList(const platform::PropertyList& value) override;
    using KRSchemeLine::fillFromPropertyList;

    // "Range" for the range input; the colours are undone by their names.
    std::string nameForTarget(const KRDependencyBase& target) const override;
    void undoForTarget(const platform::PropertyList& record) override;

    void addLine();
    void removeLine();
    bool sliderHidden() const { return sliderHidden_; }
    void setSliderHidden(bool hidden);

    // The end slider: from this line's start to the next line's end (invalid for the last line).
    VQBoundingRange rangeForPopUpSlider();
    double currentValueForSlider();
    double valueForSliderRangeProposedValue(const VQBoundingRange& range, double proposed);
    // Moves the border between this interval and the next one.
    void sliderNewValueFirstTime(double value, bool firstTime);

    // A 10-row ramp from the start colour at 0 to the end colour at width - 1, drawn w x 1.
    VQDrawingGroup::Ptr swatchForWidth(double width, double height) const;

    // The line's controls on the variable's row: the range, the start colour,
    // the swatch, the end colour, the end slider, the minus and plus buttons.
    std::shared_ptr<platform::View> rowControls();

protected:
    std::vector<KRInputController*> lineInputs() const override;

private:
    std::shared_ptr<KRRangeInputController> range_;
    VQColor fromColor_, toColor_;
    bool sliderHidden_ = true;
    std::weak_ptr<platform::View> sliderView_;
};

class KRColorRampVariable : public KRSchemeVariable<KRVariable>, public KRColorRampSource {
public:
    using Ptr = std::shared_ptr<KRColorRampVariable>;
    using Lines = std::vector<KRColorRampVariableSingleLine::Ptr>;
    static constexpr const char* kType = "Color Ramp";

    static Ptr createColorRampFor(KRDocumentLink* document);
    static Ptr createFor(KRDocumentLink* document, const platform::PropertyList& propertyList);
    KRColorRampVariable();
    ~KRColorRampVariable() override;
    std::string className() const override { return "KRColorRampVariable"; }
    std::string type() const override { return kType; }
    std::string returnType() const override { return kType; }

    void finishConnections() override;

    Lines allLines() const { return linesOfType<KRColorRampVariableSingleLine>(); }
    int64_t indexOfLine(const KRColorRampVariableSingleLine* line) const { return indexOfListLine(line); }
    KRColorRampVariableSingleLine::Ptr addLineAfter(const KRColorRampVariableSingleLine* line);
    // Refused (with a beep and a report) for the only line.
    bool removeLine(const KRColorRampVariableSingleLine::Ptr& line);
    KRColorRampVariableSingleLine::Ptr lineAt(int64_t index) const {
        return lineOfTypeAt<KRColorRampVariableSingleLine>(index);
    }

    KRMenuInputController& linOrLog() const { return *linOrLog_; }
    bool logarithmic() const;
    const VQColor& defaultColor() const { return defaultColor_; }
    void setDefaultColorRecordUndo(const VQColor& color, bool recordUndo);

    // ---- the ramp and colouring ----
    KRColorRamp::Ptr colorRamp() override;
    std::string colorRampName() const override { return name(); }
    using KRDocumentListener::clearCache;
    void clearCache() override;
    std::optional<VQColor> colorForValueLabel(std::optional<double> value, const std::optional<std::string>& label);
    std::shared_ptr<KRColorFromList> coloringBasedOnWhichRowsCountForRows(KRColumnLink* column,
                                                                         const VQIntArrayContainer* rows,
                                                                         int64_t count);
    std::shared_ptr<KRColorFromList> coloringBasedOnMaxNumber(KRColumnLink* column, int64_t count) {
        return coloringBasedOnWhichRowsCountForRows(column, nullptr, count);
    }
    std::shared_ptr<KRColorFromList> coloringBasedOnWhichRows(KRColumnLink* column, const VQIntArrayContainer* rows) {
        return coloringBasedOnWhichRowsCountForRows(column, rows, 0);
    }
    std::shared_ptr<VQFloatArrayContainer> colorsForColumnWhichRows(KRColumnLink* column,
                                                                    const VQIntArrayContainer* rows);
    std::vector<VQColor> representativeColors(int64_t count);
    // The ramp drawn over the width: a bitmap of w x 1 values from minV to maxV.
    VQDrawingGroup::Ptr previewForSize(double width, double height);
    void setAllColorsToCMYK();
    void setAllColorsToRGB();
    void setAllColorsToGrayscale();

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void fillFromPropertyList(const platform::PropertyList& value) override;

    bool answers(KROwnerQuestion question) const override;
    // The scale menu's steps are replayed on it directly.
    void recordUndoFor(KRDependencyBase& target, const std::string& operation, const platform::PropertyList& argument) override;

    // Each line's controls, then the scale, the default colour and the preview.
    std::vector<RowLine> rowLines() override;
    void adjustView() override;
    // Every line but the last shows its end slider.
    void updateSliderVisibility();

protected:
    LinePtr newLine() override;
    void lineCountChanged(int64_t before, int64_t count) override;
    void linesRearranged() override { updateSliderVisibility(); }
    // A step for a line that is gone is reported.
    LinePtr lineForUndo(int64_t index) const override;

private:
    // The value looked up in the ramp: its natural logarithm when logarithmic.
    double lookUp(double value) const;

    std::shared_ptr<KRMenuInputController> linOrLog_;
    VQColor defaultColor_;
    std::shared_ptr<KRColorRampRGBIntervals> cachedColorRamp_;
    bool colorRampUpToDate_ = false;
    bool connectionsFinished_ = false;
};
