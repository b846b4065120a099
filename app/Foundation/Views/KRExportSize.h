#pragma once
// The size and resolution a graph is exported at when no view gives them:
// read alike by the batch mode, the streamed "output" command, printing,
// movie frames and the export panel's accessory.
#include <string>
#include <utility>

// The size a graph is drawn at without a view: its own, a width not above 0
// being 400 and a height 200.
std::pair<double, double> KRDrawingSizeOrDefault(std::pair<double, double> size);

// A resolution (dots per inch, any constant formula) as a bitmap scale:
// dpi/72, at most 500; `fallback` when it is no finite number or not above 0.
double KRScaleFromDPI(const std::string& text, double fallback);
