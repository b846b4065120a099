#pragma once
// Reading the per-axis lists of a drawing pass's layout. A list read past
// its end reports the index through the message centre and reads the
// spare value (0, NO), as the layout's arrays do, so that one short list
// never stops a drawing.
#include <vector>

double KRLayoutEntry(const std::vector<double>& list, long index, const char* name);
bool KRLayoutFlag(const std::vector<bool>& list, long index, const char* name);
