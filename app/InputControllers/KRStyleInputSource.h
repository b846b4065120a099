#pragma once
// What the colour, line and font settings ask of a graph's style settings:
// its shared colours, its main line width, its four dash lists and its five
// fonts. The style settings command answers it; a setting finds it through
// the graph it is drawn in. Only declarations: the style settings may sit in
// a module below the settings it hands out.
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
};
