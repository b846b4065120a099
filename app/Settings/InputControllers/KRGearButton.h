#pragma once
// The small gear button of a row or panel: pressing it pops up a menu that
// its delegate (the column, variable, command or panel the row belongs to)
// builds at that moment, or the menu connected to it when its panel was
// loaded. The menu opens at the button's lower left, 5 points in; a button
// less than 25 points high opens it 5 points further left and 3 lower.
#include <memory>

#include "platform/UI/Button.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpMenus.h"

class KRGearButton;

// What a gear button asks of its delegate; each answer has a neutral default.
class KRGearButtonDelegate {
public:
    virtual ~KRGearButtonDelegate() = default;
    // The menu to show now; none shows nothing.
    virtual std::shared_ptr<platform::Menu> gearMenuFor(KRGearButton& button) { return nullptr; }
    virtual void gearMenuClosed(KRGearButton& button) {}
    // A draggable gear button: whether a drag from the source may be dropped, and the drop.
    virtual bool gearButtonAllowDraggingEntry(KRGearButton& button, const void* source) { return false; }
    virtual void gearButtonPerformDrop(KRGearButton& button, const platform::DraggingInfo& info) {}
};

class KRGearButton : public platform::Button {
public:
    static constexpr double kLowButton = 25;

    // Not owned; held for the time a menu is open.
    void setDelegate(std::weak_ptr<KRGearButtonDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<KRGearButtonDelegate> delegate() const { return delegate_.lock(); }
    // A menu connected when the panel is loaded: shown instead of asking the delegate.
    void setLinkedMenu(std::shared_ptr<platform::Menu> menu) { linkedMenu_ = std::move(menu); }
    const std::shared_ptr<platform::Menu>& linkedMenu() const { return linkedMenu_; }

    void mouseDown(const platform::Event& event) override;
    bool clicksOnPress() const override { return false; }
    // Shown again, the button is no longer highlighted.
    void setHidden(bool hidden);
    bool isHighlighted() const { return highlighted_; }
    int redrawCount() const { return redraws_; }

protected:
    void setHighlighted(bool on) {
        highlighted_ = on;
        ++redraws_;
    }
    // Pops the menu up at the point of the window.
    void popUp(const std::shared_ptr<platform::Menu>& menu, double x, double y);

private:
    std::weak_ptr<KRGearButtonDelegate> delegate_;
    std::shared_ptr<platform::Menu> linkedMenu_;
    bool highlighted_ = false;
    int redraws_ = 0;
};

// A gear button that can also receive a drag, when its delegate allows it.
// It registers no dragged types of its own.
class KRGearButtonDraggable : public KRGearButton {
public:
    // The drag operation offered: generic when the delegate accepts the source, else none.
    unsigned draggingEntered(platform::DraggingInfo& info) override;
    void draggingExited(platform::DraggingInfo& info) override;
    bool performDragOperation(platform::DraggingInfo& info) override;
};
