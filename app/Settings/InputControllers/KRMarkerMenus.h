#pragma once
// The description of a marker menu, built once from the marker table and
// shared by every input that offers it.
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Quartz/VQMarkerTypes.h"

KRMenuDescription KRMarkerMenu(vqmarkers::Menu menu);
