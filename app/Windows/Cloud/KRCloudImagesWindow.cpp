/*
 * Builds and runs the window over a cloud controller that holds the listing, the selection and the
 * pending question. Input takes one path: a button or list selection changes the controller or the
 * window's own message, then follow() reads that state back and sets the texts, progress and
 * buttons from it. An upload is prepared from the graph, recorded in sending_ and handed to the
 * controller; its report comes back through uploadEnded(), which updates the graph if the service
 * took the picture and the graph is still open. show() must supply a controller before the rest
 * has anything to work on.
 */
#include "app/Windows/Cloud/KRCloudImagesWindow.h"

#include <algorithm>

#include "app/Document/AmbrelDocument.h"
#include "app/Foundation/Utilities/Cloud/KRAmbrelCloudController.h"
#include "app/Foundation/Utilities/Cloud/KRCloudControllerSend.h"
#include "app/Foundation/Views/KRTextRowsView.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "app/Windows/Panels/KRPanelContent.h"
#include "platform/Http/Http.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "shared/Inputs/VQNumberFormatter.h"

namespace {

using platform::PropertyList;

constexpr double kWidth = 680, kHeight = 470, kGap = 12;
// The list starts here and ends 48 below the window's top, so it is 470 - 48 - 206 = 216 high. The
// details, link, progress, message and buttons are laid out downwards from this height.
constexpr double kListBottom = 206;
// What keeps to the top, and the list that gives up height, when the window's menu bar takes its height.
constexpr unsigned kAtTop = platform::AutoresizingMask::kMinYMargin;
constexpr unsigned kTaller = platform::AutoresizingMask::kHeightSizable;

// A record that is no dictionary and a key that is missing both give an empty text, so callers
// test for empty rather than for null.
std::string field(const PropertyList& record, const char* key) {
    const PropertyList* value = record.isDictionary() ? record.get(key) : nullptr;
    return value ? KRCloudControllerSend::textValue(*value) : std::string();
}

// A number of points as the user reads it: whole points without decimals.
std::string points(const std::string& text) {
    // Cuts instead of rounding: "612.75" becomes "612", and a text without a dot is returned
    // whole.
    const size_t dot = text.find('.');
    return dot == std::string::npos ? text : text.substr(0, dot);
}

// Parts the record lacks are left out together with their spacing. A record with type "png", width
// "640.0" and height "480.0" and nothing else reads "PNG   640 × 480". The upper case is for
// display; links use the type as recorded.
std::string rowDetail(const PropertyList& record) {
    std::string detail = field(record, "type");
    for (char& c : detail) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (record.get("contentsize")) detail += "   " + VQNumberFormatter::sizeString(record.get("contentsize")->asInteger());
    if (!field(record, "width").empty())
        detail += "   " + points(field(record, "width")) + " \u00D7 " + points(field(record, "height"));
    if (!field(record, "created").empty()) detail += "   " + field(record, "created") + " UTC";
    return detail;
}

std::string titleOf(const PropertyList& record) {
    const std::string title = field(record, "title");
    return title.empty() ? std::string("No title") : title;
}

// The service's address as the window shows it: never a user name or password in it.
std::string shownAddress() { return platform::Http::withoutCredentials(KRAmbrelCloudController::serviceAddress()); }

// The failures of the graph's export in the window's words.
std::string sendFailure(const std::string& failure) {
    // Matches the exact wording of the failure, so a change to that text where it is produced
    // would lose the address from this message. Other failures pass through with a full stop
    // added.
    if (failure == "Could not connect")
        return "Could not connect to the cloud image service at " + shownAddress() + ".";
    return failure + ".";
}

void copyText(const std::string& text) {
    auto board = platform::Pasteboard::generalPasteboard();
    board->declareTypes({platform::Pasteboard::kStringType});
    board->setStringForType(text, platform::Pasteboard::kStringType);
}

// The document is looked up among the open ones before it is used, because an upload may outlast
// it. The graph pointer is compared and never dereferenced here, so it may be one that has since
// been deleted.
bool stillOpen(AmbrelDocument* document, const DataDocumentDrawing* graph) {
    if (!MBDocumentController::sharedDocumentController().isOpen(document)) return false;
    for (int64_t i = 0; i < document->numberOfGraphs(); ++i)
        if (document->graphAtLocation(i) == graph) return true;
    return false;
}

}  // namespace

void KRCloudImagesWindow::build() {
    using platform::GraphicsRect;
    makeWindow("Cloud Images", kWidth, kHeight);
    // Views added without a mask keep their place at the bottom, while the list above them gives
    // up height.
    const auto add = [this](std::shared_ptr<platform::View> view, unsigned mask = 0) {
        view->setAutoresizingMask(mask);
        content_->addSubview(view);
    };
    status_ = KRPanelContent::label({}, {kGap, kHeight - 36, kWidth - 2 * kGap, 20});
    add(status_, kAtTop);
    list_ = std::make_shared<KRTextRowsView>();
    list_->setFrame({kGap, kListBottom, kWidth - 2 * kGap, kHeight - 48 - kListBottom});
    list_->setDetailColumn(300);
    // The list keeps no copy made here: its rows are produced from the controller's current
    // listing whenever it asks. Row numbers are therefore indexes into contentForTable(), which is
    // what selectedRow() relies on.
    list_->setRows([this] {
        std::vector<KRTextRowsView::Row> rows;
        if (!controller_) return rows;
        for (const PropertyList& record : controller_->contentForTable())
            rows.push_back({0, KRTextRowsView::Row::Disclosure::None, titleOf(record), rowDetail(record)});
        return rows;
    });
    // The controller owns the selection. No row becomes an empty set, and a row becomes a set of
    // one, so this window never selects several images.
    list_->setSelectionChanged([this](std::optional<int64_t> row) {
        if (!controller_) return;
        controller_->setSelectedRows(row ? std::set<int64_t>{*row} : std::set<int64_t>{});
        follow();
    });
    add(list_, kTaller);
    details_ = KRPanelContent::label({}, {kGap, kListBottom - 28, kWidth - 2 * kGap, 20});
    link_ = KRPanelContent::label({}, {kGap, kListBottom - 52, kWidth - 2 * kGap, 20});
    progressText_ = KRPanelContent::label({}, {kGap, 96, 400, 20});
    progress_ = std::make_shared<platform::ProgressIndicator>();
    progress_->setFrame({kWidth - kGap - 240, 98, 240, 16});
    messageField_ = KRPanelContent::label({}, {kGap, 60, kWidth - 2 * kGap, 28});
    for (auto view : {details_, link_, progressText_, messageField_}) add(view);
    add(progress_);
    send_ = KRPanelContent::button("Send Current Graph", {kGap, 12, 160, 28}, this, "sendCurrentGraph:");
    copy_ = KRPanelContent::button("Copy Link", {kGap + 168, 12, 100, 28}, this, "copyLink:");
    remove_ = KRPanelContent::button("Remove\u2026", {kGap + 276, 12, 100, 28}, this, "deleteTableSelection:");
    reload_ = KRPanelContent::button("Reload", {kGap + 384, 12, 90, 28}, this, "reload:");
    close_ = KRPanelContent::button("Close", {kWidth - kGap - 80, 12, 80, 28}, this, "closeCloudImages:");
    // Keep has the same frame as Copy Link, and the confirming Remove the same as Remove…, so one
    // pair must be hidden whenever the other shows; showConfirmation() sees to that.
    keep_ = KRPanelContent::button("Keep", {kGap + 168, 12, 100, 28}, this, "keepImages:");
    confirmRemove_ = KRPanelContent::button("Remove", {kGap + 276, 12, 100, 28}, this, "removeImages:");
    for (auto button : {send_, copy_, remove_, reload_, close_, keep_, confirmRemove_}) {
        add(button);
        controls_.push_back(button);
    }
    showConfirmation(false);
}

void KRCloudImagesWindow::show(std::shared_ptr<KRAmbrelCloudController> controller,
                               std::function<AmbrelDocument*()> currentDocument) {
    controller_ = std::move(controller);
    currentDocument_ = std::move(currentDocument);
    if (!controller_) return;
    // A window that is still open keeps its views and its last message; a closed one is built anew
    // and starts without one.
    if (!window_ || window_->isClosed()) {
        build();
        message_.clear();
    }
    // A signature from listSignature() always holds slashes, so it cannot equal the cleared text.
    // The next follow() thus drops the list's selection and redraws, even if the listing is the
    // same as before.
    shownList_.clear();
    shownState_.clear();
    controller_->bringToFront();
    controller_->reload();
    follow();
    orderFrontFollowing([this] { followOrClose(); });
}

void KRCloudImagesWindow::close() {
    stopFollowing();
    // The graph never takes the record of a picture whose upload was stopped.
    if (sending_ && !sending_->stopped) {
        // Marked before the cancel is asked for, so a report that arrives during that call already
        // finds the upload stopped. sending_ stays set until the report comes, which keeps a
        // second upload from starting meanwhile.
        sending_->stopped = true;
        if (controller_) controller_->cancelUpload(sending_->imageID);
    }
    // An open question is answered with no, so closing the window never confirms a removal.
    if (controller_ && controller_->sheet()) controller_->endSheet(false);
    closeWindow();
}

std::string KRCloudImagesWindow::statusText() const {
    // The order of the tests matters: without an address nothing else applies, and while a listing
    // is awaited neither the count nor the answered state is final. An empty listing is reported
    // as such only once the service has answered.
    const std::string base = shownAddress();
    if (base.empty())
        return "No cloud image service is set: its address is the setting \u201C" +
               std::string(KRAmbrelCloudController::kServiceAddressSetting) + "\u201D.";
    if (!controller_ || controller_->checkingContent()) return "Asking the service at " + base + " for its images\u2026";
    if (!controller_->listingAnswered()) return "The cloud image service at " + base + " could not be reached.";
    const size_t count = controller_->contentForTable().size();
    if (count == 0) return "No images are kept on the service at " + base + " yet.";
    return std::to_string(count) + (count == 1 ? " image" : " images") + " on the service at " + base;
}

std::optional<int64_t> KRCloudImagesWindow::selectedRow() const {
    if (!controller_ || controller_->selectedRows().empty()) return std::nullopt;
    // The smallest selected row, should the controller hold several.
    return *controller_->selectedRows().begin();
}

std::string KRCloudImagesWindow::detailsText() const {
    const std::optional<int64_t> row = selectedRow();
    if (!row) return "Select an image to see where it came from and copy its link.";
    // The row must lie within the present listing; the index is not checked here.
    const PropertyList& record = controller_->contentForTable()[size_t(*row)];
    const std::string path = field(record, "path");
    return titleOf(record) + "   " + (path.empty() ? std::string("No path") : "from " + path);
}

std::string KRCloudImagesWindow::listSignature() const {
    // Reads checking/count/answered: "0/3/1" is a finished listing of three images. It needs a
    // controller, which follow() has checked before calling.
    return std::to_string(controller_->checkingContent()) + "/" + std::to_string(controller_->contentForTable().size()) +
           "/" + std::to_string(controller_->listingAnswered());
}

// The desktop may close the window itself (its title bar's button): that
// closes it as Close does, on the next turn rather than inside the timer.
void KRCloudImagesWindow::followOrClose() {
    if (window_ && window_->isClosed()) return platform::RunLoop::main().perform([this] { close(); });
    follow();
}

// Safe to call at any moment: it does nothing without a controller or an open window. It reads
// state and sets views, so calling it again with nothing changed has no visible effect.
void KRCloudImagesWindow::follow() {
    if (!controller_ || !window_ || window_->isClosed()) return;
    if (const std::string list = listSignature(); list != shownList_) {
        // A new listing comes unselected.
        shownList_ = list;
        // shownList_ is updated first, so if deselecting reports back through the selection
        // callback, the nested follow() finds the signature equal and does not come here again.
        list_->selectRow(std::nullopt);
    }
    const bool service = !KRAmbrelCloudController::serviceAddress().empty();
    status_->setStringValue(statusText());
    details_->setStringValue(service ? detailsText() : std::string());
    std::string link;
    if (const std::optional<int64_t> row = selectedRow()) {
        // The link without its pass key: that is the image's password.
        const PropertyList& record = controller_->contentForTable()[size_t(*row)];
        link = "Link: " + shownAddress() + "fetch/" + field(record, "ID") +
               "_\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022." + field(record, "type");
    }
    link_->setStringValue(link);
    // A missing progress or a total of 0 counts as nothing sent, which avoids dividing by zero.
    // With 256 of 1024 bytes sent the fraction is 0.25 and the indicator is set to 25.
    if (sending_ && !sending_->stopped) {
        const auto shown = controller_->uploadProgress(sending_->imageID);
        const double fraction =
            shown && shown->total > 0 ? double(shown->sent) / double(shown->total) : 0.0;
        progressText_->setStringValue("Sending \u201C" + sending_->title + "\u201D\u2026 " +
                                      (shown && shown->total > 0 ? VQNumberFormatter::sizeString(shown->sent) + " of " +
                                                                       VQNumberFormatter::sizeString(shown->total)
                                                                 : std::string()));
        progress_->setDoubleValue(fraction * 100);
    } else {
        progressText_->setStringValue({});
        progress_->setDoubleValue(0);
    }
    // A stopped upload still counts here: its indicator stays, at 0, until the report has cleared
    // sending_.
    progress_->setHidden(!sending_);
    // A pending question takes the message's place without overwriting message_, which shows again
    // once the question is answered.
    if (controller_->sheet()) {
        messageField_->setTextColor(platform::TextColor::controlText());
        messageField_->setStringValue(controller_->sheet()->title + " " + controller_->sheet()->message);
    } else {
        messageField_->setTextColor(failure_ ? platform::TextColor::systemRed() : platform::TextColor::controlText());
        messageField_->setStringValue(message_);
    }
    send_->setEnabled(service && !sending_);
    copy_->setEnabled(selectedRow().has_value());
    remove_->setEnabled(selectedRow().has_value() && !controller_->sheet());
    reload_->setEnabled(service && !controller_->checkingContent());
    showConfirmation(controller_->sheet().has_value());
    // Drawn again only when what it shows changed.
    std::string shown = shownList_ + "/" + std::to_string(selectedRow().value_or(-1)) + "/" +
                        std::to_string(progress_->doubleValue()) + "/" + std::to_string(failure_);
    for (const auto& text : {status_, details_, link_, progressText_, messageField_}) shown += "/" + text->stringValue();
    // Close is left out because its state is not changed here, and the confirming Remove because
    // it is hidden and shown together with Keep.
    for (const auto& button : {send_, copy_, remove_, reload_, keep_})
        shown += std::to_string(button->isEnabled()) + std::to_string(button->isHidden());
    if (shown != shownState_) content_->setNeedsDisplay();
    shownState_ = std::move(shown);
}

void KRCloudImagesWindow::showConfirmation(bool shown) {
    keep_->setHidden(!shown);
    confirmRemove_->setHidden(!shown);
    copy_->setHidden(shown);
    remove_->setHidden(shown);
}

// Text and failure flag are set together so the colour always belongs to the message; the follow()
// at the end also shows whatever the caller changed before.
void KRCloudImagesWindow::say(std::string text, bool failure) {
    message_ = std::move(text);
    failure_ = failure;
    follow();
}

void KRCloudImagesWindow::sendCurrentGraph() {
    if (sending_) return;
    // The document is asked for at the moment of the click, so it is the one current then, not the
    // one current when the window was shown.
    AmbrelDocument* document = currentDocument_ ? currentDocument_() : nullptr;
    DataDocumentDrawing* graph = document ? document->currentGraph() : nullptr;
    if (!graph) return say("There is no graph to send: the front document has none.", true);
    std::string failure;
    std::optional<DataDocumentDrawing::CloudUpload> upload = graph->prepareCloudUpload(&failure);
    if (!upload) return say(sendFailure(failure), true);
    Sending sending;
    sending.imageID = field(upload->record, "ID");
    sending.title = graph->nameOfGraph().empty() ? std::string("the current graph") : graph->nameOfGraph();
    sending.document = document;
    sending.graph = graph;
    sending.upload = *upload;
    // Set before the upload is handed over, so that a report arriving at once finds its entry. The
    // say() after it clears the last message and brings up the progress.
    sending_ = std::move(sending);
    say({}, false);
    // The callback carries its own copy of the ID, since sending_ may be empty or belong to
    // another upload by the time the report arrives.
    const std::string id = sending_->imageID;
    controller_->sendImage(upload->payload, [this, id](const PropertyList& report) { uploadEnded(id, report); });
}

void KRCloudImagesWindow::uploadEnded(const std::string& imageID, const PropertyList& report) {
    // A report for an upload other than the one under way is dropped.
    if (!sending_ || sending_->imageID != imageID) return;
    // Moved out and cleared before any message is shown, so the follow() inside say() already
    // enables Send again and hides the progress.
    Sending ended = std::move(*sending_);
    sending_.reset();
    // Tested before the answer: an upload stopped by closing the window leaves the graph alone
    // even if the service took the picture in the end.
    if (ended.stopped || report.get("Cancelled")) return say("The upload was stopped; the document is as it was.", false);
    const PropertyList* answer = report.get("From Server");
    if (!answer) {
        const std::string why = field(report, "Failure");
        return say("The cloud image service did not answer the upload" + (why.empty() ? "" : ": " + why) + ".", true);
    }
    // An answer that holds "Error" is a refusal, told apart from no answer at all; in both cases
    // the graph is left unchanged.
    if (const PropertyList* error = answer->isDictionary() ? answer->get("Error") : nullptr)
        return say("The cloud image service did not take the picture: " + KRCloudControllerSend::textValue(*error) + ".",
                   true);
    // The graph takes the record only now (it may have gone with its document meanwhile).
    if (stillOpen(ended.document, ended.graph)) ended.graph->applyCloudUpload(ended.upload);
    say("\u201C" + ended.title + "\u201D is on the service; its link is on the clipboard.", false);
    // Asks for the listing again so that the new picture appears in it.
    controller_->reload();
}

void KRCloudImagesWindow::copyLink() {
    const std::optional<int64_t> row = selectedRow();
    if (!row) return;
    const PropertyList& record = controller_->contentForTable()[size_t(*row)];
    // Unlike the link shown in the window, this one carries the real pass key, as the image could
    // not be fetched by it otherwise. Width and height go in as recorded, decimals included.
    std::string tag = "<img src=\"" +
                      KRAmbrelCloudController::publicAddress(field(record, "ID"), field(record, "passkey"),
                                                             field(record, "type")) +
                      "\" width=\"" + field(record, "width") + "\" height=\"" + field(record, "height") + "\">";
    copyText(tag);
    say("The image's HTML link is on the clipboard.", false);
}

void KRCloudImagesWindow::performAction(const std::string& action, platform::ActionSender&) {
    if (!controller_) return;
    if (action == "sendCurrentGraph:") return sendCurrentGraph();
    if (action == "copyLink:") return copyLink();
    if (action == "reload:") {
        message_.clear();
        controller_->reload();
    } else if (action == "deleteTableSelection:") {
        controller_->deleteTableSelection();
    } else if (action == "keepImages:" || action == "removeImages:") {
        // Both answers end the question, and only Remove passes true.
        controller_->endSheet(action == "removeImages:");
    } else if (action == "closeCloudImages:") {
        return close();
    }
    // Reached by the actions that changed the controller without a message of their own; sending
    // and copying update the window through say(), and closing leaves nothing to update.
    follow();
}
