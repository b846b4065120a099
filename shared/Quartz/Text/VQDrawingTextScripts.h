#pragma once
// The scan of a plain text with scripts: base runs, and superscripts and
// subscripts ("^" or "_" followed by one code unit or a braced run) that
// stand one above the other at one pen position. A marker at the start, at
// the end, or followed only by "{" is text; scripts do not nest.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shared/Classes/PointRecords.h"
#include "shared/Quartz/VQDrawingStyleFont.h"

struct VQTextScriptStep {
    std::u16string base;
    std::optional<std::u16string> superscript, subscript;
    bool isBase() const { return !superscript && !subscript; }
};

std::vector<VQTextScriptStep> VQTextScanScripts(const std::u16string& text);

// Visits every run with its level (1 superscript, -1 subscript, 0 base),
// its pen position from 0 and its measured size; answers the final pen
// position. Base runs advance the pen by their width, a pair of scripts by
// the wider one.
using VQTextScriptVisitor = std::function<void(const std::u16string& text, int level, double pen, _Point2D size, bool base)>;
double VQTextWalkScripts(const std::vector<VQTextScriptStep>& steps, const VQTextAttributes& base,
                         const VQTextAttributes& scripts, const VQTextScriptVisitor& visit);
