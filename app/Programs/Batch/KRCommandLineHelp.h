#pragma once
// The help texts of the batch mode: "output", "examples", "colorscheme", and
// the general help for any other topic.
#include <ostream>
#include <string>

void KRPrintCommandLineHelp(const std::string& topic, std::ostream& out);
