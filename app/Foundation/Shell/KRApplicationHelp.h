#pragma once
// The help of the program itself ("ambrel -help"): how it starts, the
// arguments it takes and the environment it reads. Printed without starting
// the application, so that it works with and without a display.
#include <ostream>
#include <string>
#include <vector>

// Whether the arguments ask for this help: "-help", "--help", "-h", "-?" or
// "--?" as the only argument.
bool KRAsksForApplicationHelp(const std::vector<std::string>& args);

void KRPrintApplicationHelp(std::ostream& out);
