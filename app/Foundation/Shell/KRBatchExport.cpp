/*
 * Turns the batch switches, a map from lowercase names without their dash to texts, into export
 * options, and separately checks the numeric ones. Building the options never fails: it falls back
 * to defaults or reads the leading part of a text. The check is stricter, wanting the whole text
 * to be a number in range, and answers one message per bad switch. Neither calls the other, so a
 * caller who wants bad values reported must run the check itself.
 */
#include "app/Foundation/Shell/KRBatchExport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <tuple>

#include "app/Foundation/Shell/KRCommandLineArguments.h"
#include "platform/Text/AsciiCase.h"
#include "shared/VQExpression/Expression/VQExpression.h"

float KRLeadingFloat(const std::string& text) {
    size_t start = text.find_first_not_of(" \t\n");
    if (start == std::string::npos) return 0;
    const char* first = text.data() + start;
    // std::from_chars takes no leading plus sign, so it is stepped over.
    if (*first == '+') ++first;
    float value = 0;
    auto result = std::from_chars(first, text.data() + text.size(), value);
    // Trailing text is ignored: "0.7x" gives 0.7. Text without a leading number, or with one out
    // of a float's range, gives 0.
    return result.ec == std::errc() ? value : 0;
}

double KRScaleFromDPI(const std::string& text, double fallback) {
    VQExprValue dpi = VQExpression::evaluateNumberFromString(text);
    if (!dpi.isNumber() || !std::isfinite(dpi.doubleValue())) return fallback;
    // A point is 1/72 inch, so 144 dpi gives 2 pixels per point; the cap of 500 below is reached
    // at 36000 dpi.
    double scale = dpi.doubleValue() / 72.0;
    if (!(scale > 0)) return fallback;
    return std::min(scale, 500.0);
}

namespace {

double bitmapScale(const std::map<std::string, std::string>& switches) {
    auto it = switches.find("dpi");
    return it == switches.end() ? 1 : KRScaleFromDPI(it->second, 1);
}

}  // namespace

std::pair<double, double> KRDrawingSizeOrDefault(std::pair<double, double> size) {
    // Each side is replaced on its own: {0, 300} becomes {400, 300}. A NaN fails the comparison
    // and is replaced too.
    return {size.first > 0 ? size.first : 400, size.second > 0 ? size.second : 200};
}

KRBatchExportOptions KRBatchExportOptionsFromSwitches(const std::map<std::string, std::string>& switches,
                                                      std::pair<double, double> drawingSize) {
    KRBatchExportOptions options;
    auto alpha = switches.find("alpha");
    // A bare -alpha counts as yes; any value other than "yes", in whatever case, leaves
    // transparency off.
    options.transparency = alpha != switches.end() && (alpha->second.empty() || platform::asciiLowercase(alpha->second) == "yes");
    // The size comes from the drawing, not from the width and height switches.
    std::tie(options.width, options.height) = KRDrawingSizeOrDefault(drawingSize);
    options.scale = bitmapScale(switches);
    // Its presence alone decides; a value given with it is ignored.
    options.smoothing = switches.count("nosmoothing") == 0;
    auto quality = switches.find("quality");
    // 0.8 stands only for an absent switch; unreadable text gives 0, and the range is not limited
    // here.
    options.quality = quality == switches.end() ? 0.8 : KRLeadingFloat(quality->second);
    return options;
}

namespace {

// The whole text as a number ("400", " 2.5e2 "), not its leading part.
std::optional<double> wholeNumber(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t\n");
    const size_t end = text.find_last_not_of(" \t\n");
    if (start == std::string::npos) return std::nullopt;
    const char* first = text.data() + start;
    const char* last = text.data() + end + 1;
    if (*first == '+') ++first;
    double value = 0;
    const auto result = std::from_chars(first, last, value);
    // The end test turns down "400px"; the finite test turns down "inf" and "nan", which
    // from_chars reads as numbers.
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

bool KRBatchSwitchTakesNumber(const std::string& loweredName) {
    // Must name the same four switches as the loop in KRBatchSwitchValueProblems.
    return loweredName == "width" || loweredName == "height" || loweredName == "dpi" || loweredName == "quality";
}

std::vector<std::string> KRBatchSwitchValueProblems(const std::map<std::string, std::string>& switches) {
    std::vector<std::string> problems;
    // Messages come in this order, not in the map's alphabetical one; absent switches are no
    // problem.
    for (const char* name : {"width", "height", "dpi", "quality"}) {
        const auto it = switches.find(name);
        if (it == switches.end()) continue;
        const std::string& text = it->second;
        std::optional<double> value = wholeNumber(text);
        // A resolution may be a formula of constants, as the export panel takes it.
        if (!value && it->first == "dpi") {
            const VQExprValue dpi = VQExpression::evaluateNumberFromString(text);
            if (dpi.isNumber() && std::isfinite(dpi.doubleValue())) value = dpi.doubleValue();
        }
        const bool quality = it->first == "quality";
        // Quality may be 0 or 1 itself, while the others must be above 0. A width of "40px" has no
        // value and yields: The switch -width needs a number above 0, not "40px".
        if (value && (quality ? *value >= 0 && *value <= 1 : *value > 0)) continue;
        problems.push_back("The switch -" + it->first + " needs " +
                           (quality ? "a number from 0 to 1" : "a number above 0") +
                           (text.empty() ? std::string(", and was given none") : ", not \"" + text + "\""));
    }
    return problems;
}
