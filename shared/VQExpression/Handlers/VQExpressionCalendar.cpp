#include "shared/VQExpression/Handlers/VQExpressionCalendar.h"

#include <string>

#include "shared/Support/Errors/VQMessageCenter.h"

bool VQExpressionCalendarAvailable() { return false; }

std::optional<double> VQExpressionCalendarFunction(VQFunctionSelector f, double) {
    VQMessageCenter::addMessage(std::string("The calendar function \"") + VQFunctionSelectorName(f) +
                                "\" is not available.");
    return std::nullopt;
}

std::optional<bool> VQExpressionValidYearMonthDay(int32_t, int32_t, int32_t) { return std::nullopt; }

std::optional<double> VQExpressionSecondsSince1970(int32_t, int32_t, int32_t, int32_t, int32_t, double) {
    VQMessageCenter::addMessage(std::string("Date literals are not available: the calendar is missing."));
    return std::nullopt;
}
