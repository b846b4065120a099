#pragma once
// The content view of a window of settings on a display: the desktop's
// light grey behind its controls; Escape, while the window has no field
// being edited, closes it the way the window's owner closes it. With the
// labels and push buttons such windows are made of.
#include <functional>
#include <memory>
#include <string>

#include "platform/UI/Button.h"
#include "platform/UI/Control.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

class KRPanelContent : public platform::View {
public:
    explicit KRPanelContent(std::function<void()> close) : close_(std::move(close)) {}

    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    void keyDown(const platform::Event& event) override;

    // When the window's menu bar takes its height: the subviews lying above
    // `bottomRoom` keep to the top, those in it (the buttons along the
    // bottom) to the bottom.
    void keepToTopAbove(double bottomRoom);
    // Tab goes from one editable field to the next in the order they were
    // added, from the last back to the first (Shift+Tab the other way).
    void linkFieldsInOrder();

    // A text that is shown, not edited.
    static std::shared_ptr<platform::TextField> label(const std::string& text, const platform::GraphicsRect& frame);
    // A bordered push button sending the action to the target.
    static std::shared_ptr<platform::Button> button(const std::string& title, const platform::GraphicsRect& frame,
                                                    platform::ControlTarget* target, const std::string& action);

private:
    std::function<void()> close_;
};
