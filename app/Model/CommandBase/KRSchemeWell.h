#pragma once
// The well before a scheme setting's pop-up, or before the pop-up of a
// setting that may choose a colour scheme: the chosen scheme drawn as its
// preview (a colour scheme's colours as tiles, a marker scheme's markers),
// empty while nothing is chosen. A click opens the chosen colour scheme's
// palettes below the well (a pick recolours the scheme); another scheme is
// shown where it is edited, in the variables panel.
#include "platform/UI/Control.h"

class KRSchemeInputController;
class KRVariableSelectorController;

class KRSchemeWell : public platform::Control {
public:
    static constexpr double kWidth = 44;
    static constexpr double kMenuFontSize = 13;

    explicit KRSchemeWell(KRVariableSelectorController& setting);

    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    void mouseDown(const platform::Event& event) override;
    bool refusesFirstResponder() const override { return true; }

private:
    // Whether the well shows colours (tiles reach nearer its sides than markers).
    bool showsColours() const;

    KRVariableSelectorController& setting_;
    KRSchemeInputController* scheme_;  // the setting, when it chooses a scheme
};
