/*
 * Keeps one list of services for the whole program, answers which of them take a set of items, and
 * runs a service and tells its delegate the outcome. A service rests on two callbacks: the
 * acceptor gates both listing and performing, the performer does the work and answers an error
 * text or none. The e-mail service is built from the same two callbacks around mailtoAddress, and
 * is listed only once it has been registered.
 */
#include "platform/Sharing/SharingService.h"

#include <glib.h>

#include "platform/Workspace/Workspace.h"

namespace platform {

namespace {

// The list is built on the first call, so a registration made during static initialisation finds
// it ready.
std::vector<std::shared_ptr<SharingService>>& registered() {
    static std::vector<std::shared_ptr<SharingService>> list;
    return list;
}

std::string escaped(const std::string& text) {
    // No reserved character is let through and UTF-8 bytes are escaped too, so a text cannot end
    // its own argument: "a&b" becomes "a%26b".
    char* escaped = g_uri_escape_string(text.c_str(), nullptr, false);
    std::string result = escaped ? escaped : "";
    g_free(escaped);
    return result;
}

}  // namespace

SharingService::SharingService(Kind kind, std::optional<std::string> name, Performer performer, Acceptor acceptor)
    : kind_(kind), name_(std::move(name)), performer_(std::move(performer)), acceptor_(std::move(acceptor)) {}

bool SharingService::canPerformWithItems(const std::vector<SharingItem>& items) const {
    return performer_ && (!acceptor_ || acceptor_(items));
}

void SharingService::performWithItems(const std::vector<SharingItem>& items) {
    std::optional<std::string> failure;
    if (!canPerformWithItems(items))
        failure = "The service cannot share these items";
    else
        failure = performer_(items);
    // Locked only after the performer has run: a delegate that went meanwhile hears nothing, and
    // one still there stays alive through the call.
    const std::shared_ptr<SharingServiceDelegate> delegate = delegate_.lock();
    if (!delegate) return;
    if (failure)
        delegate->sharingServiceDidFailToShareItems(*this, items, *failure);
    else
        delegate->sharingServiceDidShareItems(*this, items);
}

void SharingService::registerService(std::shared_ptr<SharingService> service) {
    // A null service is dropped here because the listing calls into each entry unchecked.
    if (service) registered().push_back(std::move(service));
}

std::vector<std::shared_ptr<SharingService>> SharingService::sharingServicesForItems(
    const std::vector<SharingItem>& items) {
    std::vector<std::shared_ptr<SharingService>> list;
    // With no items the acceptors are not asked and the whole list comes back.
    for (const auto& service : registered())
        if (items.empty() || service->canPerformWithItems(items)) list.push_back(service);
    return list;
}

std::string SharingService::mailtoAddress(const std::vector<SharingItem>& items) {
    std::string address = "mailto:";
    // The separator also tells whether an argument went in yet: text "Hi" and file "/a" give
    // "mailto:?subject=Hi&attach=%2Fa", and a second text finds '&' and adds nothing.
    char separator = '?';
    for (const SharingItem& item : items) {
        if (item.kind == SharingItem::Kind::Text && separator == '?') {
            address += "?subject=" + escaped(item.text);
            separator = '&';
        } else if (item.kind == SharingItem::Kind::File) {
            address += separator + std::string("attach=") + escaped(item.text);
            separator = '&';
        }
    }
    return address;
}

std::shared_ptr<SharingService> SharingService::composeEmailService() {
    return std::make_shared<SharingService>(
        Kind::ComposeEmail, std::string("Email"),
        [](const std::vector<SharingItem>& items) -> std::optional<std::string> {
            if (Workspace::openURL(mailtoAddress(items))) return std::nullopt;
            return std::string("No mail program could be opened");
        },
        // Pictures travel as files: a message takes texts and files.
        [](const std::vector<SharingItem>& items) {
            for (const SharingItem& item : items)
                if (item.kind == SharingItem::Kind::Image) return false;
            return true;
        });
}

void SharingService::resetForTesting() { registered().clear(); }

}  // namespace platform
