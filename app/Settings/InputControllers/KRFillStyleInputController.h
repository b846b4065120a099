#pragma once
// One fill setting: how an area is filled. A type menu chooses no fill (1),
// a solid colour (2), a hatch pattern (3), an image (4), a gradient along the
// owner's orientation (5), bottom to top (7) or left to right (8), or a noise
// texture (6); other tags belong to the owner. Given the rectangle to fill,
// the setting answers the drawing of the chosen fill and keeps it (with its
// cropped form) until a change reaches it.
//
//
// Saved as {"Type", "Color", "Gradient", "Pattern", ["Graphic", "Position"],
// "Texture Background", "Texture Foreground", "Texture Weight", "Texture Grain"}.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/Settings/InputControllers/KRColorGradientSelectorController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRImageInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPatternInputController.h"
#include "shared/Classes/VQRect.h"
#include "shared/Quartz/VQDrawingBasic.h"

class VQDrawingGroup;

class KRFillStyleInputController : public KRInputController {
public:
    using Ptr = std::shared_ptr<KRFillStyleInputController>;
    static constexpr int32_t kNothing = 1;
    static constexpr int32_t kSolid = 2;
    static constexpr int32_t kPattern = 3;
    static constexpr int32_t kGraphic = 4;
    static constexpr int32_t kGradient = 5;
    static constexpr int32_t kNoise = 6;
    static constexpr int32_t kGradientUp = 7;
    static constexpr int32_t kGradientAcross = 8;

    // initWithTag:color: (no user interface).
    KRFillStyleInputController(int32_t tag, const std::optional<VQColor>& color);
    std::string className() const override { return "KRFillStyleInputController"; }

    // Before connecting: the type menu's items and the solid colour's start.
    void setMenuDescription(KRMenuDescription description) { type_->setMenuDescription(std::move(description)); }
    void setSharedMenuDescription(KRMenuDescription description) { setMenuDescription(std::move(description)); }
    void setInitialFillColorType(int32_t type) { fillColor_->setInitialColorType(type); }
    void setDefaultFillColor(const std::optional<VQColor>& color) { fillColor_->setDefaultColor(color); }
    void finishConnections() override;

    // ---- Queries ----
    bool fillSpecified() const { return type_->whichTagSelected() > 1; }
    bool solidColor() const { return type_->whichTagSelected() == kSolid; }
    KRMenuInputController& fillStyle() { return *type_; }
    KRColorSelectorController& fillColor() { return *fillColor_; }
    KRColorGradientSelectorController& fillGradient() { return *gradientSelector_; }
    KRPatternInputController& pattern() { return *patternSelector_; }
    KRColorSelectorController& textureBackground() { return *textureBackground_; }
    KRColorSelectorController& textureForeground() { return *textureForeground_; }
    KRNumberInputController& textureWeight() { return *textureWeight_; }
    KRNumberInputController& textureGrain() { return *textureGrain_; }
    KRMenuInputController* imagePosition() const { return imagePosition_.get(); }
    // Present only when the type menu offers tag 4.
    KRImageInputController* imageSelector() const { return imageSelector_.get(); }
    bool hasConnectedUI() const override { return type_->hasConnectedUI() || inlinedView_ != nullptr; }
    std::shared_ptr<platform::Window> window() const { return type_->window(); }

    // ---- Drawing ----
    // R the area to fill, V the part of the output that can be seen; the
    // orientation chooses the direction of type 5; shouldCrop wraps the
    // result in a group cropped to R.
    VQDrawingBasic::Ptr graphicForRectangle(const VQRect& R, const VQRect& V, bool orientation, bool shouldCrop,
                                            bool resolutionIndependent);

    // ---- Changes and saving ----
    void changeFillColor(KRColorWell& control) { fillColor_->changeColor(control); }
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void setFromPropertyList(const platform::PropertyList& value) override;
    void setFromPropertyListDataFile(const platform::PropertyList& value, VQDataStorage* file) override;

    // ---- Owner questions of the texture's number inputs and the type menu ----
    bool answers(KROwnerQuestion question) const override;
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;
    void validateMenuForInputTagWasSelected(platform::ActionSender* sender, KRMenuInputController& input,
                                            int32_t previousTag) override;

    // ---- The settings panel (KRFillStyleInputController+Panel.cpp) ----
    // The owner's panel holds the type pop-up and a container that shows
    // the controls of the chosen type: the solid colour's well; the
    // gradient's type pop-up, five wells and middle-location field; the
    // pattern's pop-up, two wells and width field; the picture's well and
    // position pop-up (only with tag 4 in the type menu); the texture's two
    // wells and its weight and grain fields. Tag 1 shows nothing, an owner's
    // own tag the view set for it.
    struct PanelViews {
        std::shared_ptr<platform::View> filledColorView, gradientView, patternView, graphicView, textureView;
    };
    // The type pop-up of the owner's panel (the type keeps the pop-up's own choice).
    void setPopUpButton(const std::shared_ptr<platform::PopUpButton>& button);
    // The container; the controls are made and connected on first use.
    void setInlinedView(const std::shared_ptr<platform::View>& view);
    const std::shared_ptr<platform::View>& inlinedView() const { return inlinedView_; }
    const PanelViews& panelViews() const { return panel_; }
    void setViewForTag(const std::shared_ptr<platform::View>& view, int32_t tag);
    void updateTopView();
    // Takes a fill's container and type pop-up (and its controls, or new ones
    // when it has none); another class gets "Wrong type - %@".
    void moveUIFrom(KRDependencyBase* other) override;
    // Every sub-setting but the type lets go of its controls; the
    // container and the sub-views are forgotten.
    void disconnectUI() override;

    // ---- The mini panel (KRFillStyleInputController+Mini.cpp) ----
    // The mini panel's fill controls: a type pop-up with a tab per type, the
    // solid colour swatch, the pattern's and the gradient's controls (the
    // image and the texture have none).
    struct MiniControls {
        std::shared_ptr<platform::View> view;
        std::shared_ptr<platform::PopUpButton> typeMenu;
        std::shared_ptr<platform::TabView> tabView;
        std::shared_ptr<KRColorSelectorView> solidColor, patternBackground, patternForeground;
        std::shared_ptr<platform::TextField> patternLineWidth;
        std::shared_ptr<platform::PopUpButton> patternType;
        std::shared_ptr<platform::PopUpButton> gradientMenu;
        std::shared_ptr<platform::TabView> gradientTabView;
        std::array<std::shared_ptr<KRColorSelectorView>, 5> gradientSwatches;
        std::shared_ptr<platform::TextField> gradientSwitchForThree;
    };
    // With a view: the fill controls go into it and the sub-inputs connect
    // to them; with none: they leave their view and are detached.
    void connectToMini(const std::shared_ptr<platform::View>& placement);
    const std::optional<MiniControls>& miniControls() const { return mini_; }

    // ---- The type menu's pictures (KRFillStyleInputController+Panel.cpp) ----
    // A solid colour, a pattern, a gradient or a picture as this fill's
    // settings draw it in a small framed box; none for no fill, the
    // texture and an owner's tag.
    static constexpr double kSampleWidth = 32, kSampleHeight = 12;
    std::shared_ptr<VQDrawingGroup> sampleOfType(int32_t tag);
    // The items of those types show their samples beside their titles, drawn as they are when the menu shows.
    void showSamplesIn(platform::Menu& menu);

private:
    // Names this fill's samples apart from another's; 0 until they are first shown.
    uint64_t sampleSerial_ = 0;
    void dropCache() { cachedPicture_.reset(); }
    VQDrawingBasic::Ptr solidFill(const VQRect& R);
    VQDrawingBasic::Ptr patternFill(const VQRect& A);
    VQDrawingBasic::Ptr imageFill(const VQRect& R);
    VQDrawingBasic::Ptr gradientFill(const VQRect& R, int32_t tag, bool orientation);
    // The texture, or none when it cannot be made; sets reused when the
    // cached texture serves and cacheable false when nothing may be cached.
    VQDrawingBasic::Ptr textureFill(const VQRect& R, const VQRect& V, bool resolutionIndependent, bool& reused,
                                    bool& cacheable);
    // Makes the sub-views with their controls and connects the sub-settings to them.
    void makePanelViews();
    void makeGraphicView();
    static std::shared_ptr<VQDrawingGroup> croppedTo(const VQDrawingBasic::Ptr& fill, const VQRect& R);

    std::shared_ptr<KRMenuInputController> type_;
    std::shared_ptr<KRColorSelectorController> fillColor_;
    std::shared_ptr<KRColorGradientSelectorController> gradientSelector_;
    std::shared_ptr<KRPatternInputController> patternSelector_;
    std::shared_ptr<KRImageInputController> imageSelector_;
    std::shared_ptr<KRMenuInputController> imagePosition_;
    std::shared_ptr<KRColorSelectorController> textureBackground_;
    std::shared_ptr<KRColorSelectorController> textureForeground_;
    std::shared_ptr<KRNumberInputController> textureWeight_;
    std::shared_ptr<KRNumberInputController> textureGrain_;
    std::optional<MiniControls> mini_;
    std::shared_ptr<platform::View> inlinedView_;
    PanelViews panel_;
    VQDrawingBasic::Ptr cachedPicture_;
    VQDrawingBasic::Ptr cachedCroppedPicture_;
    VQRect cachedRect_;
    VQRect cachedCroppedRect_;
    bool cachedOrientation_ = false;
    VQRect lastRect_;
};
