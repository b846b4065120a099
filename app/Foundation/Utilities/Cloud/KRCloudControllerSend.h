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

    KRCloudControllerSend(std::string url, platform::PropertyList payload, Report report);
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

private:
    std::string url_;
    platform::PropertyList payload_;
    Report report_;
};
