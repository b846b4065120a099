#pragma once
// The label command ("Label"): one token text placed at a point of the
// graph, with an optional arrow from the text to the point it annotates. The
// annotated point (the tip) is a data point ("Anchor") or a position along
// an edge or axis of the plot; the text point (the tail) is the tip itself,
// an offset from it in points, a second data point or a point measured
// inward from a corner of the plot. The text may sit on a filled box or
// carry an outline around its letters, and may be turned.
//
//   KRLabelCommand.cpp           settings, menus, simple answers, changes
//   +Arrows.cpp                  the arrow builder (also the menu previews)
//   +Drawing.cpp                 placement, side of the text, drawing, ranges
//   +Storage.cpp                 stored form: older keys, damaged values, old images
//   +Mouse.cpp                   hit tests, presses, drags, double clicks, menus, "set all"
//   +Tokens.cpp                  token values, time spans, read-outs, sliders
//   +Panel.cpp                   the settings panel and the mini panel (their models)
//
// Tags of "Arrow Location": 1 the anchor; 3, 4, 5 an x position on the x
// axis, below the bottom edge, above the top edge; 6, 7, 8 a y position on
// the y axis, right of the left edge, right of the right edge. Tags of "End
// Type": 1 the tip, 2 an offset, 3 a data point, 10 to 13 the top right, top
// left, bottom left and bottom right corner.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/Shared/KRImageArrowTarget.h"
#include "app/Model/CommandBase/KRDerivedDataGuard.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/UI/Control.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQRect.h"
#include "shared/Support/Misc/Container/VQColor.h"

namespace platform {
class Button;
class Menu;
class PopUpButton;
class TextField;
class View;
class Window;
}  // namespace platform
class KRButtonInputController;
class KRColorSelectorController;
class KRColorSelectorView;
class KRFontInputController;
class KRFontSample;
class KRNumberInputController;
class KRPointInputController;
class KRTokenInputController;
class VQDrawingBasic;
class VQDrawingGroup;
class VQDrawingStyleFont;

class KRLabelCommand : public KRDrawingCommand, public KRImageArrowTarget {
public:
    // The tags of "End Type" and "Arrow Location" the command acts on.
    static constexpr int32_t kEndAtTip = 1, kEndOffset = 2, kEndCoordinate = 3;
    static constexpr int32_t kTopRight = 10, kTopLeft = 11, kBottomLeft = 12, kBottomRight = 13;
    // The "Line Style" tag that draws no line from the text to the tip.
    static constexpr int32_t kNoLine = 10;
    // A text placed from a corner of the plot with no line: a note of the
    // plot, not of a data point, so it needs no anchor and asks the axes for nothing.
    bool isCornerNote() const;
    // Why the label cannot be placed or drawn as set: a point, position or
    // number it uses cannot be read.
    std::optional<std::string> whyNotPlaced() const;
    static constexpr int32_t kAtAnchor = 1;

    KRLabelCommand();
    ~KRLabelCommand() override;
    std::string className() const override { return "KRLabelCommand"; }
    std::string type() const override { return "Label"; }
    std::optional<std::string> helpDocument() const override { return std::string("Commands/Label"); }
    // The label text, or "Empty".
    std::string rowTitle() const override;
    std::optional<std::string> stringForSpotLight() const override;

    // ---- settings (KRLabelCommand.cpp) ----
    void createForCommandLine() override;
    void finishConnections() override;
    // Changes of "Allow dragging" and "Allow snapping" go no further: they
    // do not change the drawing.
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    // The text as the graph's legends and lists show it (tokens replaced).
    std::string labelText() const;
    void selectText();
    bool placeAtMenuPoint(_Point2D pixel, const VQ1DAdezDrawingInfo& info, int64_t xAxis, int64_t yAxis) override;
    // The style sheet's "Copy Line Width": the text of "Arrow Size", with undo.
    void setLineWidthTo(double width) override;
    void setLineWidthToText(const std::string& width);
    void changeFontName(const std::string& family);
    // The graph's font actions and its file-search text reach the label's text.
    bool takesFontChanges() const override { return true; }
    void changeFont(const std::string& fontName) override { changeFontName(fontName); }
    void changeAllFontNames(const std::string& family) override { changeFontName(family); }
    std::optional<std::string> stringVersion() const override { return labelText(); }

    KRTokenInputController& label() const { return *label_; }
    KRFontInputController& fontStyle() const { return *fontStyle_; }
    KRFontInputController& fontStyleForLabel() const { return *fontStyle_; }
    KRPointInputController& anchor() const { return *anchor_; }
    KRPointInputController& offset() const { return *offset_; }
    KRPointInputController& endPoint() const { return *endPoint_; }
    KRPointInputController& endOffset() const { return *endOffset_; }
    KRMenuInputController& arrowType() const { return *arrowType_; }
    KRMenuInputController& endType() const { return *endType_; }
    KRColorSelectorController& arrowColor() const { return *arrowColor_; }
    KRNumberInputController& arrowSize() const { return *arrowSize_; }
    KRNumberInputController& arrowHeadSize() const { return *arrowHeadSize_; }
    KRMenuInputController& lineStyle() const { return *lineStyle_; }
    KRMenuInputController& arrowStyle() const { return *arrowStyle_; }
    KRMenuInputController& backgroundOptions() const { return *backgroundOptions_; }
    KRColorSelectorController& backgroundColor() const { return *backgroundColor_; }
    KRColorSelectorController& outlineColor() const { return *outlineColor_; }
    KRNumberInputController& outlineWidth() const { return *outlineWidth_; }
    KRButtonInputController& allowDragging() const { return *allowDragging_; }
    KRButtonInputController& allowSnapping() const { return *allowSnapping_; }
    KRMenuInputController& rotation() const { return *rotation_; }
    KRNumberInputController& rotationSpecified() const { return *rotationSpecified_; }
    KRMenuInputController& labelAlignment() const { return *labelAlignment_; }
    KRMenuInputController& arrowLocationType() const { return *arrowLocationType_; }
    KRNumberInputController& arrowX_Xpos() const { return *arrowX_Xpos_; }
    KRNumberInputController& arrowX_Ypos() const { return *arrowX_Ypos_; }
    KRPointInputController& arrowX_Offset() const { return *arrowX_Offset_; }
    KRNumberInputController& arrowY_Xpos() const { return *arrowY_Xpos_; }
    KRNumberInputController& arrowY_Ypos() const { return *arrowY_Ypos_; }
    KRPointInputController& arrowY_Offset() const { return *arrowY_Offset_; }

    // Values the drawing and the mouse share: the arrow's line width (the
    // number of "Arrow Size"; 2 without one, 1 when not finite), the head
    // size (the number of "Arrowhead Size"; 2 without one or not finite) and
    // the text's angle in radians.
    double lineWidth() const;
    double arrowHeadSizeValue() const;
    double rotateBy() const;

    // ---- the arrow (+Arrows.cpp) ----
    // Every arrow a label draws, from the tip `from` back to the tail `to`:
    // `arrowHead` the rule of the head length (1 to 5, 10 `arrowSize`),
    // `arrowStyle` the head (1 filled, 2 notched, 3 open, 4 circle, 5 circle
    // with ticks), `lineStyle` the route (1 straight, 2 to 8 with elbows or
    // curves, 10 no line). A group of the stroked line (and head) and, for
    // the filled heads, the head; empty for a colour of no opacity.
    static std::shared_ptr<VQDrawingGroup> arrowFrom(_Point2D from, _Point2D to, const VQColor& color, double width,
                                                     int64_t arrowHead, double arrowSize, int64_t arrowStyle,
                                                     int64_t lineStyle);
    // The head length of a rule for a line width.
    static double headLength(int64_t arrowHead, double width, double arrowSize);
    // The arrow of this label's settings from the tip P to the text point Q.
    std::shared_ptr<VQDrawingGroup> lineStartingAtEndingAt(_Point2D P, _Point2D Q) const;
    // The preview of a menu item (frame 0, 0, 60, 14) of "Line Style" or
    // "Arrow Style", by the item's tag.
    static std::shared_ptr<VQDrawingGroup> lineStylePreview(int32_t tag);
    static std::shared_ptr<VQDrawingGroup> arrowStylePreview(int32_t tag);
    // Every item of the pop-up but the separators shows its preview and no title.
    static void updateLineStyleMenu(platform::PopUpButton* popUp);
    static void updateArrowStyleMenu(platform::PopUpButton* popUp);

    // ---- placement and drawing (+Drawing.cpp) ----
    // The tip P and the text point Q for the information; none when the
    // label is not drawn (a missing value, outside the plot, not finite). A
    // press finds the x (y) position within 0.1 point of the plot's width
    // (height); the drawing requires it inside.
    struct Placement {
        _Point2D P, Q;
    };
    std::optional<Placement> placementFor(const VQ1DAdezDrawingInfo& info, bool forPress) const;
    // The corner point for a corner offset c and End Type 10 to 13; none for another type.
    static std::optional<_Point2D> cornerPoint(int32_t endType, _Point2D c, const VQRect& graphRegion);
    // Where the text goes for the tip P, the text point Q, the angle r (radians),
    // the font size fs and the cap height cap.
    struct TextSide {
        _Point2D T;
        int64_t alignment;
        int32_t vAlignment;
    };
    TextSide textSideFor(_Point2D P, _Point2D Q, double r, double fs, double cap) const;
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch& scratch) override;
    // The text of the last drawing made for the view (hit tests); none when no text was drawn.
    const std::shared_ptr<VQDrawingBasic>& lastTextDrawn() const { return lastTextDrawn_; }
    // Only room for the annotated point is asked for, never for the text.
    void updateDataXLinearYLinear(bool xLinear, bool yLinear) override;
    VQBoundingRange domainRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    VQBoundingRange valueRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    bool xUsesDateAxis() const override;
    // Whether a coordinate text is a date literal or names a date parameter.
    bool textIsADate(const std::string& text) const;

    // ---- stored form (+Storage.cpp) ----
    // Older keys converted, stored values of the wrong kind and offsets that
    // are not finite left at their defaults (with a message).
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    // A label made from an older image's arrow: the corner offset moves by
    // the image's size from the held "Hot Spot" (its point of the image as
    // fractions of its width and height from its lower left corner).
    void adjustBecauseOfConversionImageSize(double width, double height) override;
    // The older list held for adjustBecauseOfConversionImageSize.
    const platform::PropertyList& storedForUpdate() const { return storedForUpdate_; }

    // ---- mouse and menus (+Mouse.cpp) ----
    bool clickedOnTextObjectScale(_Point2D point, double scale) const;
    bool pointLiesOnLineFromScaleTo(_Point2D c, _Point2D P, double scale, _Point2D Q);
    // The drag record: "Scale" on entry; the label adds "Drag", "X", "Y",
    // "MouseX", "MouseY", and by the kind of drag "End X", "End Y", "ShiftX",
    // "ShiftY", "Rect", "Actual Offset", "SwitchedSides".
    bool respondToMouseDownAt(_Point2D point, platform::PropertyList& dragRecord) override;
    // The open hand over the text and over the tip of an arrow at the anchor.
    std::optional<platform::Cursor> cursorForPressAt(_Point2D point, double scale) const override;
    void startingADrag() override;
    void mouseMovedFirstEvent(_Point2D point, bool firstEvent, platform::PropertyList& dragRecord) override;
    void mouseUpWithData(platform::PropertyList& dragRecord) override;
    // The anchor's point at the start of the drag under way.
    const std::optional<_Point2D>& ptAtStartOfDrag() const { return ptAtStartOfDrag_; }
    bool handleDoubleClickAtScale(_Point2D point, double scale) override;
    // "Arrow Type" under its title.
    void addToContextMenu(platform::Menu& menu);
    // On the text: the font choices under "Font"; the text (symbols
    // substituted) goes to the scratch list. Whether the point hit the text.
    bool addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) override;
    // The lines the context menu last offered to the scratch pad: an array of
    // {"Line", "Description"} (empty when none).
    const platform::PropertyList& scratchLines() const { return scratchLines_; }
    // The arrow settings of this label copied to every other label of the graph, one undo step.
    void setAllLabels();
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // ---- tokens, read-outs, sliders (+Tokens.cpp) ----
    std::vector<std::string> labelsFor(const KRDependencyBase& asker) override;
    platform::PropertyList labelForTokenName(const std::string& name) override;
    bool propertyIsAText(const std::string& name) override { return name != "X Value" && name != "Y Value"; }
    bool propertyIsANumber(const std::string& name) override { return name == "X Value" || name == "Y Value"; }
    bool propertyIsADate(const std::string& name) override;
    // A time span of a >= 0 seconds as the "Delta" tokens show it.
    static std::string formatTimeInterval(double seconds);
    std::vector<std::string> numericalValueNames() override;
    // {"Number": the value}, or {"Circular": "YES"} while this thread
    // computes a read-out of the label already.
    std::optional<platform::PropertyList> numericalValueFor(const std::string& name) override;
    KRDerivedDataGuard& lockForDerivedData() { return derivedDataGuard_; }
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;
    // The range of the "Arrowhead Size" slider around v (never inverted).
    static VQBoundingRange arrowheadSliderRange(double v);

    // ---- panels (+Panel.cpp) ----
    struct MiniViews {
        std::shared_ptr<platform::Window> window;
        std::shared_ptr<platform::TextField> arrowSize;
        std::shared_ptr<platform::PopUpButton> lineStyle, arrowStyle, arrowType;
        std::shared_ptr<KRColorSelectorView> arrowColor;
        std::shared_ptr<KRFontSample> fontStyle;
        std::string title;
    };
    void connectToMiniView();
    void disconnectFromMiniView() override;
    const std::optional<MiniViews>& miniViews() const { return miniViews_; }
    // The settings panel "Label Command": made on first use from a fresh twin.
    void containingView();
    std::shared_ptr<platform::View> settingsPanel() override;
    // The panel once made; its row shows it while open.
    const std::shared_ptr<platform::View>& panelView() const { return panelView_; }
    bool panelExists() const { return panelView_ != nullptr; }
    // "Wrong type - %@" for a twin of another kind.
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void clearView() override;
    const std::shared_ptr<platform::Button>& setAllButton() const { return setAllButton_; }

private:
    // +Drawing.cpp
    std::optional<_Point2D> anchorPoint() const;
    VQBoundingRange rangeOfCoordinates(double a, std::optional<double> b, bool linear) const;
    // +Storage.cpp
    platform::PropertyList convertOldKeys(const platform::PropertyList& list);
    platform::PropertyList withoutDamagedValues(const platform::PropertyList& list);
    void resetPointsThatAreNotFinite();
    // +Mouse.cpp
    bool pressAtAnchor(_Point2D c, double s, const VQ1DAdezDrawingInfo& info, platform::PropertyList& drag);
    bool pressAlongAxis(_Point2D c, double s, const VQ1DAdezDrawingInfo& info, platform::PropertyList& drag);
    bool fallbackB(_Point2D c, double s, platform::PropertyList& drag);
    void dragCornerOffset(_Point2D c, bool first, platform::PropertyList& drag, const VQ1DAdezDrawingInfo& info);
    bool anchorShownOrAllowed();
    // +Tokens.cpp
    std::string coordinateText(double v, bool xDirection) const;

    std::shared_ptr<KRTokenInputController> label_;
    std::shared_ptr<KRFontInputController> fontStyle_;
    std::shared_ptr<KRPointInputController> anchor_, offset_, endPoint_, endOffset_;
    std::shared_ptr<KRMenuInputController> arrowType_, endType_;
    std::shared_ptr<KRColorSelectorController> arrowColor_;
    std::shared_ptr<KRNumberInputController> arrowSize_, arrowHeadSize_;
    std::shared_ptr<KRMenuInputController> lineStyle_, arrowStyle_, backgroundOptions_;
    std::shared_ptr<KRColorSelectorController> backgroundColor_, outlineColor_;
    std::shared_ptr<KRNumberInputController> outlineWidth_;
    std::shared_ptr<KRButtonInputController> allowDragging_, allowSnapping_;
    std::shared_ptr<KRMenuInputController> rotation_;
    std::shared_ptr<KRNumberInputController> rotationSpecified_;
    std::shared_ptr<KRMenuInputController> labelAlignment_, arrowLocationType_;
    std::shared_ptr<KRNumberInputController> arrowX_Xpos_, arrowX_Ypos_;
    std::shared_ptr<KRPointInputController> arrowX_Offset_;
    std::shared_ptr<KRNumberInputController> arrowY_Xpos_, arrowY_Ypos_;
    std::shared_ptr<KRPointInputController> arrowY_Offset_;

    std::shared_ptr<VQDrawingBasic> lastTextDrawn_;
    std::optional<_Point2D> ptAtStartOfDrag_;
    KRDerivedDataGuard derivedDataGuard_;
    platform::PropertyList storedForUpdate_;
    platform::PropertyList scratchLines_ = platform::PropertyList::array();

    // What the data step found for the ranges.
    std::optional<_Point2D> rangeAnchor_;
    std::optional<_Point2D> rangeEnd_;
    std::optional<double> rangeX_, rangeY_;

    // The panels.
    std::optional<MiniViews> miniViews_;
    std::shared_ptr<platform::View> panelView_;
    std::shared_ptr<platform::Button> setAllButton_;
};
