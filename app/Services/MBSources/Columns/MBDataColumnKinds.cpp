/*
 * Gives text, date and expression wrappers their own operations. The methods look the column up
 * anew on each call and do nothing, or answer none, once the wrapper is detached. The readers
 * refuse to run off the main thread. Changes take three routes: row texts go through
 * performOrRecord, expression settings through the base class's setters by name, and date formats
 * straight to the model column as a property list.
 */
#include "app/Services/MBSources/Columns/MBDataColumnKinds.h"

#include <map>

#include "app/Model/Columns/Computed/KRDataColumnExpression.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Services/MBSources/Actions/MBErrorChannel.h"

// ---- text columns ----

std::optional<std::vector<std::string>> MBStringDataColumn::strings() {
    // The thread test comes before the column is touched, so a call from another thread is
    // reported even on a detached wrapper.
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage("strings: Not thread safe, please call this in the main thread.");
        return std::nullopt;
    }
    auto c = column();
    if (!c) return std::nullopt;
    return c->stringList();
}

void MBStringDataColumn::setStrings(const std::vector<std::string>& texts) {
    if (!column()) return;
    // The texts are captured by value because a recorded change runs after the caller's list may
    // be gone. The column is looked up again inside, since it may have left the table before the
    // replay.
    performOrRecord(shared_from_this(), [texts](MBDataColumn& self) {
        auto c = std::dynamic_pointer_cast<KRDataColumnString>(self.column());
        if (!c) return;
        c->replaceData(&texts);
        if (c->hasClients()) c->thisControllerChanged();
    });
}

// ---- date columns ----

namespace {

// The codes of the full date and time formats by their names, matched exactly.
const std::map<std::string, int64_t>& fullDateCodes() {
    // Built once, at the first call. The codes are not consecutive, so a position in the list says
    // nothing about a code: "Month Y" is 24, "D/M/Y" is 10.
    static const std::map<std::string, int64_t> codes{
        {"M/D/Y", 1},       {"M/D Y", 2},        {"M-D-Y", 3},       {"M.D.Y", 4},      {"Month D Y", 5},
        {"Month D, Y", 6},  {"Mont. D, Y", 7},   {"Month Y", 24},    {"D/M/Y", 10},     {"D/M Y", 11},
        {"D-M-Y", 12},      {"D.M.Y", 13},       {"D Month Y", 14},  {"D Month, Y", 15}, {"D. Month Y", 16},
        {"Y-M-D", 20},      {"Y.M.D", 21},       {"Y Month D", 22},  {"Y/M/D", 23},
    };
    return codes;
}

const std::map<std::string, int64_t>& fullTimeCodes() {
    static const std::map<std::string, int64_t> codes{
        {"No time", 1},     {"h:m am/pm", 2},     {"h:m (24h)", 3},
        {"h:m:s (24h)", 4}, {"h:m:s am/pm", 5},   {"h:m:s.S (24h)", 6},
    };
    return codes;
}

void setCode(platform::PropertyList& settings, const char* key, const std::map<std::string, int64_t>& codes,
             const std::optional<std::string>& name) {
    if (!name) return;
    auto it = codes.find(*name);
    // An unknown name adds no key at all, so the receiver cannot mistake it for a chosen format.
    if (it != codes.end()) settings.set(key, platform::PropertyList::integer(it->second));
}

}  // namespace

// For example, "Y-M-D" with "h:m (24h)" gives Date Type 1, Full Format Date 20 and Full Format
// Time 3. With no time, the last key is absent.
platform::PropertyList MBDateDataColumn::fullDateSettings(const std::optional<std::string>& date,
                                                          const std::optional<std::string>& time) {
    platform::PropertyList settings = platform::PropertyList::dictionary({{"Date Type", platform::PropertyList::integer(1)}});
    setCode(settings, "Full Format Date", fullDateCodes(), date);
    setCode(settings, "Full Format Time", fullTimeCodes(), time);
    return settings;
}

void MBDateDataColumn::setFullDateTimeFormat(const std::optional<std::string>& date,
                                             const std::optional<std::string>& time) {
    auto c = std::dynamic_pointer_cast<KRDataColumnDate>(column());
    if (!c) return;
    // Applied at once and never recorded, so the main-thread rule rests on the caller.
    c->setFromPropertyListInternal(fullDateSettings(date, time));
    if (c->hasClients()) c->thisControllerChanged();
}

// ---- expression columns ----

std::optional<std::string> MBExpressionDataColumn::expressionString() {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage("expressionString: Can not be called from outside the main thread.");
        return std::nullopt;
    }
    auto c = std::dynamic_pointer_cast<KRDataColumnExpression>(column());
    if (!c) return std::nullopt;
    return c->expressionString();
}

std::optional<std::string> MBExpressionDataColumn::errorString() {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage("errorString: Can not be called from outside the main thread.");
        return std::nullopt;
    }
    auto c = std::dynamic_pointer_cast<KRDataColumnExpression>(column());
    if (!c) return std::nullopt;
    // The column checks its own present text, so the answer describes the expression as it stands
    // at this call.
    return c->errorMessageForString(c->expressionString());
}

// The settings by name record themselves off the main thread: recorded once.
void MBExpressionDataColumn::setExpressionString(const std::string& text) {
    if (column()) setStringForEntry(text, "Expression");
}

void MBExpressionDataColumn::setNumberOfRowsString(const std::string& text) {
    if (column()) setStringForEntry(text, "Minimum Length");
}
