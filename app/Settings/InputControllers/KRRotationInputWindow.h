#pragma once
// The floating panel that holds the large dial while a rotation drag lasts
// is the platform's (platform::RotationDialPopUp): borderless, 100 by 100
// points around the small dial's centre, clear outside the dial, opened by
// the dial as its drag begins and closed as it ends. The display draws it;
// the app keeps no picture of its own.
#include "platform/UI/RotationDialPopUp.h"

using KRRotationInputWindow = platform::RotationDialPopUp;
