#pragma once
// The style sheet as the colour, line, font and label settings of the
// commands see it: its shared colours and fonts (the settings themselves,
// so that followers connect to them as suppliers), the main line width that
// "pen" stands for, the four dash lists, and the separators and language of
// labels.
#include "app/Settings/InputControllers/KRStyleInputSource.h"

class KRStyleSettings;

class KRStyleSettingsInputSource final : public KRStyleInputSource {
public:
    explicit KRStyleSettingsInputSource(KRStyleSettings& settings) : settings_(settings) {}

    KRColorSelectorController* penColor() override;
    KRColorSelectorController* pointColor() override;
    KRColorSelectorController* axisColor() override;
    KRColorSelectorController* colorNumber(int n) override;

    KRNumberInputController* mainLineWidth() override;
    KRNumberListInputController* definitionForLineType(int n) override;
    void adjustStyleForLine(VQDrawingStyleCurve& style, int n) override;

    KRFontInputController* mainFont() override;
    KRFontInputController* titleFont() override;
    KRFontInputController* axisFont() override;
    KRFontInputController* labelFont() override;
    KRFontInputController* userFont() override;

    std::string decimalSeparator() const override;
    std::string thousandsSeparator() const override;
    int64_t language() const override;
    void setLanguage(int64_t tag) override;

private:
    KRStyleSettings& settings_;
};
