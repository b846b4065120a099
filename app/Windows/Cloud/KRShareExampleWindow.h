#pragma once
// The window that shares a document as an online example: the document's
// name, the words the example is found by (the text of its table's first
// text block, which the user may change here), its picture as the gallery
// will show it, whether the service may learn where the document is kept,
// and the upload's progress. Share saves changes not yet in the file, then
// sends the copy; Close (or Escape) during the upload stops it. Without a
// service, or for a document that cannot be shared (never saved, no
// graph), the window says why and Share stays off.
#include <memory>
#include <string>

#include "app/Settings/Examples/KRAmbrelExampleController.h"
#include "app/Windows/Panels/KRPanelWindow.h"
#include "platform/UI/Button.h"
#include "platform/UI/ProgressIndicator.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

class AmbrelDocument;

class KRShareExampleWindow : public KRPanelWindow {
public:
    static KRShareExampleWindow& shared() { return neverDestroyed<KRShareExampleWindow>(); }

    // Shows the window for the document (another share still under way
    // keeps the window on its own document).
    void show(AmbrelDocument& document);
    // Closes the window; a share under way is stopped.
    void close() override;
    platform::TextField& indexField() const { return *index_; }

    // Why the document cannot be shared now (empty when it can).
    std::string whyNot() const;
    // What the window says of the share: why not, its progress, its end.
    const std::string& statusText() const { return status_->stringValue(); }
    bool sharing() const;
    void follow();

    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    void followOrClose();
    void build();
    void share();
    std::string progressText() const;

    AmbrelDocument* document_ = nullptr;
    std::shared_ptr<KRAmbrelExampleController::ShareProgress> progress_;
    std::shared_ptr<platform::View> picture_;
    std::shared_ptr<platform::TextField> title_, index_, about_, gallery_, status_;
    std::shared_ptr<platform::ProgressIndicator> bar_;
    std::shared_ptr<platform::Button> location_, share_, close_;
    std::string refusal_, shownState_;
};
