#pragma once
// The settings panel of a command made only of its named settings: a fresh
// command of the same class gets a pop-up for each menu, a field for each
// number, a colour well for each colour and an empty panel view, and the
// shown command takes them over (moveUIFrom).
#include <memory>
#include <string>

#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"
#include "app/Graphs/Commands/Shared/KRTwinPanelCommand.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/View.h"

template <class Command>
std::shared_ptr<Command> KRSettingsPanelTwin(double width, double height) {
    auto twin = std::make_shared<Command>();
    twin->createForCommandLine();
    twin->finishConnections();
    KRGiveInputViews(*twin);
    for (const std::string& name : twin->objectNames()) {
        KRInputController* input = twin->objectWithName(name);
        if (auto* color = dynamic_cast<KRColorSelectorController*>(input))
            color->setColorWell(std::make_shared<KRColorWell>());
        // A menu without entries would refuse every tag while it showed.
        if (auto* menu = dynamic_cast<KRMenuInputController*>(input))
            if (menu->popUpMenu() && menu->popUpMenu()->numberOfItems() == 0) menu->setPopUpMenu(nullptr);
    }
    auto panel = std::make_shared<platform::View>();
    panel->setFrameSize(width, height);
    twin->setPanelView(panel);
    return twin;
}

template <class Self, class Base>
void KRTwinPanelCommand<Self, Base>::containingView() {
    if (!panelExists()) {
        auto twin = KRSettingsPanelTwin<Self>(Self::kRowWidth, Self::kPanelHeight);
        static_cast<Self&>(*this).giveTwinViews(*twin);
        moveUIFrom(twin.get());
    }
    this->DataDrawingCommand::containingView();
}

template <class Self, class Base>
void KRTwinPanelCommand<Self, Base>::moveUIFrom(KRDependencyBase* other) {
    Self& self = static_cast<Self&>(*this);
    auto* twin = KRPanelTwin(self, other);
    if (!twin || twin == &self) return;
    self.movePanelSettingsFrom(*twin);
    panelView_ = std::move(twin->panelView_);
    self.takeOverViews(*twin);
}

template <class Self, class Base>
void KRTwinPanelCommand<Self, Base>::disconnectUI() {
    this->disconnectPanelSettings();
    static_cast<Self&>(*this).letGoOfViews();
    panelView_.reset();
    Base::disconnectUI();
}

template <class Self, class Base>
void KRTwinPanelCommand<Self, Base>::clearView() {
    if (panelExists() || this->viewExists()) disconnectUI();
}
