#pragma once
// The progress sheet of a background Import Special import, headless: lines
// read, records kept, bytes read, bytes accepted and files done, a bar from
// 0 to 100 and an Abort button. Shown on the document's window once the
// import has run long enough; ending it (the import's end or Abort) calls
// its end handler once. Its window is made again for a showing after one
// was closed.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/UI/Control.h"
#include "platform/UI/SheetSession.h"

namespace platform {
class Button;
class ProgressIndicator;
class TextField;
class Window;
}  // namespace platform

class DataDocumentTable_ImportProgressSheet : public platform::ControlTarget {
public:
    using Handler = std::function<void()>;
    enum Text { LinesRead, LinesAccepted, BytesRead, BytesAccepted, FilesDone, kTextCount };

    DataDocumentTable_ImportProgressSheet();
    ~DataDocumentTable_ImportProgressSheet() override;
    DataDocumentTable_ImportProgressSheet(const DataDocumentTable_ImportProgressSheet&) = delete;
    DataDocumentTable_ImportProgressSheet& operator=(const DataDocumentTable_ImportProgressSheet&) = delete;

    const std::shared_ptr<platform::Window>& window() const { return window_; }
    platform::TextField& description(Text which) const { return *texts_[size_t(which)]; }
    platform::TextField& linesReadDesription() const { return description(LinesRead); }
    platform::TextField& linesAcceptedDescription() const { return description(LinesAccepted); }
    platform::TextField& bytesReadDesription() const { return description(BytesRead); }
    platform::TextField& bytesAcceptedDescription() const { return description(BytesAccepted); }
    platform::TextField& filesDoneDescription() const { return description(FilesDone); }
    platform::ProgressIndicator& progressBar() const { return *bar_; }
    platform::Button& abortButton() const { return *abort_; }

    // What the Abort button does ("hitAbortButton:").
    void setAbortHandler(Handler handler) { abortHandler_ = std::move(handler); }
    // Shows the sheet on the window (none: on its own); nothing while shown.
    void beginSheetModalForWindow(std::shared_ptr<platform::Window> parent, Handler ended);
    void endSheet();
    // Told when the sheet begins (true) and ends (false); installed by the
    // program that shows it on a display.
    using SheetShower = std::function<void(DataDocumentTable_ImportProgressSheet&, bool shown)>;
    static void setSheetShower(SheetShower shower);
    bool isShown() const { return session_.isShown(); }
    std::shared_ptr<platform::Window> sheetParent() const { return session_.parent(); }

    // The five texts, in the order of Text, and the bar.
    void show(const std::array<std::string, kTextCount>& texts, double bar);

    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    std::shared_ptr<platform::Window> window_;
    std::array<std::shared_ptr<platform::TextField>, kTextCount> texts_;
    std::shared_ptr<platform::ProgressIndicator> bar_;
    std::shared_ptr<platform::Button> abort_;
    platform::SheetSession session_;
    Handler abortHandler_;
};
