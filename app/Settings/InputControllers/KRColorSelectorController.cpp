/*
 * Resolves one colour setting from its own colour, a type that says which colour is in force and,
 * for types that follow the drawing's style, a link to the style's setting. A change of type drops
 * the old link before a new one is made, then shows the matching icon. When a linked colour
 * changes, entryChangedAlreadySentFor refreshes the controls. A pick in a well takes effect at
 * once, while its undo record waits for the run loop, so that a run of picks becomes one step. The
 * own colour is kept while a link is in force and is what the setting falls back to.
 */
#include "app/Settings/InputControllers/KRColorSelectorController.h"

#include <algorithm>
#include <chrono>

#include "app/Settings/InputControllers/KRGraphLink.h"
#include "app/Settings/InputControllers/KRStyleInputSource.h"
#include "app/Settings/InputControllers/KRColorSelectorView.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRStyleInputSource.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
const VQColor kBlack = VQColor::rgb(0, 0, 0);
const VQColor kWhite = VQColor::rgb(1, 1, 1);
std::string g(double v) { return VQDrawingNumber(v); }
}  // namespace

KRColorSelectorController::KRColorSelectorController() = default;

KRColorSelectorController::KRColorSelectorController(const std::optional<VQColor>& color)
    : specifiedColor_(color.value_or(kBlack)) {}

// The controls and the Redefine menu can outlive this setting, so their pointers back to it are
// cleared. A control is let go only while it still points here, because moveUIFrom may have given
// it to another setting.
KRColorSelectorController::~KRColorSelectorController() {
    if (haveAddedCallback_) platform::RunLoop::main().cancelPrevious(this);
    if (colorWell_ && colorWell_->target() == this) colorWell_->setTarget(nullptr);
    if (colorSelector_ && colorSelector_->colorSelector() == this) colorSelector_->connectToSelector(nullptr);
    if (miniColorView_ && miniColorView_->colorSelector() == this) miniColorView_->connectToSelector(nullptr);
    if (redefineMenu_) redefineMenu_->setDelegate(nullptr);
}

// ---- Configuration ----------------------------------------------------------------

void KRColorSelectorController::setDefaultColor(const std::optional<VQColor>& color) {
    if (!color) {
        VQMessageCenter::seriousErrorMessage("Trying to set a nil color");
        return;
    }
    // Sets the colour without an undo record or a change notice, so it suits setting up and not an
    // edit by the user.
    specifiedColor_ = *color;
    showSpecifiedInWells(nullptr);
}

void KRColorSelectorController::initialColorPicker(const VQColor& color) {
    specifiedColor_ = color;
    if (colorSelector_) colorSelector_->setIconTypeColor(kIconWell, color);
    if (miniColorView_) miniColorView_->setIconTypeColor(kIconWell, color);
}

// ---- The effective colour ---------------------------------------------------------

std::optional<VQColor> KRColorSelectorController::color() {
    // The order matters: pass-through and no colour are settled before any link is looked at. A
    // linked setting is asked through its own color(), so a style colour that itself follows
    // another is resolved too. A style type without a link gives the own colour.
    if (whichEntryIsSelected_ == kPassThrough) return passthroughColor();
    if (whichEntryIsSelected_ == kNoColor) {
        if (allowNoColor_) return std::nullopt;
        VQMessageCenter::addMessage("Invalid color returned");
        return kBlack;
    }
    if (currentlyConnected_) return currentlyConnected_->color();
    return specifiedColor_;
}

VQColor KRColorSelectorController::passthroughColor() {
    // An owner may answer the question and still have no colour for this setting; that case, like
    // a missing owner, ends in the error messages and mid grey, so callers get a usable colour in
    // any case.
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::PassthroughColorFor))
        if (auto c = o->passthroughColorFor(*this)) return *c;
    if (usedInside() && !ownerAnswering(KROwnerQuestion::PassthroughColorFor))
        VQMessageCenter::seriousErrorMessage("usedInside = " + usedInside()->className() +
                                             ", which doesn't respond to passthroughColorFor:");
    else if (!usedInside())
        VQMessageCenter::seriousErrorMessage("This has been disconnected");
    VQMessageCenter::seriousErrorMessage("Unsupported pass through color");
    return VQColor::grey(0.5);
}

bool KRColorSelectorController::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::PassthroughColorFor || KRInputController::answers(question);
}

std::optional<VQColor> KRColorSelectorController::passthroughColorFor(KRColorSelectorController&) {
    VQMessageCenter::seriousErrorMessage("Should not call this");
    return std::nullopt;
}

// ---- Texts ------------------------------------------------------------------------

std::string KRColorSelectorController::informationForStreaming() {
    int32_t t = whichEntryIsSelected_;
    // Catches each negative type before the switch is reached.
    if (t < 0) return "none";
    switch (t) {
        case kSpecified: {
            double r, gr, b, a;
            color().value_or(kBlack).getColorComponents(r, gr, b, a);
            std::string text = "rgb " + g(r) + "," + g(gr) + "," + g(b);
            return a == 1 ? text : text + "," + g(a);
        }
        case kPen: return "pen";
        case kPoint: return "point";
        case kAxis: return "axis";
        case kErrorColor: return "error";
        case kDefaultBackground: return "background";
        case kPassThrough: return "passthrough";
        default: break;
    }
    if (t >= 11 && t <= 16) return "line " + std::to_string(t - 10);
    if (t >= 18 && t <= 23) return "fill " + std::to_string(t - 17);
    return "unknown - " + std::to_string(t);
}

std::string KRColorSelectorController::colorDescription() {
    std::optional<VQColor> c = color();
    if (!c) return "Unknown color";
    const auto& k = c->components();
    double a = c->alpha();
    std::string alpha = a == 1 ? std::string() : ", alpha " + g(a);
    // A colour with fewer components than its space calls for reads as 0 in the missing places
    // instead of running past the end.
    auto at = [&](size_t i) { return i < k.size() ? k[i] : 0.0; };
    double r, gr, b, ra;
    switch (c->space()) {
        case VQColor::Space::CalibratedWhite: return "c white " + g(at(0));
        case VQColor::Space::CalibratedBlack: return "c black " + g(at(0)) + alpha;
        case VQColor::Space::CalibratedRGB:
            c->getColorComponents(r, gr, b, ra);
            return "c rgb (" + g(r) + "," + g(gr) + "," + g(b) + ")" + (ra == 1 ? std::string() : ", alpha " + g(ra));
        case VQColor::Space::DeviceWhite: return "d white " + g(at(0)) + alpha;
        case VQColor::Space::DeviceBlack: return "d black " + g(at(0)) + alpha;
        case VQColor::Space::DeviceRGB:
            c->getColorComponents(r, gr, b, ra);
            return "d rgb " + g(r) + " " + g(gr) + " " + g(b) + (ra == 1 ? std::string() : ", alpha " + g(ra));
        case VQColor::Space::DeviceCMYK:
            return "d CMYK " + g(at(0)) + " " + g(at(1)) + " " + g(at(2)) + " " + g(at(3)) + alpha;
        case VQColor::Space::Named: return "Named color";
        case VQColor::Space::Other: return "Custom color";
    }
    return "Unknown color";
}

std::optional<KRColorSelectorController::Figure> KRColorSelectorController::imageForCurrentSelection() {
    switch (whichEntryIsSelected_) {
        case kPen: return Figure{kIconPen, color()};
        case kPoint: return Figure{kIconPoint, color()};
        case kPassThrough: return Figure{kIconPassThrough, passthroughColor()};
        case kNoColor: return Figure{kIconNoColor, std::nullopt};
        case kSpecified: return Figure{kIconTile, color()};
        default: break;
    }
    // Other style types show the figure of the setting they follow, so one linked to a style
    // colour with its own value gets a tile. Without a link there is no figure.
    if (currentlyConnected_) return currentlyConnected_->imageForCurrentSelection();
    return std::nullopt;
}

// ---- Changes ------------------------------------------------------------------------

void KRColorSelectorController::setColor(const VQColor& color) {
    // The type is changed, and its undo recorded, before the colour. Undo runs in reverse: the
    // colour comes back while nothing is linked, then the type links again. The other way round,
    // undoing the colour would meet a linked setting and push it back to its own colour.
    if (currentlyConnected_) setColorTypeRecordUndo(kSpecified, true);
    changeColorRecordUndo(color, true);
}

void KRColorSelectorController::setColorRecordUndo(const std::optional<VQColor>& color, bool recordUndo) {
    if (!color) {
        VQMessageCenter::addMessage("Trying to set a nil color");
        return;
    }
    // Unlike setColor, this also leaves pass-through, where there is no link but the own colour is
    // not the one in force.
    if (currentlyConnected_ || whichEntryIsSelected_ == kPassThrough) setColorTypeRecordUndo(kSpecified, recordUndo);
    changeColorRecordUndo(*color, recordUndo);
}

void KRColorSelectorController::changeColorRecordUndo(const VQColor& color, bool recordUndo) {
    // Keeps the old own colour, not the effective one, and must run before it is overwritten. The
    // operation's name has to match an entry of the table at the end.
    if (recordUndo) recordUndoWithMethodArgument("setColor:", specifiedColor_.propertyList());
    specifiedColor_ = color;
    showSpecifiedInWells(nullptr);
    thisControllerChanged();
}

void KRColorSelectorController::setColorType(const platform::PropertyList& type) {
    setColorTypeRecordUndo(static_cast<int32_t>(type.asInteger(0)), true);
}

void KRColorSelectorController::setColorTypeRecordUndo(int32_t type, bool recordUndo) {
    // Recorded ahead of reconnectEntry, which may itself change the type: outside a drawing, a
    // positive type turns into the setting's own colour.
    if (recordUndo) recordUndoWithMethodArgument("setColorType:", platform::PropertyList::integer(whichEntryIsSelected_));
    whichEntryIsSelected_ = type;
    reconnectEntry();
    thisControllerChanged();
}

VQColor KRColorSelectorController::convertToGenericRGB(const VQColor& color) {
    double r, gr, b, a;
    color.getColorComponents(r, gr, b, a);
    return VQColor::calibratedRGB(r, gr, b, a);
}

VQColor KRColorSelectorController::convertToDeviceGrey(const VQColor& color) {
    double r, gr, b, a;
    color.getColorComponents(r, gr, b, a);
    // The weights add up to 1, so white stays 1 and pure green gives 0.59. The clamp catches
    // rounding and components outside 0 to 1; alpha is kept.
    return VQColor::grey(std::clamp(0.3 * r + 0.59 * gr + 0.11 * b, 0.0, 1.0), a);
}

VQColor KRColorSelectorController::convertToCMYK(const VQColor& color) {
    // A colour that can give its own four components keeps them; the formula below serves only the
    // rest.
    if (auto cmyk = color.cmykComponents(); cmyk && cmyk->size() == 4)
        return VQColor::cmyk((*cmyk)[0], (*cmyk)[1], (*cmyk)[2], (*cmyk)[3], color.alpha());
    double r, gr, b, a;
    color.getColorComponents(r, gr, b, a);
    // The black part is what the strongest component lacks. For red 0.5, green 0.25 and blue 0 it
    // is 0.5, and the others become 0, 0.5 and 1.
    double k = 1 - std::max({r, gr, b});
    // For black 1 - k is 0, and the divisions below would fail.
    if (k >= 1) return VQColor::cmyk(0, 0, 0, 1, a);
    return VQColor::cmyk((1 - r - k) / (1 - k), (1 - gr - k) / (1 - k), (1 - b - k) / (1 - k), k, a);
}

void KRColorSelectorController::setAllColorsToRGB() {
    // Only an own colour is converted. A linked one belongs to the style's setting, and calling
    // setColor here would cut the link.
    if (whichEntryIsSelected_ != kSpecified) return;
    auto s = specifiedColor_.space();
    if (s == VQColor::Space::DeviceRGB || s == VQColor::Space::CalibratedRGB) return;
    setColor(convertToGenericRGB(specifiedColor_));
}

void KRColorSelectorController::setAllColorsToGrayscale() {
    if (whichEntryIsSelected_ != kSpecified) return;
    auto s = specifiedColor_.space();
    if (s == VQColor::Space::DeviceWhite || s == VQColor::Space::CalibratedWhite) return;
    setColor(convertToDeviceGrey(specifiedColor_));
}

void KRColorSelectorController::setAllColorsToCMYK() {
    if (whichEntryIsSelected_ != kSpecified) return;
    auto s = specifiedColor_.space();
    if (s == VQColor::Space::DeviceCMYK) return;
    if (s == VQColor::Space::DeviceRGB || s == VQColor::Space::CalibratedRGB) {
        const auto& k = specifiedColor_.components();
        // Exact RGB black becomes black ink alone. It is handled ahead of convertToCMYK, which
        // would prefer the components the colour itself offers.
        if (k.size() >= 3 && k[0] == 0 && k[1] == 0 && k[2] == 0) {
            setColor(VQColor::cmyk(0, 0, 0, 1, specifiedColor_.alpha()));
            return;
        }
    }
    setColor(convertToCMYK(specifiedColor_));
}

// ---- Saving -------------------------------------------------------------------------

platform::PropertyList KRColorSelectorController::propertyList(const platform::PropertyList&) {
    platform::PropertyList list = platform::PropertyList::dictionary();
    // The own colour is saved even while a style colour is in force, so going back to it later, or
    // losing the style, still finds it.
    platform::PropertyList c = specifiedColor_.propertyList();
    if (!c.isNone()) list.set("Color", std::move(c));
    list.set("Which", platform::PropertyList::integer(whichEntryIsSelected_));
    return list;
}

void KRColorSelectorController::setFromPropertyList(const platform::PropertyList& value) {
    if (!value.isDictionary()) return;
    specifiedColor_ = VQColor::fromPropertyList(value);
    const platform::PropertyList* which = value.get("Which");
    int32_t type = which && which->isNumber() ? static_cast<int32_t>(which->asInteger(0)) : 0;
    // A setting with just a plain well has no swatch to show a link or a special type, so it is
    // read as its own colour. Where no colour is not allowed, a negative type becomes the default
    // background.
    if (type != 0 && colorWell_ && !colorSelector_)
        type = 0;
    else if (type < 0 && !allowNoColor_)
        type = kDefaultBackground;
    // Kept to tell whether the type really changed; the same type keeps its link.
    const int32_t old = whichEntryIsSelected_;
    whichEntryIsSelected_ = type;
    if (colorWell_) colorWell_->setColor(specifiedColor_);
    if (miniColorView_) miniColorView_->setColor(specifiedColor_);
    // A setting that already follows a style colour (a style set swapped in,
    // a pasted or undone value) must not keep following the old one: it
    // links again at once. One read before the graph is linked waits for
    // establishDependencyConnections.
    if (linksEstablished_ && old != type) reconnectEntry();
}

// ---- Dependency graph ----------------------------------------------------------------

KRStyleInputSource* KRColorSelectorController::styleSourceForLinking() {
    // Linking asks for a place inside a drawing, while the menus take the style source without
    // this test.
    if (!isInsideDrawing()) return nullptr;
    return styleSourceForMenu();
}

KRStyleInputSource* KRColorSelectorController::styleSourceForMenu() {
    KRGraphLink* graph = insideDrawing();
    return graph ? graph->styleInputSource() : nullptr;
}

KRColorSelectorController* KRColorSelectorController::styleInputForType(KRStyleInputSource& style, int32_t type) {
    switch (type) {
        case kPen: return style.penColor();
        case kPoint: return style.pointColor();
        case kAxis: return style.axisColor();
        default: break;
    }
    // Types 11 to 29 are the style's colours 1 to 19: 11 is the first line colour, 17 the error
    // colour, 18 the first fill colour and 24 the default background. The menus build their tags
    // on the same offset of 10.
    if (type >= 11 && type <= 29) return style.colorNumber(type - 10);
    return nullptr;
}

void KRColorSelectorController::unlink() {
    if (!currentlyConnected_) return;
    // The member is cleared before the disconnect, so anything that calls back meanwhile finds no
    // link and does not ask the old supplier for its colour.
    KRColorSelectorController* old = currentlyConnected_;
    currentlyConnected_ = nullptr;
    disconnectAsSupplier(old);
}

void KRColorSelectorController::link(KRColorSelectorController* input) {
    // A style's colour setting can be given a type that names itself; linking it would make
    // color() call itself without end. The caller must unlink first, as the previous supplier is
    // not released here.
    if (!input || input == this) return;
    currentlyConnected_ = input;
    connectAsSupplier(input);
}

void KRColorSelectorController::removeSupplier(KRDependencyBase* node) {
    // The link is a plain pointer, so it has to go when the supplier does. The type stays, and
    // color() gives the own colour until a new link is made.
    if (node && node == currentlyConnected_) currentlyConnected_ = nullptr;
    KRInputController::removeSupplier(node);
}

// Brings link and icon in line with the type, and is used after loading, after a change of type
// and when the mini view is attached. It sends no change notice and records no undo; callers that
// need them do so themselves.
void KRColorSelectorController::reconnectEntry() {
    linksEstablished_ = true;
    unlink();
    KRStyleInputSource* style = styleSourceForLinking();
    int32_t t = whichEntryIsSelected_;
    if (!style) {
        // Without a style there is nothing to follow, so the type itself is given up, not just its
        // display: a pen type is saved as an own colour from here on. Negative types need no style
        // and stay.
        if (t > 0) whichEntryIsSelected_ = kSpecified;
        if (t >= 0) showIcon(kIconWell, specifiedColor_);
        if (t == kNoColor) showIcon(kIconNoColor, kBlack);
        return;
    }
    if (t == kSpecified) return showIcon(kIconWell, specifiedColor_);
    if (t == kPassThrough) return showIcon(kIconPassThrough, passthroughColor());
    if (t == kNoColor) return showIcon(kIconNoColor, kBlack);
    // A type that names no style colour is kept, but gets no link and leaves the icon as it was.
    if (t != kPen && t != kPoint && t != kAxis && !(t >= 11 && t <= 29)) return;
    KRColorSelectorController* input = styleInputForType(*style, t);
    link(input);
    Icon icon = t == kPen ? kIconPen : t == kPoint ? kIconPoint : kIconTile;
    // link may have refused the input, or the style may have none for this type; the icon is then
    // shown without a colour.
    showIcon(icon, currentlyConnected_ ? currentlyConnected_->color() : std::nullopt);
}

void KRColorSelectorController::establishDependencyConnections() {
    KRInputController::establishDependencyConnections();
    reconnectEntry();
}

void KRColorSelectorController::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    KRInputController::entryChangedAlreadySentFor(supplier, visited);
    // Suppliers other than the linked colour are passed on by the base class but do not touch the
    // controls. The icon stays as it is, since the type has not changed, and only its colour is
    // renewed.
    if (supplier && supplier == currentlyConnected_) {
        std::optional<VQColor> c = currentlyConnected_->color();
        if (colorSelector_) colorSelector_->setColor(c);
        if (miniColorView_) miniColorView_->setColor(c);
        showDrawnColorInWell();
    }
}

void KRColorSelectorController::setDocument(KRDocumentLink* document) {
    documentNotices_.follow(document);
    if (!document && colorWell_ && colorWell_->target() == this) colorWell_->setTarget(nullptr);
    // The type is kept, so establishDependencyConnections can make the link again later.
    if (!document) unlink();
    KRInputController::setDocument(document);
}

void KRColorSelectorController::documentWindowDidBecomeKey() { redisplaySwatches(); }
void KRColorSelectorController::documentWindowDidResignKey() { redisplaySwatches(); }

void KRColorSelectorController::redisplaySwatches() {
    if (colorSelector_) colorSelector_->redisplay();
    if (miniColorView_) miniColorView_->redisplay();
}

void KRColorSelectorController::deactivateAllColorWells() {
    if (colorWell_) colorWell_->deactivate();
    if (colorSelector_) colorSelector_->deactivateAllColorWells();
}

// ---- Controls ------------------------------------------------------------------------

void KRColorSelectorController::showIcon(Icon icon, const std::optional<VQColor>& color) {
    if (colorSelector_) colorSelector_->setIconTypeColor(icon, color);
    if (miniColorView_) miniColorView_->setIconTypeColor(icon, color);
    // The plain well has no icons, so it gets the colour in force whatever icon the swatches show.
    showDrawnColorInWell();
}

// The wells inside the swatches hold the own colour even while a link is in force, whereas the
// plain well shows the effective one. The well passed as except is left alone.
void KRColorSelectorController::showSpecifiedInWells(const KRColorWell* except) {
    if (colorSelector_ && colorSelector_->hasColorWell() && colorSelector_->colorWell().get() != except)
        colorSelector_->colorWell()->setColor(specifiedColor_);
    if (colorWell_ && colorWell_.get() != except) colorWell_->setColor(colorShownInWell());
    if (miniColorView_ && miniColorView_->hasColorWell() && miniColorView_->colorWell().get() != except)
        miniColorView_->colorWell()->setColor(specifiedColor_);
}

VQColor KRColorSelectorController::colorShownInWell() {
    if (whichEntryIsSelected_ == kPassThrough) return passthroughColor();
    // A well needs some colour, so a linked setting that is set to no colour is shown as the own
    // colour.
    if (currentlyConnected_) return currentlyConnected_->color().value_or(specifiedColor_);
    return specifiedColor_;
}

void KRColorSelectorController::showDrawnColorInWell() {
    if (colorWell_) colorWell_->setColor(colorShownInWell());
}

void KRColorSelectorController::setColorWell(const std::shared_ptr<KRColorWell>& well) {
    colorWell_ = well;
    if (!well) return;
    well->setTarget(this);
    // The name comes back to performAction, which hands the well to colorChanged.
    well->setAction("colorChanged:");
}

void KRColorSelectorController::connectColorWell(const std::shared_ptr<KRColorWell>& well) {
    setColorWell(well);
    if (well) well->setColor(colorShownInWell());
}

void KRColorSelectorController::setColorSelector(const std::shared_ptr<KRColorSelectorView>& view) {
    colorSelector_ = view;
    if (!view) return;
    view->connectToSelector(this);
    // Shows the own colour as a first state; a linked or special type gets its icon when
    // reconnectEntry runs.
    view->setIconTypeColor(kIconWell, specifiedColor_);
}

void KRColorSelectorController::connectToMini(const std::shared_ptr<KRColorSelectorView>& view) {
    if (!view) {
        if (miniColorView_) miniColorView_->connectToSelector(nullptr);
        miniColorView_.reset();
        return;
    }
    miniColorView_ = view;
    view->connectToSelector(this);
    view->colorWell()->setColor(specifiedColor_);
    // Replaces the plain start state with the icon of the type. As it also makes the link anew,
    // attaching a view without a style source can turn a style type into an own colour.
    reconnectEntry();
    if (isHidden_) view->setHidden(true);
}

void KRColorSelectorController::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRColorSelectorController*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    if (from->colorWell_) {
        // Moving leaves the other setting without the control, so its later disconnectUI or
        // destruction does not touch it. When the other has no well, this setting keeps the one it
        // has.
        colorWell_ = std::move(from->colorWell_);
        colorWell_->setTarget(this);
        colorWell_->setColor(colorShownInWell());
        colorWell_->setHidden(isHidden_);
    }
    colorSelector_ = std::move(from->colorSelector_);
    if (colorSelector_) {
        colorSelector_->connectToSelector(this);
        colorSelector_->setIconTypeColor(kIconWell, specifiedColor_);
        colorSelector_->setHidden(isHidden_);
        colorSelector_->registerForDraggedTypes();
    }
    // The same fallback as in reconnectEntry, but only once there is a document: before that, a
    // missing style says nothing yet and the type is left alone.
    if (document() && !styleSourceForLinking()) {
        if (whichEntryIsSelected_ > 0) whichEntryIsSelected_ = kSpecified;
        showIcon(kIconWell, specifiedColor_);
        return;
    }
    int32_t t = whichEntryIsSelected_;
    std::optional<VQColor> linked = currentlyConnected_ ? currentlyConnected_->color() : std::nullopt;
    auto fallback = [&](const VQColor& c) { return currentlyConnected_ || document() ? linked : c; };
    if (t == kSpecified)
        showIcon(kIconWell, specifiedColor_);
    else if (t == kPen)
        showIcon(kIconPen, fallback(kBlack));
    else if (t == kPoint)
        showIcon(kIconPoint, fallback(kWhite));
    else if (t == kAxis || (t >= 11 && t <= 29))
        showIcon(kIconTile, fallback(kBlack));
    else if (t == kPassThrough)
        showIcon(kIconPassThrough, passthroughColor());
    else if (t == kNoColor)
        showIcon(kIconNoColor, kBlack);
}

void KRColorSelectorController::disconnectUI() {
    if (colorWell_ && colorWell_->target() == this) colorWell_->setTarget(nullptr);
    // The swatch is released only while it still belongs to this setting. The mini view is not
    // part of this; connectToMini with none detaches it.
    if (colorSelector_ && colorSelector_->colorSelector() == this) colorSelector_->connectToSelector(nullptr);
    colorWell_.reset();
    colorSelector_.reset();
}

void KRColorSelectorController::setHidden(bool hidden) {
    // Remembered as well as applied, because controls taken over by moveUIFrom or connectToMini
    // later are hidden by this flag.
    isHidden_ = hidden;
    if (colorWell_ && colorWell_->isHidden() != hidden) colorWell_->setHidden(hidden);
    if (colorSelector_ && colorSelector_->isHidden() != hidden) colorSelector_->setHidden(hidden);
    if (miniColorView_ && miniColorView_->isHidden() != hidden) miniColorView_->setHidden(hidden);
}

// Pass-through has no supplier link, so a change of the owner's colour does not arrive through
// entryChangedAlreadySentFor; this has to be called for it. Equal colours are skipped to spare a
// redraw.
void KRColorSelectorController::redrawPassthroughColor() {
    if (whichEntryIsSelected_ != kPassThrough || !colorSelector_) return;
    VQColor c = passthroughColor();
    if (colorSelector_->iconColor() != c) colorSelector_->setColor(c);
    if (miniColorView_ && miniColorView_->iconColor() != c) miniColorView_->setColor(c);
}

// Must be called before the colour or type changes, as it copies both for the undo record. Later
// calls return until the callback has run: in a drag from red over orange to yellow, red is what
// gets recorded.
void KRColorSelectorController::scheduleEndOfChange() {
    if (haveAddedCallback_) return;
    haveAddedCallback_ = true;
    std::weak_ptr<KRDependencyBase> weak = weak_from_this();
    VQColor old = specifiedColor_;
    const int32_t oldType = whichEntryIsSelected_;
    // Runs on a later turn of the main loop. The weak reference lets the setting die first, and
    // the last argument is the key by which the destructor cancels the call.
    platform::RunLoop::main().performAfterDelay(
        [weak, old, oldType] {
            if (auto self = std::dynamic_pointer_cast<KRColorSelectorController>(weak.lock()))
                self->mouseWasReleased(old, oldType);
        },
        std::chrono::milliseconds(0), this);
}

void KRColorSelectorController::colorChanged(KRColorWell& sender) {
    if (documentIsReadOnly()) {
        sender.setColor(specifiedColor_);
        return;
    }
    const bool ownWell = &sender == colorWell_.get();
    // A well that reports the colour already shown would otherwise leave an undo step that changes
    // nothing. The plain well is compared with the effective colour, the swatches' wells with the
    // own one, since that is what each displays.
    if (sender.color() == (ownWell ? colorShownInWell() : specifiedColor_)) return;
    if (!allowChangeToUI()) {
        // The well already shows the refused pick, so it gets its former colour back before the
        // alert.
        sender.setColor(ownWell ? colorShownInWell() : specifiedColor_);
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", &sender, 70);
        return;
    }
    // A linked colour stays linked unless the pick is in the setting's own well.
    if (whichEntryIsSelected_ != kSpecified && !ownWell) return;
    // Has to come ahead of the next assignment, or the undo record would hold the new colour.
    scheduleEndOfChange();
    specifiedColor_ = sender.color();
    if (whichEntryIsSelected_ != kSpecified) {
        // A colour picked in the setting's own well is the colour it uses
        // from now on; the type's change and the colour's are one undo step,
        // recorded when the drag ends.
        unlink();
        whichEntryIsSelected_ = kSpecified;
    }
    // The sending well already has the colour; the other controls are told, and the swatches go
    // back to the icon of an own colour.
    bool fromSwatch = colorSelector_ && colorSelector_->hasColorWell() && colorSelector_->colorWell().get() == &sender;
    if (colorWell_ && !ownWell) colorWell_->setColor(specifiedColor_);
    if (colorSelector_ && !fromSwatch) colorSelector_->setIconTypeColor(kIconWell, specifiedColor_);
    if (miniColorView_ && !fromSwatch) miniColorView_->setIconTypeColor(kIconWell, specifiedColor_);
    // Switched off right after the notice, so that it covers this one change and not later ones.
    KRDependencyBase::setShouldExpectChanges(true);
    thisControllerChanged();
    KRDependencyBase::setShouldExpectChanges(false);
    if (KRDocumentLink* doc = document()) doc->updateGraphic();
}

void KRColorSelectorController::changeColor(KRColorWell& sender) {
    if (documentIsReadOnly()) {
        sender.setColor(specifiedColor_);
        return;
    }
    // While a link is in force the pick is ignored; unlike colorChanged, this action does not cut
    // links.
    if (currentlyConnected_) return;
    scheduleEndOfChange();
    specifiedColor_ = sender.color();
    if (colorWell_ && colorWell_.get() != &sender) colorWell_->setColor(specifiedColor_);
    if (colorSelector_) colorSelector_->setColor(specifiedColor_);
    if (miniColorView_) miniColorView_->setColor(specifiedColor_);
    thisControllerChanged();
}

// The change has long been applied, so the undo record is built from the values saved when it
// began. Clearing the flag lets the next pick schedule a record of its own. Without a document
// nothing is recorded.
void KRColorSelectorController::mouseWasReleased(const VQColor& oldColor, int32_t oldType) {
    if (documentIsReadOnly()) return;
    haveAddedCallback_ = false;
    KRDocumentLink* doc = document();
    if (!doc) return;
    doc->startingAnUndoStream();
    // Undone last to first: the colour comes back while the setting is still
    // of its own colour, then the type links what it followed before.
    if (oldType != whichEntryIsSelected_)
        recordUndoWithMethodArgument("setColorType:", platform::PropertyList::integer(oldType));
    recordUndoWithMethodArgument("setColor:", oldColor.propertyList());
    if (platform::UndoManager* u = undoManager()) u->setActionName("Color Change");
    doc->endingAnUndoStream();
}

// ---- Menus ----------------------------------------------------------------------------

void KRColorSelectorController::selectType(int32_t type) {
    if (documentIsReadOnly() || type == whichEntryIsSelected_) return;
    KRDocumentLink* doc = document();
    if (doc) doc->startingAnUndoStream();
    // Takes the type still in force, so it must precede the branches below. The stream joins it
    // with whatever the change notice records.
    recordUndoWithMethodArgument("setColorType:", platform::PropertyList::integer(whichEntryIsSelected_));
    if (type == kPassThrough) {
        unlink();
        whichEntryIsSelected_ = kPassThrough;
        showIcon(kIconPassThrough, passthroughColor());
    } else if (type == kNoColor) {
        unlink();
        whichEntryIsSelected_ = kNoColor;
        showIcon(kIconNoColor, kBlack);
    } else if (type == kSpecified) {
        unlink();
        whichEntryIsSelected_ = kSpecified;
        showIcon(kIconWell, specifiedColor_);
    } else {
        // Looks the style up as the menu did, so an entry that was offered with a colour can be
        // linked. If there is no such input, link does nothing and the type is set without a link.
        KRStyleInputSource* style = styleSourceForMenu();
        KRColorSelectorController* input = style ? styleInputForType(*style, type) : nullptr;
        unlink();
        link(input);
        whichEntryIsSelected_ = type;
        Icon icon = type == kPen ? kIconPen : type == kPoint ? kIconPoint : kIconTile;
        showIcon(icon, currentlyConnected_ ? currentlyConnected_->color() : std::nullopt);
    }
    thisControllerChanged();
    if (doc) doc->endingAnUndoStream();
    // Opens the well after the undo stream has ended, so colours picked in it form steps of their
    // own and are not joined to the change of type.
    if (type == kSpecified && colorSelector_) colorSelector_->colorWell()->activate();
}

void KRColorSelectorController::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "colorChanged:") {
        if (auto* well = dynamic_cast<KRColorWell*>(&sender)) colorChanged(*well);
    } else if (action == "changeColor:") {
        if (auto* well = dynamic_cast<KRColorWell*>(&sender)) changeColor(*well);
    } else if (action == "mouseDown:") {
        if (KRDocumentLink* doc = document()) doc->deselectAll();
    } else if (action == "selectSameColor:") {
        selectType(kPassThrough);
    } else if (action == "selectNoColor:") {
        selectType(kNoColor);
    } else if (action == "selectPenColor:") {
        selectType(kPen);
    } else if (action == "selectPointColor:") {
        selectType(kPoint);
    } else if (action == "selectAxisColor:") {
        selectType(kAxis);
    } else if (action == "selectSingleColor:") {
        // Menu tags count the style's colours from 1, types from 11: tag 1 gives 11, the first
        // line colour, and tag 14 gives 24, the default background.
        selectType(sender.tag() + 10);
    } else if (action == "selectSpecified:") {
        selectType(kSpecified);
    } else if (action == "changeColorController:") {
        if (documentIsReadOnly()) return;
        auto* item = dynamic_cast<platform::MenuItem*>(&sender);
        KRStyleInputSource* style = styleSourceForMenu();
        int32_t type = sender.tag();
        KRColorSelectorController* input = style ? styleInputForType(*style, type) : nullptr;
        if (!item || !input) return;
        KRDocumentLink* doc = document();
        if (doc) doc->startingAnUndoStream();
        // Gives the style's colour this setting's own colour first, then links to it, so the link
        // shows the new value at once. Other settings that follow the style colour change with it,
        // and the stream makes both steps one undo.
        input->setColor(specifiedColor_);
        setColorType(platform::PropertyList::integer(type));
        if (doc) doc->endingAnUndoStream();
    }
}

namespace {
std::shared_ptr<platform::MenuItem> colorItem(const std::string& title, const char* action, int tag,
                                              KRColorSelectorController* target, const char* figure,
                                              const std::optional<VQColor>& color) {
    auto item = platform::MenuItem::create(title, tag);
    item->setAction(action);
    item->setTarget(target);
    item->setImageName(figure);
    // The item carries the colour along with its figure; an entry without one, such as no colour,
    // gets no object.
    if (color) item->setRepresentedObject(*color);
    return item;
}
}  // namespace

std::shared_ptr<platform::Menu> KRColorSelectorController::menuForColorViewWhichEntryToSelect(KRColorSelectorView*,
                                                                                          int& index) {
    auto menu = std::make_shared<platform::Menu>("Color");
    menu->setAutoenablesItems(false);
    // Stays 0, the first item, when nothing is ticked.
    index = 0;
    KRStyleInputSource* style = styleSourceForMenu();
    auto styleInput = [&](int32_t type) { return style ? styleInputForType(*style, type) : nullptr; };
    auto colorOf = [](KRColorSelectorController* c) { return c ? c->color() : std::nullopt; };
    auto add = [&](std::shared_ptr<platform::MenuItem> item, bool ticked) {
        if (ticked) {
            item->setState(platform::MenuItem::kOn);
            // Taken before the item is added, so it is the item's own place, separators counted.
            // With only "Same Color" allowed ahead of it, "Pen Color" is at 2.
            index = menu->numberOfItems();
        }
        menu->addItem(std::move(item));
    };
    // Style entries are ticked by the actual link and not by the type, so a type whose link could
    // not be made ticks none of them.
    auto linkedTo = [&](KRColorSelectorController* c) { return c && currentlyConnected_ == c; };
    if (allowPassThroughColor_) {
        add(colorItem("Same Color", "selectSameColor:", 0, this, "Pass Through", passthroughColor()),
            whichEntryIsSelected_ == kPassThrough);
        menu->addItem(platform::MenuItem::separatorItem());
    }
    if (allowNoColor_) {
        add(colorItem("No Color", "selectNoColor:", 1, this, "No Color", std::nullopt), whichEntryIsSelected_ == kNoColor);
        menu->addItem(platform::MenuItem::separatorItem());
    }
    KRColorSelectorController* pen = styleInput(kPen);
    KRColorSelectorController* point = styleInput(kPoint);
    KRColorSelectorController* axis = styleInput(kAxis);
    add(colorItem("Pen Color", "selectPenColor:", 1, this, "Pen", colorOf(pen)), linkedTo(pen));
    add(colorItem("Point Color", "selectPointColor:", 1, this, "Point", colorOf(point)), linkedTo(point));
    if (banColor() != kAxis) add(colorItem("Axis Color", "selectAxisColor:", 1, this, "Tile", colorOf(axis)), linkedTo(axis));
    menu->addItem(platform::MenuItem::separatorItem());
    auto numbered = [&](const std::string& title, int tag) {
        // The tag plus 10 is the type, the same sum performAction makes, so the tick, the colour
        // and the action refer to one style colour.
        KRColorSelectorController* c = styleInput(tag + 10);
        add(colorItem(title, "selectSingleColor:", tag, this, "Tile", colorOf(c)), linkedTo(c));
    };
    for (int n = 1; n <= 6; ++n) numbered("Line Color " + std::to_string(n), n);
    menu->addItem(platform::MenuItem::separatorItem());
    numbered("Error Color", 7);
    menu->addItem(platform::MenuItem::separatorItem());
    // The fills follow the error colour at 7, so the first has tag 8 and type 18, and the sixth 13
    // and 23.
    for (int n = 1; n <= 6; ++n) numbered("Fill Color " + std::to_string(n), n + 7);
    menu->addItem(platform::MenuItem::separatorItem());
    numbered("Default Background", 14);
    menu->addItem(platform::MenuItem::separatorItem());
    // Offered only for an own colour, since redefining hands that colour to the style.
    if (whichEntryIsSelected_ == kSpecified) {
        auto redefine = platform::MenuItem::create("Redefine");
        // An earlier menu may still exist and would keep pointing here, while the destructor
        // clears only the latest one. The new submenu stays empty until menuNeedsUpdate fills it.
        if (redefineMenu_) redefineMenu_->setDelegate(nullptr);
        redefineMenu_ = std::make_shared<platform::Menu>("Redefine");
        redefineMenu_->setAutoenablesItems(false);
        redefineMenu_->setDelegate(this);
        redefine->setSubmenu(redefineMenu_);
        menu->addItem(redefine);
    }
    add(colorItem("Color Picker", "selectSpecified:", 0, this, "", std::nullopt), whichEntryIsSelected_ == kSpecified);
    return menu;
}

void KRColorSelectorController::addRedefineItem(platform::Menu& menu, KRColorSelectorController* input, Icon icon,
                                                int32_t type, const std::string& title) {
    if (!input) return;
    std::string text = title;
    // The count warns how many colour settings a redefinition will reach: two give "Color 3 (2
    // users)", none adds nothing. Other kinds of clients are not counted, and pen and point
    // entries show no count.
    if (icon == kIconTile) {
        int users = 0;
        if (const KRNodeSet* clients = input->clients())
            for (KRDependencyBase* c : clients->members())
                if (dynamic_cast<KRColorSelectorController*>(c)) ++users;
        if (users == 1) text += " (1 user)";
        if (users > 1) text += " (" + std::to_string(users) + " users)";
    }
    const char* figure = icon == kIconPen ? "Pen" : icon == kIconPoint ? "Point" : "Tile";
    menu.addItem(colorItem(text, "changeColorController:", type, this, figure, input->color()));
}

void KRColorSelectorController::menuNeedsUpdate(platform::Menu& menu) {
    // Filling starts from an empty menu each time, as otherwise a second call would double the
    // items. Without a style the menu is left empty.
    menu.removeAllItems();
    KRStyleInputSource* style = styleSourceForMenu();
    if (!style) return;
    addRedefineItem(menu, style->penColor(), kIconPen, kPen, "Line Color");
    addRedefineItem(menu, style->pointColor(), kIconPoint, kPoint, "Fill Color");
    if (banColor() != kAxis) addRedefineItem(menu, style->axisColor(), kIconTile, kAxis, "Axis Color");
    menu.addItem(platform::MenuItem::separatorItem());
    for (int n = 1; n <= 6; ++n)
        addRedefineItem(menu, style->colorNumber(n), kIconTile, n + 10, "Color " + std::to_string(n));
    menu.addItem(platform::MenuItem::separatorItem());
    addRedefineItem(menu, style->colorNumber(7), kIconTile, kErrorColor, "Error Color");
    menu.addItem(platform::MenuItem::separatorItem());
    // Colour number and type must name the same setting: fill 1 shows the style's colour 8 and
    // carries type 18, which styleInputForType turns back into 8 when the item is chosen.
    for (int n = 1; n <= 6; ++n)
        addRedefineItem(menu, style->colorNumber(n + 7), kIconTile, n + 17, "Fill Color " + std::to_string(n));
    menu.addItem(platform::MenuItem::separatorItem());
    addRedefineItem(menu, style->colorNumber(14), kIconTile, kDefaultBackground, "Default Background");
}

std::shared_ptr<platform::Menu> KRColorSelectorController::addToContextMenuWithTitle(platform::Menu& menu,
                                                                                  const std::string& title) {
    // Adds nothing and returns none when there is no plain well and interactive changes are not
    // allowed, so callers must be ready for a missing submenu.
    if (!colorWell_ && !allowInteractiveChange()) return nullptr;
    int index = 0;
    auto submenu = menuForColorViewWhichEntryToSelect(nullptr, index);
    auto item = platform::MenuItem::create(title);
    item->setSubmenu(submenu);
    menu.addItem(item);
    return submenu;
}

// ---- Undo ----------------------------------------------------------------------------

namespace {
// The names are the ones passed to recordUndoWithMethodArgument; renaming one side alone would
// leave recorded steps without their method. Both entries call the recording setters, so replaying
// a step records its opposite.
const KROperationTable<KRColorSelectorController>& operations() {
    static const KROperationTable<KRColorSelectorController> table{
        {"setColor:",
         [](KRColorSelectorController& self, const platform::PropertyList& a) { self.setColor(VQColor::fromPropertyList(a)); }},
        {"setColorType:", [](KRColorSelectorController& self, const platform::PropertyList& a) { self.setColorType(a); }},
    };
    return table;
}
}  // namespace

bool KRColorSelectorController::answersOperation(const std::string& operation) const {
    return operations().contains(operation) || KRInputController::answersOperation(operation);
}

bool KRColorSelectorController::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    // The table is tried first, and the base class is asked only when it has no such operation.
    return operations().perform(*this, operation, argument) || KRInputController::performOperation(operation, argument);
}
