#pragma once
// The setting that chooses one of the document's marker schemes (variables of
// type "Marker Scheme") for a command's per-row marker types; the points
// command holds it under "Point Marker Scheme". Its preview draws the
// scheme's markers through the drawer the marker module installs.
#include <cstdint>

#include "app/Settings/InputControllers/KRSchemeInputController.h"

class KRMarkerSchemeInputController : public KRSchemeInputController {
public:
    static constexpr const char* kSchemeType = "Marker Scheme";

    KRMarkerSchemeInputController()
        : KRSchemeInputController(kSchemeType, "New Marker Scheme...", "Marker Scheme Change") {}
    std::string className() const override { return "KRMarkerSchemeInputController"; }

    KRVariableLink* markerScheme() const { return chosenScheme(); }
    int32_t whichMarkerSchemeSelected() { return whichSchemeSelected(); }
    void setMarkerScheme(KRVariableLink* scheme) { setScheme(scheme); }
};
