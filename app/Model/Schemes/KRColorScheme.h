#pragma once
// A colour scheme: a document variable of type "Color Scheme" that turns
// values into colours through an ordered list of rule lines (each matching
// a value, a range or a text pattern, with a colour and a title). Drawing
// commands that colour rows by a column ask it for colourings; the palette
// picker and suggestions refill its lines. Every colour it hands out has
// its alpha multiplied by the scheme's opacity.
//
// Lines live in a draggable list whose delegate is the scheme. Line index
// results are cached per column change serial and row count until any
// change of a line, of the list or of the opacity.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRInputOwner.h"
#include "app/Model/Schemes/KRColorByIndex.h"
#include "app/Model/Schemes/KRColorSchemePicker.h"
#include "app/Model/Schemes/KRColorSchemeSingleLine.h"
#include "app/Model/Schemes/KRSchemeVariable.h"
#include "shared/Quartz/VQDrawingGroup.h"

class AmbrelColumn;
class KRColumnLink;
class KRNumberInputController;
class VQIntArrayContainer;
class VQFloatArrayContainer;

// A line's colour and title for legends ("Color", "Title", "Controller", "Line Controller").
struct KRColorSchemeColorAndTitle {
    VQColor color;
    std::string title;
    KRColorSchemeSingleLine* line = nullptr;
};

class KRColorScheme : public KRSchemeVariable<KRVariable>, public KRColorSchemePickerDelegate {
public:
    using Ptr = std::shared_ptr<KRColorScheme>;
    using Lines = std::vector<KRColorSchemeSingleLine::Ptr>;
    static constexpr const char* kType = "Color Scheme";

    // A new scheme with opacity "1" and one default line, its document set.
    static Ptr createColorSchemeFor(KRDocumentLink* document);
    static Ptr createFor(KRDocumentLink* document, const platform::PropertyList& propertyList);
    KRColorScheme();
    ~KRColorScheme() override;
    std::string className() const override { return "KRColorScheme"; }
    std::string type() const override { return kType; }
    std::string returnType() const override { return kType; }
    std::string description() const override;

    void finishConnections() override;

    // ---- lines ----
    Lines allLines() const { return linesOfType<KRColorSchemeSingleLine>(); }
    int64_t indexOfLine(const KRColorSchemeSingleLine* line) const { return indexOfListLine(line); }
    KRColorSchemeSingleLine::Ptr addLineAfter(const KRColorSchemeSingleLine* line);
    // Refused (with a beep) for the only line.
    bool removeLine(const KRColorSchemeSingleLine::Ptr& line);
    using KRDocumentListener::clearCache;
    void clearCache() override;

    // ---- opacity ----
    KRNumberInputController& transparencySlider() const { return *transparencySlider_; }
    // 1 for no number or a number that is not finite; else limited to 0..1.
    double globalAlpha();
    VQColor withOpacity(const VQColor& color);

    // ---- property lists ----
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void fillFromPropertyList(const platform::PropertyList& value) override;

    // ---- colour spaces ----
    void setAllColorsToCMYK();
    void setAllColorsToRGB();
    void setAllColorsToGrayscale();

    // ---- colours for others ----
    std::vector<VQColor> colors();
    std::vector<VQColor> representativeColors(int64_t count);
    // 4 x n floats: each line's red, green, blue and alpha, opacity applied; cached.
    std::shared_ptr<VQFloatArrayContainer> colorArray();
    std::vector<KRColorSchemeColorAndTitle> colorsAndTitles();

    // ---- matching ----
    std::vector<KRSchemeRule> rules();
    std::optional<VQColor> colorForValueLabel(std::optional<double> value, const std::optional<std::string>& label);
    std::shared_ptr<VQIntArrayContainer> matchColorsBasedOnMaxNumber(KRColumnLink* column, int64_t n);
    std::shared_ptr<VQIntArrayContainer> matchColorsBasedOnWhichRows(KRColumnLink* column,
                                                                     const VQIntArrayContainer* rows);
    std::shared_ptr<KRColorByIndexDiscrete> coloringBasedOnMaxNumber(KRColumnLink* column, int64_t n);
    std::shared_ptr<KRColorByIndexDiscrete> coloringBasedOnWhichRows(KRColumnLink* column,
                                                                    const VQIntArrayContainer* rows);
    // 4 x m floats per selected row, the line colours without the opacity; -1 for no line.
    std::shared_ptr<VQFloatArrayContainer> colorsForColumnWhichRows(KRColumnLink* column,
                                                                   const VQIntArrayContainer* rows);

    // One group per line that takes points (colour with opacity, title, scalars).
    std::vector<KRSchemePointGroup> splitPointsPointScalarVariableColumn(const VQContainerPointCollection2D& points,
                                                                         const VQDoubleArrayContainer* scalars,
                                                                         KRColumnLink* column);

    // ---- suggestions ----
    // Replaces the lines by a suggestion's entries in one undo step (colours kept).
    void selectColorScheme(const platform::PropertyList& suggestion);
    // Lines built from one column (no undo), coloured along the rainbow ramp.
    void setContentFromColumn(AmbrelColumn* column);

    // ---- preview ----
    // Colours side by side in the rectangle: square tiles unless they do not fit.
    static VQDrawingGroup::Ptr tileGroup(const std::vector<VQColor>& colors, const VQRect& frame);
    VQDrawingGroup::Ptr previewForSize(double width, double height);

    // ---- palette picker ----
    KRColorSchemePicker& colorSchemePicker();
    int64_t howManyColorsToPick(KRColorSchemePicker& picker) override;
    void pickedColorSchemeFromPicker(const std::vector<VQColor>& colors, KRColorSchemePicker& picker) override;
    bool answersColorPickerColorRange() const override { return true; }
    std::optional<std::pair<VQColor, VQColor>> colorPickerColorRange(KRColorSchemePicker& picker) override;
    bool answersCurrentColorList() const override { return true; }
    std::optional<std::vector<VQColor>> currentColorList(KRColorSchemePicker& picker) override;
    KRDocumentLink* pickerDocument() override { return document(); }

    // ---- the inputs' owner ----
    bool answers(KROwnerQuestion question) const override;
    void recordUndoFor(KRDependencyBase& target, const std::string& operation, const platform::PropertyList& argument) override;
    VQBoundingRange rangeOfSliderFor(KRNumberInputController&) override { return VQBoundingRange{0.1, 1, false, true}; }
    double valueForSliderForRangeProposedValue(KRNumberInputController&, const VQBoundingRange&,
                                               double proposed) override;
    KRVariable* insideVariable() override { return this; }

    // ---- the line list's delegate ----
    // Not while the scheme is locked, and never the last line.
    bool canRemoveEntriesFromController(const std::vector<VQEntryPtr>& entries,
                                        VQDraggableViewsController& controller) override;

    // ---- the row ----
    // A line per rule (its colour well, kind and input), the opacity and the palettes.
    std::vector<RowLine> rowLines() override;
    // The rows' lines follow the rules.
    void adjustView() override;

protected:
    LinePtr newLine() override;
    void lineCountChanged(int64_t before, int64_t count) override;
    void linesRearranged() override;

private:
    KRColorSchemeSingleLine::Ptr lineAt(int64_t index) const { return lineOfTypeAt<KRColorSchemeSingleLine>(index); }
    std::vector<VQColor> lineColors(bool applyOpacity);
    std::shared_ptr<KRColorByIndexDiscrete> coloringOf(std::shared_ptr<VQIntArrayContainer> indices);

    std::shared_ptr<KRColorSchemePicker> colorSchemePicker_;
    std::shared_ptr<KRNumberInputController> transparencySlider_;
    int64_t cachedSerialNumber_ = -1;
    int64_t cachedNumber_ = 0;
    std::shared_ptr<VQIntArrayContainer> cachedColorResult_;
    std::shared_ptr<VQFloatArrayContainer> cachedColorArray_;
    bool connectionsFinished_ = false;
};
