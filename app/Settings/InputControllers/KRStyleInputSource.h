#pragma once
// What the colour, line, font and label settings ask of a graph's style
// settings: its shared colours, its main line width, its four dash lists,
// its five fonts, and the separators and language of numbers and dates.
// The style settings command answers it; a setting finds it through the
// graph it is drawn in, which sits above the settings.
#include <cstdint>
#include <string>

class KRColorSelectorController;
class KRNumberInputController;
class KRNumberListInputController;
class KRFontInputController;
class KRLineStyleInputController;
class VQDrawingStyleCurve;

class KRStyleInputSource {
public:
    virtual ~KRStyleInputSource() = default;

    // "Line Color", "Point Color", "Axis Color" and "Color 1" to "Color 14"
    // (none outside 1 to 14).
    virtual KRColorSelectorController* penColor() = 0;
    virtual KRColorSelectorController* pointColor() = 0;
    virtual KRColorSelectorController* axisColor() = 0;
    virtual KRColorSelectorController* colorNumber(int n) = 0;

    // "Line Width": the value that the word "pen" stands for in width fields.
    virtual KRNumberInputController* mainLineWidth() = 0;
    // The dash list "Line n" for n in 1-4, none otherwise.
    virtual KRNumberListInputController* definitionForLineType(int n) = 0;
    // Sets the style's dash pattern from the list "Line n" (offset 0).
    virtual void adjustStyleForLine(VQDrawingStyleCurve& style, int n) = 0;

    // "Main Font Style", "Title Font Style", "Axis Font Style", "Label Font
    // Style" and "User Font Style".
    virtual KRFontInputController* mainFont() = 0;
    virtual KRFontInputController* titleFont() = 0;
    virtual KRFontInputController* axisFont() = 0;
    virtual KRFontInputController* labelFont() = 0;
    virtual KRFontInputController* userFont() = 0;

    // The decimal and thousands separators of numbers in labels, and the
    // language (a tag of the style's menu) of dates.
    virtual std::string decimalSeparator() const = 0;
    virtual std::string thousandsSeparator() const = 0;
    virtual int64_t language() const = 0;
    virtual void setLanguage(int64_t tag) = 0;
};
