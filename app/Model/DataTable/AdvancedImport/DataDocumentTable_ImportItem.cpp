/*
 * Reads and writes an item's settings directly in its property-list dictionary, with no parsed
 * copy beside it. The getters look the key up on each call and turn a missing or unsuitable value
 * into a default: the caller's fallback, an empty string or NaN. The setters store into the same
 * dictionary, and propertyList adds the type name that setFromPropertyList takes out.
 */
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportItem.h"

#include <climits>
#include <cmath>

#include "shared/VQExpression/Expression/VQExpression.h"

using platform::PropertyList;

PropertyList DataDocumentTable_ImportItem::propertyList() const {
    PropertyList plist = settings_;
    plist.set("Type", PropertyList::string(type()));
    return plist;
}

// The dictionary is replaced whole, not merged: a key absent from value is gone afterwards and
// reads as its default.
void DataDocumentTable_ImportItem::setFromPropertyList(const PropertyList& value) {
    if (!value.isDictionary()) return;
    settings_ = value;
    settings_.remove("Type");
}

int DataDocumentTable_ImportItem::tag(std::string_view key, int fallback) const {
    const PropertyList* v = settings_.get(key);
    if (!v) return fallback;
    if (v->isInteger()) {
        int64_t n = v->asInteger();
        return n >= INT_MIN && n <= INT_MAX ? int(n) : fallback;
    }
    if (v->isReal()) {
        double x = v->asReal();
        // 2.0 gives 2, while 2.5, NaN and anything beyond INT_MAX give the fallback. The tests
        // come before the cast because converting an out-of-range double to int is undefined.
        return std::isfinite(x) && x == std::floor(x) && std::fabs(x) <= INT_MAX ? int(x) : fallback;
    }
    return fallback;
}

bool DataDocumentTable_ImportItem::flag(std::string_view key, bool fallback) const {
    const PropertyList* v = settings_.get(key);
    if (!v) return fallback;
    if (v->isBoolean()) return v->asBool();
    if (v->isInteger()) return v->asInteger() != 0;
    return fallback;
}

std::string DataDocumentTable_ImportItem::text(std::string_view key) const {
    const PropertyList* v = settings_.get(key);
    return v && v->isString() ? v->asString() : std::string();
}

double DataDocumentTable_ImportItem::number(std::string_view key) const {
    const PropertyList* v = settings_.get(key);
    if (!v) return std::nan("");
    if (v->isNumber()) return v->asReal();
    if (!v->isString() || v->asString().empty()) return std::nan("");
    VQExprValue value = VQExpression::evaluateNumberFromString(v->asString());
    return value.isNumber() ? value.doubleValue() : std::nan("");
}

std::optional<DataDocumentTable_ImportItem::SliderRange> DataDocumentTable_ImportItem::rangeOfSliderFor(
    std::string_view) const {
    return std::nullopt;
}

double DataDocumentTable_ImportItem::valueForSliderForRangeProposedValue(std::string_view, SliderRange,
                                                                         double proposed) const {
    // Halves round away from zero, so 2.5 gives 3; the range is not consulted here.
    return std::round(proposed);
}

void DataDocumentTable_ImportItem::setTag(std::string key, int value) {
    settings_.set(std::move(key), PropertyList::integer(value));
}
void DataDocumentTable_ImportItem::setFlag(std::string key, bool value) {
    settings_.set(std::move(key), PropertyList::boolean(value));
}
void DataDocumentTable_ImportItem::setText(std::string key, std::string value) {
    settings_.set(std::move(key), PropertyList::string(std::move(value)));
}

// Read from the kept original, as a placeholder can stand for any stored name; empty when "Type"
// is missing or no string.
std::string DataDocumentTable_ImportPlaceholder::type() const {
    const PropertyList* t = original_.get("Type");
    return t && t->isString() ? t->asString() : std::string();
}
