/*
 * Talks to the image service and keeps the state of the image window. Listing and removal run on
 * detached threads, uploads on the workers_ queue, and their results return through the main run
 * loop, where the table and report members are changed without a lock. sendingLock_ guards
 * sendingIDs_, progress_ and cancelled_, which the upload workers reach as well. Background work
 * holds the controller only by weak pointer, so the object must be owned by a shared_ptr;
 * otherwise the results are dropped.
 */
#include "app/Foundation/Utilities/Cloud/KRAmbrelCloudController.h"

#include <thread>
#include <utility>

#include "app/Foundation/Utilities/Cloud/KRCloudControllerSend.h"
#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"
#include "platform/Digest/Base64.h"
#include "platform/Digest/Digest.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using platform::PropertyList;

// A local static exists from its first use on, so the lock is ready even for calls made during
// static initialisation. Every access to sharedController() happens under it.
std::mutex& sharedLock() {
    static std::mutex m;
    return m;
}
std::shared_ptr<KRAmbrelCloudController>& sharedController() {
    static std::shared_ptr<KRAmbrelCloudController> controller;
    return controller;
}

// Uploads run side by side, but a few at a time are plenty for one user.
constexpr int64_t kUploadWorkers = 4;

std::string text(const PropertyList* value) {
    return value ? KRCloudControllerSend::textValue(*value) : std::string();
}

PropertyList errorReply(const char* message) {
    return PropertyList::dictionary({{"Error", PropertyList::string(message)}});
}

}  // namespace

KRAmbrelCloudController::KRAmbrelCloudController() : workers_(kUploadWorkers) {}

// Waits before the members go. The weak pointers of the uploads have expired by now, so a running
// transfer is told to stop at its next progress call, and reports still on their way find no
// controller and are dropped.
KRAmbrelCloudController::~KRAmbrelCloudController() { workers_.waitUntilAllOperationsAreFinished(); }

std::shared_ptr<KRAmbrelCloudController> KRAmbrelCloudController::shared() {
    std::lock_guard<std::mutex> guard(sharedLock());
    if (!sharedController()) VQMessageCenter::seriousErrorMessage("Not read yet");
    return sharedController();
}

std::shared_ptr<KRAmbrelCloudController> KRAmbrelCloudController::loadShared() {
    std::lock_guard<std::mutex> guard(sharedLock());
    // Check and creation share one lock, so two threads cannot make two controllers. make_shared
    // is also what makes weak_from_this() work.
    if (!sharedController()) sharedController() = std::make_shared<KRAmbrelCloudController>();
    return sharedController();
}

// Setting null returns to the state before loading: the next loadShared() makes a new controller.
void KRAmbrelCloudController::setShared(std::shared_ptr<KRAmbrelCloudController> controller) {
    std::lock_guard<std::mutex> guard(sharedLock());
    sharedController() = std::move(controller);
}

// Reads the setting at each call, so a change counts from the next request on. An empty setting
// stays empty instead of becoming "/", because callers take empty as "no service set".
std::string KRAmbrelCloudController::serviceAddress() {
    std::string base = platform::Settings::string(kServiceAddressSetting);
    if (!base.empty() && base.back() != '/') base += '/';
    return base;
}

std::string KRAmbrelCloudController::publicAddress(const std::string& imageID, const std::string& passKey,
                                                   const std::string& type) {
    // ID 12 with pass key "ab" and type "svg" gives "fetch/12_ab.svg" after the base.
    return serviceAddress() + "fetch/" + imageID + "_" + passKey + "." + type;
}

// Blocks until the reply or the timeout. An empty or disallowed address, a failed transfer, an
// empty body and a body that does not parse all give none, so callers cannot tell them apart.
std::optional<PropertyList> KRAmbrelCloudController::propertyListFromURL(const std::string& address) {
    if (address.empty() || !platform::Http::isAllowedURL(address)) return std::nullopt;
    platform::Http::Options options;
    options.timeoutSeconds = 60;
    auto reply = platform::Http::get(address, options);
    if (!reply.ok || reply.body.empty()) return std::nullopt;
    return platform::PropertyListCodec::fromData(reply.body.data(), reply.body.size());
}

bool KRAmbrelCloudController::sendsDocumentLocation() {
    return platform::Settings::boolean(kSendDocumentLocationSetting);
}

PropertyList KRAmbrelCloudController::uploadPayload(const ImageUpload& image, bool sendLocation) {
    auto payload = PropertyList::dictionary();
    payload.set("payload", PropertyList::string(platform::Base64::encode(image.svg)));
    payload.set("type", PropertyList::string("svg"));
    // Checksum and size are taken from the raw SVG bytes, not from the Base64 text: an SVG of 3
    // bytes is sent as 4 characters with a "datasize" of 3.
    payload.set("datachecksum", PropertyList::string(platform::Digest::sha256Hex(image.svg.data(), image.svg.size())));
    payload.set("passkey", PropertyList::string(image.passKey));
    payload.set("imageID", PropertyList::string(image.imageID));
    payload.set("datasize", PropertyList::integer(static_cast<int64_t>(image.svg.size())));
    payload.set("imagewidth", PropertyList::real(image.width));
    payload.set("imageheight", PropertyList::real(image.height));
    if (image.title && !image.title->empty()) payload.set("title", PropertyList::string(*image.title));
    // The bookmark depends on the path: for a document without one, neither is sent, even if a
    // bookmark is given.
    if (sendLocation && image.documentPath) {
        if (image.bookmark) {
            const std::string bookmark = platform::Base64::encode(*image.bookmark);
            payload.set("fileID", PropertyList::string(bookmark));
            payload.set("fileIDchecksum", PropertyList::string(bookmark));
        }
        payload.set("path", PropertyList::string(*image.documentPath));
    }
    return payload;
}

namespace {

std::function<void()>& windowShower() {
    static std::function<void()> shower;
    return shower;
}

}  // namespace

void KRAmbrelCloudController::setWindowShower(std::function<void()> shower) { windowShower() = std::move(shower); }

void KRAmbrelCloudController::viewCloudImages() {
    // A shower that is set takes over entirely; it has to call bringToFront() and
    // loadContentFromDatabase() itself.
    if (windowShower()) return windowShower()();
    bringToFront();
    loadContentFromDatabase();
}

void KRAmbrelCloudController::bringToFront() { windowVisible_ = true; }

void KRAmbrelCloudController::loadContentFromDatabase() {
    // One load at a time: a call during a running load does nothing. The flag goes up here and
    // comes down in receiveListing.
    if (checkingContent_) return;
    checkingContent_ = true;
    // With no service set the address stays empty and propertyListFromURL answers none. The reply
    // still reaches receiveListing, which lowers the flag.
    const std::string address = serviceAddress().empty() ? std::string() : serviceAddress() + "listing.php";
    std::weak_ptr<KRAmbrelCloudController> weak = weak_from_this();
    std::thread([address, weak] {
        auto reply = propertyListFromURL(address);
        // Back to the main thread, as receiveListing changes members that the window reads there.
        platform::RunLoop::main().perform([reply = std::move(reply), weak] {
            if (auto self = weak.lock()) self->receiveListing(reply);
        });
    }).detach();
}

// The pass key is made up here and sent along, and the service answers with the ID. The caller
// gets both under "Pass Key" and "ID", or a dictionary with "Error" alone.
PropertyList KRAmbrelCloudController::newImageSlot() {
    const std::string passKey = KRDataBaseManager::passcodeSuggestion();
    const std::string base = serviceAddress();
    auto reply = base.empty() ? std::nullopt
                              : propertyListFromURL(base + "getID.php?passkey=" + platform::Http::percentEscape(passKey));
    if (!reply) return errorReply("Could not connect to server.");
    const PropertyList* id = reply->isDictionary() ? reply->get("ID") : nullptr;
    // Only a number counts as an ID; any other reply is taken as a failure to create the record.
    if (!id || !id->isNumber()) return errorReply("Failed to create a record");
    return PropertyList::dictionary(
        {{"Pass Key", PropertyList::string(passKey)}, {"ID", *id}});
}

PropertyList KRAmbrelCloudController::removeImageForIDPassKey(const std::string& imageID, const std::string& passKey) {
    const std::string base = serviceAddress();
    auto reply = base.empty() ? std::nullopt
                              : propertyListFromURL(base + "removeID.php?passkey=" + platform::Http::percentEscape(passKey) +
                                                    "&image=" + platform::Http::percentEscape(imageID));
    if (!reply) return errorReply("Could not connect to server.");
    // The service's reply goes back unchanged, so an "Error" in it may be the service's own.
    return *reply;
}

void KRAmbrelCloudController::sendImage(const std::optional<PropertyList>& payload, UploadDone done) {
    // Nothing is queued in this case, and done is not called.
    if (!payload || !payload->isDictionary()) {
        VQMessageCenter::seriousErrorMessage("Handing in a nil pointer");
        return;
    }
    const std::string id = text(payload->get("imageID"));
    {
        // Entered before the operation is queued, so that the worker's first progress call finds
        // an entry to fill.
        std::lock_guard<std::mutex> guard(sendingLock_);
        sendingIDs_.insert(id);
        progress_[id] = UploadProgress{};
        // A stop asked for during an earlier upload of this ID must not end the new one.
        cancelled_.erase(id);
    }
    std::weak_ptr<KRAmbrelCloudController> weak = weak_from_this();
    auto send = std::make_shared<KRCloudControllerSend>(serviceAddress() + "submitData.php", *payload,
                                                        [weak, done = std::move(done)](PropertyList report) {
                                                            if (auto self = weak.lock())
                                                                self->receiveUploadReport(std::move(report), done);
                                                        });
    send->setProgress([weak, id](int64_t sent, int64_t total) {
        auto self = weak.lock();
        // Without a controller the answer is false, which stops the transfer.
        return self && self->uploadGoesOn(id, sent, total);
    });
    // The captured pointer keeps the sender alive until main() has returned; nothing else holds
    // it.
    workers_.addOperation([send] { send->main(); });
}

std::set<std::string> KRAmbrelCloudController::sendingIDs() const {
    std::lock_guard<std::mutex> guard(sendingLock_);
    // Answers a copy, so the caller can walk it without the lock while uploads end.
    return sendingIDs_;
}

std::optional<KRAmbrelCloudController::UploadProgress> KRAmbrelCloudController::uploadProgress(
    const std::string& imageID) const {
    std::lock_guard<std::mutex> guard(sendingLock_);
    auto found = progress_.find(imageID);
    if (found == progress_.end()) return std::nullopt;
    return found->second;
}

void KRAmbrelCloudController::cancelUpload(const std::string& imageID) {
    std::lock_guard<std::mutex> guard(sendingLock_);
    // Only marks the ID; the transfer ends when it next asks uploadGoesOn, and the ID stays in
    // sendingIDs() until the report arrives. An ID that is not being sent is ignored, so no mark
    // is left behind for it.
    if (sendingIDs_.count(imageID)) cancelled_.insert(imageID);
}

// Worker thread, as the transfer goes: its bytes noted; false once stopped.
bool KRAmbrelCloudController::uploadGoesOn(const std::string& imageID, int64_t sent, int64_t total) {
    std::lock_guard<std::mutex> guard(sendingLock_);
    if (cancelled_.count(imageID)) return false;
    // Updates an existing entry only: a plain index would bring back an entry that the report has
    // already removed.
    if (auto found = progress_.find(imageID); found != progress_.end()) found->second = UploadProgress{sent, total};
    return true;
}

// Runs on the main thread. The report's "ID" is made from "imageID" by the same textValue as the
// key in sendImage, so the two match even for a numeric ID.
void KRAmbrelCloudController::receiveUploadReport(PropertyList report, const UploadDone& done) {
    {
        std::lock_guard<std::mutex> guard(sendingLock_);
        const std::string id = text(report.get("ID"));
        sendingIDs_.erase(id);
        progress_.erase(id);
        cancelled_.erase(id);
    }
    // The lock is released by now, because done may call sendImage or sendingIDs(), which take it
    // again. The report is stored first, so done already finds it in uploadReports().
    uploadReports_.push_back(report);
    if (done) done(report);
}

void KRAmbrelCloudController::deleteTableSelection() {
    if (selectedRows_.empty()) return;
    Sheet sheet;
    sheet.title = "Delete images from server?";
    sheet.message = "Remove the machines from the server.  Can not be undone and link will stop working.";
    sheet.defaultButton = "Keep";
    sheet.otherButton = "Remove";
    // The records are copied, so a new listing or sort while the sheet is shown does not change
    // what gets removed.
    for (int64_t row : selectedRows_) sheet.records.push_back(contentForTable_[static_cast<size_t>(row)]);
    sheet_ = std::move(sheet);
}

void KRAmbrelCloudController::endSheet(bool remove) {
    if (!sheet_) return;
    // Records are taken out and the sheet is closed before the choice is looked at, so either
    // button ends it and a second call does nothing.
    auto records = std::move(sheet_->records);
    sheet_.reset();
    if (!remove) return;
    std::weak_ptr<KRAmbrelCloudController> weak = weak_from_this();
    std::thread([records = std::move(records), weak] {
        for (const auto& record : records) {
            // Locked anew for each record: if the controller goes away in between, the remaining
            // images are not removed.
            auto self = weak.lock();
            if (!self) return;
            auto reply = self->removeImageForIDPassKey(text(record.get("ID")), text(record.get("passkey")));
            // An error is reported and the loop goes on with the next image.
            if (const PropertyList* error = reply.get("Error")) VQMessageCenter::addMessage(text(error));
        }
        // The list is loaded again once, after the last removal, from the main thread because
        // checkingContent_ is used there.
        platform::RunLoop::main().perform([weak] {
            if (auto self = weak.lock()) self->loadContentFromDatabase();
        });
    }).detach();
}
