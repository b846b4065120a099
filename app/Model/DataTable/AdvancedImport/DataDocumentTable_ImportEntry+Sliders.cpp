// Slider ranges of the entries' number inputs, and the preview's check of
// whether a parsed text fits its entry's kind.
#include <cmath>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Header.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntry.h"
#include "app/Model/Columns/KRColumnText.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "shared/VQExpression/Expression/VQExpression.h"

namespace {

using SliderRange = DataDocumentTable_ImportItem::SliderRange;

// Scales x so that its leading digits stand before the decimal point, rounds there and scales
// back. With 3 digits, 0.012345 has exponent -2, so the scale is 10^4: 123.45 becomes 123 and the
// result is 0.0123. Zero must leave early because its logarithm is not finite.
double roundToSignificant(double x, int digits) {
    if (x == 0 || !std::isfinite(x)) return x;
    double scale = std::pow(10.0, digits - 1 - std::floor(std::log10(std::fabs(x))));
    return std::round(x * scale) / scale;
}

bool isCount(std::string_view key) { return key == "Lines" || key == "Characters"; }

}  // namespace

std::optional<SliderRange> DataDocumentTable_ImportValueEntry::rangeOfSliderFor(std::string_view) const {
    return SliderRange{1, 20};
}

std::optional<SliderRange> DataDocumentTable_ImportNumber::rangeOfSliderFor(std::string_view key) const {
    if (key != "Scale by") return DataDocumentTable_ImportValueEntry::rangeOfSliderFor(key);
    // A factor counts as set when it is held as text or as a number. With neither, the slider gets
    // a fixed range before number(key) is asked for a centre.
    if (text(key).empty() && !(settings().get(key) && settings().get(key)->isNumber())) return SliderRange{0.1, 10};
    double c = number(key);
    // A range in proportion to zero would have no width, and one around NaN or infinity no usable
    // ends.
    if (!std::isfinite(c) || c == 0) return SliderRange{-1, 1};
    // The ends swap for a negative factor so that the lower one comes first: 2 gives 0.6 to 6, -2
    // gives -6 to -0.6.
    return c > 0 ? SliderRange{0.3 * c, 3 * c} : SliderRange{3 * c, 0.3 * c};
}

double DataDocumentTable_ImportNumber::valueForSliderForRangeProposedValue(std::string_view key, SliderRange range,
                                                                           double proposed) const {
    if (key != "Scale by") return DataDocumentTable_ImportValueEntry::valueForSliderForRangeProposedValue(key, range, proposed);
    return roundToSignificant(proposed, 3);
}

std::optional<SliderRange> DataDocumentTable_Skip::rangeOfSliderFor(std::string_view key) const {
    if (!isCount(key)) return std::nullopt;
    return SliderRange{0, 20};
}

std::optional<SliderRange> DataDocumentTable_Header_SkipLines::rangeOfSliderFor(std::string_view key) const {
    if (!isCount(key)) return std::nullopt;
    return SliderRange{0, 20};
}

bool DataDocumentTable_ImportNumber::textFitsKind(const std::optional<std::string>& text) const {
    if (!text) return false;
    double value = 0;
    // Plain numbers are settled here; the expression evaluator sees only texts this reading turns
    // down.
    if (KRReadWholeNumber(*text, value)) return true;
    return VQExpression::evaluateNumberFromString(*text).isNumber();
}

bool DataDocumentTable_ImportDate::textFitsKind(const std::optional<std::string>& text) const {
    return dateColumn()->understandsString(text);
}

std::string DataDocumentTable_ImportDate::displayString(const std::string& text) const {
    return dateColumn()->displayStringForDateString(text);
}
