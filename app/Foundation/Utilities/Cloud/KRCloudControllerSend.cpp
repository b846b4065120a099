/*
 * Sends one image upload as a form and turns its outcome into a report. main() runs on a worker
 * thread, blocks in post() and hands the report to the main run loop, so the progress has to be
 * set before the operation is queued. textValue also serves the controller for table cells and as
 * the key of running uploads; changing its format changes those along with the form.
 */
#include "app/Foundation/Utilities/Cloud/KRCloudControllerSend.h"

#include <charconv>
#include <exception>
#include <utility>

#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/Errors/VQMessageCenter.h"

KRCloudControllerSend::KRCloudControllerSend(std::string url, platform::PropertyList payload, Report report)
    : url_(std::move(url)), payload_(std::move(payload)), report_(std::move(report)) {}

std::string KRCloudControllerSend::textValue(const platform::PropertyList& value) {
    switch (value.kind()) {
    case platform::PropertyList::Kind::String:
        return value.asString();
    case platform::PropertyList::Kind::Integer:
        // The unsigned path is needed for values above 9223372036854775807, which the signed type
        // cannot hold.
        return value.isUnsignedInteger() ? std::to_string(value.asUnsigned()) : std::to_string(value.asInteger());
    case platform::PropertyList::Kind::Boolean:
        return value.asBool() ? "1" : "0";
    case platform::PropertyList::Kind::Real:
    case platform::PropertyList::Kind::Date: {
        // Enough for any double in shortest form, which takes at most 24 characters. A width of
        // 800.0 becomes "800", and 0.5 stays "0.5".
        char buffer[64];
        const double x = value.isReal() ? value.asReal() : value.asDate();
        auto end = std::to_chars(buffer, buffer + sizeof buffer, x).ptr;
        // to_chars writes no terminating zero, so the end pointer sets the length.
        return std::string(buffer, end);
    }
    case platform::PropertyList::Kind::Data: {
        const auto& bytes = value.asData();
        return std::string(bytes.begin(), bytes.end());
    }
    default:
        // Arrays, dictionaries and other kinds have no text form and become an empty field.
        return {};
    }
}

platform::Http::Fields KRCloudControllerSend::formFields(const platform::PropertyList& payload) {
    platform::Http::Fields fields;
    if (!payload.isDictionary()) return fields;
    for (const auto& [key, value] : payload.entries())
        if (key != "Files") fields.emplace_back(key, textValue(value));
    return fields;
}

platform::Http::Response KRCloudControllerSend::post(const std::string& url, const platform::Http::Fields& fields,
                                                    const Progress& progress) {
    platform::Http::Options options;
    options.timeoutSeconds = 120;
    // An empty function would throw when called, so it is passed on only if set. Holding it by
    // reference is enough, as postForm is done with it before post() returns.
    if (progress) options.progress = [&progress](int64_t sent, int64_t total) { return progress(sent, total); };
    auto reply = platform::Http::postForm(url, fields, "utf-8", options);
    // A transfer stopped by the user is not an error and gives no message.
    if (!reply.ok && !reply.aborted && !reply.error.empty())
        VQMessageCenter::addMessage("Upload to the image service failed: " + reply.error);
    return reply;
}

std::optional<std::string> KRCloudControllerSend::downloadDataUsingPostArguments(const std::string& url,
                                                                                 const platform::Http::Fields& fields) {
    auto reply = post(url, fields, {});
    // None means the transfer failed; a successful but empty answer is an empty string.
    if (!reply.ok) return std::nullopt;
    return std::move(reply.body);
}

void KRCloudControllerSend::main() {
    try {
        auto reply = post(url_, formFields(payload_), progress_);
        auto report = platform::PropertyList::dictionary();
        // Tested first, so that a stopped upload is not reported as a failure.
        if (reply.aborted) {
            // The user stopped it: nothing to report but that.
            report.set("Cancelled", platform::PropertyList::boolean(true));
        } else if (!reply.ok) {
            VQMessageCenter::seriousErrorMessage("Nothing came back");
            report.set("Failure", platform::PropertyList::string(reply.error.empty() ? "Nothing came back" : reply.error));
        } else if (auto parsed = platform::PropertyListCodec::fromData(reply.body.data(), reply.body.size())) {
            report.set("From Server", std::move(*parsed));
        } else {
            // An answer that does not parse leaves neither "From Server" nor "Failure" in the
            // report, just the ID.
            VQMessageCenter::seriousErrorMessage("Error = " + platform::PropertyListCodec::lastError());
        }
        const platform::PropertyList* id = payload_.get("imageID");
        // Added after every outcome above, since receiveUploadReport uses it to clear the upload's
        // entries.
        report.set("ID", platform::PropertyList::string(id ? textValue(*id) : std::string()));
        // Captures a copy of report_ instead of this: the queue may have let go of the sender
        // before the main loop runs the block.
        platform::RunLoop::main().perform([report = std::move(report), done = report_]() mutable {
            if (done) done(std::move(report));
        });
    } catch (const std::exception& e) {
        // Caught here so that the exception does not leave the operation on its worker thread.
        VQMessageCenter::addMessageForException("Problem sending data", e);
    }
}
