/*
 * Shows a font as text and lets the shared font panel change it. A click gives the sample a font
 * if it has none, then ties it to the panel, whose choices come back through changeFont and go out
 * as the control's action. Closing the panel or resigning first responder ends the tie.
 */
#include "app/Settings/InputControllers/KRFontSample.h"

#include "platform/UI/FontPanel.h"
#include "shared/Quartz/VQDrawingGeometry.h"

namespace {
platform::GraphicsFont::Ptr fallbackForClick() { return platform::GraphicsFont::named("Helvetica", 12); }
platform::GraphicsFont::Ptr fallbackForChange() {
    auto f = platform::GraphicsFont::userFont(11);
    auto bold = f ? f->convertTraits(true, false) : nullptr;
    return bold ? bold : f;
}
}  // namespace

// The panel's callback holds a bare pointer to this sample, so the tie must end before the sample
// does.
KRFontSample::~KRFontSample() { platform::FontPanel::shared().releaseTarget(this); }

std::string KRFontSample::textForFont(const platform::GraphicsFont& font) {
    return font.familyName() + " - " + VQDrawingNumber(font.pointSize()) + " pts";
}

void KRFontSample::setCurrentFont(const platform::GraphicsFont::Ptr& font) {
    if (!font) return;
    currentFont_ = font;
    text_ = textForFont(*font);
}

// The fallback lasts only if the sample had no font and converted is null, which setCurrentFont
// ignores. The action is sent either way.
void KRFontSample::changeFont(const platform::GraphicsFont::Ptr& converted) {
    if (!currentFont_) setCurrentFont(fallbackForChange());
    setCurrentFont(converted);
    sendAction();
}

void KRFontSample::fontPanelClosed() {
    platform::FontPanel::shared().releaseTarget(this);
    if (!listeningToFontPanel_) return;
    listeningToFontPanel_ = false;
    if (imFirstResponder_) {
        if (auto w = window()) w->makeFirstResponder(nullptr);
        resignFirstResponder();
    }
}

bool KRFontSample::becomeFirstResponder() {
    imFirstResponder_ = true;
    return true;
}

// Leaves imFirstResponder_ set, since KRFontButtonSelector reads it after this call to decide
// whether to clear state_.
bool KRFontSample::resignFirstResponder() {
    listeningToFontPanel_ = false;
    platform::FontPanel::shared().releaseTarget(this);
    return true;
}

void KRFontSample::tieToFontPanel() {
    if (auto w = window()) w->makeFirstResponder(this);
    // Called directly too, so that a sample without a window still becomes first responder.
    becomeFirstResponder();
    if (!listeningToFontPanel_) listeningToFontPanel_ = true;
    if (delegate_) delegate_->fontSelectorSelected(*this);
    platform::FontPanel& panel = platform::FontPanel::shared();
    panel.setPanelFont(currentFont_);
    panel.setTarget(this, [this](const platform::GraphicsFont::Ptr& chosen) {
        if (listeningToFontPanel_) changeFont(chosen);
    });
    panel.orderFront();
    // A panel a presenter ran is closed when it returns.
    if (!panel.isVisible()) fontPanelClosed();
}

void KRFontViewSelector::mouseDown(int) {
    if (!currentFont_) setCurrentFont(fallbackForClick());
    tieToFontPanel();
}

bool KRFontViewSelector::becomeFirstResponder() {
    KRFontSample::becomeFirstResponder();
    showsBold_ = true;
    return true;
}

bool KRFontViewSelector::resignFirstResponder() {
    KRFontSample::resignFirstResponder();
    imFirstResponder_ = false;
    showsBold_ = false;
    return true;
}

void KRFontButtonSelector::mouseDown(int clickCount) {
    // Otherwise the second press of a double-click would untie the panel that the first had just
    // tied.
    if (clickCount > 1) return;
    if (!currentFont_) setCurrentFont(fallbackForClick());
    if (listeningToFontPanel_) {
        // A second click unties the panel without the state change of resigning.
        imFirstResponder_ = false;
        listeningToFontPanel_ = false;
        if (auto w = window()) w->makeFirstResponder(nullptr);
    } else {
        tieToFontPanel();
    }
    ++baseClicks_;
    // On an untying click this takes state_ from true to false. Had resigning already cleared it,
    // the flip would turn it on again.
    state_ = !state_;
}

bool KRFontButtonSelector::resignFirstResponder() {
    KRFontSample::resignFirstResponder();
    if (imFirstResponder_) {
        imFirstResponder_ = false;
        state_ = false;
    }
    return true;
}
