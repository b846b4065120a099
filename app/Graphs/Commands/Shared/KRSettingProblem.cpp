/*
 * Words the reason an expression setting cannot be used. The list form skips null settings and
 * stops at the first problem in list order.
 */
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"

#include "app/Settings/InputControllers/KRExpressionInputController.h"

std::optional<std::string> KRSettingProblem(const KRExpressionInputController& setting, const std::string& what) {
    const std::string& text = setting.currentString();
    // Blank text is no problem even when the field is marked invalid.
    if (!setting.fieldInvalid() || text.find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
    return "The " + what + " \"" + text + "\" cannot be used: " +
           (setting.expression() ? "it names a variable that has no value, or has too many or too few parts"
                                 : "it is not a formula that can be read");
}

std::optional<std::string> KRSettingProblem(const KRSettingsInUse& used) {
    for (const auto& [setting, what] : used)
        if (setting)
            if (std::optional<std::string> why = KRSettingProblem(*setting, what)) return why;
    return std::nullopt;
}
