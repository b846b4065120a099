#pragma once
// The icon of a command's settings row: a graphic view of 32 by 32 points
// whose delegate asks the command to draw the icon again (updateIcon) and
// goes by the command's class name. The command keeps the view and the
// delegate; both are made on first use.
#include <memory>
#include <string>

#include "app/Foundation/Views/MBGraphicView.h"
#include "shared/Classes/VQRect.h"

inline constexpr VQRect kKRCommandIconFrame{0, 0, 32, 32};

template <class Command>
class KRCommandIconDelegate : public MBGraphicViewDelegate {
public:
    explicit KRCommandIconDelegate(Command& command) : command_(command) {}
    bool respondsToUpdate() const override { return true; }
    void updateMBGraphicView(MBGraphicView&) override { command_.updateIcon(); }
    std::string delegateClassName() const override { return command_.className(); }

private:
    Command& command_;
};

// Makes the icon view and its delegate when there is no view yet; true when
// it made them (the command then marks its icon to be drawn).
template <class Command>
bool KRMakeCommandIconView(Command& command, std::shared_ptr<MBGraphicView>& view,
                           std::shared_ptr<MBGraphicViewDelegate>& delegate) {
    if (view) return false;
    delegate = std::make_shared<KRCommandIconDelegate<Command>>(command);
    view = std::make_shared<MBGraphicView>(kKRCommandIconFrame.width, kKRCommandIconFrame.height);
    view->setDelegate(delegate.get());
    return true;
}
