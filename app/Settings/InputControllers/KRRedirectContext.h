#pragma once
// A plain view, as panels name it: made with a frame, it takes the mouse as
// any view does.
#include "platform/UI/View.h"

class KRRedirectContext : public platform::View {
public:
    KRRedirectContext() = default;
    KRRedirectContext(double width, double height) { setFrameSize(width, height); }
};
