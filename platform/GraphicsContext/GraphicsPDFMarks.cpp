#include "platform/GraphicsContext/GraphicsPDFMarks.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform::pdfmarks {

void appendComponent(std::string& out, double v) {
    char digits[64];
    int decimals = 6;
    if (v != 0 && std::fabs(v) < 0.1) {
        const auto wide = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 18);
        const std::string_view text(digits, size_t(wide.ptr - digits));
        const size_t point = text.find('.');
        const size_t zeros = text.find_first_not_of('0', point + 1) - point - 1;
        decimals = int(std::min<size_t>(zeros + 6, 18));
    }
    const auto end = std::to_chars(digits, digits + sizeof digits, v == 0 ? 0.0 : v, std::chars_format::fixed, decimals);
    const size_t from = out.size();
    out.append(digits, end.ptr);
    if (out.find('.', from) == std::string::npos) return;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
}

void appendColour(std::string& out, double red, double green, double blue) {
    appendComponent(out, red);
    out += ' ';
    appendComponent(out, green);
    out += ' ';
    appendComponent(out, blue);
}

}  // namespace platform::pdfmarks
