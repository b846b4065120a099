#pragma once
// Why a setting typed as an expression (an interval, a number) cannot be
// used: its text does not parse, has the wrong number of entries, or names
// something without a value. None when it can be used or holds no text.
#include <optional>
#include <string>
#include <utility>
#include <vector>

class KRExpressionInputController;

std::optional<std::string> KRSettingProblem(const KRExpressionInputController& setting, const std::string& what);

// The first problem among settings in use, each with what it is called.
using KRSettingsInUse = std::vector<std::pair<const KRExpressionInputController*, std::string>>;
std::optional<std::string> KRSettingProblem(const KRSettingsInUse& used);
