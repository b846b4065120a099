#pragma once
// What a command row asks of the drawing command it shows, and of that
// command's document. The row knows the command only through this, so the
// views stay below the commands; every answer has a neutral default.
#include <memory>

namespace platform {
class Menu;
class View;
struct DraggingInfo;
}  // namespace platform
class KRCommandView;

class KRCommandViewCommand {
public:
    virtual ~KRCommandViewCommand() = default;

    // ---- the settings view ----
    // Built at each opening when the row has none of its own; none adds nothing.
    virtual std::shared_ptr<platform::View> insideToggleView() { return nullptr; }
    // Whether the view built is as tall as what it shows (its settings laid
    // out to the page in sight): the box then takes its height, lower too.
    // Otherwise a lower view is given the box's remembered height.
    virtual bool insideViewFitsWhatItShows() const { return false; }
    // The view built by insideToggleView is about to be dropped.
    virtual void disconnectInsideView() {}
    // The disclosure triangle was pressed: the command decides. By default
    // the row flips its state.
    virtual void toggleDisclosure(KRCommandView& view);
    virtual void didOpen() {}
    virtual void didClose() {}

    // ---- the row ----
    // The gear menu, shown as the row's context menu.
    virtual std::shared_ptr<platform::Menu> contextMenu() { return nullptr; }
    // Whether the icon wants a white backdrop in the dark appearance.
    virtual bool drawBackgroundForIcon() const { return false; }

    // ---- drops onto the row ----
    // The drag operation the command would do (0 refuses).
    virtual unsigned dragEntered(platform::DraggingInfo& info) { return 0; }
    virtual void dragExited(platform::DraggingInfo& info) {}
    virtual void dragReleased(platform::DraggingInfo& info) {}

    // ---- the command's document ----
    virtual void startingAnUndoStream() {}
    virtual void endingAnUndoStream() {}
    virtual void recalculateKeyViewLoop() {}
};
