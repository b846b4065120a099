#pragma once
// The canvas of a polar graph (second entry of its list): the canvas of
// every graph with a panel of its own; the polar graph uses its background.
#include <memory>
#include <utility>

#include "app/Model/CommandBase/KRCanvasSettings.h"

namespace platform {
class View;
}

class KRCanvasSettingsPolar : public KRCanvasSettings {
public:
    std::string className() const override { return "KRCanvasSettingsPolar"; }

    // ---- the settings panel "Canvas Settings Polar" (+Panel.cpp) ----
    // Made once from a fresh twin whose controls this command takes over.
    void containingView();
    const std::shared_ptr<platform::View>& panelView() const { return panelView_; }
    void setPanelView(std::shared_ptr<platform::View> view) { panelView_ = std::move(view); }
    bool panelExists() const { return panelView_ != nullptr; }
    // Only from a command of the same class ("Wrong type - <class>" otherwise).
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void clearView() override;
    static constexpr double kPanelHeight = 200;

private:
    std::shared_ptr<platform::View> panelView_;
};
