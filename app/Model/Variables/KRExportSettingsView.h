#pragma once
// The export settings shown in the folder panel of the exports that write
// every dependent graph once per menu entry or slider value. The variables
// lie below the graph export, which provides these at start-up: the panel's
// accessory view, the choices made in it in the form the one-graph writer
// reads, and the end of the panel.
#include "platform/PropertyList/PropertyList.h"

namespace platform {
class View;
}  // namespace platform

class KRExportSettingsView {
public:
    virtual ~KRExportSettingsView() = default;
    virtual platform::View* view() = 0;
    virtual platform::PropertyList chosenSettings() const = 0;
    // The panel ended, with OK or not: the choices are kept for next time.
    virtual void panelEnded() = 0;
};
