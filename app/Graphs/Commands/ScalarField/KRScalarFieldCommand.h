#pragma once
// The scalar field command ("Scalar Field"): x, y and value columns of the
// table (one node per row, a uniform grid given by origin, size and steps,
// or coordinate lists) made into a field on a uniform or structured grid and
// drawn as a colour image and contour lines.
//
//   KRScalarFieldCommand.cpp        settings, stored form, older keys, changes, cache levels
//   +Grid.cpp                       the grid from the columns and settings
//   +Mesh.cpp                       the mesh from the grid and the values; ranges
//   +Coloring.cpp                   predefined ramps and the colour image
//   +Values.cpp                     grid lines and node values
//   +Drawing.cpp                    the drawing: colour layer, grid, values, contours
//   +Panel.cpp                      the row's sections' states, the icon, the ramp pictures
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/ScalarField/KRScalarFieldCache.h"
#include "app/Model/CommandBase/KRDerivedDataGuard.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "shared/Classes/Box2D.h"
#include "app/Model/Schemes/KRColorRamp.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQDrawingStyleFont.h"
#include "shared/Variables/2D/Path2D/Path2D.h"

class MutableCharacterArray;
class MutableDoubleArray;

class KRButtonInputController;
class KRColorSelectorController;
class KRColorMapInputController;
class KRColumnSelectorController;
class KRFontInputController;
class KRLineStyleInputController;
class KRMaskInputController;
class KRMenuInputController;
struct KRMenuEntry;
class KRNumberInputController;
class KRNumberListInputController;
class KRPointInputController;
class KRRangeInputController;
class KRSegmentedInputController;
class KRStyleSettings;
class KRTextInputController;
class KRVariableSelectorController;
class VQContainer;
class VQContainerMesh2D;
class VQDrawingBasic;
namespace platform {
class Menu;
}  // namespace platform

class KRScalarFieldCommand : public KRDrawingCommand, public MBGraphicViewDelegate {
public:
    // "Layout" tags.
    static constexpr int32_t kLayoutColumnLists = 1;
    static constexpr int32_t kLayoutUniform = 6;
    static constexpr int32_t kLayoutCoordinateLists = 7;
    // Scattered (x, y, value) rows, triangulated and sampled on a uniform grid.
    static constexpr int32_t kLayoutScattered = 8;
    static constexpr const char* kNotAGrid =
        "the X and Y values do not form a grid (no four neighbouring nodes have values); for scattered points choose "
        "the layout \"Scattered Points\"";
    static constexpr const char* kNoArea =
        "the scattered points span no area: at least three points not on one line are needed";
    // Grids of more nodes get no mesh.
    static constexpr int64_t kNodeLimit = 10'000'000;

    KRScalarFieldCommand();
    ~KRScalarFieldCommand() override;
    std::string className() const override { return "KRScalarFieldCommand"; }
    std::string type() const override { return "Scalar Field"; }
    // The name of the "Value" column, "Nothing" without one.
    std::string rowTitle() const override;

    void createForCommandLine() override;
    void finishConnections() override;

    // ---- settings ----
    KRMenuInputController& layout() const { return *layout_; }
    KRMenuInputController& colVsRow() const { return *colVsRow_; }
    KRPointInputController& uniformOrigin() const { return *uniformOrigin_; }
    KRPointInputController& uniformSize() const { return *uniformSize_; }
    KRNumberListInputController& uniformStep() const { return *uniformStep_; }
    KRMenuInputController& contourValueOption() const { return *contourValueOption_; }
    KRColumnSelectorController& contourValuesColumn() const { return *contourValuesColumn_; }
    KRNumberListInputController& contourValuesList() const { return *contourValuesList_; }
    KRNumberInputController& contourValueStride() const { return *contourValueStride_; }
    KRLineStyleInputController& contourLineStyle() const { return *contourLineStyle_; }
    KRButtonInputController& cubicBeforeContouring() const { return *cubicBeforeContouring_; }
    KRMenuInputController& contourDrawValuesTextOption() const { return *contourDrawValuesTextOption_; }
    KRButtonInputController& includeColoring() const { return *includeColoring_; }
    KRButtonInputController& includeGrid() const { return *includeGrid_; }
    KRButtonInputController& includeValues() const { return *includeValues_; }
    KRButtonInputController& includeContouring() const { return *includeContouring_; }
    KRFontInputController& contourFont() const { return *contourFont_; }
    KRColumnSelectorController& x() const { return *x_; }
    KRColumnSelectorController& y() const { return *y_; }
    KRColumnSelectorController& xOrder() const { return *xOrder_; }
    KRColumnSelectorController& yOrder() const { return *yOrder_; }
    KRColumnSelectorController& xList() const { return *xList_; }
    KRColumnSelectorController& yList() const { return *yList_; }
    KRMenuInputController& xyListType() const { return *xyListType_; }
    KRColumnSelectorController& value() const { return *value_; }
    KRMaskInputController& mask() const { return *mask_; }
    KRVariableSelectorController& rampVariable() const { return *ramp_; }
    KRMenuInputController& predefinedRamp() const { return *predefinedRamp_; }
    KRRangeInputController& predefinedRampRange() const { return *predefinedRampRange_; }
    // The colour map of the field's colours: "Predefined Ramp" (tag 1, the
    // predefined ramp decides), one of the document's colour maps, or a new
    // discrete colour map made on the spot. A chosen "Ramp" variable comes first.
    KRColorMapInputController& colorMap() const { return *colorMap_; }

    // The shared font-style menu of both fonts: {"Tag", "Title"} entries,
    // an empty dictionary for the separator.
    static const platform::PropertyList& fontStyleMenu();
    bool answers(KROwnerQuestion question) const override;
    // "X Order" and "Y Order" take text columns only; the others follow their own flags.
    int32_t columnSelectorAllowColumnReason(KRColumnSelectorController& selector, KRColumnLink& column,
                                            std::string& reason) override;
    // Only "Value" takes a variable column, and only one holding a mesh.
    bool columnSelectorAllowVariableReason(KRColumnSelectorController& selector, KRColumnLink& column,
                                           std::string& reason) override;
    // Border widths 0 to 5 in halves, the label stride 1 to 10, the label
    // spacing 10 to 300 points; the base's for the others.
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;
    // "minV,maxV" for "Predefined Ramp Range".
    std::string defaultStringForRange(KRRangeInputController& input) override;
    bool coloringOpen() const { return coloringOpen_; }
    bool contouringOpen() const { return contouringOpen_; }

    // ---- stored form ----
    // The base's list plus the four open flags.
    platform::PropertyList propertyList(const platform::PropertyList& saveInformation) override;
    platform::PropertyList propertyList() { return propertyList(platform::PropertyList()); }
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    // Older "Layout" tags 2 to 5, "Contour Draw Values", a missing "Cubic
    // Before Contouring" and a missing "Contour Value Option" converted.
    static platform::PropertyList convertOldPropertyList(const platform::PropertyList& list);

    // ---- changes and cache levels ----
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    bool iconMarkedChanged() const { return iconChangedFlag_; }
    void clearIconMark() { iconChangedFlag_ = false; }
    void clearContours();
    void clearMesh();
    void clearGridCache();
    void resetCache();
    const KRScalarFieldCache& cache() const { return cache_; }
    KRDerivedDataGuard& lockForDerivedData() { return derivedDataGuard_; }

    // ---- the grid (+Grid.cpp) ----
    void updateGrid();

    // ---- the mesh and ranges (+Mesh.cpp) ----
    void updateCacheXLinearYLinear(bool xLinear, bool yLinear);
    void updateDataXLinearYLinear(bool xLinear, bool yLinear) override { updateCacheXLinearYLinear(xLinear, yLinear); }
    VQBoundingRange domainRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    VQBoundingRange valueRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    // The cached mesh for the axis kinds, none when it is not cached.
    std::shared_ptr<VQContainer> containerForAxes(bool xLinear, bool yLinear) const;
    // What a colour map chosen for this field colours: the mesh for the
    // graph's axes, brought up to date; none without values.
    std::shared_ptr<VQContainer> containerToDraw() override;
    std::optional<platform::PropertyList> xCategoryInfo() const override;
    std::optional<platform::PropertyList> yCategoryInfo() const override;
    // From the grid the data step built (a query never rebuilds it).
    bool xIsCategories() const override;
    bool yIsCategories() const override;

    // "Add Color Ramp", "Extract All Contour Data", then the common end.
    std::shared_ptr<platform::Menu> gearMenuFor() override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // ---- columns offered to the table (+Columns.cpp) ----
    // "X Location", "Y Location", a separator, "Contour X", "Contour Y", "Contour Value".
    std::vector<std::string> columnNamesExtractedFromCommand() override;
    // The description of an offered column, kept until its cache level
    // goes; {"Circular"} for a request from inside one.
    std::optional<KRDerivedColumn> derivedColumnWithName(const std::string& name) override;
    // The three contour columns appended to the table (one undo step).
    void appendContourColumns();

    // ---- ramps and the colour image (+Coloring.cpp) ----
    // The ramp in use: the "Ramp" variable's, else the predefined ramp over
    // "Predefined Ramp Range" of the linear mesh; none without a mesh or a
    // finite range.
    KRColorRamp::Ptr ramp();
    KRColorRamp::Ptr colorRamp() { return ramp(); }
    // A colour ramp legend after this command, on its axes, showing its ramp
    // (undo "Add Ramp"); none in a read-only document or outside a graph.
    std::shared_ptr<DataDrawingCommand> createColorRampCommand();
    static KRColorRamp::Ptr defaultRampNumberMinMax(int32_t number, double minV, double maxV);
    // The built-in ramps by their numbers, as the "Predefined Ramp" menu lists them.
    static std::shared_ptr<const std::vector<KRMenuEntry>> predefinedRampMenu();
    // The mesh with the natural logarithm of its values (uniform meshes
    // stored whole, structured meshes); other meshes unchanged.
    static std::shared_ptr<VQContainer> computeLogOfMesh(const std::shared_ptr<VQContainer>& mesh);
    // A uniform, structured or triangle mesh coloured into a bitmap node
    // placed in drawing coordinates (x·scaleX + shiftX); none when nothing
    // shows. With `includeHQ` it is wrapped in a group that magnified views
    // redraw from the full-resolution bitmap.
    static std::shared_ptr<VQDrawingBasic> convertToGraphic(const std::shared_ptr<VQContainer>& mesh, double shiftX,
                                                            double shiftY, double scaleX, double scaleY,
                                                            const Box2D& drawingBox, const KRColorRamp* ramp,
                                                            int interpolation, bool sparsify, float opacity,
                                                            bool includeHQ = false);
    // The colour layer for the information: a group cropped to the graph region.
    std::shared_ptr<VQDrawingGroup> computeMeshPortionSmooth(const VQ1DAdezDrawingInfo* info,
                                                             const std::shared_ptr<VQContainer>& mesh,
                                                             const KRColorRamp::Ptr& ramp);
    // The colour image for an information with a logarithmic axis.
    static std::shared_ptr<VQDrawingBasic> imageOnLogarithmicAxes(const VQ1DAdezDrawingInfo& info,
                                                                  const std::shared_ptr<VQContainer>& mesh,
                                                                  const KRColorRamp& ramp);
    // How often the cached colour image was painted afresh (for tests).
    int64_t bitmapPaintCount() const { return bitmapPaintCount_; }

    // A path of the field's coordinates in drawing units: scaled on linear
    // axes; on a logarithmic axis cut to the positive side first and moved
    // point by point. None when nothing can be mapped.
    static std::shared_ptr<VQContainerPath2D> inDrawingUnits(const VQContainerPath2D& path,
                                                             const VQ1DAdezDrawingInfo& info);

    // ---- grid lines and node values (+Values.cpp) ----
    // Lines joining neighbouring nodes of the mesh (the wire frame of a
    // triangle mesh), in the "Grid Line Style"; none without lines.
    std::shared_ptr<VQDrawingBasic> computeGridLines(const VQ1DAdezDrawingInfo& info,
                                                     const std::shared_ptr<VQContainer>& mesh);
    // The node values as texts, prefix and suffix around the formatted number.
    std::shared_ptr<VQDrawingGroup> computeValues(const VQ1DAdezDrawingInfo& info,
                                                  const std::shared_ptr<VQContainer>& mesh);
    // The number format of a formatter tag (significant, fixed, scientific,
    // engineering digits, currency 201–204, the pattern `formatString` for
    // 1000) with the style sheet's separators, the texts put around it.
    static std::function<std::string(double)> numberFormatter(int32_t tag, const std::string& formatString,
                                                              const std::string& prefix, const std::string& suffix,
                                                              const KRStyleSettings* style = nullptr);
    // The graph's style sheet; none outside a graph.
    const KRStyleSettings* styleSettings() const;

    // ---- contour labels and hover (+Labels.cpp) ----
    // A contour in drawing coordinates with gaps and its value written in
    // them along the line; none when nothing of the line remains.
    static std::shared_ptr<VQDrawingGroup> labelledContour(const Path2D& path, const std::string& text,
                                                           const VQDrawingStyleFont::Ptr& font, double borderRadius,
                                                           const std::optional<VQColor>& borderColor,
                                                           const VQDrawingStyleCurve::Ptr& lineStyle,
                                                           double minLength, double stride);
    // Every k-th contour is labelled; 0 for none.
    int64_t contourLabelStride() const;
    // The contours cropped to the graph region, labelled by the settings.
    std::shared_ptr<VQDrawingGroup> contourLayer(const VQ1DAdezDrawingInfo& info, const KRColorRamp* ramp);
    // The value of the uniform mesh's node nearest the point.
    platform::PropertyList hoverInfoForPoint(_Point2D point, double maximumDistance,
                                             const VQ1DAdezDrawingInfo& info) override;

    // ---- drawing (+Drawing.cpp) ----
    // The contour levels of the "Contour Value Option" for the ramp's range.
    std::vector<double> contourLevels(const KRColorRamp* ramp);
    // The contours of the linear mesh at those levels inside its value
    // range, traced again only when the levels change; at most 3,000,000
    // points (the cache then says it was cut short).
    const std::vector<KRScalarFieldContour>& contours(const KRColorRamp* ramp);
    // A uniform mesh with cells large on screen resampled over its visible
    // part; any other mesh, or one that needs no refinement, unchanged.
    static std::shared_ptr<VQContainer> refineMesh(const std::shared_ptr<VQContainer>& mesh, bool xCategories,
                                                   bool yCategories, const VQ1DAdezDrawingInfo& info);
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info,
                                                                KRDrawingScratch& scratch) override;

    // ---- the row's sections, the icon and the ramp pictures (+Panel.cpp) ----
    // The four sections of the row's lines, from the top.
    enum class Section { Coloring = 0, Grid = 1, Values = 2, Contouring = 3 };
    static constexpr double kIconSize = 128, kSwatchWidth = 72, kSwatchHeight = 14;
    // "Wrong type - %@" for a twin of another kind.
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    // "toggleColoring:", "toggleGrid:", "toggleValues:", "toggleContour:".
    static std::optional<Section> sectionOfToggleAction(const std::string& action);
    void toggleSection(Section section, bool open);
    bool sectionOpen(Section section) const;
    // The section's title in the row's lines ("Coloring", "Grid", "Values",
    // "Contouring") and the toggle action its triangle sends; the section of a title.
    static const char* sectionTitle(Section section);
    static const char* sectionToggleAction(Section section);
    static std::optional<Section> sectionTitled(const std::string& title);
    // The row's sections open and close with the saved flags above.
    bool panelSectionOpen(const std::string& section) const override;
    // "Refine Grid" has no line while the drawing offers no refinement (a
    // mesh that is not uniform, or a logarithmic axis): no gap is left.
    bool settingLineKeptOut(const std::string& name) const override;
    void setPanelSectionOpen(const std::string& section, bool open) override;
    bool gridOpen() const { return gridOpen_; }
    bool valuesOpen() const { return valuesOpen_; }
    // The 128 × 128 picture of the field: its colour image and contours.
    std::shared_ptr<VQDrawingGroup> iconGraphic();
    int iconInterpolation(const VQContainer& mesh) const;
    // The row's icon: the picture above, made again only when a setting it
    // shows or the field itself changed; none without a field (the kind's picture).
    std::shared_ptr<VQDrawingGroup> rowIconDrawing() override;
    bool respondsToUpdate() const override { return true; }
    void updateMBGraphicView(MBGraphicView& view) override;
    std::string delegateClassName() const override { return className(); }
    // The items of the predefined-ramp menu show a 72 × 14 picture of
    // their ramp (made once per ramp for the process) beside their titles,
    // which stay the names a reader and a choice by name go by. Every menu
    // filled from predefinedRampMenu() gets them.
    static void substituteItemsInMenu(platform::Menu* menu);
    static std::string rampSwatchName(int32_t tag);
    static std::shared_ptr<VQDrawingGroup> rampSwatch(int32_t tag);

private:
    // A layer is drawn when switched on and its "Display …" choice allows
    // it: 2 only outside magnified boxes, 3 only inside them.
    static bool layerIsShown(KRButtonInputController& include, KRSegmentedInputController& display,
                             bool fromMagnifyCommand);
    void markIconChanged() { iconChangedFlag_ = true; }
    bool changeIsIgnored(KRDependencyBase* supplier) const;
    void clearContoursIfLevelsChanged(KRDependencyBase* supplier);
    // The three grid paths of updateGrid.
    void updateGridFromColumnLists();
    void updateGridUniform();
    void updateGridCoordinateLists();
    void updateGridScattered();   // (+Scattered.cpp)
    // The values of the scattered rows on the grid's nodes; false when the layout is not the scattered one.
    bool sampleScattered(MutableDoubleArray& values, MutableCharacterArray& has, const std::function<bool(int64_t)>& usable,
                         const std::function<double(int64_t)>& valueAt);
    void updateGridFromMeshColumn(KRColumnLink& column);
    // The mesh a variable column holds; none for any other column.
    static std::shared_ptr<VQContainer> meshOfColumn(KRColumnLink& column);
    void buildMesh();
    KRDerivedColumn locationColumn(bool x);
    // 0 x, 1 y, 2 the level.
    KRDerivedColumn contourColumn(int which);

    std::shared_ptr<KRMenuInputController> layout_, colVsRow_, interpolationOption_, contourValueOption_,
        contourDrawValuesTextOption_, contourValueFormatter_, valueAlignment_, valueFormatterOption_, xyListType_,
        predefinedRamp_;
    std::shared_ptr<KRPointInputController> uniformOrigin_, uniformSize_, valueOffset_;
    std::shared_ptr<KRNumberListInputController> uniformStep_, contourValuesList_;
    std::shared_ptr<KRButtonInputController> refineGrid_, cubicBeforeContouring_, includeColoring_, includeGrid_,
        includeValues_, includeContouring_;
    std::shared_ptr<KRColumnSelectorController> contourValuesColumn_, x_, xOrder_, y_, yOrder_, xList_, yList_,
        value_;
    std::shared_ptr<KRNumberInputController> contourValueStride_, contourDrawValuesTextStride_, contourLabelSpacing_,
        contourValueWidth_, valueBorderWidth_;
    std::shared_ptr<KRLineStyleInputController> contourLineStyle_, gridLineStyle_;
    std::shared_ptr<KRFontInputController> contourFont_, valuesFont_;
    std::shared_ptr<KRTextInputController> contourValueFormatString_, valueFormatterPrefix_, valueFormatterSuffix_,
        valueFormatterString_;
    std::shared_ptr<KRColorSelectorController> contourValueBorderColor_, valueBorderColor_;
    std::shared_ptr<KRSegmentedInputController> displayColoring_, displayIncludeGrid_, displayIncludeValues_,
        displayIncludeContouring_;
    std::shared_ptr<KRMaskInputController> mask_;
    std::shared_ptr<KRVariableSelectorController> ramp_;
    std::shared_ptr<KRRangeInputController> predefinedRampRange_;
    std::shared_ptr<KRColorMapInputController> colorMap_;

    bool coloringOpen_ = false, gridOpen_ = false, valuesOpen_ = false, contouringOpen_ = false;
    bool iconChangedFlag_ = true;
    // The row's icon and the field it was drawn from.
    std::shared_ptr<VQDrawingGroup> rowIcon_;
    std::shared_ptr<VQContainer> rowIconMesh_;
    KRScalarFieldCache cache_;
    // The colour image of the last cached-path drawing and what it was made from.
    std::shared_ptr<VQDrawingBasic> cachedBitmapVersion_;
    std::optional<KRScalarFieldBitmapKey> cachedBitmapVersionInput_;
    int64_t bitmapPaintCount_ = 0;
    KRDerivedDataGuard derivedDataGuard_;
};
