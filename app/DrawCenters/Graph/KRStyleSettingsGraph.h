#pragma once
// The style sheet and the canvas of a Cartesian graph: the shared style and
// canvas settings plus what only a Cartesian graph has (the box style, the
// stacking of additional axes).
#include <memory>
#include <string>

#include "app/DrawCenters/Shared/KRCanvasSettings.h"
#include "app/DrawCenters/Shared/KRStyleSettings.h"

class KRMenuInputController;

class KRStyleSettingsGraph : public KRStyleSettings {
public:
    KRStyleSettingsGraph();
    std::string className() const override { return "KRStyleSettingsGraph"; }
    void finishConnections() override;
    // 1 a box around the graph, 2 none.
    int32_t boxStyle() const;
    bool drawXGridLines() const { return shouldDrawGrid(); }
    bool drawYGridLines() const { return shouldDrawGrid(); }

private:
    std::shared_ptr<KRMenuInputController> boxStyle_;
};

class KRCanvasSettingsGraph : public KRCanvasSettings {
public:
    std::string className() const override { return "KRCanvasSettingsGraph"; }
    void finishConnections() override;
    // Additional axes stacked (tag 1 of "Stacking Choice") or side by side.
    bool stackX() const;
    bool stackY() const;
};
