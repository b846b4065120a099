/*
 * Passes questions about colours, lines, fonts and labels on to one style sheet held by reference.
 * Nothing is cached here, so an answer is the sheet's state at the time of the call, and the sheet
 * must outlive this object. The pointers handed out are the sheet's own settings, which it goes on
 * owning.
 */
#include "app/Model/CommandBase/KRStyleSettingsInputSource.h"

#include "app/Model/CommandBase/KRStyleSettings.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

KRColorSelectorController* KRStyleSettingsInputSource::penColor() { return settings_.penColor(); }
KRColorSelectorController* KRStyleSettingsInputSource::pointColor() { return settings_.pointColor(); }
KRColorSelectorController* KRStyleSettingsInputSource::axisColor() { return settings_.axisColor(); }
KRColorSelectorController* KRStyleSettingsInputSource::colorNumber(int n) { return settings_.colorNumber(n); }

KRFontInputController* KRStyleSettingsInputSource::mainFont() { return settings_.mainFont(); }
KRFontInputController* KRStyleSettingsInputSource::titleFont() { return settings_.titleFont(); }
KRFontInputController* KRStyleSettingsInputSource::axisFont() { return settings_.axisFont(); }
KRFontInputController* KRStyleSettingsInputSource::labelFont() { return settings_.labelFont(); }
KRFontInputController* KRStyleSettingsInputSource::userFont() { return settings_.userFont(); }

KRNumberInputController* KRStyleSettingsInputSource::mainLineWidth() { return settings_.mainLineWidth(); }

KRNumberListInputController* KRStyleSettingsInputSource::definitionForLineType(int n) {
    return settings_.definitionForLineType(n);
}

void KRStyleSettingsInputSource::adjustStyleForLine(VQDrawingStyleCurve& style, int n) {
    // Any other number leaves the style as it came; dashPatternForLine would report an invalid
    // index for it.
    if (n < 1 || n > 4) return;
    // Without a usable dash the style keeps the pattern it already has. A pattern holds at most 20
    // values, so the cast to int loses nothing.
    if (auto dashes = settings_.dashPatternForLine(n))
        style.setDashPattern(dashes->data(), static_cast<int>(dashes->size()), 0);
}

std::string KRStyleSettingsInputSource::decimalSeparator() const { return settings_.decimalSeparator(); }

std::string KRStyleSettingsInputSource::thousandsSeparator() const { return settings_.thousandsSeparator(); }

int64_t KRStyleSettingsInputSource::language() const { return settings_.language(); }

void KRStyleSettingsInputSource::setLanguage(int64_t tag) { settings_.setLanguage(tag); }
