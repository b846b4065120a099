#include "platform/GraphicsContext/GraphicsPDFMarks.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/GraphicsContext/GraphicsPDFTokens.h"

namespace platform::pdfmarks {

void appendComponent(std::string& out, double v) {
    char digits[64];
    int decimals = 6;
    // 0.00123 has two zeros after the point, so it gets 2 + 6 = 8 decimals, 0.00123000, and ends
    // as 0.00123.
    if (v != 0 && std::fabs(v) < 0.1) {
        const auto wide = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 18);
        const std::string_view text(digits, size_t(wide.ptr - digits));
        const size_t point = text.find('.');
        const size_t zeros = text.find_first_not_of('0', point + 1) - point - 1;
        decimals = int(std::min<size_t>(zeros + 6, 18));
    }
    // Negative zero is replaced by 0.0, or it would come out as -0.
    const auto end = std::to_chars(digits, digits + sizeof digits, v == 0 ? 0.0 : v, std::chars_format::fixed, decimals);
    const size_t from = out.size();
    out.append(digits, end.ptr);
    if (out.find('.', from) == std::string::npos) return;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
}

std::optional<Mark> nextMark(std::string_view text, size_t& search, std::string_view op, double firstGreen,
                             size_t count) {
    while ((search = text.find(kRedText, search)) != std::string_view::npos) {
        Mark mark;
        mark.at = search;
        size_t at = search;
        search += kRedText.size();
        // A match at the end of a longer number, as in 10.271828, is no mark.
        if (mark.at > 0 && !pdftokens::isSpace(text[mark.at - 1])) continue;
        const pdftokens::Token red = pdftokens::next(text, at), green = pdftokens::next(text, at);
        const pdftokens::Token blue = pdftokens::next(text, at), colourOp = pdftokens::next(text, at);
        if (red.text != kRedText || green.kind != pdftokens::Kind::Number || blue.text != kBlueText ||
            colourOp.text != op)
            continue;
        // Rounding absorbs the error of the division: green 0.100042 from a start of 0.1 gives 42.
        // The negated test below also turns away a NaN.
        const double index = std::nearbyint((green.number - firstGreen) / kStep);
        if (!(index >= 0 && index < double(count))) continue;
        mark.operatorAt = size_t(colourOp.text.data() - text.data());
        mark.after = at;
        mark.index = size_t(index);
        return mark;
    }
    search = text.size();
    return std::nullopt;
}

void appendColour(std::string& out, double red, double green, double blue) {
    appendComponent(out, red);
    out += ' ';
    appendComponent(out, green);
    out += ' ';
    appendComponent(out, blue);
}

}  // namespace platform::pdfmarks
