#pragma once
// The colours that mark the stand-ins of a PDF whose text is written when
// the document is finished, and a colour's text as cairo writes it
// (inside the module only).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::pdfmarks {

// Red and blue fixed; green numbers the stand-in from a start of its kind.
constexpr double kRed = 0.271828, kBlue = 0.314159, kStep = 1e-6;
constexpr std::string_view kRedText = "0.271828", kBlueText = "0.314159";
constexpr double kStrokeGreen = 0.1, kTextGreen = 0.5;
// Stand-ins of one kind at most: their greens stay apart.
constexpr size_t kMostOfAKind = 100000;

// A colour component as cairo writes it: six decimals, and for small
// values six after the leading zeros (at most 18), trailing zeros dropped.
void appendComponent(std::string& out, double v);
void appendColour(std::string& out, double red, double green, double blue);

// Where a stand-in's colour stands in a content stream: its first byte,
// the colour operator's, and just after that operator; which stand-in of
// its kind it marks.
struct Mark {
    size_t at = 0, operatorAt = 0, after = 0;
    size_t index = 0;
};

// The next mark from `search` on, "red green blue op" with the marking red
// and blue and a green that numbers one of `count` stand-ins from
// `firstGreen`; `search` moves past it (or to the end).
std::optional<Mark> nextMark(std::string_view text, size_t& search, std::string_view op, double firstGreen,
                             size_t count);

}  // namespace platform::pdfmarks
