#pragma once
// Fills a pop-up of a compact view (the mini panel's) with the entries of a
// menu description, so the menu input can connect to it and select its tag.
#include "app/Settings/InputControllers/KRMenuInputController.h"

void KRMenuDescriptionFillPopUp(platform::PopUpButton& popUp, const std::vector<KRMenuEntry>& entries);
