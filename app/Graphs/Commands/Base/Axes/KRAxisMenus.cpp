/*
 * Builds the menus of an axis's settings as lists of titles paired with integer tags. Each
 * function keeps its list in a local static, made on the first call and handed back on later ones.
 * KRAxisSettings works with the tags, not the positions: changeFormatFor and currencyFormatter
 * switch on them. Renumbering an entry therefore changes what an already stored choice means,
 * while retitling or moving one does not.
 */
#include "app/Graphs/Commands/Base/Axes/KRAxisMenus.h"

#include <memory>
#include <vector>

namespace {
const KRMenuEntry kSep = KRMenuEntry::separator();
}  // namespace

namespace KRAxisMenus {

KRMenuDescription type() {
    // The order shown is not the order of the tags: "Reversed" stands second but carries 3,
    // "Logarithmic" carries 2. A tag can't be worked out from an entry's position.
    static const auto m = KRMenuOf({{"Linear", 1}, {"Reversed", 3}, kSep, {"Logarithmic", 2}, {"Reverse Log", 4}});
    return m;
}
KRMenuDescription pad() {
    static const auto m = KRMenuOf({{"None", 1}, kSep, {"Snap to 0", 2}, {"Nice Value", 3}, kSep, {"5 %", 10}, {"10 %", 11}});
    return m;
}
KRMenuDescription ticks(bool xAxis) {
    static const auto mx = KRMenuOf({{"Automatic", 1}, {"Uniform", 2}, {"Specified", 3}, kSep, {"Calendar", 9}, kSep,
                                     {"Angles", 6}, {"Currency", 8}, kSep, {"Labels", 4}, {"Categories", 5}});
    // This is the x list without "Calendar" (9) and one separator. A tag found in both lists must
    // keep the same meaning, because KRAxisSettings compares either axis's choice with the same
    // constants.
    static const auto my = KRMenuOf({{"Automatic", 1}, {"Uniform", 2}, {"Specified", 3}, kSep, {"Angles", 6},
                                     {"Currency", 8}, kSep, {"Labels", 4}, {"Categories", 5}});
    return xAxis ? mx : my;
}
KRMenuDescription labelHeight() {
    static const auto m = KRMenuOf({{"Narrow", 1}, {"Medium", 2}, {"High", 3}, {"Extra high", 4}, {"Double high", 5}, kSep,
                                    {"Exactly...", 10}});
    return m;
}
KRMenuDescription labelWidth() {
    static const auto m =
        KRMenuOf({{"Narrow", 1}, {"Medium", 2}, {"Wide", 3}, {"Extra Wide", 4}, kSep, {"Exactly...", 10}});
    return m;
}

KRMenuDescription angleUnits() {
    static const auto m = KRMenuOf({{"Radians", 1}, {"Degrees", 2}});
    return m;
}
KRMenuDescription currency() {
    static const auto m =
        KRMenuOf({{"1,000", 1}, {"1,000.00", 2}, {"1 000", 3}, kSep, {"1.000", 11}, {"1.000,00", 12}});
    return m;
}
KRMenuDescription automaticFormat(bool withFormatString) {
    static const auto plain =
        KRMenuOf({{"Standard", 1}, kSep, {"Scientific", 2}, {"Engineering", 3}, {"Thousands", 4}});
    static const auto withString = KRMenuOf(
        {{"Standard", 1}, kSep, {"Scientific", 2}, {"Engineering", 3}, {"Thousands", 4}, {"Format String", 5}});
    return withFormatString ? withString : plain;
}
KRMenuDescription engineeringUnits() {
    static const auto m = KRMenuOf({{"Powers of Ten", 1}, {"SI Prefixes", 2}, {"SI Prefixes, Femto to Kilo", 3}});
    return m;
}
KRMenuDescription thousands() {
    // Tags 4 to 6 must stay exactly 3 above their counterparts with a separator: changeFormatFor
    // subtracts 3 to get the digit type, so 5 becomes 2, two decimals.
    static const auto m = KRMenuOf({{"1,234.5", 1}, {"1,234.50", 2}, {"1,235", 3}, kSep, {"1234.5", 4},
                                    {"1234.50", 5}, {"1235", 6}});
    return m;
}
KRMenuDescription dateUnit() {
    static const auto m = KRMenuOf({{"Years", 1}, {"Years and Months", 2}, {"Months", 3}});
    return m;
}
KRMenuDescription yearLabels() {
    static const auto m = KRMenuOf({{"YYYY", 1}, {"YY", 2}, kSep, {"Pattern", 3}});
    return m;
}
KRMenuDescription yearMonthLabels() {
    static const auto m = KRMenuOf({{"M/YYYY", 1}, {"M/YY", 2}, kSep, {"Pattern", 3}});
    return m;
}
KRMenuDescription monthLabels() {
    static const auto m = KRMenuOf({{"M", 1}, {"MM", 2}, {"MMM", 3}, kSep, {"Pattern", 10}});
    return m;
}

}  // namespace KRAxisMenus
