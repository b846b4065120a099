#pragma once
// The setting that chooses one of the document's colour schemes (variables of
// type "Color Scheme"). Its preview shows the scheme's colours as tiles,
// through the drawer the colour-scheme module installs. A colour scheme's
// gear menu asks its client inputs of this class for columnThatWillBeUsed.
#include <cstdint>

#include "app/Settings/InputControllers/KRSchemeInputController.h"

class KRColorSchemeInputController : public KRSchemeInputController {
public:
    static constexpr const char* kSchemeType = "Color Scheme";

    KRColorSchemeInputController()
        : KRSchemeInputController(kSchemeType, "New Color Scheme...", "Color Scheme Change") {
        setPointsAtNewScheme(true);
        setEndsEditingOnChoice(true);
    }
    std::string className() const override { return "KRColorSchemeInputController"; }

    KRVariableLink* colorScheme() const { return chosenScheme(); }
    int32_t whichColorSchemeSelected() { return whichSchemeSelected(); }
    void setColorScheme(KRVariableLink* scheme) { setScheme(scheme); }
    // The preview's frame inside a preview of the size: inset 1 point left
    // and right and 2 points top and bottom.
    static VQRect previewFrameForSize(double width, double height) { return VQRect{1, 2, width - 2, height - 4}; }
};
