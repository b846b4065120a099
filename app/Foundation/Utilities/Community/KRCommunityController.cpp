/*
 * Sends account requests to web scripts from detached threads and brings the answers back to the
 * main run loop, where the controller's state is changed. An account request holds a process-wide
 * flag from its start until its alert is dismissed. Creating an account instead sets a result text
 * and raises a counter, by which a polling caller notices a new answer. The threads hold only weak
 * pointers, so the controller must be owned by a shared_ptr, or its answers are dropped.
 */
#include "app/Foundation/Utilities/Community/KRCommunityController.h"

#include <atomic>
#include <pwd.h>
#include <thread>
#include <unistd.h>

#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"
#include "platform/CredentialStore/CredentialStore.h"
#include "platform/Digest/Base64.h"
#include "platform/Digest/RSA.h"
#include "platform/Http/Http.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using platform::PropertyList;

// One flag for all controllers in the process. It is atomic because requestAccount claims it by
// compare-and-exchange.
std::atomic<bool>& requesting() {
    static std::atomic<bool> flag{false};
    return flag;
}

// A missing reply, a missing key and a value that is not a string all come out as empty text, so
// callers need a single test.
std::string textAt(const std::optional<PropertyList>& reply, const char* key) {
    const PropertyList* value = reply ? reply->get(key) : nullptr;
    return value && value->isString() ? value->asString() : std::string();
}

}  // namespace

KRCommunityController::KRCommunityController() : userPassword(KRDataBaseManager::passcodeSuggestion()) {}

bool KRCommunityController::requestInProgress() { return requesting(); }

std::string KRCommunityController::address(const char* setting) {
    std::string base = platform::Settings::string(setting);
    // Ends the address with a slash so that paths can be appended; an unset address stays empty,
    // which openPage relies on to report it.
    if (!base.empty() && base.back() != '/') base += '/';
    return base;
}

void KRCommunityController::openPage(const std::string& page) {
    const std::string base = address(kCommunitySiteSetting);
    if (base.empty()) {
        VQMessageCenter::addMessage("No address is set for the community site");
        return;
    }
    platform::Workspace::openURL(base + page);
}

// Waits for the reply, so it is called from worker threads and not from the main loop. A refused
// address, a failed transfer and a body that is not a dictionary all give nullopt.
std::optional<PropertyList> KRCommunityController::getDictionary(const std::string& url) {
    if (!platform::Http::isAllowedURL(url)) return std::nullopt;
    platform::Http::Options options;
    options.timeoutSeconds = 60;
    auto reply = platform::Http::get(url, options);
    if (!reply.ok) return std::nullopt;
    auto parsed = platform::PropertyListCodec::fromData(reply.body.data(), reply.body.size());
    if (!parsed || !parsed->isDictionary()) return std::nullopt;
    return parsed;
}

std::string KRCommunityController::fullUserName() {
    const passwd* account = ::getpwuid(::getuid());
    if (!account) return {};
    std::string gecos = account->pw_gecos ? account->pw_gecos : "";
    // The account field can hold more items after the name, separated by commas. Without a comma,
    // find gives npos and the whole text is kept.
    gecos = gecos.substr(0, gecos.find(','));
    return gecos.empty() ? std::string(account->pw_name ? account->pw_name : "") : gecos;
}

void KRCommunityController::requestAccount() {
    bool expected = false;
    // Does nothing while an earlier request is under way or its alert still stands.
    if (!requesting().compare_exchange_strong(expected, true)) return;
    const std::string url = address(kMainSiteSetting) + "Ambrel/Scripts/requestCommunityAccount.php?email=" +
                            platform::Http::percentEscape(userEmail) + "&app=" + kProductName +
                            "&name=" + platform::Http::percentEscape(fullUserName());
    std::weak_ptr<KRCommunityController> weak = weak_from_this();
    std::thread([weak, url] {
        const std::string reply = textAt(getDictionary(url), "Reply");
        platform::RunLoop::main().perform([weak, reply] {
            auto self = weak.lock();
            if (!self) {
                // With the controller gone no alert can be dismissed, so the flag is cleared here;
                // otherwise no later request could start.
                requesting() = false;
                return;
            }
            const std::string text =
                reply.empty() ? "Failed to connect, send mail to " + VQMessageCenter::supportEmailAddress() : reply;
            self->alert_ = Alert{"Request Sent", text, "OK"};
        });
    }).detach();
}

void KRCommunityController::dismissAlert() {
    // Without an alert the flag may belong to a request still under way, so it is left alone.
    if (!alert_) return;
    alert_.reset();
    requesting() = false;
}

std::string KRCommunityController::messageForCreateReply(const std::optional<PropertyList>& reply) {
    // An error outranks "Worked" when a reply carries both, as it does in the test before the
    // password is stored.
    if (reply && reply->get("Error")) return textAt(reply, "Error");
    if (textAt(reply, "Message") == "Worked") {
        // The reply holds a value by now, since textAt gives empty text without one.
        const PropertyList* message = reply->get("User Message");
        return message && message->isString() ? message->asString()
                                              : "You can now log in to the community with this name and password.";
    }
    return "Couldn't connect";
}

void KRCommunityController::createAccount() {
    auto encrypted = platform::RSA::encryptPKCS1(platform::Settings::string(kCommunityKeySetting), userPassword);
    // This failure is answered before the call returns, so a caller must read the counter
    // beforehand to notice it.
    if (!encrypted) {
        createResult_ = "The community site's key is missing or unusable";
        ++createAnswers_;
        return;
    }
    // Base64 text can contain "+", "/" and "=", so it is percent-escaped like the other values to
    // survive in a query.
    const std::string url = address(kCommunitySiteSetting) + "nwl-adduser.php?name=" +
                            platform::Http::percentEscape(userName) + "&email=" + platform::Http::percentEscape(userEmail) +
                            "&pwd=" + platform::Http::percentEscape(platform::Base64::encode(*encrypted));
    std::weak_ptr<KRCommunityController> weak = weak_from_this();
    // The fields are copied because they may be edited, or the controller released, while the
    // request runs.
    std::thread([weak, url, name = userName, password = userPassword, keep = saveInKeyChain] {
        // A failed request becomes an empty dictionary, which messageForCreateReply turns into
        // "Couldn't connect".
        auto reply = getDictionary(url).value_or(PropertyList::dictionary());
        // The password is kept only when the user asked for it, and only for an account that exists.
        if (keep && textAt(reply, "Message") == "Worked" && !reply.get("Error"))
            platform::CredentialStore::shared().store(address(kCommunitySiteSetting), name, password);
        platform::RunLoop::main().performAndWait([weak, reply] {
            if (auto self = weak.lock()) {
                self->createResult_ = messageForCreateReply(reply);
                ++self->createAnswers_;
            }
        });
    }).detach();
}
