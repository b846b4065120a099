/*
 * Builds the window that offers a document as an online example and keeps its controls in step
 * with the upload. show() fills the controls from the document and starts the regular calls that
 * lead to follow(), which brings the status text, the bar and the enabled controls up to date.
 * share() hands the upload a ShareProgress object that the window holds too: follow() reads its
 * step and byte counts, and close() sets its cancel flag. follow() and share() both ask whyNot(),
 * so the button and the action go by one rule.
 */
#include "app/Windows/Cloud/KRShareExampleWindow.h"

#include <filesystem>

#include "app/Document/AmbrelDocument.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "app/Windows/Panels/KRPanelContent.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Http/Http.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Settings/Settings.h"
#include "platform/SystemLog/SystemLog.h"
#include "shared/Inputs/VQNumberFormatter.h"

namespace {

using Step = KRAmbrelExampleController::ShareProgress::Step;

constexpr double kShareWidth = 560, kShareHeight = 400, kShareGap = 12;
constexpr double kPictureWidth = 170, kPictureHeight = 110;
// The margin below a view takes up a change in the window's height, so a view with this mask keeps
// its distance from the top edge.
constexpr unsigned kShareAtTop = platform::AutoresizingMask::kMinYMargin;

// The example's picture as the gallery's card shows it, on white in a frame.
class PictureView : public platform::View {
public:
    // A null picture is allowed: drawRect() then leaves the white frame empty.
    void setPicture(std::shared_ptr<platform::BitmapImage> picture) {
        picture_ = std::move(picture);
        setNeedsDisplay();
    }
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) override {
        context.setFillColor({1, 1, 1, 1});
        context.fillRect(bounds());
        context.setStrokeColor({0.6, 0.6, 0.6, 1});
        context.setLineWidth(1);
        context.beginPath();
        context.addRect({0.5, 0.5, width() - 1, height() - 1});
        context.strokePath();
        if (!picture_) return;
        // Its points, as the thumbnail was drawn for a rectangle of this size.
        const double w = std::min(width() - 2, double(picture_->pixelsWide()));
        const double h = std::min(height() - 2, double(picture_->pixelsHigh()));
        // One point in from the left and hung from the top, as y grows upward. In a view 112 high,
        // a picture 80 high gets y = 112 - 1 - 80 = 31 and so ends at 111, just under the frame's
        // top line.
        context.drawImage(*picture_, {1, height() - 1 - h, w, h});
    }

private:
    std::shared_ptr<platform::BitmapImage> picture_;
};

// Read from the settings at each call, so a changed address counts from the next follow() on.
std::string serviceAddress() { return platform::Settings::string(KRAmbrelExampleController::kServiceAddressSetting); }
// As the window shows it: never a user name or password in it.
std::string shownExampleAddress() { return platform::Http::withoutCredentials(serviceAddress()); }

}  // namespace

// False before the first share and after any end of one, whether done, refused, failed or
// cancelled.
bool KRShareExampleWindow::sharing() const { return progress_ && progress_->step == Step::Sending; }

// Runs again whenever show() finds the window closed, so each control member is then replaced by a
// new one with no text or state. show() has to fill them all afterwards.
void KRShareExampleWindow::build() {
    makeWindow("Share as Example", kShareWidth, kShareHeight);
    const auto add = [this](std::shared_ptr<platform::View> view) {
        view->setAutoresizingMask(kShareAtTop);
        content_->addSubview(view);
    };
    title_ = KRPanelContent::label({}, {kShareGap, kShareHeight - 36, kShareWidth - 2 * kShareGap, 20});
    add(title_);
    add(KRPanelContent::label("Found by:", {kShareGap, kShareHeight - 70, 80, 20}));
    index_ = std::make_shared<platform::TextField>();
    index_->setFrame({kShareGap + 84, kShareHeight - 74, kShareWidth - 3 * kShareGap - 84, 24});
    add(index_);
    auto picture = std::make_shared<PictureView>();
    // The 2 added to each side is room for the frame line, so the picture itself still gets the
    // 170 by 110 that show() asks the thumbnail for.
    picture->setFrame({kShareGap, kShareHeight - 96 - kPictureHeight - 2, kPictureWidth + 2, kPictureHeight + 2});
    picture_ = picture;
    add(picture_);
    about_ = KRPanelContent::label({}, {kShareGap * 2 + kPictureWidth + 2, kShareHeight - 124, kShareWidth - 3 * kShareGap - kPictureWidth, 20});
    add(about_);
    gallery_ = KRPanelContent::label("It then shows in the template gallery.",
                                     {kShareGap * 2 + kPictureWidth + 2, kShareHeight - 148,
                                      kShareWidth - 3 * kShareGap - kPictureWidth, 20});
    add(gallery_);
    location_ = std::make_shared<platform::Button>();
    location_->setImageName("Check Box");
    location_->setTitle("Tell the service where the document is kept (its path on this computer)");
    location_->setFrame({kShareGap, kShareHeight - 250, kShareWidth - 2 * kShareGap, 20});
    location_->setTarget(this);
    location_->setAction("changeSendLocation:");
    add(location_);
    // The share's state and progress keep to the buttons below them.
    status_ = KRPanelContent::label({}, {kShareGap, 72, kShareWidth - 2 * kShareGap, 28});
    content_->addSubview(status_);
    // Counted from the bottom, the buttons take 12 to 40, the bar 54 to 68 and the status 72 to
    // 100. These views get no top-keeping mask.
    bar_ = std::make_shared<platform::ProgressIndicator>();
    bar_->setFrame({kShareGap, 54, kShareWidth - 2 * kShareGap, 14});
    content_->addSubview(bar_);
    share_ = KRPanelContent::button("Share", {kShareWidth - kShareGap - 80, 12, 80, 28}, this, "shareExample:");
    close_ = KRPanelContent::button("Close", {kShareWidth - 2 * kShareGap - 160, 12, 80, 28}, this, "closeShare:");
    content_->addSubview(share_);
    content_->addSubview(close_);
    controls_ = {location_, share_, close_};
}

void KRShareExampleWindow::show(AmbrelDocument& document) {
    // The upload under way belongs to the document already shown, so the window just comes forward
    // and the new document is ignored.
    if (isShown() && sharing()) return window_->orderFront();
    if (!window_ || window_->isClosed()) build();
    document_ = &document;
    // The last share's result and refusal would otherwise be shown for this document. An empty
    // shownState_ never equals the text follow() composes, which has at least a slash in it, so
    // the content is drawn anew.
    progress_.reset();
    refusal_.clear();
    shownState_.clear();
    const std::string name = document.fileName().empty()
                                 ? std::string("Untitled")
                                 : std::filesystem::path(document.fileName()).filename().string();
    title_->setStringValue("Share \u201C" + name + "\u201D as an online example");
    index_->setStringValue(document.stringForExampleIndex().value_or(std::string()));
    std::optional<std::vector<uint8_t>> png = document.pngContentForThumbnail(kPictureWidth, kPictureHeight);
    // The cast holds because build() puts nothing but a PictureView in picture_. A document
    // without a thumbnail clears the picture of the one before.
    static_cast<PictureView&>(*picture_).setPicture(png ? platform::ImageIO::decode(*png) : nullptr);
    about_->setStringValue(serviceAddress().empty() ? std::string()
                                                    : "A copy is sent to the example service at " + shownExampleAddress() + ".");
    gallery_->setHidden(serviceAddress().empty());
    location_->setState(KRAmbrelExampleController::sendsDocumentLocation() ? platform::Button::kOn
                                                                          : platform::Button::kOff);
    // Called once directly so that texts and buttons are right before the window comes to the
    // front.
    follow();
    orderFrontFollowing([this] { followOrClose(); });
}

void KRShareExampleWindow::close() {
    stopFollowing();
    // This merely asks the upload to stop. progress_ is kept here and dropped by the next show().
    if (sharing()) progress_->cancel = true;
    closeWindow();
    document_ = nullptr;
}

// The reasons are tested in order and the first one found is given. follow() calls this on every
// round, so closing or saving the document shows up in the window without any notice from the
// document.
std::string KRShareExampleWindow::whyNot() const {
    if (serviceAddress().empty())
        return "No example service is set, so nothing can be shared: its address is the setting \u201C" +
               std::string(KRAmbrelExampleController::kServiceAddressSetting) + "\u201D.";
    // document_ is a plain pointer and may be left over from a closed document. It is therefore
    // looked up among the open documents by its address before anything is read through it.
    if (!document_ || !MBDocumentController::sharedDocumentController().isOpen(document_)) return "The document was closed.";
    if (document_->fileName().empty()) return "Save the document first: only a document in a file can be shared.";
    return {};
}

// Needs progress_ to be set; follow() checks that before calling.
std::string KRShareExampleWindow::progressText() const {
    const std::string service = shownExampleAddress();
    switch (progress_->step.load()) {
    case Step::Sending:
        // Until a byte count is known the text goes without numbers, which avoids showing zero of
        // zero.
        if (progress_->sent > 0 || progress_->total > 0)
            return "Sending the example\u2026 " + VQNumberFormatter::sizeString(progress_->sent) + " of " +
                   VQNumberFormatter::sizeString(progress_->total);
        return "Sending the example\u2026";
    case Step::Done: return "Shared: the example is on the service and shows in the template gallery.";
    case Step::Refused: return "The example service at " + service + " did not take the example.";
    case Step::Failed: return "The example service at " + service + " could not be reached.";
    case Step::Cancelled: return "The share was stopped.";
    }
    return {};
}

// The desktop may close the window itself (its title bar's button): that
// closes it as Close does, on the next turn rather than inside the timer.
void KRShareExampleWindow::followOrClose() {
    if (window_ && window_->isClosed()) return platform::RunLoop::main().perform([this] { close(); });
    follow();
}

// The text comes from the progress if there is one, otherwise from whyNot(), and otherwise from
// refusal_. A window that is missing or closed is left untouched.
void KRShareExampleWindow::follow() {
    if (!window_ || window_->isClosed()) return;
    const std::string why = whyNot();
    std::string text = refusal_;
    bool failure = !refusal_.empty();
    if (progress_) {
        text = progressText();
        const Step step = progress_->step;
        failure = step == Step::Refused || step == Step::Failed;
        const int64_t total = progress_->total;
        // A finished share fills the bar whatever the counts say. Otherwise 250 of 1000 bytes give
        // 25, and an unknown total of 0 gives 0 instead of a division by zero.
        bar_->setDoubleValue(step == Step::Done ? 100 : total > 0 ? 100.0 * double(progress_->sent) / double(total) : 0);
    } else if (!why.empty()) {
        text = why;
        failure = true;
    }
    bar_->setHidden(!progress_);
    status_->setTextColor(failure ? platform::TextColor::systemRed() : platform::TextColor::controlText());
    if (status_->stringValue() != text) status_->setStringValue(text);
    // Share comes back on after any end of a share, so the same document can be sent again.
    share_->setEnabled(why.empty() && !sharing());
    index_->setEnabled(!sharing());
    location_->setEnabled(!sharing());
    // Drawn again only when what it shows changed.
    const std::string shown = text + "/" + std::to_string(failure) + std::to_string(bar_->doubleValue()) +
                              std::to_string(bar_->isHidden()) + std::to_string(share_->isEnabled()) +
                              std::to_string(index_->isEnabled()) + std::to_string(location_->state());
    // The composed text joins everything compared here: a share a quarter done with no failure has
    // "/0" and then "25.000000" after its status text. A control whose look should trigger a
    // redraw must be added to it.
    if (shown != shownState_) content_->setNeedsDisplay();
    shownState_ = shown;
}

void KRShareExampleWindow::share() {
    // Asked again here because the document may have been closed since the last follow(). Passing
    // this test is also what allows document_ to be dereferenced on the next line.
    if (!whyNot().empty() || sharing()) return;
    AmbrelDocument& document = *document_;
    refusal_.clear();
    if (index_->stringValue().empty()) {
        refusal_ = "Type the words the example is to be found by.";
        return follow();
    }
    // Saving comes before exampleSource(), as it is the document's file that gets copied for the
    // share.
    document.saveBeforeSharing();
    KRAmbrelExampleController::Source source = document.exampleSource();
    // The words in the field win over those the source brought along, since the user may have
    // changed them.
    source.indexText = index_->stringValue();
    if (!source.thumbnailPNG) {
        refusal_ = "The document has no graph to show as the example's picture.";
        return follow();
    }
    auto progress = std::make_shared<KRAmbrelExampleController::ShareProgress>();
    if (!KRAmbrelExampleController::shared()->shareFile(source, progress)) {
        refusal_ = "The document's file could not be copied for the share.";
        return follow();
    }
    // Taken over only after shareFile() has accepted the share, so a share that never started
    // leaves no progress object behind it.
    progress_ = std::move(progress);
    // The field is left: Escape closes the window (and stops the share).
    window_->makeFirstResponder(content_.get());
    follow();
}

// share() and close() return at once: share() calls follow() itself, and after close() there is no
// open window to update.
void KRShareExampleWindow::performAction(const std::string& action, platform::ActionSender&) {
    if (action == "shareExample:") return share();
    if (action == "closeShare:") return close();
    if (action == "changeSendLocation:") {
        // The button's state is already the new one when the action arrives. The setting is
        // written to the user's file right away; if that fails, the error goes to the log and the
        // share is not held up.
        platform::Settings::setBool(KRAmbrelExampleController::kSendDocumentLocationSetting,
                                    location_->state() == platform::Button::kOn);
        std::string error;
        if (!platform::Settings::saveFile(platform::Settings::userFile(), &error)) platform::SystemLog::write(error);
    }
    follow();
}
