#pragma once
// One upload of image data to the image service, run on the controller's
// operation queue: the payload's fields are posted as a form, the answer is
// parsed as a property list and handed to the controller on the main thread.
#include <functional>
#include <optional>
#include <string>

#include "platform/Http/Http.h"
#include "platform/PropertyList/PropertyList.h"

class KRCloudControllerSend {
public:
    // Called on the main thread with "From Server" (when a property list came
    // back) and "ID".
    using Report = std::function<void(platform::PropertyList)>;

    // Told of the bytes sent (and in all, -1 while unknown) as the upload
    // goes; answers false to stop it.
    using Progress = std::function<bool(int64_t sent, int64_t total)>;

    KRCloudControllerSend(std::string url, platform::PropertyList payload, Report report);
    void setProgress(Progress progress) { progress_ = std::move(progress); }
    // The report also holds "Failure" (the transfer's error) when nothing
    // came back, and "Cancelled" when the progress stopped the upload.
    void main();

    // The payload's entries as form fields: every entry but "Files"; a value
    // that is not a text is sent as its text value.
    static platform::Http::Fields formFields(const platform::PropertyList& payload);
    // Text value of a scalar (integers in decimal, reals in their shortest
    // round-trip form, locale-free).
    static std::string textValue(const platform::PropertyList& value);
    // Posts the fields and answers the response body, or none.
    static std::optional<std::string> downloadDataUsingPostArguments(const std::string& url,
                                                                     const platform::Http::Fields& fields);
    // The same, with the progress, answering the whole response.
    static platform::Http::Response post(const std::string& url, const platform::Http::Fields& fields,
                                         const Progress& progress);

private:
    std::string url_;
    platform::PropertyList payload_;
    Report report_;
    Progress progress_;
};
