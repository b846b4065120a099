#pragma once
// The progress sheet of a table export ("Export Progress"), headless: a
// window with the bytes written, the rows (or cells) done, a bar from 0 to
// 100 and a Stop button. It is shown modal for the document's window (its
// window brought to the front) and, once ended (by the export's end or by
// Stop), calls its end handler once and closes its window. Closing the
// window while it is shown stops the export as Stop does; the next begin
// shows the same controls in a new window.
#include <functional>
#include <memory>
#include <string>

#include "platform/UI/Control.h"
#include "platform/UI/SheetSession.h"

namespace platform {
class Button;
class ProgressIndicator;
class TextField;
class View;
class Window;
}  // namespace platform

class KRExportProgress;

class KRExportProgressSheet : public platform::ControlTarget {
public:
    using Handler = std::function<void()>;

    KRExportProgressSheet();
    ~KRExportProgressSheet() override;
    KRExportProgressSheet(const KRExportProgressSheet&) = delete;
    KRExportProgressSheet& operator=(const KRExportProgressSheet&) = delete;

    const std::shared_ptr<platform::Window>& window() const { return window_; }
    platform::TextField& sizeOutputReported() const { return *size_; }
    platform::TextField& rowsOutputReported() const { return *rows_; }
    platform::ProgressIndicator& outputProgress() const { return *bar_; }
    platform::Button& stopButton() const { return *stop_; }

    // What the Stop button does ("stopExport:").
    void setStopHandler(Handler handler) { stopHandler_ = std::move(handler); }
    // Shows the sheet modal for the window (none: on its own); `ended` is
    // called when it ends. Nothing happens while it is shown already.
    void beginSheetModalForWindow(std::shared_ptr<platform::Window> parent, Handler ended);
    // Ends the sheet and calls its end handler; nothing when not shown.
    void endSheet();
    bool isShown() const { return session_.isShown(); }
    // The window the sheet is shown on (none when shown on no window or not shown).
    std::shared_ptr<platform::Window> sheetParent() const { return session_.parent(); }

    // The counters' texts and bar, as the export's timer last set them.
    void showProgress(const KRExportProgress& progress);

    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    void makeWindow();

    std::shared_ptr<platform::View> content_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<platform::TextField> size_, rows_;
    std::shared_ptr<platform::ProgressIndicator> bar_;
    std::shared_ptr<platform::Button> stop_;
    platform::SheetSession session_;
    Handler stopHandler_;
    bool closing_ = false;  // its window is being closed
};
