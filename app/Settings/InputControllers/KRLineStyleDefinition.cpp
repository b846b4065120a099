/*
 * Turns a menu choice, one width and a set of colours into a list of twelve curve styles, kept
 * until an input changes. finishConnections links the inputs as suppliers and fills the colour
 * list, so it has to run before a list of kind 3 is asked for. A supplier's change arrives in
 * entryChangedAlreadySentFor, which drops the kept list, and the next lineStyleList builds it
 * again through makeList. Saving and undo find the twelve colours by their place in the list, so
 * that order must stay fixed.
 */
#include "app/Settings/InputControllers/KRLineStyleDefinition.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
const char* kColorPrefix = "Color - ";
}

KRLineStyleDefinition::KRLineStyleDefinition()
    : mainMenu_(std::make_shared<KRMenuInputController>(1)),
      overallColor_(std::make_shared<KRColorSelectorController>(VQColor::rgb(0, 0, 0))),
      colorSchemeSelector_(std::make_shared<KRMenuInputController>(1)) {}

KRLineStyleDefinition::~KRLineStyleDefinition() {
    // The colour settings are shared and can outlive this object, so their pointer back to it is
    // cleared.
    for (const auto& c : colorList_) c->setUsedInside(nullptr);
}

VQColor KRLineStyleDefinition::fixedColor(int index) {
    static const double rgb[kCount][3] = {{0, 0, 0},   {1, 0, 0},   {0, 1, 0},   {0, 0, 1}, {1, 0, 1},   {0, 1, 1},
                                          {1, 0, 0.5}, {0, 1, 0.5}, {1, 0.5, 0}, {0.5, 0, 1}, {0, 0.5, 1}, {0.5, 1, 0}};
    // An index outside the table takes the nearest end: -1 gives black, 12 gives the twelfth
    // colour.
    const double* c = rgb[std::clamp(index, 0, kCount - 1)];
    return VQColor::calibratedRGB(c[0], c[1], c[2]);
}

void KRLineStyleDefinition::finishConnections() {
    connectWithName(mainMenu_, std::string("Menu"));
    connectWithName(overallColor_, std::string("Constant Color"));
    connectWithName(colorSchemeSelector_, std::string("Color Scheme"));
    // A second call stops here, so the twelve colours are made only once and keep their places.
    if (!colorList_.empty()) return;
    for (int i = 0; i < kCount; ++i) {
        auto c = std::make_shared<KRColorSelectorController>(fixedColor(i));
        connectAsSupplier(c.get());
        c->setUsedInside(this);
        c->setDocument(document());
        colorList_.push_back(c);
    }
}

void KRLineStyleDefinition::setDocument(KRDocumentLink* document) {
    // The colours of the list have no connection name of their own, so the document is handed to
    // each one here.
    for (const auto& c : colorList_) c->setDocument(document);
    if (!document) lineWidth_ = nullptr;  // detaching removes the width's link
    KRInputController::setDocument(document);
    // Unlinking cleared the list's links: a new document links them again.
    if (document)
        for (const auto& c : colorList_) connectAsSupplier(c.get());
}

void KRLineStyleDefinition::connectLineWidth(KRNumberInputController* width) {
    lineWidth_ = width;
    if (width) connectAsSupplier(width);
    cachedLineList_.reset();
}

void KRLineStyleDefinition::removeSupplier(KRDependencyBase* node) {
    // The width input is not owned. Once its link goes, the pointer must go too, or width() would
    // read an input that may no longer exist.
    if (node && node == lineWidth_) lineWidth_ = nullptr;
    cachedLineList_.reset();
    KRInputController::removeSupplier(node);
}

double KRLineStyleDefinition::width() {
    std::optional<double> n = lineWidth_ ? lineWidth_->number() : std::nullopt;
    // A number that is not finite counts as none. So NaN gives 0.5, while 450 becomes 300 and -2
    // becomes 0.
    double w = n && std::isfinite(*n) ? *n : 0.5;
    return std::clamp(w, 0.0, 300.0);
}

KRLineStyleDefinition::StyleList KRLineStyleDefinition::makeList(int kind, double w) {
    StyleList list;
    list.reserve(kCount);
    if (kind == 1) {
        auto style = VQDrawingStyleCurve::createWithColor(overallColor_->color(), w);
        if (!style) return {};
        // All twelve entries are the same style object, so a change made through one would show in
        // all.
        list.assign(kCount, style);
    } else if (kind == 2 || kind == 3) {
        for (int i = 0; i < kCount; ++i) {
            std::optional<VQColor> c = kind == 2 ? std::optional(fixedColor(i)) : colorList_[static_cast<size_t>(i)]->color();
            auto style = VQDrawingStyleCurve::createWithColor(c, w);
            // One style that can't be made empties the whole list, so a caller gets twelve entries
            // or none and never a shorter row.
            if (!style) return {};
            list.push_back(style);
        }
    } else if (kind == 4) {
        auto solid = VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0), w);
        if (!solid) return {};
        // A dash of almost no length with a round cap draws a dot as wide as the line. The long
        // dashes are fixed up to a width of 2.5 and grow with it beyond; both rules meet there, as
        // 3.2 * 2.5 = 8 and 2 * 2.5 = 5. A width of 4 gives {12.8, 8} for the third pattern.
        double d = w <= 1 ? 0.01 : 0.01 * w;
        std::vector<std::vector<double>> patterns = {
            w <= 1 ? std::vector<double>{0.01, 4} : std::vector<double>{0.01 * w, std::max(1.5 * w, 4.0)},
            w <= 1 ? std::vector<double>{0.01, 2} : std::vector<double>{0.01 * w, std::max(w, 2.0)},
            w <= 2.5 ? std::vector<double>{8, 5} : std::vector<double>{3.2 * w, 2 * w},
            w <= 2.5 ? std::vector<double>{5, 3} : std::vector<double>{2 * w, 1.2 * w},
            w <= 2.5 ? std::vector<double>{d, 4, 8, 4} : std::vector<double>{0.01 * w, 1.6 * w, 3.2 * w, 1.6 * w},
        };
        StyleList six{solid};
        auto previous = solid->changeLineCap(1);
        for (const auto& p : patterns) {
            // Each pattern is set on the style made just before it, so the round cap chosen ahead
            // of the loop carries through all five.
            auto next = previous->changePattern(p.data(), static_cast<int>(p.size()), 0);
            six.push_back(next);
            previous = next;
        }
        list = six;
        // The solid style and five patterns make six, and repeating them fills the twelve places:
        // entry 6 looks like entry 0.
        list.insert(list.end(), six.begin(), six.end());
    }
    return list;
}

std::shared_ptr<const KRLineStyleDefinition::StyleList> KRLineStyleDefinition::lineStyleList() {
    if (cachedLineList_) return cachedLineList_;
    // An empty result is kept as well, so a failed build is not tried again until an input
    // changes. A caller holding the earlier list keeps it alive after the cache is dropped.
    cachedLineList_ = std::make_shared<const StyleList>(makeList(mainMenu_->whichTagSelected(), width()));
    return cachedLineList_;
}

platform::PropertyList KRLineStyleDefinition::propertyList(const platform::PropertyList& context) {
    platform::PropertyList list = KRInputController::propertyList(context);
    platform::PropertyList colors = platform::PropertyList::array();
    for (const auto& c : colorList_) colors.push(c->propertyList(context));
    list.set("Color List", std::move(colors));
    return list;
}

void KRLineStyleDefinition::setFromPropertyList(const platform::PropertyList& value) {
    if (!value.isDictionary()) return;
    KRInputController::setFromPropertyList(value);
    if (const platform::PropertyList* colors = value.get("Color List"); colors && colors->isArray()) {
        // A shorter saved array sets only the first colours and leaves the rest as they are;
        // entries beyond the twelfth are ignored.
        size_t n = std::min(colors->size(), colorList_.size());
        for (size_t i = 0; i < n; ++i) colorList_[i]->setFromPropertyList(*colors->at(i));
    }
    cachedLineList_.reset();
}

std::string KRLineStyleDefinition::nameForTarget(const KRDependencyBase& object) const {
    for (size_t i = 0; i < colorList_.size(); ++i)
        if (colorList_[i].get() == &object) return kColorPrefix + std::to_string(i);
    return KRInputController::nameForTarget(object);
}

KRInputController* KRLineStyleDefinition::targetForName(const std::optional<std::string>& name) const {
    std::string prefix = kColorPrefix;
    if (!name || name->compare(0, prefix.size(), prefix) != 0) return KRInputController::targetForName(name);
    long index = std::strtol(name->c_str() + prefix.size(), nullptr, 10);  // skips leading blanks
    // "Color - 3" finds the fourth colour, matching nameForTarget. An index past the end gives
    // null and does not fall back to the base class.
    if (index < 0 || static_cast<size_t>(index) >= colorList_.size()) return nullptr;
    return colorList_[static_cast<size_t>(index)].get();
}

void KRLineStyleDefinition::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // Dropped before the base class handles the change, so that whoever asks for the list in
    // answer to it gets a new one.
    cachedLineList_.reset();
    KRInputController::entryChangedAlreadySentFor(supplier, visited);
}

bool KRLineStyleDefinition::hasConnectedUI() const {
    return mainMenu_->hasConnectedUI() || overallColor_->hasConnectedUI() || colorSchemeSelector_->hasConnectedUI() ||
           (lineWidth_ && lineWidth_->hasConnectedUI());
}
