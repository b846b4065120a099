/*
 * Keeps an ordered list of separating values with colours, plus a first line outside that list for
 * the lowest band, and turns them into a discrete colour ramp on request. finishConnections has to
 * run before the lines are used, since it makes both the list and the first line. colorRamp reads
 * the lines and keeps its result in cachedResult_ for later calls. In the other direction,
 * gearMenuFor measures the data that the map's clients draw, derives sets of separators from that
 * range and stores them in menuSuggestions_; performAction finds the chosen set there by its tag,
 * and selectMarkerScheme writes it into the lines.
 */
#include "app/Model/Schemes/KRColorMapDiscrete.h"

#include <cmath>
#include <limits>

#include "app/Settings/InputControllers/KRColorMapInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Model/Schemes/KRColorSchemeSuggestions.h"
#include "app/Model/Schemes/KRContainerValueRange.h"
#include "platform/UI/Menu.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Errors/VQMessageCenter.h"

KRColorMapDiscrete::~KRColorMapDiscrete() = default;

KRColorMapDiscrete::Ptr KRColorMapDiscrete::createColorMapDiscreteFor(KRDocumentLink* document) {
    return createNewFor<KRColorMapDiscrete>(document);
}

KRColorMapDiscrete::Ptr KRColorMapDiscrete::createFor(KRDocumentLink* document, const platform::PropertyList& propertyList) {
    return createFilledFor<KRColorMapDiscrete>(document, propertyList);
}

// The base step runs on each call, but the list and the first line are made once: a second pass
// would replace firstLine_ and lose its colour.
void KRColorMapDiscrete::finishConnections() {
    KRColorMap::finishConnections();
    if (connectionsFinished_) return;
    connectionsFinished_ = true;
    makeLineList();
    // The lowest band: no value; black with an empty title until the user picks.
    firstLine_ = KRColorMapDiscreteSingleLine::createNewFor(this, false);
    firstLine_->setColorRecordUndo(VQColor::rgb(0, 0, 0), false);
    connectAsSupplier(firstLine_.get());
}

// The first line is not in the line list, so a new document has to be handed to it here. A null
// document is not passed on to it.
void KRColorMapDiscrete::setDocument(KRDocumentLink* document) {
    KRSchemeVariable::setDocument(document);
    if (document && firstLine_) {
        firstLine_->setDocument(document);
        connectAsSupplier(firstLine_.get());
    }
}

void KRColorMapDiscrete::establishDependencyConnections() {
    KRSchemeVariable::establishDependencyConnections();
    if (firstLine_) firstLine_->establishDependencyConnections();
}

KRLineListOwner::LinePtr KRColorMapDiscrete::newLine() { return KRColorMapDiscreteSingleLine::createNewFor(this); }

// The two negative results must stay apart: -1 is a real place, shared with lineForUndo and
// placeForUndo, while -2 means not found, which includes a null line and a map without a list.
int64_t KRColorMapDiscrete::indexOfLine(const KRColorMapDiscreteSingleLine* line) const {
    if (line && line == firstLine_.get()) return -1;
    if (!hasLineList() || !line) return -2;
    const int64_t i = lineList().indexOfController(line);
    return i == VQDraggableViewsController::kNotFound ? -2 : i;
}

KRColorMapDiscreteSingleLine::Ptr KRColorMapDiscrete::addLineAfter(const KRColorMapDiscreteSingleLine* after) {
    if (!hasLineList()) return nullptr;
    startingAnUndoStream();
    // Without a line to follow, the new one goes to place 1, or to 0 in an empty list because of
    // the std::min below. After a line at index 2 it goes to 3. The first line has index -1, which
    // gives 0, and so does a line that is not found.
    int64_t at = 1;
    if (after) {
        const int64_t i = indexOfLine(after);
        at = i >= 0 ? i + 1 : 0;  // the first line's plus button inserts at the top
    }
    auto line = std::static_pointer_cast<KRColorMapDiscreteSingleLine>(insertNewLine(std::min(at, numberOfLines())));
    setActionName("Add Color Map Line");
    endingAnUndoStream();
    return line;
}

bool KRColorMapDiscrete::removeLine(const KRColorMapDiscreteSingleLine::Ptr& line) {
    return removeListLine(line, "Remove Color Map Line", true);
}

// Gives one colour per line in list order, including entries that colorRamp leaves out, so there
// can be more colours here than in the ramp.
std::vector<VQColor> KRColorMapDiscrete::colors() const {
    std::vector<VQColor> c;
    if (firstLine_) c.push_back(firstLine_->colorValue());
    for (const auto& line : allLines()) c.push_back(line->colorValue());
    return c;
}

// Accepts only rising values, because the ramp's lookup stops at the first separator that is not
// below the value. Entries of 1 red, 3 green, 3 blue and 2 yellow give the separators 1 and 3 with
// the colours first line, red, blue: the second 3 recolours its band, and 2 is dropped for coming
// after 3.
KRColorRamp::Ptr KRColorMapDiscrete::colorRamp() {
    if (cachedResult_) return cachedResult_;
    std::vector<VQColor> colorList{firstLine_ ? firstLine_->colorValue() : VQColor()};
    std::vector<double> values;
    double last = -std::numeric_limits<double>::infinity();
    for (const auto& line : allLines()) {
        std::optional<double> number = line->value() ? line->value()->number() : std::nullopt;
        // An entry without a usable number adds neither a separator nor a colour. Infinities must
        // go too: last starts at minus infinity, and an equal value would overwrite the first
        // line's colour.
        if (!number || !std::isfinite(*number)) continue;
        if (*number == last) {
            colorList.back() = line->colorValue();
        } else if (*number > last) {
            values.push_back(*number);
            colorList.push_back(line->colorValue());
            last = *number;
        }
    }
    auto container = VQDoubleArrayContainer::createArrayOfLength(values.size());
    std::copy(values.begin(), values.end(), container->mutableDoublePointer());
    // Each accepted new value brought one colour with it, so the colours outnumber the separators
    // by one; createWithColors returns null for any other count.
    cachedResult_ = KRColorMapDiscreteColors::createWithColors(colorList, container);
    return cachedResult_;
}

namespace {

double roundHalfAway(double x) { return std::round(x); }

} // namespace

// Puts a logarithmic set, if there is one, before the sets with even strides, which follow from
// fine to coarse. In each entry, String is meant for a line's value and Title for its title, as
// selectMarkerScheme reads them.
std::optional<std::vector<platform::PropertyList>> KRColorMapDiscrete::suggestionsBasedOnRange(const VQBoundingRange& range) {
    if (!range.couldBeFound || !std::isfinite(range.minR) || !std::isfinite(range.maxR)) return std::nullopt;
    const double lo = range.minR, hi = range.maxR;
    std::vector<platform::PropertyList> result;
    auto g = KRColorSchemeSuggestions::formatG;
    // Powers of ten need a positive range and are offered when it spans more than a factor of
    // 1000. For 0.5 to 2000 the exponents run from -1 to 3, giving the separators 0.1, 1, 10, 100
    // and 1000.
    if (lo > 0 && lo < hi && hi / lo > 1000) {
        const int a = int(std::floor(std::log10(lo))), b = int(std::floor(std::log10(hi)));
        platform::PropertyList entries = platform::PropertyList::array();
        for (int i = a; i <= b; ++i) {
            std::string text, title;
            if (i >= -3 && i <= 3) {
                text = g(std::pow(10.0, i));
                title = g(std::pow(10.0, i)) + "," + g(std::pow(10.0, i + 1));
            } else if (i < -3) {
                // The value string puts a negative exponent in parentheses, the title puts it in
                // braces: i = -4 gives 10^(-4) and 10^{-4},10^{-3}.
                text = "10^(-" + std::to_string(-i) + ")";
                title = "10^{-" + std::to_string(-i) + "},10^{-" + std::to_string(-(i + 1)) + "}";
            } else {
                text = "10^" + std::to_string(i);
                title = "10^{" + std::to_string(i) + "},10^{" + std::to_string(i + 1) + "}";
            }
            entries.push(platform::PropertyList::dictionary(
                {{"String", platform::PropertyList::string(text)}, {"Title", platform::PropertyList::string(title)}}));
        }
        result.push_back(platform::PropertyList::dictionary(
            {{"Title", platform::PropertyList::string("Logarithmic, powers of 10")}, {"Entries", entries}}));
    }
    // A span of zero leads to a power of 0 and an overflowing span to an infinite one. The loop
    // condition below rejects both, so no stride sets are made for them.
    const double d = hi - lo;
    // The power of ten nearest the span, a hundredth of it as the first
    // stride; below 1 the power is kept as it is (rounding it to a whole
    // number would give a stride of 0 and never end).
    const double power = std::pow(10.0, roundHalfAway(std::log10(d)));
    double f = (power >= 1 ? roundHalfAway(power) : power) / 100;
    const double start = (lo > 0 && lo < 0.01 * d) ? 0 : lo;
    // The three factors multiply to 10, so a first stride of 1 is followed by 2, 5, 10, 20, 50 and
    // so on.
    const double cycle[3] = {2, 2.5, 2};
    for (int step = 0; f > 0 && std::isfinite(f) && d > f; ++step) {
        // Keeps strides that cut the span into fewer than ten parts. For 0 to 50 the first stride
        // is 1; 1, 2 and 5 are too fine (50 / 5 is not below 10), 10 and 20 are taken, and 50 ends
        // the loop. Stride 10 gives the entries 0, 10, 20, 30, 40 and 50.
        if (d / f > 1 && d / f < 10) {
            platform::PropertyList entries = platform::PropertyList::array();
            // Entries sit on multiples of the stride. Each is computed as i * f, so rounding
            // errors do not add up along the set.
            for (double i = std::floor(start / f); i <= std::floor(hi / f); ++i)
                entries.push(platform::PropertyList::dictionary(
                    {{"String", platform::PropertyList::string(g(i * f))},
                     {"Title", platform::PropertyList::string("[" + g(i * f) + "," + g((i + 1) * f) + ")")}}));
            result.push_back(
                platform::PropertyList::dictionary({{"Title", platform::PropertyList::string("With stride " + g(f))}, {"Entries", entries}}));
        }
        f *= cycle[step % 3];
    }
    return result;
}

// Sets values and titles but no colours. A read-only document, a missing line list or a set
// without entries ends the call before anything is changed.
void KRColorMapDiscrete::selectMarkerScheme(const platform::PropertyList& suggestion) {
    KRDocumentLink* doc = document();
    const platform::PropertyList* entries = suggestion.get("Entries");
    if ((doc && doc->isReadOnly()) || !entries || !entries->isArray() || entries->asArray().empty() ||
        !hasLineList())
        return;
    startingAnUndoStream();
    const auto& list = entries->asArray();
    for (size_t j = 0; j < list.size(); ++j) {
        auto line = std::static_pointer_cast<KRColorMapDiscreteSingleLine>(lineForEntry(int64_t(j)));
        if (const platform::PropertyList* text = list[j].get("String"); text && text->isString() && line->value())
            line->value()->setNumberStringRecordUndo(text->asString(), false);
        if (const platform::PropertyList* title = list[j].get("Title"); title && title->isString())
            line->title().setStringValueRecordUndo(title->asString(), false);
    }
    keepLines(int64_t(list.size()));
    lineList().resetViews();
    adjustView();
    // The cache goes before the announcement, so that a client asking for the ramp in response
    // gets one built from the new values.
    clearCache();
    announceChange();
    endingAnUndoStream();
}

// ---- the gear menu ----

VQBoundingRange KRColorMapDiscrete::rangeOfClientValues() const {
    VQBoundingRange range = VQBoundingRangeCreateEmpty();
    const KRNodeSet* readers = clients();
    if (!readers) return range;
    for (KRDependencyBase* client : readers->members()) {
        std::shared_ptr<VQContainer> drawn;
        // A colour-map setting can say itself what it will draw, so it is tried before the general
        // input controller, which has to ask its owner. For other clients drawn stays null.
        if (auto* setting = dynamic_cast<KRColorMapInputController*>(client)) {
            drawn = setting->containerToDraw();
        } else if (auto* chooser = dynamic_cast<KRInputController*>(client)) {
            // Another kind of setting holding this map (a variable selector
            // that takes colour maps) counts when its owner says what it colours.
            if (KRInputOwner* owner = chooser->ownerAnswering(KROwnerQuestion::ContainerToDraw))
                drawn = owner->containerToDraw();
        }
        const VQBoundingRange values = KRContainerValueRange(drawn.get());
        // A range that was not found stays out of the union, so a client without values does not
        // disturb the range of the others.
        if (values.couldBeFound) range = VQBoundingRangeUnion(range, values);
    }
    return range;
}

std::shared_ptr<platform::Menu> KRColorMapDiscrete::gearMenuFor() {
    auto menu = std::make_shared<platform::Menu>();
    // The item tags are places in menuSuggestions_, so the list is replaced together with the
    // menu, and a tag has its meaning only for the menu made last.
    menuSuggestions_ = suggestionsBasedOnRange(rangeOfClientValues()).value_or(std::vector<platform::PropertyList>{});
    for (size_t i = 0; i < menuSuggestions_.size(); ++i) {
        const platform::PropertyList* title = menuSuggestions_[i].get("Title");
        menu->addItem(platform::MenuItem::createWithAction(title && title->isString() ? title->asString() : "",
                                                           this, "selectMarkerScheme:", int(i)));
    }
    addClientSupplierMenus(*menu);
    return menu;
}

void KRColorMapDiscrete::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action != "selectMarkerScheme:") return KRSchemeVariable<KRColorMap>::performAction(action, sender);
    const int which = sender.tag();
    if (which >= 0 && size_t(which) < menuSuggestions_.size()) selectMarkerScheme(menuSuggestions_[size_t(which)]);
}

platform::PropertyList KRColorMapDiscrete::propertyList(const platform::PropertyList& context) {
    platform::PropertyList p = KRColorMap::propertyList(context);
    if (firstLine_) p.set("First Line", firstLine_->propertyList(context));
    p.set("Entries", linesPropertyList(context));
    return p;
}

void KRColorMapDiscrete::fillFromPropertyList(const platform::PropertyList& value) {
    if (!value.isDictionary()) return;
    KRColorMap::fillFromPropertyList(value);
    // The first line can take its settings only once finishConnections has made it; without the
    // key it stays as it is.
    if (const platform::PropertyList* v = value.get("First Line"); v && firstLine_) firstLine_->fillFromPropertyList(*v);
    restoreLines(value.get("Entries"));
}

// ---- undo ----

KRLineListOwner::LinePtr KRColorMapDiscrete::lineForUndo(int64_t index) const {
    // Reverses placeForUndo: the place recorded there comes back here as a line. -1 needs its own
    // case because the first line is not in the list.
    LinePtr line = index == -1 ? firstLine_ : KRLineListOwner::lineForUndo(index);
    if (!line) VQMessageCenter::addMessage(std::nullopt);
    return line;
}

std::optional<int64_t> KRColorMapDiscrete::placeForUndo(const KRListLine& line) const {
    if (&line == firstLine_.get()) return -1;
    return KRLineListOwner::placeForUndo(line);
}

bool KRColorMapDiscrete::answersListOperation(VQListDelegateOperation operation) const {
    return operation != VQListDelegateOperation::AllowChange &&
           operation != VQListDelegateOperation::CanRemoveEntries &&
           KRSchemeVariable::answersListOperation(operation);
}
