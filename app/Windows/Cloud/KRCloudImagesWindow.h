#pragma once
// The window of the images kept on the cloud image service: what the list
// is doing at the top, the stored images (title, kind, size, picture size,
// when made), the selected image's details with its link (the pass key in
// it never shown), the upload of the current graph with its progress, and
// the buttons Send Current Graph, Copy Link, Remove… (asked first, in the
// window), Reload and Close. The current graph takes its image record only
// once the service has its picture; closing the window while it is being
// sent stops the upload and leaves the document as it was. Without a
// service, or with one that cannot be reached, the window says so.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Windows/Panels/KRPanelWindow.h"
#include "platform/UI/Button.h"
#include "platform/UI/ProgressIndicator.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

class AmbrelDocument;
class KRAmbrelCloudController;
class KRTextRowsView;

class KRCloudImagesWindow : public KRPanelWindow {
public:
    // Never destroyed: uploads report to it while the program runs.
    static KRCloudImagesWindow& shared() { return neverDestroyed<KRCloudImagesWindow>(); }

    // Shows the window over the application's controller, its list asked
    // again; Send Current Graph takes the current graph of the document
    // `currentDocument` answers then.
    void show(std::shared_ptr<KRAmbrelCloudController> controller, std::function<AmbrelDocument*()> currentDocument);
    // Closes the window; an upload under way is stopped.
    void close() override;

    // What the window says at its top, and below the details (a result, a
    // failure, a question).
    std::string statusText() const;
    const std::string& messageText() const { return message_; }
    bool sending() const { return sending_.has_value(); }
    // The list, the details, the progress and the buttons brought up to the controller's state.
    void follow();

    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    void followOrClose();
    struct Sending {
        std::string imageID;
        std::string title;
        AmbrelDocument* document = nullptr;
        DataDocumentDrawing* graph = nullptr;
        DataDocumentDrawing::CloudUpload upload;
        bool stopped = false;
    };

    void build();
    void sendCurrentGraph();
    void uploadEnded(const std::string& imageID, const platform::PropertyList& report);
    void copyLink();
    void say(std::string text, bool failure);
    std::string detailsText() const;
    std::string listSignature() const;
    std::optional<int64_t> selectedRow() const;
    void showConfirmation(bool shown);

    std::shared_ptr<KRAmbrelCloudController> controller_;
    std::function<AmbrelDocument*()> currentDocument_;
    std::shared_ptr<platform::TextField> status_, details_, link_, progressText_, messageField_;
    std::shared_ptr<KRTextRowsView> list_;
    std::shared_ptr<platform::ProgressIndicator> progress_;
    std::shared_ptr<platform::Button> send_, copy_, remove_, reload_, close_, keep_, confirmRemove_;
    std::optional<Sending> sending_;
    std::string message_;
    bool failure_ = false;
    std::string shownList_, shownState_;
};
