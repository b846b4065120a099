#pragma once
// The two small controls that show a font as text ("%@ - %g pts": the
// font's display name and point size) and let the user change it with the
// font panel: a text field (KRFontViewSelector) and a button
// (KRFontButtonSelector). A sample keeps its own copy of the font and sends
// its action to its target when the font panel changes it; a click makes it
// the receiver of the panel's changes and tells its delegate.
#include <memory>
#include <string>

#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Control.h"

class KRFontSample;

class KRFontSampleDelegate {
public:
    virtual ~KRFontSampleDelegate() = default;
    virtual void fontSelectorSelected(KRFontSample& sample) = 0;
};

class KRFontSample : public platform::Control {
public:
    // Lets go of the font panel it is tied to.
    ~KRFontSample() override;
    virtual std::string className() const = 0;

    // None is ignored.
    void setCurrentFont(const platform::GraphicsFont::Ptr& font);
    const platform::GraphicsFont::Ptr& currentFont() const { return currentFont_; }
    // The text shown; empty without a font.
    const std::string& text() const { return text_; }
    static std::string textForFont(const platform::GraphicsFont& font);
    // Not retained.
    void setDelegate(KRFontSampleDelegate* delegate) { delegate_ = delegate; }
    KRFontSampleDelegate* delegate() const { return delegate_; }
    bool imFirstResponder() const { return imFirstResponder_; }
    bool listeningToFontPanel() const { return listeningToFontPanel_; }
    // The bold system font of size 11 while first responder (text field).
    bool showsBold() const { return showsBold_; }

    // The font panel (tied to this sample: the shared panel shows its font
    // and sends it the user's choices while it listens) changed the font to this one.
    void changeFont(const platform::GraphicsFont::Ptr& converted);
    void fontPanelClosed();
    using platform::View::mouseDown;
    virtual void mouseDown(int clickCount) = 0;
    bool acceptsFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();

protected:
    void tieToFontPanel();

    platform::GraphicsFont::Ptr currentFont_;
    std::string text_;
    KRFontSampleDelegate* delegate_ = nullptr;
    bool imFirstResponder_ = false;
    bool listeningToFontPanel_ = false;
    bool showsBold_ = false;
};

class KRFontViewSelector : public KRFontSample {
public:
    std::string className() const override { return "KRFontViewSelector"; }
    void mouseDown(int clickCount) override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
};

class KRFontButtonSelector : public KRFontSample {
public:
    std::string className() const override { return "KRFontButtonSelector"; }
    void mouseDown(int clickCount) override;
    bool resignFirstResponder() override;
    bool state() const { return state_; }
    int baseClicks() const { return baseClicks_; }

private:
    bool state_ = false;
    int baseClicks_ = 0;
};
