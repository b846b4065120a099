/*
 * Shows the account window and links its controls to a KRCommunityController. Each button action
 * first copies the fields into the controller, then calls it. Answers are not pushed to the
 * window: a repeating timer calls poll, which shows a new creation result, presents a pending
 * alert, and stops the timer when nothing is awaited. The controller outlives the closed window,
 * so a window built again starts with the values last taken from the fields.
 */
#include "app/Foundation/Utilities/Community/KRCommunityWindow.h"

#include <chrono>

namespace {

constexpr double kWidth = 640, kHeight = 280;

// Starts empty. With no presenter set, poll dismisses an alert without showing it, so the request
// still ends.
KRCommunityWindow::AlertPresenter& alertPresenter() {
    static KRCommunityWindow::AlertPresenter presenter;
    return presenter;
}

std::shared_ptr<platform::TextField> label(const std::string& text, const platform::GraphicsRect& frame) {
    auto field = platform::TextField::labelWithString(text);
    field->setFrame(frame);
    return field;
}

}  // namespace

KRCommunityWindow& KRCommunityWindow::shared() {
    static KRCommunityWindow window;
    return window;
}

void KRCommunityWindow::setAlertPresenter(AlertPresenter presenter) { alertPresenter() = std::move(presenter); }

KRCommunityWindow::KRCommunityWindow() : controller_(std::make_shared<KRCommunityController>()) {}

KRCommunityWindow::~KRCommunityWindow() {
    // The timer's block captures this, so it must not fire after the window object is gone.
    if (watching_) platform::RunLoop::main().cancel(watching_);
}

void KRCommunityWindow::show() {
    // A closed window is not reused: its controls are built again from the controller's values.
    if (!window_ || window_->isClosed()) layOut();
    window_->orderFront();
    window_->makeFirstResponder(name_.get());
}

bool KRCommunityWindow::isShownIn(const platform::Window* window) const {
    return window_ && window == window_.get() && window_->isVisible();
}

void KRCommunityWindow::close() {
    if (!window_ || window_->isClosed()) return;
    // Saves what was typed, because the next layOut fills its fields from the controller.
    takeFields();
    window_->close();
}

void KRCommunityWindow::layOut() {
    window_ = std::make_shared<platform::Window>();
    window_->setTitle(kTitle);
    window_->setShowsMenuBar(false);  // the application's menus are the document windows'
    window_->setFrame({160, 260, kWidth, kHeight});
    auto content = std::make_shared<platform::View>();
    content->setFrame({0, 0, kWidth, kHeight});
    window_->setContentView(content);

    content->addSubview(label("Get an account on the community site: ask for one, or create it here.",
                              {16, kHeight - 50, kWidth - 32, 20}));
    // Each row points at the member that will own the field, so the loop both creates the control
    // and leaves it where takeFields and show find it.
    const struct {
        const char* title;
        std::shared_ptr<platform::TextField>* field;
        const std::string* value;
        double y;
    } fields[] = {{"Name", &name_, &controller_->userName, kHeight - 86},
                  {"E-mail", &email_, &controller_->userEmail, kHeight - 118},
                  {"Password", &password_, &controller_->userPassword, kHeight - 150}};
    for (const auto& f : fields) {
        content->addSubview(label(f.title, {16, f.y + 2, 80, 20}));
        *f.field = std::make_shared<platform::TextField>();
        (*f.field)->setStringValue(*f.value);
        (*f.field)->setFrame({100, f.y, kWidth - 116, 24});
        content->addSubview(*f.field);
    }
    keep_ = std::make_shared<platform::Button>();
    keep_->setImageName("Check Box");
    keep_->setTitle("Keep the password");
    keep_->setState(controller_->saveInKeyChain ? platform::Button::kOn : platform::Button::kOff);
    keep_->setFrame({100, kHeight - 180, 200, 20});
    content->addSubview(keep_);

    auto button = [&](const char* title, const char* action, const platform::GraphicsRect& frame) {
        auto shown = std::make_shared<platform::Button>();
        shown->setTitle(title);
        shown->setBordered(true);
        shown->setFrame(frame);
        // Clicks arrive in performAction, which compares the action text, so the strings below
        // must match the ones there exactly.
        shown->setTarget(this);
        shown->setAction(action);
        content->addSubview(shown);
    };
    button("Request Account", "requestAccount:", {16, 52, 140, 28});
    button("Create Account", "createAccount:", {164, 52, 130, 28});
    result_ = label("", {302, 56, kWidth - 318, 20});
    content->addSubview(result_);
    button("More Information", "moreInformation:", {16, 14, 140, 28});
    button("Visit Forum", "visitForum:", {164, 14, 130, 28});
    button("Main Page", "mainPage:", {302, 14, 140, 28});
}

void KRCommunityWindow::takeFields() {
    // The controls are null before the first layOut; the controller's values then stay as they
    // are.
    if (name_) controller_->userName = name_->stringValue();
    if (email_) controller_->userEmail = email_->stringValue();
    if (password_) controller_->userPassword = password_->stringValue();
    if (keep_) controller_->saveInKeyChain = keep_->state() == platform::Button::kOn;
}

void KRCommunityWindow::performAction(const std::string& action, platform::ActionSender&) {
    takeFields();
    if (action == "requestAccount:") {
        controller_->requestAccount();
        // Called even if the controller refused the request because one was under way; the timer
        // then waits for that one, and poll stops it once nothing is pending.
        watch();
    } else if (action == "createAccount:") {
        result_->setStringValue("Creating the account\u2026");
        result_->setNeedsDisplay();
        // Read before createAccount, which may answer within the call if the key is unusable. Read
        // afterwards, the counter would already include that answer and the wait would not end.
        answersBefore_ = controller_->createAnswers();
        awaitingCreate_ = true;
        controller_->createAccount();
        // Shows an immediate answer at once, or starts the timer when the answer is still to come.
        poll();
    } else if (action == "moreInformation:") {
        controller_->moreInformation();
    } else if (action == "visitForum:") {
        controller_->visitForum();
    } else if (action == "mainPage:") {
        controller_->mainPage();
    }
}

void KRCommunityWindow::watch() {
    // A nonzero id means a timer is running; a second one would overwrite the id and could no
    // longer be cancelled.
    if (watching_) return;
    watching_ = platform::RunLoop::main().scheduleTimer(
        std::chrono::milliseconds(100), [this] { poll(); }, true);
}

void KRCommunityWindow::poll() {
    // The counter tells a new answer from an old one even when both have the same text.
    if (awaitingCreate_ && controller_->createAnswers() != answersBefore_ && controller_->createResult()) {
        awaitingCreate_ = false;
        result_->setStringValue(*controller_->createResult());
        result_->setNeedsDisplay();
    }
    // The alert runs its own loop, in which this timer fires on: it is shown once.
    if (const std::optional<KRCommunityController::Alert>& alert = controller_->alert(); alert && !presenting_) {
        // A copy, because alert refers to the controller's own value, which may change while the
        // presenter runs and is reset by dismissAlert.
        const KRCommunityController::Alert shown = *alert;
        presenting_ = true;
        if (alertPresenter()) alertPresenter()(shown);
        presenting_ = false;
        // Dismissed once the user has seen it; the next request may start then.
        controller_->dismissAlert();
    }
    // Worked out after the dismissal, which clears the request flag, so the timer can stop in the
    // same pass. A creation still awaited keeps it running.
    const bool waiting = awaitingCreate_ || KRCommunityController::requestInProgress();
    if (!waiting && watching_) {
        platform::RunLoop::main().cancel(watching_);
        watching_ = 0;
    } else if (waiting) {
        watch();
    }
}
