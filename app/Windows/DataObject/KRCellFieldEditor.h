#pragma once
// The field that opens over one cell of a list or table a data-object
// editor draws: it shows the cell's text selected; Return hands the typed
// text on and the field goes, Escape drops the typing. An owner that moves
// on from the cell (Return, Tab, Back Tab) takes those editing commands
// itself, and Escape with them. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "platform/UI/Control.h"
#include "platform/UI/Geometry.h"

namespace platform {
class TextField;
class View;
}  // namespace platform

class KRCellFieldEditor : public platform::ControlTarget {
public:
    using Commit = std::function<void(const std::string& text)>;
    // An editing command ("insertNewline:", "insertTab:", "insertBacktab:",
    // "cancelOperation:") with the text typed; answers whether it took it.
    using Command = std::function<bool(const std::string& command, const std::string& text)>;

    KRCellFieldEditor() = default;
    ~KRCellFieldEditor() override;
    KRCellFieldEditor(const KRCellFieldEditor&) = delete;
    KRCellFieldEditor& operator=(const KRCellFieldEditor&) = delete;

    // Opens the field over `frame` of `host` (a field already open goes
    // first), its text selected or, with `caretAtEnd`, the caret after it.
    void begin(platform::View& host, const platform::GraphicsRect& frame, const std::string& text, Commit commit,
               Command command = nullptr, bool caretAtEnd = false);
    // Takes the field away without handing its text on.
    void end();
    const std::shared_ptr<platform::TextField>& field() const { return field_; }
    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    std::shared_ptr<platform::TextField> field_;
    // The last field taken away, kept until the next one goes: it may be
    // the one whose Return is still being handled.
    std::shared_ptr<platform::TextField> retired_;
    Commit commit_;
};
