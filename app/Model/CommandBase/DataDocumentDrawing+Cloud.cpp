// The graph's picture on the cloud image service: an image slot per graph,
// the SVG uploaded into it, its address on the pasteboard, and its removal.
// Uploads never carry where the document lives, and the pass key that
// authorises fetching and removing only travels to a safe address.
#include <cctype>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Foundation/Utilities/Cloud/KRAmbrelCloudController.h"
#include "app/Foundation/Utilities/Cloud/KRCloudControllerSend.h"
#include "app/Foundation/Views/KRDrawingViewDelegate.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/VQStringAdditions.h"

namespace {

// The error text that failureOf compares against, so that an unreachable service gives the same
// short alert as an answer that is no dictionary.
constexpr const char* kUnreachable = "Could not connect to server.";

void alert(const std::string& text, const platform::View* view) {
    KRFloatingAlert::createAlertWithStringForView(text, view);
}

// The alert for a failed answer of the service; none for a good answer.
std::optional<std::string> failureOf(const platform::PropertyList& answer) {
    // An answer that is no dictionary counts as a failed connection. A dictionary without "Error"
    // is a good answer, and an "Error" that is empty or not a string still counts as a failure,
    // with the general text.
    if (!answer.isDictionary()) return std::string("Could not connect");
    const platform::PropertyList* error = answer.get("Error");
    if (!error) return std::nullopt;
    const std::string text = error->isString() ? error->asString() : std::string();
    if (text.empty() || text == kUnreachable) return std::string("Could not connect");
    return text;
}

// Gives an empty string when the record is no dictionary or lacks the key, so callers can build
// addresses and tags without testing each entry first.
std::string field(const platform::PropertyList& record, const char* key) {
    const platform::PropertyList* v = record.isDictionary() ? record.get(key) : nullptr;
    return v ? KRCloudControllerSend::textValue(*v) : std::string();
}

void copyText(const std::string& text) {
    auto board = platform::Pasteboard::generalPasteboard();
    board->declareTypes({platform::Pasteboard::kStringType});
    board->setStringForType(text, platform::Pasteboard::kStringType);
}

std::string lower(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char above 0x7F can have.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

bool DataDocumentDrawing::cloudAddressIsSafe(const std::string& address) {
    const std::string a = lower(address);
    if (a.rfind("https://", 0) == 0) return a.size() > 8;
    for (const char* local : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/",
                              "http://[::1]:", "http://[::1]/"})
        if (a.rfind(local, 0) == 0) return true;
    return false;
}

std::string DataDocumentDrawing::cloudFetchAddress() const {
    if (!cloudInformation_) return {};
    return KRAmbrelCloudController::publicAddress(field(*cloudInformation_, "ID"),
                                                  field(*cloudInformation_, "Pass Key"), "svg");
}

// Builds everything an upload needs without touching cloudInformation_; applyCloudUpload stores
// the record afterwards. On failure it returns nullopt and puts the alert text into failure, which
// may be null.
std::optional<DataDocumentDrawing::CloudUpload> DataDocumentDrawing::prepareCloudUpload(std::string* failure) {
    const auto fail = [failure](std::string text) -> std::optional<CloudUpload> {
        if (failure) *failure = std::move(text);
        return std::nullopt;
    };
    std::shared_ptr<KRAmbrelCloudController> controller = KRAmbrelCloudController::shared();
    const std::string base = KRAmbrelCloudController::serviceAddress();
    if (!controller) return fail("Could not connect");
    if (base.empty()) return fail("No address is set for the cloud image service");
    // Tested before newImageSlot, so an address that is refused never gets as far as a request for
    // a slot.
    if (!cloudAddressIsSafe(base)) return fail("The cloud image service must be reached over HTTPS");

    CloudUpload upload;
    // A graph that already has a record keeps its ID and pass key, so the new picture goes out
    // under the same file name. Only a graph without one asks the service for a slot.
    if (cloudInformation_) {
        upload.record = *cloudInformation_;
    } else {
        const platform::PropertyList slot = controller->newImageSlot();
        if (auto failed = failureOf(slot)) return fail(*failed);
        // An answer without an error must still carry both entries, since the file name and the
        // public address are built from them.
        if (!slot.get("ID") || !slot.get("Pass Key")) return fail("Could not connect");
        upload.record = slot;
    }
    const std::string id = field(upload.record, "ID"), passKey = field(upload.record, "Pass Key");
    const std::string fileName = id + "_" + passKey + ".svg";

    // The drawing comes through the delegate interface. If this object does not implement it, or
    // the view has no positive size, no drawing is made and the upload fails below.
    auto* drawer = dynamic_cast<KRDrawingViewDelegate*>(this);
    const auto [w, h] = drawingViewSize();
    auto info = platform::PropertyList::dictionary({{"Destination", platform::PropertyList::string("SVG")}});
    std::optional<VQDrawingGroup::Ptr> drawing =
        drawer && w > 0 && h > 0 ? drawer->createGraphic(KRSize{w, h}, 1, false, &info, nullptr, nullptr) : std::nullopt;
    if (!drawing || !*drawing) return fail("The graph could not be drawn");
    // Cropping to the view's rectangle comes before removeEmptyGroups, so groups that the crop has
    // emptied go as well. A null result on the way gives an empty SVG text, not a failure.
    VQDrawingGroup::Ptr prepared =
        (*drawing)->setMinimumLineWidth(1)->stripHighQuality()->cropOutside(VQRect{0, 0, w, h});
    if (prepared) prepared = prepared->removeEmptyGroups();
    const std::string svg = prepared ? prepared->svgFormCompact(w, h) : std::string();
    // The size becomes part of the record: copyURLForCloud reads it for the image tag, and
    // applyCloudUpload sees a changed size as a changed record.
    upload.record.set("Width", platform::PropertyList::real(w));
    upload.record.set("Height", platform::PropertyList::real(h));

    KRAmbrelCloudController::ImageUpload image;
    image.svg = svg;
    image.imageID = id;
    image.passKey = passKey;
    image.width = w;
    image.height = h;
    if (!nameOfGraph().empty()) image.title = nameOfGraph();
    // Never where the document lives: no path, no bookmark of its file.
    upload.payload = KRAmbrelCloudController::uploadPayload(image, false);
    // The SVG travels as raw bytes under a name joined from ID and pass key: "a1" and "k9" give
    // "a1_k9.svg".
    auto file = platform::PropertyList::dictionary({{"name", platform::PropertyList::string("file")},
                                                    {"file", platform::PropertyList::string(fileName)},
                                                    {"content", platform::PropertyList::data(std::vector<uint8_t>(svg.begin(), svg.end()))}});
    upload.payload.set("Files", platform::PropertyList::array({file}));
    return upload;
}

void DataDocumentDrawing::applyCloudUpload(const CloudUpload& upload) {
    copyText(KRAmbrelCloudController::publicAddress(field(upload.record, "ID"), field(upload.record, "Pass Key"),
                                                    "svg"));
    // Must run before the assignment below, after which the two records would always be equal.
    // Uploading again with the same slot and size leaves the document's change count alone; a
    // graph resized from 400 to 500 wide updates it.
    if (!cloudInformation_ || !(upload.record == *cloudInformation_))
        if (KRDocumentLink* doc = document()) doc->updateChangeCountDone();
    cloudInformation_ = upload.record;
}

// Prepares, applies and sends, in that order. If preparing fails, the pasteboard and the stored
// record stay as they were and only the alert appears.
void DataDocumentDrawing::exportToCloud(const platform::View* alertView) {
    std::string failure;
    std::optional<CloudUpload> upload = prepareCloudUpload(&failure);
    if (!upload) return alert(failure, alertView);
    applyCloudUpload(*upload);
    if (std::shared_ptr<KRAmbrelCloudController> controller = KRAmbrelCloudController::shared())
        controller->sendImage(upload->payload);
}

void DataDocumentDrawing::exportAgainToCloud(const platform::View* alertView) {
    const std::optional<platform::PropertyList> old = std::move(cloudInformation_);
    // Moving from an optional leaves it engaged, so the reset is needed for prepareCloudUpload to
    // find no record and ask for a new slot.
    cloudInformation_.reset();
    exportToCloud(alertView);
    // A failed new slot leaves the graph as it was.
    if (!cloudInformation_) cloudInformation_ = old;
}

void DataDocumentDrawing::copyURLForCloud() {
    if (!cloudInformation_) {
        VQMessageCenter::addMessage("Nothing to copy");
        return;
    }
    std::string tag = "<img src=\"" + cloudFetchAddress() + "\"";
    if (!nameOfGraph().empty()) tag += " alt=\"" + encodeAsURLArgument(nameOfGraph()) + "\"";
    tag += " height=" + field(*cloudInformation_, "Height") + " width=" + field(*cloudInformation_, "Width") + ">";
    copyText(tag);
}

void DataDocumentDrawing::removeFromCloud(const platform::View* alertView) {
    if (!cloudInformation_) {
        VQMessageCenter::seriousErrorMessage("Isn't online");
        return;
    }
    std::shared_ptr<KRAmbrelCloudController> controller = KRAmbrelCloudController::shared();
    if (!controller) return alert("Could not connect", alertView);
    // The removal request carries the pass key, so the address is tested here again and not only
    // at upload.
    if (!cloudAddressIsSafe(KRAmbrelCloudController::serviceAddress()))
        return alert("The cloud image service must be reached over HTTPS", alertView);
    KRDocumentLink* doc = document();
    if (doc) doc->updateChangeCountDone();
    const platform::PropertyList answer =
        controller->removeImageForIDPassKey(field(*cloudInformation_, "ID"), field(*cloudInformation_, "Pass Key"));
    if (auto failure = failureOf(answer)) return alert(*failure, alertView);
    // Reached only after a good answer. After a failed one the ID and pass key are still there, so
    // the removal can be tried again.
    cloudInformation_.reset();
    if (doc) doc->updateChangeCountDone();
}

// Forgets the record without calling the service. The next export then asks for a new slot.
void DataDocumentDrawing::disconnectFromCloud() {
    cloudInformation_.reset();
    if (KRDocumentLink* doc = document()) doc->updateChangeCountDone();
}
