#pragma once
// A command whose settings panel is only its named settings, made on first
// use from a fresh twin (KRSettingsPanelTwin) whose input views and panel
// view the command takes over, and let go again as a whole. Self is the
// command's own class, Base the class it would otherwise derive from; the
// members are defined in KRSettingsPanelTwin.h and instantiated once in the
// command's panel file.
#include <memory>
#include <utility>

class KRDependencyBase;
namespace platform {
class View;
}

template <class Self, class Base>
class KRTwinPanelCommand : public Base {
public:
    // Makes the panel from a twin when there is none yet, then shows it.
    void containingView();
    std::shared_ptr<platform::View> settingsPanel() override {
        containingView();
        return panelView_;
    }
    const std::shared_ptr<platform::View>& panelView() const { return panelView_; }
    void setPanelView(std::shared_ptr<platform::View> view) { panelView_ = std::move(view); }
    bool panelExists() const { return panelView_ != nullptr; }
    // Only from a command of the same class ("Wrong type - <class>" otherwise).
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void clearView() override;

    // The views a command's panel holds besides its settings' views and the
    // panel view: given to the twin, taken over from it, let go. None here;
    // a command with such views declares its own of these three.
    void giveTwinViews(Self&) {}
    void takeOverViews(Self&) {}
    void letGoOfViews() {}

private:
    std::shared_ptr<platform::View> panelView_;
};
