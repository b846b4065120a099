#pragma once
// The style sheet as the colour, line, font and label settings of the
// commands see it: the main line width that "pen" stands for, the four dash
// lists, and the separators and language of labels.
// The sheet keeps its colours and fonts as stored values (they are not live
// inputs yet), so those questions have no answer and the asking settings
// keep their own colour or font.
#include "app/InputControllers/KRStyleInputSource.h"

class KRStyleSettings;

class KRStyleSettingsInputSource final : public KRStyleInputSource {
public:
    explicit KRStyleSettingsInputSource(KRStyleSettings& settings) : settings_(settings) {}

    KRColorSelectorController* penColor() override { return nullptr; }
    KRColorSelectorController* pointColor() override { return nullptr; }
    KRColorSelectorController* axisColor() override { return nullptr; }
    KRColorSelectorController* colorNumber(int) override { return nullptr; }

    KRNumberInputController* mainLineWidth() override;
    KRNumberListInputController* definitionForLineType(int n) override;
    void adjustStyleForLine(VQDrawingStyleCurve& style, int n) override;

    KRFontInputController* mainFont() override { return nullptr; }
    KRFontInputController* titleFont() override { return nullptr; }
    KRFontInputController* axisFont() override { return nullptr; }
    KRFontInputController* labelFont() override { return nullptr; }
    KRFontInputController* userFont() override { return nullptr; }

    std::string decimalSeparator() const override;
    std::string thousandsSeparator() const override;
    int64_t language() const override;
    void setLanguage(int64_t tag) override;

private:
    KRStyleSettings& settings_;
};
