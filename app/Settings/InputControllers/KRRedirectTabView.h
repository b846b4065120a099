#pragma once
// A tab view whose clicks go to the view that contains it: they never
// switch its tabs, which only the program does (a menu input's choice).
#include "platform/UI/Event.h"
#include "platform/UI/TabView.h"

class KRRedirectTabView : public platform::TabView {
public:
    void mouseDown(const platform::Event& event) override {
        if (platform::View* container = superview()) container->mouseDown(event);
    }
};
