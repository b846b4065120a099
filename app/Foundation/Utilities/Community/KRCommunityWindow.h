#pragma once
// The community window: the name, e-mail address and password of the
// account to create (the password starts as a fresh pass code), whether to
// keep the password, the buttons that ask the site for an account or create
// it directly, the text the site answers next to the create button, and the
// buttons that open the site's pages in the browser. One window per
// process, made on first show; closing it hides it and keeps its fields.
// The account request's alert goes to the presenter the program installs.
#include <functional>
#include <memory>
#include <string>

#include "app/Foundation/Utilities/Community/KRCommunityController.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Button.h"
#include "platform/UI/Control.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

class KRCommunityWindow : public platform::ControlTarget {
public:
    static constexpr const char* kTitle = "Community";
    // Shows an alert (title, text, button) and returns when it is dismissed.
    using AlertPresenter = std::function<void(const KRCommunityController::Alert& alert)>;

    static KRCommunityWindow& shared();
    static void setAlertPresenter(AlertPresenter presenter);

    KRCommunityWindow();
    ~KRCommunityWindow() override;
    KRCommunityWindow(const KRCommunityWindow&) = delete;
    KRCommunityWindow& operator=(const KRCommunityWindow&) = delete;

    void show();
    const std::shared_ptr<platform::Window>& window() const { return window_; }
    bool isShownIn(const platform::Window* window) const;
    void close();
    KRCommunityController& controller() { return *controller_; }
    // The text next to the create button.
    std::string createResult() const { return result_ ? result_->stringValue() : std::string(); }

    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    void layOut();
    // The fields into the controller.
    void takeFields();
    // Watches the controller for the site's answers while one is awaited.
    void watch();
    void poll();

    std::shared_ptr<KRCommunityController> controller_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<platform::TextField> name_, email_, password_, result_;
    std::shared_ptr<platform::Button> keep_;
    platform::RunLoop::Token watching_ = 0;
    bool awaitingCreate_ = false;
    int answersBefore_ = 0;
    bool presenting_ = false;
};
