#pragma once
// The community window's model: asking the community site for an account,
// creating one directly with a name, an e-mail address and a password (sent
// encrypted with the site's public key), and opening the site's pages in
// the browser. The addresses, the site's key and the support address are
// settings.
#include <memory>
#include <optional>
#include <string>

#include "platform/PropertyList/PropertyList.h"

class KRCommunityController : public std::enable_shared_from_this<KRCommunityController> {
public:
    static constexpr const char* kMainSiteSetting = "Main Web Site Address";
    static constexpr const char* kCommunitySiteSetting = "Community Site Address";
    // The community server's RSA public key, PEM text.
    static constexpr const char* kCommunityKeySetting = "Community Public Key";
    static constexpr const char* kProductName = "Ambrel";

    struct Alert {
        std::string title;
        std::string text;
        std::string button;
    };

    KRCommunityController();

    // The fields (the password starts as a fresh pass code).
    std::string userName, userEmail, userPassword;
    // Whether the password of a created account is kept in the credential store.
    bool saveInKeyChain = false;

    void requestAccount();
    static bool requestInProgress();
    // The modal alert of the account request while it is shown; dismissing
    // it ends the request.
    const std::optional<Alert>& alert() const { return alert_; }
    void dismissAlert();

    void createAccount();
    // The last floating text next to the create button.
    const std::optional<std::string>& createResult() const { return createResult_; }
    // How many answers to account creations have come (each sets the result).
    int createAnswers() const { return createAnswers_; }
    // The message for a reply to the account creation.
    static std::string messageForCreateReply(const std::optional<platform::PropertyList>& reply);

    void moreInformation() { openPage("ambrel/knowledge-base/create-your-account/"); }
    void visitForum() { openPage("ambrel/forums"); }
    void mainPage() { openPage("ambrel/"); }
    void visitXRForum(const std::string& identifier) { openPage("pellucor/" + identifier); }

    // The full name of the logged-in user (the login name when none is set).
    static std::string fullUserName();

private:
    static std::string address(const char* setting);
    void openPage(const std::string& page);
    static std::optional<platform::PropertyList> getDictionary(const std::string& url);

    std::optional<Alert> alert_;
    std::optional<std::string> createResult_;
    int createAnswers_ = 0;
};
