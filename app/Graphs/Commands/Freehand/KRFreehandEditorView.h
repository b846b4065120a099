#pragma once
// The freehand editor on a display: a square of the command's settings that
// shows the editor's drawing (the curve with its points, the selected
// point's handles, the backdrop) and hands its presses, drags and keys to
// the command. A gesture, from the press to the release, is one undo step.
#include <memory>

#include "platform/UI/View.h"

class KRFreehandCommand;
class MBGraphicView;

class KRFreehandEditorView : public platform::View {
public:
    explicit KRFreehandEditorView(std::shared_ptr<MBGraphicView> editor);

    // Not owned; the command clears it when it lets go of its settings.
    void setCommand(KRFreehandCommand* command) { command_ = command; }
    KRFreehandCommand* command() const { return command_; }
    const std::shared_ptr<MBGraphicView>& editor() const { return editor_; }

    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    // A press the command takes starts a gesture that follows the pointer
    // until the button is released.
    void mouseDown(const platform::Event& event) override;
    // Delete and Forward Delete remove the selected point, the arrows step
    // through the points; other keys go on.
    void keyDown(const platform::Event& event) override;
    // The selected point is let go with the keyboard focus.
    void resignFocus() override;

private:
    KRFreehandCommand* command_ = nullptr;
    std::shared_ptr<MBGraphicView> editor_;
};
