/*
 * Writes sizes and rectangles as bracketed text and reads them back by collecting the numbers
 * alone. Brackets and commas are skipped unchecked, so only the count of numbers decides: "{3, 4"
 * still reads as a size.
 */
#include "app/Settings/InputControllers/KRGeometryText.h"

#include <charconv>
#include <vector>

namespace {

std::string numberText(double v) {
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // which fits in 32 characters.
    auto result = std::to_chars(text, text + sizeof text, v);
    return std::string(text, result.ptr);
}

// The numbers of the text in order; more than `most` gives none.
std::optional<std::vector<double>> numbersIn(const std::string& text, size_t most) {
    std::vector<double> numbers;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        double v = 0;
        auto result = std::from_chars(p, end, v);
        if (result.ec == std::errc() && result.ptr > p) {
            // A number beyond the limit rejects the text, so "{1, 2, 3}" is no size.
            if (numbers.size() == most) return std::nullopt;
            numbers.push_back(v);
            p = result.ptr;
        } else {
            ++p;
        }
    }
    return numbers;
}

}  // namespace

namespace KRGeometryText {

std::string sizeText(_Point2D size) { return "{" + numberText(size.x) + ", " + numberText(size.y) + "}"; }

std::string rectText(const VQRect& r) {
    return "{" + sizeText(_Point2D{r.x, r.y}) + ", " + sizeText(_Point2D{r.width, r.height}) + "}";
}

std::optional<_Point2D> sizeFromText(const std::string& text) {
    auto n = numbersIn(text, 2);
    if (!n || n->size() != 2) return std::nullopt;
    return _Point2D{(*n)[0], (*n)[1]};
}

std::optional<VQRect> rectFromText(const std::string& text) {
    auto n = numbersIn(text, 4);
    if (!n || n->size() != 4) return std::nullopt;
    return VQRect{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
}

}  // namespace KRGeometryText
