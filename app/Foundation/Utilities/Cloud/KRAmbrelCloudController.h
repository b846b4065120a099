#pragma once
// The client of the online image service and the model of its window: image
// slots (a numeric ID bound to a pass key we make up), uploads of image data
// on an operation queue, the listing of stored images with an HTML preview of
// the selected ones, and their removal. The service's base address is the
// setting kServiceAddressSetting; every script name is relative to it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Http/Http.h"
#include "platform/OperationQueue/OperationQueue.h"
#include "platform/PropertyList/PropertyList.h"

class KRAmbrelCloudController : public std::enable_shared_from_this<KRAmbrelCloudController> {
public:
    static constexpr const char* kServiceAddressSetting = "Cloud Image Service Address";
    // Whether an upload may carry the document's path and a bookmark of its
    // file (they tell the service where the user keeps files): off unless the
    // user turned it on.
    static constexpr const char* kSendDocumentLocationSetting = "Cloud Upload Sends Document Location";

    struct SortDescriptor {
        std::string key;
        bool ascending = true;
    };
    // The confirmation sheet of a removal while it is shown.
    struct Sheet {
        std::string title;
        std::string message;
        std::string defaultButton;
        std::string otherButton;
        std::vector<platform::PropertyList> records;  // what "Remove" removes
    };
    // What the graph export knows of one image to upload.
    struct ImageUpload {
        std::string svg;
        std::string imageID;
        std::string passKey;
        double width = 0;
        double height = 0;
        std::optional<std::string> title;
        std::optional<std::string> documentPath;       // when the document is saved
        std::optional<std::vector<uint8_t>> bookmark;  // of the document's file
    };

    KRAmbrelCloudController();
    ~KRAmbrelCloudController();
    KRAmbrelCloudController(const KRAmbrelCloudController&) = delete;
    KRAmbrelCloudController& operator=(const KRAmbrelCloudController&) = delete;

    // The application's controller; none (with the serious message "Not read
    // yet") before loadShared() made it.
    static std::shared_ptr<KRAmbrelCloudController> shared();
    // Makes the application's controller on first use and answers it.
    static std::shared_ptr<KRAmbrelCloudController> loadShared();
    static void setShared(std::shared_ptr<KRAmbrelCloudController> controller);

    // The service's base address, ending in "/" (empty when not set).
    static std::string serviceAddress();
    // base + "fetch/" + ID + "_" + pass key + "." + type.
    static std::string publicAddress(const std::string& imageID, const std::string& passKey, const std::string& type);
    // The reply of an address parsed as a property list of any kind.
    static std::optional<platform::PropertyList> propertyListFromURL(const std::string& address);
    // The form fields of one upload ("payload", "type", "datachecksum",
    // "passkey", "imageID", "datasize", "imagewidth", "imageheight", and
    // "title", "fileID", "fileIDchecksum", "path" where they apply). The
    // document's location goes in only when sendLocation is set.
    static platform::PropertyList uploadPayload(const ImageUpload& image, bool sendLocation);
    static bool sendsDocumentLocation();

    // The window. On a display the program shows it through the shower set
    // here, which then brings it to the front and loads the list.
    static void setWindowShower(std::function<void()> shower);
    void viewCloudImages();
    void bringToFront();
    bool windowVisible() const { return windowVisible_; }
    void reload() { loadContentFromDatabase(); }
    void loadContentFromDatabase();
    bool checkingContent() const { return checkingContent_; }
    // Whether the last listing came back as a list (false: no answer, or
    // one without "List"; the table is empty then).
    bool listingAnswered() const { return listingAnswered_; }

    // Blocking requests (run them off the main thread).
    platform::PropertyList newImageSlot();
    platform::PropertyList removeImageForIDPassKey(const std::string& imageID, const std::string& passKey);

    // Called on the main thread with the report of one upload (see
    // uploadReports()).
    using UploadDone = std::function<void(const platform::PropertyList& report)>;
    // Queues the upload of one payload; its "imageID" is in sendingIDs()
    // until the service's answer came back. `done` gets the upload's report.
    void sendImage(const std::optional<platform::PropertyList>& payload, UploadDone done = {});
    std::set<std::string> sendingIDs() const;
    // The bytes of the upload of an image ID sent so far and in all (-1 while
    // unknown); none when that image is not being sent.
    struct UploadProgress {
        int64_t sent = 0;
        int64_t total = -1;
    };
    std::optional<UploadProgress> uploadProgress(const std::string& imageID) const;
    // Stops the upload of an image ID (queued or running): its report comes
    // with "Cancelled" and nothing is reported to the message centre.
    void cancelUpload(const std::string& imageID);
    // The reports of finished uploads ("From Server", "ID"), oldest first.
    const std::vector<platform::PropertyList>& uploadReports() const { return uploadReports_; }
    void waitForUploads() { workers_.waitUntilAllOperationsAreFinished(); }

    // Table of stored images.
    const std::vector<platform::PropertyList>& contentFromServer() const { return contentFromServer_; }
    const std::vector<platform::PropertyList>& contentForTable() const { return contentForTable_; }
    int64_t numberOfRowsInTableView() const { return static_cast<int64_t>(contentForTable_.size()); }
    std::string objectValueForTableColumnRow(const std::string& column, int64_t row) const;
    void setSortDescriptors(std::vector<SortDescriptor> descriptors);
    void setSelectedRows(std::set<int64_t> rows);
    const std::set<int64_t>& selectedRows() const { return selectedRows_; }
    // The HTML page of the preview (rebuilt at every selection change) and its base address.
    const std::string& previewHTML() const { return previewHTML_; }
    const std::string& previewBaseAddress() const { return previewBase_; }
    static std::string previewPage(const std::vector<platform::PropertyList>& records);
    // The image records of a listing reply: every dictionary of "List", with
    // "createdDate" and "modifiedDate" where "created" and "modified" parse.
    static std::vector<platform::PropertyList> recordsFromListing(const std::optional<platform::PropertyList>& reply);

    // Removal of the selected images after confirmation.
    void deleteTableSelection();
    const std::optional<Sheet>& sheet() const { return sheet_; }
    // Ends the sheet; with remove set the images are removed on a worker
    // thread and the list is loaded again.
    void endSheet(bool remove);

private:
    void receiveListing(const std::optional<platform::PropertyList>& reply);
    void receiveUploadReport(platform::PropertyList report, const UploadDone& done);
    bool uploadGoesOn(const std::string& imageID, int64_t sent, int64_t total);
    void sortForTable();
    void updatePreview();

    platform::OperationQueue workers_;
    mutable std::mutex sendingLock_;
    std::set<std::string> sendingIDs_;
    std::map<std::string, UploadProgress> progress_;
    std::set<std::string> cancelled_;
    std::vector<platform::PropertyList> uploadReports_;
    bool checkingContent_ = false;
    bool listingAnswered_ = false;
    bool windowVisible_ = false;
    std::vector<platform::PropertyList> contentFromServer_;
    std::vector<platform::PropertyList> contentForTable_;
    std::vector<SortDescriptor> sortDescriptors_;
    std::set<int64_t> selectedRows_;
    std::string previewHTML_;
    std::string previewBase_;
    std::optional<Sheet> sheet_;
};
