#pragma once
// The well before a scheme setting's pop-up: the chosen scheme drawn as
// its preview (a colour scheme's colours as tiles, a marker scheme's
// markers), empty while no scheme is chosen. A click shows the chosen
// scheme where it is edited, in the variables panel.
#include "platform/UI/Control.h"

class KRSchemeInputController;

class KRSchemeWell : public platform::Control {
public:
    static constexpr double kWidth = 44;

    explicit KRSchemeWell(KRSchemeInputController& scheme) : scheme_(scheme) { setAccessibilityLabel("Scheme Preview"); }

    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    void mouseDown(const platform::Event& event) override;
    bool refusesFirstResponder() const override { return true; }

private:
    KRSchemeInputController& scheme_;
};
