#pragma once
// Turning batch switches into export settings.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/Foundation/Shell/KRBatchDocument.h"

// "alpha" (empty or "yes"), "dpi" (scale = dpi/72, at most 500; 1 when it is
// no number or not above 0), "nosmoothing", "quality" (0.8 when absent), and
// the drawing size (a width not above 0 becomes 400, a height 200).
KRBatchExportOptions KRBatchExportOptionsFromSwitches(const std::map<std::string, std::string>& switches,
                                                      std::pair<double, double> drawingSize);

// The size a graph is drawn at without a view: its own, a width not above 0
// being 400 and a height 200.
std::pair<double, double> KRDrawingSizeOrDefault(std::pair<double, double> size);

// A resolution (dots per inch, any constant formula) as a bitmap scale:
// dpi/72, at most 500; `fallback` when it is no finite number or not above 0.
double KRScaleFromDPI(const std::string& text, double fallback);

// A switch value read as a single-precision number, as a text field would:
// the leading number, 0 when there is none.
float KRLeadingFloat(const std::string& text);
// Why the values of "-width", "-height", "-dpi" and "-quality" cannot be
// used, one message each: a size or resolution that is not a number above
// 0, a quality that is not a number from 0 to 1. Empty when all can be.
std::vector<std::string> KRBatchSwitchValueProblems(const std::map<std::string, std::string>& switches);
// Whether a switch takes a number as its value, so that "-dpi -5" gives
// "-5" to the switch rather than reading it as one.
bool KRBatchSwitchTakesNumber(const std::string& loweredName);
