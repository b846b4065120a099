// The program's blocking web requests (called from worker threads): a
// download, a download read as a property-list dictionary, and a form post
// answered by one. The program's own requests go over https only.
#include <charconv>
#include <cmath>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "platform/Http/Http.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/Settings/Settings.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

bool isHttps(const std::string& address) {
    return address.size() > 8 && (address.compare(0, 8, "https://") == 0 || address.compare(0, 8, "HTTPS://") == 0);
}

platform::Http::Options requestOptions() {
    platform::Http::Options options;
    options.timeoutSeconds = VQAmbrelApp::kRequestTimeoutSeconds;
    options.connectTimeoutSeconds = VQAmbrelApp::kRequestTimeoutSeconds;
    options.httpsOnlyRedirects = true;
    options.caFile = platform::Settings::string(VQAmbrelApp::kCertificatesSetting);
    return options;
}

std::string decimalText(const platform::PropertyList& value) {
    if (value.isInteger()) return std::to_string(value.asInteger());
    const double number = value.asReal();
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15)
        return std::to_string(static_cast<int64_t>(number));
    // The shortest text that reads back as the same number, whatever the locale.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, number).ptr;
    return std::string(text, end);
}

}  // namespace

std::optional<std::string> VQAmbrelApp::downloadData(const std::string& address) {
    // Plain "http" is refused: nothing the program fetches travels in the clear.
    if (!isHttps(address)) return std::nullopt;
    platform::Http::Response response = platform::Http::get(address, requestOptions());
    if (!response.ok) return std::nullopt;
    return std::move(response.body);
}

std::optional<platform::PropertyList> VQAmbrelApp::getFromServer(const std::string& address) {
    const std::optional<std::string> data = downloadData(address);
    return data ? dictionaryFromAnswer(*data) : std::nullopt;
}

std::optional<platform::PropertyList> VQAmbrelApp::dictionaryFromAnswer(const std::string& body) {
    std::optional<platform::PropertyList> value = platform::PropertyListCodec::fromData(body.data(), body.size());
    if (!value || !value->isDictionary()) return std::nullopt;
    return value;
}

std::optional<platform::PropertyList> VQAmbrelApp::postWithURLArguments(const std::string& address,
                                                                        const platform::PropertyList& arguments) {
    platform::Http::Fields fields;
    for (const auto& [name, value] : arguments.entries()) {
        if (value.isString())
            fields.emplace_back(name, value.asString());
        else if (value.isNumber())
            fields.emplace_back(name, decimalText(value));
    }
    if (!isHttps(address)) {
        VQMessageCenter::addMessageLongVersion(std::string("Response was empty"),
                                               "Only https addresses are used: " + platform::Http::withoutCredentials(address));
        return std::nullopt;
    }
    const platform::Http::Response response = platform::Http::postForm(address, fields, "utf-8", requestOptions());
    if (!response.ok || response.body.empty()) {
        VQMessageCenter::addMessageLongVersion(std::string(response.status != 0 ? "Nothing came back" : "Response was empty"),
                                               response.error);
        return std::nullopt;
    }
    std::optional<platform::PropertyList> value =
        platform::PropertyListCodec::fromData(response.body.data(), response.body.size());
    if (!value) {
        VQMessageCenter::seriousErrorMessage("Error = " + platform::PropertyListCodec::lastError() +
                                             ", string = " + platform::PropertyListCodec::storableText(response.body));
        return std::nullopt;
    }
    if (!value->isDictionary()) {
        VQMessageCenter::addMessageLongVersion(std::string("Not a dictionary"),
                                               "URL : " + platform::Http::withoutCredentials(address) +
                                                   " did not return a dictionary");
        return std::nullopt;
    }
    return value;
}

std::string VQAmbrelApp::applicationSupportFolder() {
    if (std::optional<std::string> folder = platform::Workspace::applicationSupportFolder()) return *folder;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "") + "/Library/";
}
