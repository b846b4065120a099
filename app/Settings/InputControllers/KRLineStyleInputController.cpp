/*
 * Works out how one line is drawn from its own type, line number, colour and width, or from
 * another object the type points to. That can be another line, a dash list of the drawing's style
 * source, or a shared definition of twelve styles. Those objects are not owned: they are held by
 * plain pointers, linked as suppliers, and forgotten when the link or the document goes. The links
 * depend on the type, so code that changes the type must unlink under the old one and link under
 * the new, as setStartingSelection and setFromPropertyList do; a change made in the menu is caught
 * in entryChangedAlreadySentFor.
 */
#include "app/Settings/InputControllers/KRLineStyleInputController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Settings/InputControllers/KRGraphLink.h"
#include "app/Settings/InputControllers/KRStyleInputSource.h"
#include "app/Settings/InputControllers/KRLineStyleDefinition.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRStyleInputSource.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
constexpr int kJoinBevel = 2;
constexpr int kCapButt = 0;
constexpr int kCapRound = 1;

// These types take their dashes from the style source's definitions 1 to 4, the number being the
// type less 10.
bool isDashListType(int64_t type) { return type >= 11 && type <= 14; }

// The dash lengths of a type for a line of width w; empty for types without a pattern.
std::vector<double> patternFor(int64_t type, double w) {
    // Up to a width of 1 the dot length stays at 0.01, so even a width of 0 gets a dash longer
    // than nothing. The fixed and the scaled lengths meet at 2.5, where 3.2 * w is 8 and 1.6 * w
    // is 4, so patterns don't jump as a line gets wider. Type 8 gives {0.02, 4, 8, 4} at width 2
    // and {0.04, 6.4, 12.8, 6.4} at width 4.
    double d = w <= 1 ? 0.01 : 0.01 * w;
    double dot = 0.01 * w, gap = 1.6 * w, dash = 3.2 * w;
    bool wide = w > 2.5;
    switch (type) {
        // The round cap reaches half a width into the gap from each side. At width 4 the gap of 6
        // therefore shows 2 clear between dots.
        case 3: return w <= 1 ? std::vector<double>{0.01, 4} : std::vector<double>{0.01 * w, std::max(1.5 * w, 4.0)};
        case 4: return w <= 1 ? std::vector<double>{0.01, 2} : std::vector<double>{0.01 * w, std::max(1.5 * w, 2.0)};
        case 5: return wide ? std::vector<double>{3.2 * w, 2 * w} : std::vector<double>{8, 5};
        case 6: return wide ? std::vector<double>{2 * w, 1.2 * w} : std::vector<double>{5, 3};
        case 7:
        // Types 7 and 8 share their lengths; applyBuiltInPattern gives them different caps.
        case 8: return wide ? std::vector<double>{dot, gap, dash, gap} : std::vector<double>{d, 4, 8, 4};
        case 9: return wide ? std::vector<double>{dot, gap, dot, gap, dash, gap} : std::vector<double>{d, 4, d, 4, 8, 4};
        case 10:
            return wide ? std::vector<double>{dot, gap, dot, gap, dot, gap, dash, gap}
                        : std::vector<double>{d, 4, d, 4, d, 4, 8, 4};
        default: return {};
    }
}
}  // namespace

// The sub-inputs don't exist yet after this constructor. They are made by finishConnections,
// setStartingSelection or setMenuDescription, whichever comes first, which is why other methods
// test them for null.
KRLineStyleInputController::KRLineStyleInputController() : topIsNoLine_(true) {}

KRLineStyleInputController::KRLineStyleInputController(int32_t tag) : topIsNoLine_(true) { makeSubInputs(tag); }

KRLineStyleInputController::~KRLineStyleInputController() = default;

// Makes only what is missing, so a repeated call keeps existing inputs and their values. The tag
// counts only when the type menu is made here.
void KRLineStyleInputController::makeSubInputs(int32_t tag) {
    if (!lineSelectorMenu_) lineSelectorMenu_ = std::make_shared<KRMenuInputController>(1);
    if (!lineType_) lineType_ = std::make_shared<KRMenuInputController>(tag);
    if (!lineColor_) lineColor_ = std::make_shared<KRColorSelectorController>(VQColor::rgb(0, 0, 0));
    if (!lineWidth_) lineWidth_ = std::make_shared<KRNumberInputController>("pen");
}

void KRLineStyleInputController::finishConnections() {
    // Without an interface template the sub-inputs are made here.
    if (!lineSelectorMenu_) makeSubInputs(lineType_ ? lineType_->storedTag() : kNoLine);
    // The names "Type", "Color" and "Width" are also the keys convertOlderEntry writes, so they
    // must be changed together.
    connectWithName(lineType_, std::string("Type"));
    connectWithName(lineSelectorMenu_, std::string("Line Number"));
    connectWithName(lineColor_, std::string("Color"));
    connectWithName(lineWidth_, std::string("Width"));
    // A new line takes the pen colour until the owner's list is read.
    lineColor_->setInitialColorType(KRColorSelectorController::kPen);
}

// Null for a line outside a drawing; each caller has to cope with that.
KRStyleInputSource* KRLineStyleInputController::styleSource() {
    KRGraphLink* graph = insideDrawing();
    return graph ? graph->styleInputSource() : nullptr;
}

void KRLineStyleInputController::establishDependencyConnections() {
    KRStyleInputSource* style = styleSource();
    if (!widthBound_ && style && lineWidth_) {
        // Set before the main width is known, so a style source without one is not asked again
        // until the document is detached.
        widthBound_ = true;
        mainLineWidth_ = style->mainLineWidth();
        if (mainLineWidth_) {
            lineWidth_->setParameterUsingInput("pen", mainLineWidth_);
            connectAsSupplier(mainLineWidth_);
        }
    }
    // Serves a line that already had a dash list type when it came into the drawing. Later changes
    // of type are handled by followDashList.
    if (isDashListType(whichLineStyle()) && style && !connectedToLineDefinition_) {
        connectedToLineDefinition_ = style->definitionForLineType(whichLineStyle() - 10);
        if (connectedToLineDefinition_) connectAsSupplier(connectedToLineDefinition_);
    }
    KRInputController::establishDependencyConnections();
}

void KRLineStyleInputController::setDocument(KRDocumentLink* document) {
    documentNotices_.follow(document);
    if (!document) {
        // Detaching removes every link: forget what the links pointed at.
        mainLineWidth_ = nullptr;
        // Cleared so that the next document's main width is bound in turn.
        // establishDependencyConnections finds the main width and the dash list again by itself,
        // but the linked line and the definition have to be set again from outside.
        widthBound_ = false;
        connectedToLineDefinition_ = nullptr;
        sameAsThisLine_ = nullptr;
        lineStyleDefinition_ = nullptr;
    }
    KRInputController::setDocument(document);
}

void KRLineStyleInputController::removeSupplier(KRDependencyBase* node) {
    if (node) {
        if (node == mainLineWidth_) {
            mainLineWidth_ = nullptr;
            // With the flag left on, the width would never be bound to a main width again.
            widthBound_ = false;
        }
        if (node == connectedToLineDefinition_) connectedToLineDefinition_ = nullptr;
        if (node == sameAsThisLine_) sameAsThisLine_ = nullptr;
        if (node == lineStyleDefinition_) lineStyleDefinition_ = nullptr;
    }
    KRInputController::removeSupplier(node);
}

// ---- Values ---------------------------------------------------------------------

double KRLineStyleInputController::widthByRule() {
    std::optional<double> n = lineWidth_ ? lineWidth_->number() : std::nullopt;
    double w = n.value_or(0);
    // A missing number counts as 0 and stays 0, while a negative or non-finite one becomes 0.5. A
    // width of 900 is cut to 600.
    if (!std::isfinite(w) || w < 0) return 0.5;
    return std::min(w, 600.0);
}

// The line's own colour and width without dashes. lineStyle adds the pattern; lineStyleForPoint
// uses it as it is.
VQDrawingStyleCurve::Ptr KRLineStyleInputController::baseStyle() {
    auto style = VQDrawingStyleCurve::createWithColor(lineColor_ ? lineColor_->color() : std::nullopt, widthByRule());
    if (style) style->setLineJoin(kJoinBevel);
    return style;
}

VQDrawingStyleCurve::Ptr KRLineStyleInputController::lineStyle() {
    int32_t type = whichLineStyle();
    if (type == kNoLine) return nullptr;
    // The linked line may itself be linked to another, so the question passes along until a line
    // answers with its own style.
    if (type == kSameAs) return sameAsThisLine_ ? sameAsThisLine_->lineStyle() : nullptr;
    auto style = baseStyle();
    if (style) adjustLineStyleWithStyleType(*style, type);
    return style;
}

// Two ways out: for most types the given style is changed in place and handed back, but for a
// definition it is set aside and an entry of the definition's list is returned. That entry is
// shared with the list, so the caller should not alter it. Without a definition, or with an empty
// list, the given style comes back unchanged.
VQDrawingStyleCurve::Ptr KRLineStyleInputController::lineStyleHack(const VQDrawingStyleCurve::Ptr& style) {
    if (whichLineStyle() != kDefinition) {
        if (style) adjustLineStyle(*style);
        return style;
    }
    if (!lineStyleDefinition_) return style;
    auto list = lineStyleDefinition_->lineStyleList();
    if (!list || list->empty()) return style;
    // The selection counts from 0 and is held within the list: 2 takes the third style, -5 the
    // first, and 15 the last of twelve.
    size_t index = static_cast<size_t>(std::max(whichLineSelected() + 1, 1) - 1);
    return (*list)[std::min(index, list->size() - 1)];
}

VQDrawingStyleCurve::Ptr KRLineStyleInputController::lineStyleForPoint() {
    // The linked style is made anew from its colour and width alone, which leaves its dashes
    // behind. Without a link of this kind, even a line of type kNoLine gets a style here, unlike
    // in lineStyle.
    if (whichLineStyle() == kSameAs) {
        auto linked = sameAsThisLine_ ? sameAsThisLine_->lineStyle() : nullptr;
        return linked ? VQDrawingStyleCurve::createWithColor(linked->color(), linked->lineWidth()) : nullptr;
    }
    return baseStyle();
}

double KRLineStyleInputController::lineWidth() {
    // Asks the linked line for its width directly, so a linked line that is not drawn still has
    // one, although color() finds no colour for it.
    if (whichLineStyle() == kSameAs) return sameAsThisLine_ ? sameAsThisLine_->lineWidth() : 0;
    return widthByRule();
}

std::optional<VQColor> KRLineStyleInputController::color() {
    if (whichLineStyle() == kSameAs) {
        auto linked = sameAsThisLine_ ? sameAsThisLine_->lineStyle() : nullptr;
        return linked ? linked->color() : std::nullopt;
    }
    return lineColor_ ? lineColor_->color() : std::nullopt;
}

bool KRLineStyleInputController::colorHasZeroAlpha() {
    // Types below 2 answer true whatever their colour. For the others a missing colour counts as
    // fully transparent.
    if (whichLineStyle() < 2) return true;
    std::optional<VQColor> c = color();
    return !c || c->alpha() == 0;
}

std::string KRLineStyleInputController::lineStyleDescription() const {
    static const char* names[] = {"Solid", "Solid",       "Dots",           "Fine dots",          "Dashed",
                                  "Fine dashed", "Dash-dot", "Dash-dot round", "Dash-dot-dot round",
                                  "Dash-dot-dot-dot round"};
    int32_t type = whichLineStyle();
    // The table starts at type 1. Types 11 to 14 have no name here and read "Unknown".
    if (type >= 1 && type <= 10) return names[type - 1];
    // The selection counts from 0 and the text from 1, so selection 2 reads "Lines - 3".
    if (type == kDefinition) return "Lines - " + std::to_string(whichLineSelected() + 1);
    return "Unknown";
}

void KRLineStyleInputController::adjustLineStyle(VQDrawingStyleCurve& style) {
    adjustLineStyleWithStyleType(style, whichLineStyle());
}

void KRLineStyleInputController::adjustLineStyleWithStyleType(VQDrawingStyleCurve& style, int64_t type) {
    if (isDashListType(type)) {
        // Without a style source the style stays as it was; a dash list type never falls back to a
        // built-in pattern.
        if (KRStyleInputSource* s = styleSource()) s->adjustStyleForLine(style, static_cast<int>(type - 10));
        return;
    }
    applyBuiltInPattern(style, type);
}

void KRLineStyleInputController::applyBuiltInPattern(VQDrawingStyleCurve& style, int64_t type) {
    // The lengths depend on the style's width, so the width must be set before this call. A type
    // without a pattern leaves both dashes and cap alone.
    std::vector<double> pattern = patternFor(type, style.lineWidth());
    if (pattern.empty()) return;
    if (type == 5 || type == 6) {
        style.setDashPattern(pattern.data(), static_cast<int>(pattern.size()), 0);
        // Flat ends keep the dashes at their stated length. A round cap would add a full width to
        // each, making a dash of 8 look 10 long at width 2.
        style.setLineCap(kCapButt);
        return;
    }
    style.setLineCap(type == 7 ? kCapButt : kCapRound);
    style.setDashPattern(pattern.data(), static_cast<int>(pattern.size()), 0);
}

// ---- Changes --------------------------------------------------------------------

void KRLineStyleInputController::setTagRecordUndo(int32_t tag, bool recordUndo) {
    if (lineType_) lineType_->setTagRecordUndo(tag, recordUndo);
}

// Takes the type held before the change, since the definition is a supplier only under that type.
// Call it before the new type is stored.
void KRLineStyleInputController::unlinkDefinitionIfType100(int32_t oldType) {
    if (oldType == kDefinition && lineStyleDefinition_) disconnectAsSupplier(lineStyleDefinition_);
}

void KRLineStyleInputController::linkDefinitionIfType100() {
    if (whichLineStyle() != kDefinition || !lineStyleDefinition_) return;
    connectAsSupplier(lineStyleDefinition_);
    needToUpdateLineMenuImage_ = true;
}

void KRLineStyleInputController::setStartingSelection(int64_t tag) {
    if (!lineType_) makeSubInputs(kNoLine);
    int32_t old = whichLineStyle();
    unlinkDefinitionIfType100(old);
    // Set silently, so nothing else will link the definition for the new type; the next call has
    // to do it.
    lineType_->setTagNoNotification(static_cast<int32_t>(tag));
    linkDefinitionIfType100();
}

void KRLineStyleInputController::setLineSelectedRecordUndo(int64_t line, bool recordUndo) {
    if (lineSelectorMenu_) lineSelectorMenu_->setTagRecordUndo(static_cast<int32_t>(line), recordUndo);
    needToUpdateLineMenuImage_ = true;
}

void KRLineStyleInputController::setSameAsLineStyle(KRLineStyleInputController* other) {
    // A line linked to itself would make lineStyle call itself without end. Null is accepted and
    // simply ends the link.
    if (sameAsThisLine_ == other || other == this) return;
    if (sameAsThisLine_) disconnectAsSupplier(sameAsThisLine_);
    sameAsThisLine_ = other;
    if (other) connectAsSupplier(other);
}

void KRLineStyleInputController::setLineStyleDefinition(KRLineStyleDefinition* definition) {
    // The old definition is unlinked only under its own type, as under others it was only
    // remembered and not linked.
    if (lineStyleDefinition_ && whichLineStyle() == kDefinition) disconnectAsSupplier(lineStyleDefinition_);
    lineStyleDefinition_ = definition;
    linkDefinitionIfType100();
}

void KRLineStyleInputController::setMenuDescription(KRMenuDescription description) {
    if (!lineType_) makeSubInputs(kNoLine);
    lineType_->setSharedMenuDescription(std::move(description));
}

void KRLineStyleInputController::setAllColorsToRGB() {
    // A linked line shows the other line's colour, so its own is left alone.
    if (whichLineStyle() != kSameAs && lineColor_) lineColor_->setAllColorsToRGB();
}
void KRLineStyleInputController::setAllColorsToGrayscale() {
    if (whichLineStyle() != kSameAs && lineColor_) lineColor_->setAllColorsToGrayscale();
}
void KRLineStyleInputController::setAllColorsToCMYK() {
    if (whichLineStyle() != kSameAs && lineColor_) lineColor_->setAllColorsToCMYK();
}

void KRLineStyleInputController::hackForHelp() {
    if (lineWidth_) lineWidth_->setParameters({{"pen", 0.5}, {"point", 5}});
}

bool KRLineStyleInputController::answers(KROwnerQuestion question) const {
    // Claims the two slider questions that the next two methods answer for the width input.
    return question == KROwnerQuestion::RangeOfSlider || question == KROwnerQuestion::ValueForSlider ||
           KRInputController::answers(question);
}

VQBoundingRange KRLineStyleInputController::rangeOfSliderFor(KRNumberInputController& input) {
    std::optional<double> v = input.number();
    if (!v || !std::isfinite(*v)) return VQBoundingRange{0.25, 10, false, true};
    // The slider's top grows with the value, so that the value stays inside: 3 keeps the top at
    // 10, 10 gives 25, and from 500 on it stays at 1250.
    double top = std::max(10.0, std::ceil(2.5 * std::clamp(*v, 0.0, 500.0)));
    return VQBoundingRange{0.25, top, false, true};
}

double KRLineStyleInputController::valueForSliderForRangeProposedValue(KRNumberInputController&, const VQBoundingRange&,
                                                                      double proposed) {
    // The slider stops at 0.25, 0.5 and then whole numbers: 0.3 becomes 0.25, 0.6 becomes 0.5, 0.8
    // becomes 1 and 2.4 becomes 2.
    if (proposed < 0.35) return 0.25;
    if (proposed < 0.75) return 0.5;
    return std::round(proposed);
}

// ---- Saving and the graph -------------------------------------------------------

void KRLineStyleInputController::convertOlderEntry(platform::PropertyList& list, const std::string& key,
                                                   const std::string& colorKey, const std::string& widthKey) {
    const platform::PropertyList* type = list.get(key);
    // A dictionary is already in the newer form, so converting twice does no harm. Otherwise a
    // bare type under the key, with colour and width beside it, is gathered into one dictionary:
    // type 5 and width 2 become {"Type": 5, "Width": 2}. The separate colour and width entries
    // stay in the list.
    if (!type || type->isDictionary()) return;
    platform::PropertyList style = platform::PropertyList::dictionary();
    style.set("Type", *type);
    if (const platform::PropertyList* c = list.get(colorKey)) style.set("Color", *c);
    if (const platform::PropertyList* w = list.get(widthKey)) style.set("Width", *w);
    list.set(key, std::move(style));
}

void KRLineStyleInputController::setFromPropertyList(const platform::PropertyList& value) {
    if (value.isNone()) return;
    platform::PropertyList list = value;
    // A bare number is read as the type alone. An empty value is passed over silently, while
    // anything else that is not a dictionary is reported and changes nothing.
    if (value.isNumber()) {
        list = platform::PropertyList::dictionary();
        list.set("Type", value);
    } else if (!value.isDictionary()) {
        VQMessageCenter::addMessage("LineStyleInputController: Input needs to be a dictionary");
        return;
    }
    int32_t old = whichLineStyle();
    // Must come before the base class reads the list, which can replace the type this link depends
    // on.
    unlinkDefinitionIfType100(old);
    KRInputController::setFromPropertyList(list);
    linkDefinitionIfType100();
}

// Brings the dash list link in line with the current type: dropped when the type needs none,
// exchanged when the type names another, made when missing. Going from type 11 to 13 replaces
// definition 1 with definition 3. Without a style source an existing link of a dash list type is
// kept.
void KRLineStyleInputController::followDashList() {
    int32_t type = whichLineStyle();
    KRStyleInputSource* style = styleSource();
    if (connectedToLineDefinition_) {
        if (!isDashListType(type)) {
            disconnectAsSupplier(connectedToLineDefinition_);
            connectedToLineDefinition_ = nullptr;
        } else if (style && style->definitionForLineType(type - 10) != connectedToLineDefinition_) {
            disconnectAsSupplier(connectedToLineDefinition_);
            connectedToLineDefinition_ = style->definitionForLineType(type - 10);
            if (connectedToLineDefinition_) connectAsSupplier(connectedToLineDefinition_);
        }
    } else if (isDashListType(type) && style) {
        connectedToLineDefinition_ = style->definitionForLineType(type - 10);
        if (connectedToLineDefinition_) connectAsSupplier(connectedToLineDefinition_);
    }
}

void KRLineStyleInputController::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // If this node was already visited in the current round of changes, its links and parameters
    // are left alone and only the base class is called.
    if (supplier && !visited.contains(this)) {
        if (supplier == mainLineWidth_ && lineWidth_) {
            // The width may be written in terms of "pen", so the main width's new number is put in
            // under that name. Without a number the parameter is taken away.
            if (std::optional<double> n = mainLineWidth_->number())
                lineWidth_->setParameters({{"pen", *n}});
            else
                lineWidth_->setParameters({});
        }
        if (supplier == lineType_.get()) {
            // The menu already holds the new type and the old one is no longer known. Whether the
            // definition is still linked is therefore read from the suppliers.
            if (whichLineStyle() == kDefinition) {
                linkDefinitionIfType100();
            } else if (lineStyleDefinition_ && suppliers() && suppliers()->contains(lineStyleDefinition_)) {
                disconnectAsSupplier(lineStyleDefinition_);
            }
            followDashList();
        }
        if ((lineStyleDefinition_ && supplier == lineStyleDefinition_) ||
            (connectedToLineDefinition_ && supplier == connectedToLineDefinition_))
            needToUpdateLineMenuImage_ = true;
    }
    KRInputController::entryChangedAlreadySentFor(supplier, visited);
}

void KRLineStyleInputController::updateViewIfNeeded() {
    if (needToUpdateLineMenuImage_) needToUpdateLineMenuImage_ = false;
}

void KRLineStyleInputController::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRLineStyleInputController*>(other);
    // The inputs are moved pair by pair, which needs the same class on both sides; another class
    // is reported and nothing moves.
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    if (lineType_ && from->lineType_) lineType_->moveUIFrom(from->lineType_.get());
    if (lineSelectorMenu_ && from->lineSelectorMenu_) lineSelectorMenu_->moveUIFrom(from->lineSelectorMenu_.get());
    if (lineColor_ && from->lineColor_) lineColor_->moveUIFrom(from->lineColor_.get());
    if (lineWidth_ && from->lineWidth_) lineWidth_->moveUIFrom(from->lineWidth_.get());
    // A definition already set here wins over the other line's.
    if (from->lineStyleDefinition_ && !lineStyleDefinition_) setLineStyleDefinition(from->lineStyleDefinition_);
    if (isDashListType(whichLineStyle())) needToUpdateLineMenuImage_ = true;
}

void KRLineStyleInputController::disconnectUI() {
    // The inputs are of different classes, so each is cast to the common base to share one loop.
    // Those not made yet are null and skipped.
    for (KRInputController* input : {static_cast<KRInputController*>(lineType_.get()),
                                     static_cast<KRInputController*>(lineSelectorMenu_.get()),
                                     static_cast<KRInputController*>(lineColor_.get()),
                                     static_cast<KRInputController*>(lineWidth_.get())})
        if (input) input->disconnectUI();
}
