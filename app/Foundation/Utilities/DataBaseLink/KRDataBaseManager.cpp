#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"

#include <chrono>

#include "app/Foundation/Utilities/DataBaseLink/KRDatabaseLinkQuery.h"
#include "platform/Compression/TextEncoding.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

std::mutex& sharedMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<KRDataBaseManager>& sharedSlot() {
    static std::shared_ptr<KRDataBaseManager> slot;
    return slot;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::optional<platform::PropertyList> parseReply(const std::string& body) {
    if (body.rfind("bplist", 0) == 0) return platform::PropertyListCodec::fromBinary(body.data(), body.size());
    return platform::PropertyListCodec::fromXML(body);
}

// A reply cut off, too large or refused, or no connection: said once per
// request, with what the transfer reported.
void reportFailure(const std::string& address, const platform::Http::Response& reply) {
    VQMessageCenter::addMessageLongVersion(
        "No answer from " + platform::Http::withoutCredentials(address.substr(0, address.find('?'))),
        reply.error.empty() ? "HTTP status " + std::to_string(reply.status) : reply.error);
}

}  // namespace

KRDataBaseManager::KRDataBaseManager() = default;

std::shared_ptr<KRDataBaseManager> KRDataBaseManager::sharedManager() {
    std::lock_guard lock(sharedMutex());
    if (!sharedSlot()) sharedSlot() = std::make_shared<KRDataBaseManager>();
    return sharedSlot();
}

void KRDataBaseManager::setSharedManager(std::shared_ptr<KRDataBaseManager> manager) {
    std::lock_guard lock(sharedMutex());
    sharedSlot() = std::move(manager);
}

platform::Http::Options KRDataBaseManager::requestOptions(const std::string& address) {
    platform::Http::Options options;
    options.timeoutSeconds = 20;
    options.connectTimeoutSeconds = 10;
    // A signed request to an https link never follows a redirect into the clear.
    options.httpsOnlyRedirects = address.rfind("https:", 0) == 0;
    options.maxBodyBytes = int64_t{256} << 20;
    return options;
}

// Plain http is tried three times before it counts as lost (a link script on
// a small web server drops connections now and then); an https request is sent
// once. A reply that arrived but did not parse is an error reply, not a lost
// connection: it gives "Error" = "Didn't find it".
std::optional<platform::PropertyList> KRDataBaseManager::getFromServer(const std::string& address) {
    const auto start = std::chrono::steady_clock::now();
    const auto options = requestOptions(address);
    const int attempts = address.rfind("https:", 0) == 0 ? 1 : 3;
    platform::Http::Response reply;
    for (int i = 0; i < attempts; ++i) {
        reply = platform::Http::get(address, options);
        if (reply.ok) break;
    }
    bool worked = reply.ok;
    std::optional<platform::PropertyList> result;
    if (!reply.ok) {
        reportFailure(address, reply);
        result = platform::PropertyList::dictionary(
            {{"Connection Failed", platform::PropertyList::string("No network connection")}});
    } else if (auto parsed = parseReply(reply.body)) {
        if (parsed->isDictionary()) {
            result = std::move(parsed);
            if (const auto* error = result->get("Error")) {
                const auto* full = result->get("Full Error");
                VQMessageCenter::addMessageLongVersion(error->asString(),
                                                       full ? full->asString() : std::string());
            }
        } else {
            worked = false;
        }
    } else {
        worked = false;
        result = platform::PropertyList::dictionary({{"Error", platform::PropertyList::string("Didn't find it")}});
    }
    addToLog(address, worked, secondsSince(start), static_cast<int64_t>(reply.body.size()));
    return result;
}

std::optional<std::string> KRDataBaseManager::getStringFromServer(const std::string& address,
                                                                  const platform::Http::Fields& headers) {
    if (address.empty()) return std::nullopt;
    const auto start = std::chrono::steady_clock::now();
    auto options = requestOptions(address);
    options.headers = headers;
    auto reply = platform::Http::get(address, options);
    if (!reply.ok) reply = platform::Http::get(address, options);
    std::optional<std::string> text;
    if (reply.ok) {
        if (platform::TextEncoding::isValidUTF8(reply.body))
            text = reply.body;
        else
            text = platform::TextEncoding::convertToUTF8(reply.body, "ISO-8859-1");
    }
    int64_t characters = 0;
    if (text)
        for (unsigned char c : *text) characters += (c & 0xC0) != 0x80;
    addToLog(address, text.has_value(), secondsSince(start), characters);
    return text;
}

std::optional<platform::PropertyList> KRDataBaseManager::sendSigned(const std::string& scriptAddress,
                                                                    const KRDatabaseLinkQuery& query) {
    std::string why;
    auto address = query.signedAddress(scriptAddress, &why);
    if (!address) {
        VQMessageCenter::addMessage(why);
        return std::nullopt;
    }
    warnIfNotHTTPS(scriptAddress);
    return getFromServer(*address);
}

void KRDataBaseManager::warnIfNotHTTPS(const std::string& scriptAddress) {
    static std::mutex m;
    static std::set<std::string> warned;
    if (scriptAddress.rfind("https:", 0) == 0) return;
    {
        std::lock_guard lock(m);
        if (!warned.insert(scriptAddress).second) return;
    }
    VQMessageCenter::addMessageLongVersion(
        "The database link is not sent over https",
        "Requests to " + platform::Http::withoutCredentials(scriptAddress) +
            " travel in the clear: anyone on the way can read the tables they bring back and the secrets of new users.");
}
