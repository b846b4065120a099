#pragma once
// One colour setting: the line colour of a plot, the fill of a bar, the
// colour of a font, one of the fourteen shared colours of a graph's style.
// Its value is a colour type plus a specified colour: the type says whether
// the setting uses its own colour, no colour, the colour its owner passes
// through ("Same Color"), or one of the shared colours of the style settings
// of the graph that holds the owner, which it then follows: the linked style
// colour is its supplier, so a change of the shared colour reaches the owner.
//
// Saved as {"Color": the specified colour's dictionary, "Which": the type}.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Foundation/Utilities/Dependency/KRNoticeFollowing.h"
#include "platform/UI/Menu.h"
#include "shared/Support/Misc/Container/VQColor.h"

class KRColorSelectorView;
class KRColorWell;
class KRStyleInputSource;

class KRColorSelectorController : public KRInputController, public platform::MenuDelegate {
public:
    using Ptr = std::shared_ptr<KRColorSelectorController>;

    // The colour types.
    static constexpr int32_t kNoColor = -1;
    static constexpr int32_t kSpecified = 0;
    static constexpr int32_t kPen = 1;
    static constexpr int32_t kPoint = 2;
    static constexpr int32_t kAxis = 3;
    static constexpr int32_t kErrorColor = 17;
    static constexpr int32_t kDefaultBackground = 24;
    static constexpr int32_t kPassThrough = 100;
    // The icons the swatch views show.
    enum Icon { kIconWell = 1, kIconPen = 2, kIconTile = 3, kIconPoint = 4, kIconNoColor = 5, kIconPassThrough = 6 };

    // Black, type 0; initWithColor: the colour (black for none).
    KRColorSelectorController();
    explicit KRColorSelectorController(const std::optional<VQColor>& color);
    ~KRColorSelectorController() override;
    std::string className() const override { return "KRColorSelectorController"; }

    // ---- Configuration (no undo, no broadcast) ----
    void setInitialColorType(int32_t type) { whichEntryIsSelected_ = type; }
    // Refuses none ("Trying to set a nil color").
    void setDefaultColor(const std::optional<VQColor>& color);
    void initialColorPicker(const VQColor& color);
    void shouldAllowNoColor() { allowNoColor_ = true; }
    void shouldAllowPassThroughColor() { allowPassThroughColor_ = true; }
    void banColorNumber(int32_t type) { banColor_ = type; }
    int32_t banColor() const { return banColor_ == 0 ? -1 : banColor_; }

    // ---- Queries ----
    // The effective colour; none only for "No Color" where it is allowed.
    std::optional<VQColor> color();
    int32_t colorType() const { return whichEntryIsSelected_; }
    const VQColor& specifiedColor() const { return specifiedColor_; }
    bool noColorSelected() const { return whichEntryIsSelected_ == kNoColor; }
    bool passthroughSelected() const { return whichEntryIsSelected_ == kPassThrough; }
    bool allowNoColor() const { return allowNoColor_; }
    bool allowPassThroughColor() const { return allowPassThroughColor_; }
    bool isHidden() const { return isHidden_; }
    bool hasConnectedUI() const override { return colorWell_ != nullptr; }
    // The style colour a linked type follows; none otherwise.
    KRColorSelectorController* currentlyConnected() const { return currentlyConnected_; }
    const std::shared_ptr<KRColorWell>& colorWell() const { return colorWell_; }
    const std::shared_ptr<KRColorSelectorView>& colorSelector() const { return colorSelector_; }
    const std::shared_ptr<KRColorSelectorView>& miniColorView() const { return miniColorView_; }
    // The texts of the streamed command language and of descriptions.
    std::string informationForStreaming();
    std::string colorDescription();
    // The colour that "Same Color" stands for: the owner's answer, grey when it has none.
    VQColor passthroughColor();
    // The figure a drag of the current choice shows: icon and colour.
    struct Figure {
        Icon icon;
        std::optional<VQColor> color;
        bool operator==(const Figure&) const = default;
    };
    std::optional<Figure> imageForCurrentSelection();

    // ---- Changes (undo through the owner, broadcast) ----
    // The undo target of colours: a linked type first becomes 0.
    void setColor(const VQColor& color);
    void setColorRecordUndo(const std::optional<VQColor>& color, bool recordUndo);
    // The undo target of types.
    void setColorType(const platform::PropertyList& type);
    void setColorTypeRecordUndo(int32_t type, bool recordUndo);

    // Whole-document conversions: only a type-0 setting changes.
    void setAllColorsToRGB() override;
    void setAllColorsToGrayscale() override;
    void setAllColorsToCMYK() override;

    // ---- Saving ----
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void setFromPropertyList(const platform::PropertyList& value) override;

    // ---- Dependency graph ----
    void establishDependencyConnections() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void removeSupplier(KRDependencyBase* node) override;
    void setDocument(KRDocumentLink* document) override;
    void deactivateAllColorWells() override;
    // The swatches draw the active or inactive window's look: redrawn on each change.
    void documentWindowDidBecomeKey() override;
    void documentWindowDidResignKey() override;
    // Drops the link and links the style colour of the current type again.
    void reconnectEntry();

    // ---- Controls ----
    void setColorWell(const std::shared_ptr<KRColorWell>& well);
    void connectColorWell(const std::shared_ptr<KRColorWell>& well);
    void setColorSelector(const std::shared_ptr<KRColorSelectorView>& view);
    void connectToMini(const std::shared_ptr<KRColorSelectorView>& view);
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void setHidden(bool hidden);
    void redrawPassthroughColor();
    // The user works a well: the colour changes at once, the undo step comes
    // when the run loop next turns (once the mouse is released).
    void colorChanged(KRColorWell& sender);
    // An owner forwards its own colour action.
    void changeColor(KRColorWell& sender);
    // The scheduled end of a colour drag: one undo step "Color Change" that
    // gives back the colour and the type the setting had before it.
    void mouseWasReleased(const VQColor& oldColor, int32_t oldType);
    // What a plain well shows: the colour the setting draws with (its
    // linked style colour, or its own).
    VQColor colorShownInWell();
    bool haveAddedCallback() const { return haveAddedCallback_; }
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // ---- Menus ----
    // The colour menu "Color"; index receives the position of the ticked item.
    std::shared_ptr<platform::Menu> menuForColorViewWhichEntryToSelect(KRColorSelectorView* view, int& index);
    std::shared_ptr<platform::Menu> addToContextMenuWithTitle(platform::Menu& menu, const std::string& title);
    // The "Redefine" submenu is filled when it opens.
    void menuNeedsUpdate(platform::Menu& menu) override;
    void selectType(int32_t type);

    // Owners ask this of their owner; a colour setting is never one.
    bool answers(KROwnerQuestion question) const override;
    std::optional<VQColor> passthroughColorFor(KRColorSelectorController& input) override;

    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // Conversions the whole-document commands use.
    static VQColor convertToGenericRGB(const VQColor& color);
    static VQColor convertToDeviceGrey(const VQColor& color);
    static VQColor convertToCMYK(const VQColor& color);

private:
    void redisplaySwatches();
    KRStyleInputSource* styleSourceForLinking();
    KRStyleInputSource* styleSourceForMenu();
    KRColorSelectorController* styleInputForType(KRStyleInputSource& style, int32_t type);
    void link(KRColorSelectorController* input);
    void unlink();
    void showIcon(Icon icon, const std::optional<VQColor>& color);
    void showSpecifiedInWells(const KRColorWell* except);
    void showDrawnColorInWell();
    void changeColorRecordUndo(const VQColor& color, bool recordUndo);
    void scheduleEndOfChange();
    void addRedefineItem(platform::Menu& menu, KRColorSelectorController* input, Icon icon, int32_t type,
                         const std::string& title);

    std::shared_ptr<KRColorWell> colorWell_;
    std::shared_ptr<KRColorSelectorView> miniColorView_;
    std::shared_ptr<KRColorSelectorView> colorSelector_;
    KRColorSelectorController* currentlyConnected_ = nullptr;
    int32_t whichEntryIsSelected_ = kSpecified;
    VQColor specifiedColor_;
    bool isHidden_ = false;
    // Linked once: a stored value read later links what it says at once.
    bool linksEstablished_ = false;
    bool haveAddedCallback_ = false;
    bool allowNoColor_ = false;
    bool allowPassThroughColor_ = false;
    int32_t banColor_ = 0;
    // What the input hears from its document.
    KRNoticeFollowing documentNotices_{this,
                                       {KRDocumentNotice::DeactivateAllColorWells, KRDocumentNotice::WindowDidBecomeKey,
                                        KRDocumentNotice::WindowDidResignKey}};
    std::shared_ptr<platform::Menu> redefineMenu_;
};
