#pragma once
// The export settings of a document shown in the desktop's save chooser of
// File › Export Graph…: the format (its type list, which gives the name its
// ending), the resolution, the JPEG quality, the size, grey scale and a
// transparent background; and the choices made there taken back.
#include "app/Foundation/Views/KRDrawingViewDelegate.h"
#include "platform/Screen/ScreenPresenter.h"

class KRExportAccessory;

class KRExportPanelChoices {
public:
    using Accessory = platform::ScreenPresenter::SaveAccessory;
    // `shown`: the graph's size on the screen (points), which the sizes offered start from.
    static Accessory accessoryFor(const KRExportAccessory& settings, KRSize shown);
    // The choices made in the chooser, into the settings; a name typed with
    // an ending of its own (`typedEnding`, lower case, no dot) chooses the format.
    static void takeChoices(const Accessory& accessory, const std::string& typedEnding, KRSize shown,
                            KRExportAccessory& settings);
};
