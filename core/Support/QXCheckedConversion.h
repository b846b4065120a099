#pragma once
// Doubles taken "as a 32-bit integer": truncated toward zero when they fit;
// NaN gives 0 and values beyond the range are clamped, both reported under
// the caller's label.
#include <cmath>
#include <cstdint>
#include <string>

#include "core/Support/QXError.h"

// Whether the value, truncated toward zero, is a 32-bit integer: false for
// NaN, infinities and values beyond the range.
inline bool QXFitsInt32(double value) { return value > -2147483649.0 && value < 2147483648.0; }

// The conversion below without a report, for bulk conversions: NaN gives 0,
// values beyond the range give its nearest end.
inline int32_t QXClampToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (!QXFitsInt32(value)) return value < 0 ? INT32_MIN : INT32_MAX;
    return static_cast<int32_t>(value);
}

inline int32_t QXTruncateToInt32(double value, const std::string& label) {
    if (std::isnan(value)) {
        QXErrorMessage(label, "Not a number where an integer is needed");
        return 0;
    }
    if (!QXFitsInt32(value)) {
        QXErrorMessage(label, "Value " + QXFloat2StringShort(value) + " is outside the range of a 32-bit integer");
    }
    return QXClampToInt32(value);
}
