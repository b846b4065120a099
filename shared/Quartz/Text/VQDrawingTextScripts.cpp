/*
 * Cuts a text into base and script steps, then lays the steps along a pen. The scan needs no font
 * and keeps the order of the text; the walk measures each step and reports it to the visitor
 * before the pen moves on. Indices count UTF-16 code units, and runs are turned into UTF-8 only to
 * be measured.
 */
#include "shared/Quartz/Text/VQDrawingTextScripts.h"

#include <algorithm>

#include "shared/Quartz/Text/VQTextRendering.h"
#include "shared/VQExpression/VQExpressionText.h"

namespace {

// A script's text without its braces, and the index of the first unit behind it, closing brace
// included.
struct Script {
    std::u16string text;
    size_t next;
};

// The script after the marker at m; none when the marker ends the text or
// is followed only by "{".
std::optional<Script> scriptAt(const std::u16string& s, size_t m) {
    const size_t n = s.size(), c = m + 1;
    if (c >= n || (c == n - 1 && s[c] == u'{')) return std::nullopt;
    if (s[c] == u'{') {
        // Without a closing brace the "{" itself is the script: "x^{ab" gives the superscript "{"
        // and then the base run "ab". An empty pair "{}" gives a script that is present but empty.
        const size_t close = s.find(u'}', c + 1);
        if (close != std::u16string::npos) return Script{s.substr(c + 1, close - c - 1), close + 1};
    }
    return Script{s.substr(c, 1), c + 1};
}

_Point2D lineSize(const std::u16string& text, const VQTextAttributes& a) {
    const VQTextSize size = VQTextLineSize(VQExpressionUTF8(text), a);
    return {size.width, size.height};
}

} // namespace

std::vector<VQTextScriptStep> VQTextScanScripts(const std::u16string& s) {
    std::vector<VQTextScriptStep> steps;
    const size_t n = s.size();
    size_t p = 0;
    while (p < n) {
        if (p == n - 1) {
            steps.push_back({s.substr(p), std::nullopt, std::nullopt});
            break;
        }
        // Searching from p + 1 takes a marker at p as text and guarantees progress after a refused
        // marker: "a^{" gives "a", then "^{". It also means that "a^2^3" ends with the base run
        // "^3".
        const size_t under = s.find(u'_', p + 1), caret = s.find(u'^', p + 1);
        if (under == std::u16string::npos && caret == std::u16string::npos) {
            steps.push_back({s.substr(p), std::nullopt, std::nullopt});
            break;
        }
        const size_t m = std::min(under, caret);
        steps.push_back({s.substr(p, m - p), std::nullopt, std::nullopt});
        auto first = scriptAt(s, m);
        if (!first) {
            p = m;  // the marker is text
            continue;
        }
        VQTextScriptStep step;
        (s[m] == u'^' ? step.superscript : step.subscript) = first->text;
        size_t next = first->next;
        // The other kind right after: both scripts at one pen position.
        const size_t other = s[m] == u'^' ? under : caret;
        // In "x_1^2" the subscript ends at index 3, where the caret stands, so both go into one
        // step.
        if (other == next) {
            if (auto second = scriptAt(s, other)) {
                (s[other] == u'^' ? step.superscript : step.subscript) = second->text;
                next = second->next;
            }
        }
        steps.push_back(std::move(step));
        p = next;
    }
    return steps;
}

double VQTextWalkScripts(const std::vector<VQTextScriptStep>& steps, const VQTextAttributes& base,
                         const VQTextAttributes& scripts, const VQTextScriptVisitor& visit) {
    double pen = 0;
    for (const auto& step : steps) {
        if (step.isBase()) {
            const _Point2D size = lineSize(step.base, base);
            visit(step.base, 0, pen, size, true);
            pen += size.x;
            continue;
        }
        // Both scripts are visited at the same pen, superscript first; widths 6 and 4 move it by
        // 6.
        double advance = 0;
        if (step.superscript) {
            const _Point2D size = lineSize(*step.superscript, scripts);
            visit(*step.superscript, 1, pen, size, false);
            advance = std::max(advance, size.x);
        }
        if (step.subscript) {
            const _Point2D size = lineSize(*step.subscript, scripts);
            visit(*step.subscript, -1, pen, size, false);
            advance = std::max(advance, size.x);
        }
        pen += advance;
    }
    return pen;
}
