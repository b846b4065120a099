#pragma once
// The canvas of a polar graph (second entry of its list): the canvas of
// every graph; the polar graph uses its background.
#include "app/DrawCenters/Shared/KRCanvasSettings.h"

class KRCanvasSettingsPolar : public KRCanvasSettings {
public:
    std::string className() const override { return "KRCanvasSettingsPolar"; }
};
