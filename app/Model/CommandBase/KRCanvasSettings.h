#pragma once
// The canvas of a graph, always the second entry of its command list (type
// "Canvas Settings"): the size of the drawing (the view's, or a size in
// length units with a magnification), margin overrides, the plot title and
// its spacing, and the background, axis background and foreground fills.
// It owns the table of length units every length setting accepts.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/CommandBase/DataDrawingCommand.h"

class KRButtonInputController;
class KRFillStyleInputController;
class KRFontInputController;
class KRMenuInputController;
class KRNumberInputController;
class KRPointInputController;
class KRTokenInputController;
class VQDrawingBasic;
struct VQRect;

class KRCanvasSettings : public DataDrawingCommand {
public:
    KRCanvasSettings();
    ~KRCanvasSettings() override;
    std::string className() const override { return "KRCanvasSettings"; }
    std::string type() const override { return "Canvas Settings"; }
    std::string imageName() const override { return "Canvas"; }
    std::string titleWithoutListPosition() const override { return "Canvas"; }
    std::string rowTitle() const override { return "Canvas"; }
    std::optional<std::string> helpDocument() const override { return std::string("Settings/Canvas"); }
    bool canBeDragged() const override { return false; }
    int64_t memoryUsed() const override { return 0; }

    // Points per unit: "Inch", "in", "inch", "inches" 72; "cm"; "mm"; "px", "pts", "points" 1.
    static const std::map<std::string, double>& knownLengthConstants();

    void createForCommandLine() override;
    void finishConnections() override;
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

    // (0, 0) when the drawing follows its view; otherwise each side made
    // positive and held in [3, 100000] points (NaN gives 3).
    // The drawing size the settings fix, or (0, 0) to take the view's; a
    // size that cannot be worked out, or that no drawing can have, is said.
    static constexpr double kSmallestSide = 3, kLargestSide = 100000;
    std::pair<double, double> overwriteSizeWith();
    bool drawingSizeSpecified() { return overwriteSizeWith() != std::pair<double, double>{0, 0}; }
    // The magnification tag in percent; "Actual" (100000) shows the drawing
    // at its physical size on the screen of the given pixels and
    // millimetres across (1 without a screen).
    double drawingMagnification(std::optional<std::pair<double, double>> screenPixelsAndMillimetres = std::nullopt);
    static double actualSizeMagnification(double pixelsWide, double millimetresWide);
    // Whether a fixed drawing size is computed from the document's animated
    // variable, directly or through other values: the frames of a movie
    // must all have one size.
    bool sizeDependsOnAnimationParameter();

    // Title spacing for a title font's line height.
    double spaceAbovePlotTitle(double lineHeight) const;
    double spaceBelowPlotTitle(double lineHeight) const;
    bool hasTitle();
    std::string titleString();
    int64_t howManyLinesInTitle();
    // The height the title takes: space above, the spacings, the cap height,
    // the extra lines and the space below of the title font.
    double spaceForPlotTitle(double fontSpaceAbove, double capHeight, double lineHeight, double fontSpaceBelow);
    // The same with the metrics of the title font the title is drawn in.
    double spaceForPlotTitle();
    // The horizontal anchor of the title (x) and its alignment (0 left, 1 right, 2 centred).
    std::pair<double, int> titleAnchor(double graphX, double graphWidth, double drawX, double drawWidth) const;

    // Margin overrides: the graph's own margin m unless the setting gives a
    // finite number (with "Width" and "Height" the drawing size), held in
    // [-10000, 10000].
    double modifySpaceOnLeft(double m, std::pair<double, double> drawingSize);
    double modifySpaceOnRight(double m, std::pair<double, double> drawingSize);
    double modifySpaceAbove(double m, std::pair<double, double> drawingSize);
    double modifySpaceBelow(double m, std::pair<double, double> drawingSize);
    bool shouldExportBackground() const;

    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    // The exact space under the title by points, within its slider's limits.
    std::optional<StepperSteps> stepperStepsFor(const std::string& name) const override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;
    std::optional<std::string> stringForSpotLight() const override;

    // ---- stored sizes (KRCanvasSettings+StoredSizes.cpp) ----
    // The size texts the user keeps for every graph (the user default
    // "Stored Canvas Sizes"), read once per process.
    static constexpr const char* kStoredSizesKey = "Stored Canvas Sizes";
    static std::vector<std::string>& storedSizes();
    // The menu of the gear beside the drawing size: "Add size to menu" or,
    // for a size kept already, "Remove size from menu"; the sizes kept; "Help".
    std::shared_ptr<platform::Menu> storedSizesMenu();
    void addSizeToMenu();
    void removeSizeFromMenu();
    // The drawing size set to a kept text, one undo step.
    void setSizeFromMenu(const std::string& size);
    // The drawing size's line has the gear of the stored sizes at its right end.
    std::shared_ptr<platform::View> settingControl(const std::string& name) override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // ---- the canvas's drawings (KRCanvasSettings+Drawing.cpp) ----
    // The full background, the axis background and the foreground of a
    // rectangle: a filled rectangle for a colour fill, none when no fill is
    // chosen or its colour is fully transparent; any other kind (gradients,
    // a picture, noise) is the fill setting's own drawing cropped to the
    // rectangle.
    std::shared_ptr<VQDrawingBasic> addBackground(const VQRect& rect, bool resolutionIndependent) const;
    std::shared_ptr<VQDrawingBasic> addAxisBackground(const VQRect& rect, bool resolutionIndependent) const;
    std::shared_ptr<VQDrawingBasic> addForeground(const VQRect& rect, bool resolutionIndependent) const;
    // The plot title placed by its alignment, the baseline of its lowest
    // line the spacing below the title and the font's space below above y
    // (earlier lines stack upwards); none without a title.
    std::shared_ptr<VQDrawingBasic> plotTitleForGraphRegion(const VQRect& graphRegion, const VQRect& drawRect,
                                                            double y);
    // The kind of the drawn title's hit region: the context menu there
    // offers the title's font ("Title font"), a double click edits the title.
    static constexpr const char* kTitleHitType = "Change Plot Title";
    void addToContextMenuInfo(platform::Menu& menu, const std::string& hitType) override;

    // The title font (by default the main font of the style sheet).
    KRFontInputController* fontStyle() const { return titleFontStyle_.get(); }
    KRTokenInputController* plotTitle() const { return plotTitle_.get(); }
    KRPointInputController* drawingSize() const { return drawingSize_.get(); }
    KRMenuInputController* drawingSizeOption() const { return drawingSizeOption_.get(); }
    const std::shared_ptr<KRMenuInputController>& stackChoice() const { return stackChoice_; }

private:
    class StoredSizesGear;
    std::shared_ptr<StoredSizesGear> storedSizesGear_;
    double modifySpace(KRNumberInputController& input, double m, std::pair<double, double> drawingSize);

    std::shared_ptr<KRFillStyleInputController> fullBackground_, axisBackground_, foreground_;
    std::shared_ptr<KRFontInputController> titleFontStyle_;
    std::shared_ptr<KRButtonInputController> includeBackgroundWhenExporting_;
    std::shared_ptr<KRPointInputController> drawingSize_;
    std::shared_ptr<KRMenuInputController> drawingSizeMagnification_, drawingSizeOption_, stackChoice_;
    std::shared_ptr<KRNumberInputController> above_, below_, left_, right_;
    std::shared_ptr<KRTokenInputController> plotTitle_;
    std::shared_ptr<KRMenuInputController> titleAlignment_, spaceAboveTitle_, spaceBelowTitle_;
    std::shared_ptr<KRNumberInputController> spaceBelowTitleExactly_;
};
