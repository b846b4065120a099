/*
 * Builds gallery records from a server listing, a local document package or an installed starter
 * template, and finds a record's archive and thumbnail on disk or on the network. path() and
 * requestThumbnail() look for a cached file first and otherwise start a download on a worker
 * thread; a flag for each kind keeps a second one from starting. Results return on the main thread
 * through setFileFromDownload and setThumbnailFromData, which clear the flag and update the linked
 * card, if there is one. Records made without a uuid and owner skip these server steps.
 */
#include "app/Settings/Templates/KRTemplateEntry.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/Settings/Templates/KROpenTemplateController.h"
#include "app/Settings/Templates/KRTemplateView.h"
#include "platform/Archive/Archive.h"
#include "platform/Http/Http.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Text/AsciiCase.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using platform::PropertyList;
namespace fs = std::filesystem;

constexpr int32_t kMostThumbnailFailures = 4;  // the fifth failure is the last attempt
constexpr double kFrameWidth = 170;

// A missing key and a value that is not a number both read as 0, so callers cannot tell either
// from a stored 0.
double number(const PropertyList& info, const char* key) {
    const PropertyList* v = info.get(key);
    return v && v->isNumber() ? v->asReal() : 0;
}

std::shared_ptr<KROpenTemplateController> controllerOf(KROpenTemplateController* owner) {
    return owner ? owner->shared_from_this() : nullptr;
}

// Downloads on a worker thread and hands the result to the main thread (the
// transfer waits for it); the record is looked up again there by its uuid,
// since it may have been withdrawn meanwhile.
template <class Done>
void download(KROpenTemplateController* owner, const std::string& uuid, const std::string& url, Done done) {
    // Held weakly so that a long transfer does not keep the gallery alive; if the controller has
    // gone by the end, `done` is not called.
    std::weak_ptr<KROpenTemplateController> weak = controllerOf(owner);
    std::thread([weak, uuid, url, done] {
        platform::Http::Options options;
        options.timeoutSeconds = 300;
        options.maxBodyBytes = int64_t{512} << 20;
        auto reply = platform::Http::get(url, options);
        // Stays empty when the request fails. `done` still runs then, so that the record can clear
        // its downloading flag.
        std::optional<std::vector<uint8_t>> data;
        if (reply.ok) data = std::vector<uint8_t>(reply.body.begin(), reply.body.end());
        platform::RunLoop::main().performAndWait([weak, uuid, data, done] {
            auto self = weak.lock();
            if (KRTemplateEntry* entry = self ? self->entryForUUID(uuid) : nullptr) done(*entry, data);
        });
    }).detach();
}

}  // namespace

// Walks the text once with `at` as the cursor: a hyphen is required before each group but the
// first, then the group's hexadecimal digits in either case. A match is therefore 32 digits and 4
// hyphens, 36 characters.
bool KRTemplateEntry::isPlainUUID(const std::string& text) {
    static const int groups[] = {8, 4, 4, 4, 12};
    size_t at = 0;
    for (int g = 0; g < 5; ++g) {
        if (g > 0 && (at >= text.size() || text[at++] != '-')) return false;
        for (int i = 0; i < groups[g]; ++i, ++at)
            if (at >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[at]))) return false;
    }
    // Rejects a valid uuid followed by more text, such as a path suffix.
    return at == text.size();
}

KRTemplateEntry::KRTemplateEntry(std::string uuid, const PropertyList& info, KROpenTemplateController* owner)
    : uuid_(std::move(uuid)), owner_(owner) {
    takeInfo(info);
}

// Shared by the constructor and reloadWithInfo, so it assigns each listing field even when its key
// is absent; otherwise a reload would keep old values. The cached picture and frame count are left
// to the caller.
void KRTemplateEntry::takeInfo(const PropertyList& info) {
    const PropertyList* title = info.get("Description");
    title_ = title && title->isString() ? title->asString() : std::string();
    searchText_ = platform::asciiLowercase(title_);
    updated_ = number(info, "Updated");
    created_ = number(info, "Created");
    if (created_ == 0) created_ = updated_;
    // Numbers from a listing: one that fits no integer counts as none.
    const double type = number(info, "Type"), size = number(info, "Size");
    // Checked before the cast, because converting a double outside the integer's range is
    // undefined. The cast truncates toward zero, so 2147483647.5 still fits, while 2147483648
    // becomes 0. NaN fails the comparisons and also becomes 0.
    categoryType_ = type > -2147483649.0 && type < 2147483648.0 ? static_cast<int32_t>(type) : 0;
    size_ = size >= 0 && size < 9.0e18 ? static_cast<int64_t>(size) : 0;
}

// The card holds a plain pointer to this record, so it must be told to drop it before the memory
// goes.
KRTemplateEntry::~KRTemplateEntry() {
    stopTimer();
    if (templateView_) templateView_->forgetEntry(this);
}

// Never returns null: an unreadable package still gives a record, titled after its file name. The
// first non-empty text block becomes the title, and the text of all blocks, one per line, becomes
// the search text. With no uuid or owner, the record takes no part in downloads.
std::unique_ptr<KRTemplateEntry> KRTemplateEntry::initWithFile(const std::string& path) {
    std::unique_ptr<KRTemplateEntry> made(new KRTemplateEntry());
    KRTemplateEntry& entry = *made;
    entry.path_ = path;
    auto content = platform::PropertyListCodec::readFile(fs::path(path) / "Content.plist");
    const PropertyList* columns = content && content->isDictionary() ? content->get("Columns") : nullptr;
    std::string search;
    if (columns && columns->isArray())
        for (const auto& column : columns->asArray()) {
            const PropertyList* type = column.get("Type");
            const PropertyList* text = column.get("Text String");
            if (!type || !type->isString() || type->asString() != "Text Block" || !text || !text->isString()) continue;
            if (entry.title_.empty()) entry.title_ = text->asString();
            search += text->asString() + "\n";
        }
    if (entry.title_.empty()) entry.title_ = fs::path(path).stem().string();
    entry.searchText_ = platform::asciiLowercase(search);
    return made;
}

std::unique_ptr<KRTemplateEntry> KRTemplateEntry::initInstalled(const std::string& path, const std::string& title,
                                                                const std::string& searchText,
                                                                const std::string& picture) {
    std::unique_ptr<KRTemplateEntry> made(new KRTemplateEntry());
    made->path_ = path;
    made->installed_ = true;
    made->picture_ = picture;
    made->title_ = title;
    // The title goes first so that a match's offset in the search text is also its offset in the
    // title, which KRTemplateView::markedTitle relies on.
    made->searchText_ = platform::asciiLowercase(title + "\n" + searchText);
    return made;
}

void KRTemplateEntry::deleteFiles() const {
    if (owner_ && uuid_) owner_->deleteTemplateFiles(*uuid_);
}

void KRTemplateEntry::reloadWithInfo(const PropertyList& info) {
    dropPicture();
    returnedBitmap_.reset();
    frames_ = 0;
    // Must come before the card is refreshed: path() and requestThumbnail() take a file that
    // exists as current, so leftovers would bring back the old template.
    deleteFiles();
    takeInfo(info);
    if (templateView_) {
        templateView_->graphicChanged();
        templateView_->showTitle();
    }
}

// Unpacks into a scratch folder named like the target without its extension, then moves the inner
// document into place. For a target `T/<uuid>.<ext>` the archive goes to `T/<uuid>`, and
// `T/<uuid>/temp.<ext>` is renamed to the target. The scratch folder is removed before and after,
// on success and on failure.
bool KRTemplateEntry::uncompress(const std::string& target) const {
    if (!owner_ || !uuid_) return false;
    const fs::path archive =
        fs::path(owner_->tempDirectory()) / (*uuid_ + "." + KROpenTemplateController::fileExtension() + ".zip");
    const fs::path folder = fs::path(target).replace_extension();
    std::error_code ec;
    fs::remove_all(folder, ec);
    auto result = platform::Archive::extract(archive, folder);
    const fs::path inside = folder / ("temp." + KROpenTemplateController::fileExtension());
    // An archive with an entry that would land outside its folder is no
    // template of ours: none of it is used.
    if (!result.refused.empty() && result.error.empty()) result.error = "it holds entries outside its folder";
    bool done = result.ok && result.refused.empty() && fs::is_directory(inside, ec);
    if (done) {
        // A directory cannot be renamed onto one that has contents, so an earlier copy is cleared
        // first. The rename resets `ec`, so `done` reflects the rename alone.
        fs::remove_all(target, ec);
        fs::rename(inside, target, ec);
        done = !ec;
    } else {
        VQMessageCenter::addMessage("The template's archive could not be unpacked" +
                                    (result.error.empty() ? std::string() : ": " + result.error));
    }
    fs::remove_all(folder, ec);
    return done;
}

// Tries the cheapest source first: the local path, the unpacked copy, the cached archive, then the
// network. An empty result can mean that a download is under way; in that case the document is
// opened later by setFileFromDownload, not by the caller.
std::optional<std::string> KRTemplateEntry::path() {
    if (path_) return path_;
    if (!uuid_ || downloadingFile_ || !owner_) return std::nullopt;
    const std::string ext = KROpenTemplateController::fileExtension();
    const fs::path unpacked = fs::path(owner_->tempFolderName()) / (*uuid_ + "." + ext);
    std::error_code ec;
    if (fs::exists(unpacked, ec)) return unpacked.string();
    if (fs::exists(fs::path(owner_->tempDirectory()) / (*uuid_ + "." + ext + ".zip"), ec))
        return uncompress(unpacked.string()) ? std::optional(unpacked.string()) : std::nullopt;
    downloadingFile_ = true;
    if (templateView_) templateView_->openButton().setEnabled(false);
    download(owner_, *uuid_, KROpenTemplateController::serviceAddress() + "files/" + *uuid_ + "." + ext + ".zip",
             [](KRTemplateEntry& entry, const std::optional<std::vector<uint8_t>>& data) {
                 std::optional<std::string> file;
                 if (data) {
                     const fs::path archive = fs::path(entry.owner_->tempDirectory()) /
                                              (*entry.uuid_ + "." + KROpenTemplateController::fileExtension() + ".zip");
                     std::ofstream(archive, std::ios::binary)
                         .write(reinterpret_cast<const char*>(data->data()), static_cast<std::streamsize>(data->size()));
                     file = archive.string();
                 }
                 entry.setFileFromDownload(file);
             });
    return std::nullopt;
}

// The flag is cleared before the early return, so a failed download can be started again by the
// next path() call. `file` only signals success here: uncompress works out the archive's location
// from the uuid itself.
void KRTemplateEntry::setFileFromDownload(const std::optional<std::string>& file) {
    downloadingFile_ = false;
    if (templateView_) templateView_->openButton().setEnabled(true);
    if (!file || !owner_ || !uuid_) return;
    const fs::path unpacked =
        fs::path(owner_->tempFolderName()) / (*uuid_ + "." + KROpenTemplateController::fileExtension());
    if (uncompress(unpacked.string())) owner_->openTemplate(unpacked.string());
}

std::string KRTemplateEntry::thumbnailFile() const {
    return owner_ && uuid_ ? (fs::path(owner_->tempDirectory()) / (*uuid_ + ".png")).string() : std::string();
}

// A cached file goes through setThumbnailFromData just like downloaded bytes, so both ways end in
// the same decoding and redraw.
void KRTemplateEntry::requestThumbnail() {
    if (!uuid_ || !owner_ || downloadingThumbnail_) return;
    std::error_code ec;
    const fs::path file = thumbnailFile();
    if (fs::exists(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        setThumbnailFromData(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        return;
    }
    downloadingThumbnail_ = true;
    download(owner_, *uuid_, KROpenTemplateController::serviceAddress() + "thumbnails/" + *uuid_ + ".png",
             [](KRTemplateEntry& entry, const std::optional<std::vector<uint8_t>>& data) {
                 entry.setThumbnailFromData(data);
             });
}

void KRTemplateEntry::setThumbnailFromData(const std::optional<std::vector<uint8_t>>& data) {
    if (!data) {
        // Must be cleared before the retry, since requestThumbnail returns at once while it is
        // set.
        downloadingThumbnail_ = false;
        // Failures 1 to 4 each ask again without delay; the fifth makes the count 5, which is
        // above 4, and stops the chain.
        if (++numberOfTimesFailed_ > kMostThumbnailFailures) return;
        requestThumbnail();
        return;
    }
    downloadingThumbnail_ = false;
    if (owner_ && uuid_)
        std::ofstream(fs::path(owner_->tempDirectory()) / (*uuid_ + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(data->data()), static_cast<std::streamsize>(data->size()));
    auto image = platform::ImageIO::decode(data->data(), data->size());
    // A strip 510 points wide gives 510 / 170 = 3 frames; rounding absorbs small deviations, so
    // 505 also gives 3. Data that does not decode gives 0.
    frames_ = image ? static_cast<int32_t>(std::lround(image->pointWidth() / kFrameWidth)) : 0;
    takeThumbnail(image);
    // The cached picture was built without this thumbnail, so it is dropped before the card is
    // told to redraw.
    dropPicture();
    if (templateView_) templateView_->graphicChanged();
}
