#pragma once
// The setting behind every line choice: the line of a plot or a fit, a bar
// outline, a frame, the grid lines of the style sheet. A type menu (no line,
// solid, eight dash patterns, the four dash lists of the graph's style
// sheet, an entry of a line style definition, or "same as" another line
// setting), a colour and a width expression (by default "pen", the graph's
// main line width). Owners ask for a finished curve style with colour,
// width, join, cap and dash pattern, or for the width and colour alone.
//
// Saved as {"Type", "Line Number", "Color", "Width"}; a bare number (older
// documents) is the type.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Foundation/Utilities/Dependency/KRNoticeFollowing.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

namespace platform {
class Menu;
}  // namespace platform
class KRLineStyleDefinition;
class KRNumberListInputController;
class VQDrawingGroup;
class KRStyleInputSource;

class KRLineStyleInputController : public KRInputController {
public:
    using Ptr = std::shared_ptr<KRLineStyleInputController>;
    static constexpr int32_t kNoLine = 1;
    static constexpr int32_t kSolid = 2;
    static constexpr int32_t kDefinition = 100;
    static constexpr int32_t kSameAs = 200;

    // init: the sub-inputs come from an interface template (or, without
    // one, are made when the owner connects the setting).
    KRLineStyleInputController();
    // initWithMenuSelection: line number 1, the type, black, width "pen".
    explicit KRLineStyleInputController(int32_t tag);
    ~KRLineStyleInputController() override;
    std::string className() const override { return "KRLineStyleInputController"; }

    void finishConnections() override;
    void establishDependencyConnections() override;

    // ---- Values for owners ----
    // None for no line and for a width of 0.
    VQDrawingStyleCurve::Ptr lineStyle();
    // Type 100: the definition's entry of the line number (the given style
    // when there is no definition or its list is empty); other types adjust
    // the given style in place.
    VQDrawingStyleCurve::Ptr lineStyleHack(const VQDrawingStyleCurve::Ptr& style);
    VQDrawingStyleCurve::Ptr lineStyleForPoint();
    bool lineStyleSpecified() const { return whichLineStyle() >= 2; }
    double lineWidth();
    std::optional<VQColor> color();
    bool colorHasZeroAlpha();
    std::string lineStyleDescription() const;
    void adjustLineStyle(VQDrawingStyleCurve& style);
    void adjustLineStyleWithStyleType(VQDrawingStyleCurve& style, int64_t type);
    // The dash pattern and cap of the built-in types (3 to 10) for the style's
    // width; other types leave the style as it is.
    static void applyBuiltInPattern(VQDrawingStyleCurve& style, int64_t type);
    // The type menu's pictures: items 2 to 99 show the picture of their line
    // (named by menuImageName) instead of a title; 1, 100 and 200 keep theirs.
    static void substituteItemsInLineMenu(platform::Menu* menu);
    static std::string menuImageName(int64_t type);
    // The 65 × 14 picture of a type: a black line 2 wide with its pattern.
    static std::shared_ptr<VQDrawingGroup> menuImageWithType(int64_t type);
    int32_t whichLineStyle() const { return lineType_ ? lineType_->whichTagSelected() : kNoLine; }
    int32_t whichLineSelected() const { return lineSelectorMenu_ ? lineSelectorMenu_->whichTagSelected() - 1 : 0; }
    KRMenuInputController* lineTypeController() const { return lineType_.get(); }
    KRColorSelectorController* lineColorController() const { return lineColor_.get(); }
    KRNumberInputController* lineWidthController() const { return lineWidth_.get(); }
    KRMenuInputController* lineSelectorMenu() const { return lineSelectorMenu_.get(); }
    // The style sheet's dash list linked while a type 11-14 is chosen.
    KRNumberListInputController* connectedToLineDefinition() const { return connectedToLineDefinition_; }
    // The width rule: the width input's number within 0.5 (not finite or
    // negative) and 600; 0 stays 0.
    double widthByRule();

    // ---- Changes from owners and scripts ----
    void setTagRecordUndo(int32_t tag, bool recordUndo);
    void setStartingSelection(int64_t tag);
    void setLineSelectedRecordUndo(int64_t line, bool recordUndo);
    void setSameAsLineStyle(KRLineStyleInputController* other);
    void setLineStyleDefinition(KRLineStyleDefinition* definition);
    KRLineStyleDefinition* lineStyleDefinition() const { return lineStyleDefinition_; }
    void setNeedWidth(bool flag) { needWidth_ = flag; }
    bool needWidth() const { return needWidth_; }
    bool needColor() const { return needColor_; }
    void setNeedColor(bool flag) { needColor_ = flag; }
    void setHideInlineFieldForNoLine(bool flag) { hideInlineFieldForNoLine_ = flag; }
    void setTopIsNoLine(bool flag) { topIsNoLine_ = flag; }
    bool topIsNoLine() const { return topIsNoLine_; }
    void setMenuDescription(KRMenuDescription description);
    void setSharedMenuDescription(KRMenuDescription description) { setMenuDescription(std::move(description)); }
    void setAllColorsToRGB() override;
    void setAllColorsToGrayscale() override;
    void setAllColorsToCMYK() override;
    // For help pages that show a command without a graph: "pen" 0.5, "point" 5.
    void hackForHelp();
    bool answers(KROwnerQuestion question) const override;
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;

    // ---- Saving and the graph ----
    void setFromPropertyList(const platform::PropertyList& value) override;
    // Older command lists kept a line's type as a bare value under `key` and
    // its colour and width under keys of their own: gathered into the
    // setting's dictionary ("Type", "Color", "Width", each when present).
    static void convertOlderEntry(platform::PropertyList& list, const std::string& key, const std::string& colorKey,
                                  const std::string& widthKey);
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void removeSupplier(KRDependencyBase* node) override;
    void setDocument(KRDocumentLink* document) override;
    void updateViewIfNeeded() override;
    bool needToUpdateLineMenuImage() const { return needToUpdateLineMenuImage_; }
    bool hasConnectedUI() const override { return lineType_ && lineType_->hasConnectedUI(); }
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;

private:
    void makeSubInputs(int32_t tag);
    KRStyleInputSource* styleSource();
    void unlinkDefinitionIfType100(int32_t oldType);
    void linkDefinitionIfType100();
    void followDashList();
    VQDrawingStyleCurve::Ptr baseStyle();

    std::shared_ptr<KRMenuInputController> lineType_;
    KRNumberInputController* mainLineWidth_ = nullptr;
    KRLineStyleInputController* sameAsThisLine_ = nullptr;
    KRNumberListInputController* connectedToLineDefinition_ = nullptr;
    KRLineStyleDefinition* lineStyleDefinition_ = nullptr;
    std::shared_ptr<KRMenuInputController> lineSelectorMenu_;
    bool topIsNoLine_ = false;
    bool needWidth_ = true;
    bool needColor_ = false;
    bool hideInlineFieldForNoLine_ = true;
    bool needToUpdateLineMenuImage_ = false;
    bool widthBound_ = false;
    std::shared_ptr<KRColorSelectorController> lineColor_;
    std::shared_ptr<KRNumberInputController> lineWidth_;
    KRNoticeFollowing documentNotices_{this, {KRDocumentNotice::UpdateViewIfNeeded}};
};
