// Text from outside as the text nodes typeset it: axis labels, titles and
// legends come from documents, data files and commands.
//   byte 0: font size (3 + byte / 4 points) and, in its low bits, the
//           horizontal (bits 0-1) and vertical (bits 2-4) alignment;
//   byte 1: the rotation (byte × 2π / 256; 0 for none);
//   rest:   the text (any bytes; invalid UTF-8 becomes U+FFFD).
// The text is typeset, placed, measured, hit-tested, drawn (filled and as
// an outline copy), written to SVG and to its drawing description and read
// back; it is also drawn as plain text with scripts and as lines with a
// background. Checked besides crashes and hangs: every bound is finite, a
// description reads back to the same text and size, and a text shown as
// it stands reads back as that same text (invalid UTF-8 as U+FFFD).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzFonts.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/Text/VQDrawingExpressionBlockString.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/Text/VQDrawingText.h"
#include "shared/Quartz/Text/VQDrawingTextLibrary.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/VQExpression/VQExpressionText.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "typeset_fuzz: %s\n", what);
    std::abort();
}

bool finite(const VQRect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

void draw(const VQDrawingBasic& node) {
    auto context = platform::GraphicsContext::createBitmap(24, 24, 200, 200);
    if (!context) return;
    auto drawing = VQDrawingContext::createWithContext(context.get());
    node.drawToCurrentContext(*drawing);
}

void typeset(const std::string& text, VQDrawingStyleFont::Ptr style, int64_t h, int32_t v, double angle) {
    auto node = VQDrawingExpressionText::stringAtPoint(text, {50, 60}, style, h, v, angle);
    check(node != nullptr, "no node for a finite point");
    const VQRect r = node->boundingRect();
    check(finite(r), "bounds not finite");
    node->hitTestForPointScale({r.x + r.width / 2, r.y + r.height / 2}, 1);
    draw(*node);
    if (auto outline = node->withStrokeColor(VQColor::rgb(1, 0, 0), 0.5)) {
        check(finite(outline->boundingRect()), "outline bounds not finite");
        draw(*outline);
    }
    const std::string svg = VQDrawingGroup::createWithDrawingObject(node)->svgForm(200, 200);
    check(svg.find("</svg>") != std::string::npos, "unfinished SVG");
    auto back = std::dynamic_pointer_cast<VQDrawingExpressionText>(VQDrawingExpressionText::createFromQXG(*node->qxgDescription()));
    check(back && back->stringToCreate() == text, "description reads back to another text");
    check(back->unrotatedSize().x == node->unrotatedSize().x, "description reads back to another size");
    node->backgroundPathForScale(2);

    auto raw = VQDrawingExpressionText::rawStringAtPoint(text, {0, 0}, style, 0, 2);
    auto rawBack = std::dynamic_pointer_cast<VQDrawingExpressionText>(VQDrawingExpressionText::createFromQXG(*raw->qxgDescription()));
    auto literal = rawBack ? std::dynamic_pointer_cast<VQDrawingExpressionBlockString>(rawBack->mainBlock()) : nullptr;
    // Shown as it stands, up to bytes that are not UTF-8 (each becomes U+FFFD).
    check(literal && literal->string() == VQExpressionUTF8(VQExpressionUTF16(text)),
          "a literal text does not read back literally");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ambrelFuzzFonts();
    VQDrawingTextInitialization();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VQDrawingTextInitialization();
    if (size < 2 || size > 4096) return 0;
    const double fontSize = 3 + data[0] / 4.0;
    const int64_t h = data[0] & 3;
    const int32_t v = (data[0] >> 2) & 7;
    const double angle = data[1] * 2 * kPi / 256;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    auto style = VQDrawingStyleFont::styleWithFont("Helvetica", fontSize, VQColor::rgb(0, 0, 0, 0.7));

    if (!text.empty()) typeset(text, style, h, v, angle);

    auto plain = VQDrawingText::stringAtPoint(VQDrawingText::substituteSymbols(text), {50, 60}, style, h, v, angle);
    plain->shouldDrawSubSuperScript();
    check(finite(plain->boundingRect()), "plain text bounds not finite");
    draw(*plain);
    VQDrawingGroup::createWithDrawingObject(plain)->svgForm(200, 200);

    VQMultiLineTextOptions options;
    options.background = VQDrawingStyleCurve::fillWithColor(VQColor::rgb(1, 1, 0));
    options.alignment = h;
    options.blockAlignment = (h + 1) % 3;
    options.vAlignment = v;
    options.rotation = angle;
    options.cropBy = VQRect{0, 0, 100, 100};
    if (auto lines = VQDrawingExpressionText::multiLineString(text, {50, 60}, style, options)) {
        check(finite(lines->boundingRectangle()), "lines' bounds not finite");
        draw(*lines);
    }
    return 0;
}
