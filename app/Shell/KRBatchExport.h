#pragma once
// Turning batch switches into export settings, and flagged graphs' names
// into file paths.
#include <map>
#include <set>
#include <string>
#include <utility>

#include "app/Shell/KRBatchDocument.h"

// "alpha" (empty or "yes"), "dpi" (scale = dpi/72, at most 500; 1 when it is
// no number or not above 0), "nosmoothing", "quality" (0.8 when absent), and
// the drawing size (a width not above 0 becomes 400, a height 200).
KRBatchExportOptions KRBatchExportOptionsFromSwitches(const std::map<std::string, std::string>& switches,
                                                      std::pair<double, double> drawingSize);

// A resolution (dots per inch, any constant formula) as a bitmap scale:
// dpi/72, at most 500; `fallback` when it is no finite number or not above 0.
double KRScaleFromDPI(const std::string& text, double fallback);

// A switch value read as a single-precision number, as a text field would:
// the leading number, 0 when there is none.
float KRLeadingFloat(const std::string& text);

// Paths for flagged graphs in one folder. A graph's name becomes one plain
// file-name component: no "/", no NUL, never "." or ".."; an empty name is
// "Untitled N". A name already used in this export gets " 2", " 3"... so
// that no graph silently replaces another's file.
class KRFlaggedExportPaths {
public:
    explicit KRFlaggedExportPaths(std::string folder) : folder_(std::move(folder)) {}
    // The base path (without ending) for the graph with this number.
    std::string basePathFor(const std::string& graphName, int graphNumber);

    static std::string plainComponent(const std::string& name, int graphNumber);

private:
    std::string folder_;
    std::set<std::string> used_;
};
