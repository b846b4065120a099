/*
 * Builds the fixed menus for an axis's type, padding, ticks and label band. Each description is
 * made once, on first use, and later calls return it again. The tags identify the choices and the
 * order is only for display, so entries can be moved freely while their tags stay as they are.
 */
#include "app/Graphs/Commands/KRAxisMenus.h"

#include <memory>
#include <vector>

namespace {
const KRMenuEntry kSep = KRMenuEntry::separator();
}  // namespace

namespace KRAxisMenus {

KRMenuDescription type() {
    static const auto m = KRMenuOf({{"Linear", 1}, {"Reversed", 3}, kSep, {"Logarithmic", 2}, {"Reverse Log", 4}});
    return m;
}
KRMenuDescription pad() {
    static const auto m = KRMenuOf({{"None", 1}, kSep, {"Snap to 0", 2}, {"Nice Value", 3}, kSep, {"5 %", 10}, {"10 %", 11}});
    return m;
}
KRMenuDescription ticks(bool xAxis) {
    // The two tick menus differ only in Calendar and its separator; the other tags agree, so a
    // stored tag means the same choice on either axis.
    static const auto mx = KRMenuOf({{"Automatic", 1}, {"Uniform", 2}, {"Specified", 3}, kSep, {"Calendar", 9}, kSep,
                                     {"Angles", 6}, {"Currency", 8}, kSep, {"Labels", 4}, {"Categories", 5}});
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

}  // namespace KRAxisMenus
