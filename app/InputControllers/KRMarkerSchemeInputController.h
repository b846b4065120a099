#pragma once
// The setting that chooses a marker scheme of the definitions list for a
// command's per-row marker types. The command answers which column the
// scheme is matched against (columnUsedWithScheme). Stored like a variable
// selector.
#include <string>

#include "app/InputControllers/KRVariableSelectorController.h"

class KRMarkerSchemeInputController : public KRVariableSelectorController {
public:
    KRMarkerSchemeInputController() { setAcceptableTypes({"Marker Scheme"}); }
    std::string className() const override { return "KRMarkerSchemeInputController"; }
    // The chosen scheme (a variable of type "Marker Scheme"), none when none.
    KRVariable* markerScheme() const { return variable(); }
};
