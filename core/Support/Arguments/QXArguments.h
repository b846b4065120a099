#pragma once
// The command line of a program built on the base library: handed over once
// at start-up, then asked for switches by name. A switch is "-" followed by
// its name; its value is the argument after it. Only the first occurrence of a
// switch is seen. Numbers are read the same whatever the user's locale.
#include <cstdint>
#include <string>

#include "core/Variables/3D/QXPoint3D.h"

// Replaces the list: texts[0] becomes the application name, texts[1] to
// texts[count - 1] the arguments. Called before other threads ask.
void QXSetArguments(int count, const char* const* texts);
const std::string& QXApplicationName();

int32_t QXHowManyArguments();
// Argument i (the program name not counted); outside the list it is reported
// and gives an empty text.
std::string QXGetArgumentNumber(int32_t i);

bool QXArgumentIncludesFlag(const std::string& name);
// The argument after "-name"; empty when the switch is missing or last.
std::string QXArgumentFlagEntry(const std::string& name);
// The leading decimal integer of the value (0 when there is none); values
// beyond the 32-bit range give its nearest end.
int32_t QXArgumentIntegerEntry(const std::string& name);
// The same, but the default when the value is empty or has no digits.
int32_t QXArgumentIntegerEntry(const std::string& name, int32_t defaultValue);
// The leading number of the value (0 when there is none); "Inf", "-inf",
// "-Inf" and the infinity sign with or without a minus are infinities. NaN
// when the value is empty.
double QXArgumentNumericalEntry(const std::string& name);
double QXArgumentNumericalEntry(const std::string& name, double defaultValue);
// Three numbers, separated by commas or blanks, optionally after "(": "1,2,3",
// "(1,2,3)" and "1 2 3" all give (1, 2, 3); a number that cannot be read is
// NaN. An empty value gives three NaN.
QXPoint3D QXArgumentPoint3D(const std::string& name);
