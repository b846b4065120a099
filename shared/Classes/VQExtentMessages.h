#pragma once
// The "%g" text of a bound in the extent messages, whatever the process's locale.
#include <string>

std::string VQExtentNumberText(double value);
