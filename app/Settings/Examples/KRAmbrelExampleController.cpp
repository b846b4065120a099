/*
 * Carries a document share from the caller's thread to a detached worker and back to the main
 * thread. shareFile checks the source and copies the document before it returns; the worker then
 * zips the copy and makes its posts in a fixed order, because the reply to the first one yields
 * the token that the thumbnail and archive posts must carry. Every post goes through
 * postWithURLArguments, which turns a failure into an empty optional. The atomics of ShareProgress
 * are the one link to a window that watches: the worker writes the counts and the final step, and
 * reads the cancel flag.
 */
#include "app/Settings/Examples/KRAmbrelExampleController.h"

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/Settings/Templates/KROpenTemplateController.h"
#include "platform/Archive/Archive.h"
#include "platform/Digest/Base64.h"
#include "platform/Digest/Digest.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Application.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Errors/VQTemporaryArea.h"

namespace {

using platform::PropertyList;
namespace fs = std::filesystem;

// A reply value as text (a token may come as a number).
std::string text(const std::optional<PropertyList>& reply, const char* key) {
    // Gives an empty string for no reply, a missing key or a value of another type, so callers can
    // compare the result without checking the reply first. An integer 17 becomes "17".
    const PropertyList* value = reply ? reply->get(key) : nullptr;
    if (value && value->isInteger()) return std::to_string(value->asInteger());
    return value && value->isString() ? value->asString() : std::string();
}

}  // namespace

std::shared_ptr<KRAmbrelExampleController> KRAmbrelExampleController::shared() {
    // Owned by a shared_ptr from the start, because shareFile calls shared_from_this, which throws
    // on an object that no shared_ptr owns.
    static auto controller = std::make_shared<KRAmbrelExampleController>();
    return controller;
}

bool KRAmbrelExampleController::sendsDocumentLocation() {
    return platform::Settings::boolean(kSendDocumentLocationSetting);
}

std::string KRAmbrelExampleController::base64Lines(const void* bytes, size_t length) {
    return platform::Base64::encodeWithLineBreaks(bytes, length, 76);
}

std::optional<PropertyList> KRAmbrelExampleController::postWithURLArguments(const std::string& script,
                                                                          const platform::Http::Fields& fields,
                                                                          ShareProgress* progress) {
    std::string base = platform::Settings::string(kServiceAddressSetting);
    if (base.empty()) {
        VQMessageCenter::addMessage("No address is set for the example service");
        return std::nullopt;
    }
    // Script names come without a leading slash, so a base ending in "examples" must become
    // "examples/" before they are joined.
    if (base.back() != '/') base += '/';
    platform::Http::Options options;
    options.timeoutSeconds = 300;
    // Returning false breaks the request off. The raw pointer is enough here, since postForm
    // returns its reply directly and the caller holds the progress until then.
    if (progress) options.progress = [progress](int64_t, int64_t) { return !progress->cancel; };
    auto reply = platform::Http::postForm(base + script, fields, "utf-8", options);
    // Tested before ok, so that a stop the user asked for ends without a message.
    if (reply.aborted) return std::nullopt;
    if (!reply.ok) {
        VQMessageCenter::addMessage("Nothing came back");
        return std::nullopt;
    }
    if (reply.body.empty()) {
        VQMessageCenter::addMessage("Response was empty");
        return std::nullopt;
    }
    auto parsed = platform::PropertyListCodec::fromData(reply.body.data(), reply.body.size());
    if (!parsed || !parsed->isDictionary()) {
        VQMessageCenter::addMessage("Not a dictionary");
        return std::nullopt;
    }
    return parsed;
}

bool KRAmbrelExampleController::shareFile(const Source& source, std::shared_ptr<ShareProgress> progress) {
    std::error_code ec;
    // The worker dereferences the index text and the thumbnail without looking again, so both must
    // be proved present here. A missing bookmark does not prevent a share.
    if (source.fileName.empty() || source.uuid.empty() || !source.indexText || source.indexText->empty() ||
        !source.thumbnailPNG || !fs::exists(source.fileName, ec)) {
        platform::Application::beep();
        return false;
    }
    auto folder = VQTemporaryArea::checkOutTemporaryFolder();
    if (!folder) {
        platform::Application::beep();
        return false;
    }
    // Copied before returning, so a later save of the document cannot change what is being zipped.
    // The recursive option takes in a document that is a folder, with its subfolders.
    fs::copy(source.fileName, fs::path(*folder) / "temp.ambrl", fs::copy_options::recursive, ec);
    if (ec) {
        VQTemporaryArea::stoppedUsingTemporaryFolder(folder);
        platform::Application::beep();
        return false;
    }
    // The thread holds the controller and the progress by shared_ptr and the source by value, so
    // it depends on nothing of the caller's. From here on the temporary folder is the worker's to
    // give back, which shareFileInFolder does on each of its return paths.
    std::thread([self = shared_from_this(), folder = *folder, source, progress] {
        self->shareFileInFolder(folder, source, progress);
    }).detach();
    return true;
}

namespace {

// Where a share ended, for the window that follows it.
void ended(KRAmbrelExampleController::ShareProgress* progress, KRAmbrelExampleController::ShareProgress::Step step) {
    if (!progress) return;
    // A stop wins over the outcome: if cancel is set while the last request is finishing, the
    // share ends as Cancelled even though the step passed in was Done.
    progress->step = progress->cancel ? KRAmbrelExampleController::ShareProgress::Step::Cancelled : step;
}

}  // namespace

void KRAmbrelExampleController::shareFileInFolder(const std::string& folder, const Source& source,
                                                  const std::shared_ptr<ShareProgress>& shown) {
    using Step = ShareProgress::Step;
    ShareProgress* progress = shown.get();
    const fs::path copy = fs::path(folder) / "temp.ambrl";
    const fs::path archive = fs::path(folder) / "temp.zip";
    std::error_code ec;
    // Taken out of the copy only, before zipping, so the previews stay out of the archive and the
    // user's document keeps them. A document without that folder is no error.
    fs::remove_all(copy / "QuickLook", ec);
    if (!platform::Archive::createZip(copy, archive).ok) {
        platform::Application::beep();
        VQTemporaryArea::stoppedUsingTemporaryFolder(folder);
        ended(progress, Step::Failed);
        return;
    }
    const int64_t size = static_cast<int64_t>(fs::file_size(archive, ec));
    if (progress) progress->total = size;
    const auto accepted = postWithURLArguments(
        "scripts/SubmitExample.php",
        {{"search", *source.indexText},
         {"uuid", source.uuid},
         {"size", std::to_string(size)},
         {"path", source.sendLocation ? source.fileName : std::string()},
         {"bookmark", source.sendLocation ? base64Lines(source.bookmark.data(), source.bookmark.size())
                                          : std::string()}},
        progress);
    const std::string token = text(accepted, "accepted");
    // The presence of the key decides, and its value serves as the token. A reply without the key
    // ends as Refused, no reply at all as Failed.
    if (!accepted || !accepted->get("accepted")) {
        VQTemporaryArea::stoppedUsingTemporaryFolder(folder);
        ended(progress, accepted ? Step::Refused : Step::Failed);
        return;
    }
    // The result is not looked at: an example without its thumbnail still gets its archive.
    postWithURLArguments("scripts/SubmitThumbnail.php",
                         {{"content", base64Lines(source.thumbnailPNG->data(), source.thumbnailPNG->size())},
                          {"token", token}},
                         progress);
    const bool taken = !(progress && progress->cancel) && sendArchive(archive.string(), token, progress);
    VQTemporaryArea::stoppedUsingTemporaryFolder(folder);
    ended(progress, taken ? Step::Done : Step::Refused);
    if (progress && progress->cancel) return;
    // The queued block holds the controller weakly, so a reload still waiting does not keep it
    // alive and is skipped once it is gone. An archive that was not taken still leads here; only a
    // stop skips the reload.
    std::weak_ptr<KRAmbrelExampleController> weak = weak_from_this();
    platform::RunLoop::main().perform([weak] {
        if (auto self = weak.lock()) self->finishedCopyingFileToServer();
    });
}

bool KRAmbrelExampleController::sendArchive(const std::string& archive, const std::string& token,
                                            ShareProgress* progress) {
    std::error_code ec;
    const int64_t size = static_cast<int64_t>(fs::file_size(archive, ec));
    if (ec) return false;
    // Exactly 700,000 bytes still go whole; 700,001 go in chunks.
    if (size > kWholeArchiveLimit) return uploadChunks(archive, size, token, progress);
    std::ifstream in(archive, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto reply = postWithURLArguments(
        "scripts/SubmitZipFile.php", {{"content", base64Lines(bytes.data(), bytes.size())}, {"token", token}}, progress);
    if (progress && reply) progress->sent = size;
    // Any dictionary that comes back counts as taken here, whereas a chunk must be answered with
    // "accepted".
    return reply.has_value();
}

// One buffer of a chunk's size; the chunks stop at the first one refused.
bool KRAmbrelExampleController::uploadChunks(const std::string& archive, int64_t size, const std::string& token,
                                             ShareProgress* progress) {
    std::ifstream in(archive, std::ios::binary);
    std::vector<char> buffer(static_cast<size_t>(kChunkSize));
    // For 900,000 bytes the loop sends block 0 and block 1 with 400,000 each and block 2 with
    // 100,000. A size of 800,000 gives two full blocks and no empty third.
    for (int64_t block = 0, done = 0; done < size; ++block) {
        if (progress && progress->cancel) return false;
        const int64_t length = std::min(kChunkSize, size - done);
        // A file that has become shorter than the measured size fails the read, so no partly
        // filled buffer is sent.
        if (!in.read(buffer.data(), length)) return false;
        // Advanced before the post, because "lastblock" compares it with the size; the progress
        // gets the new count only once the chunk is accepted.
        done += length;
        auto reply = postWithURLArguments(
            "scripts/SubmitZipChunk.php",
            {{"content", base64Lines(buffer.data(), static_cast<size_t>(length))},
             {"token", token},
             {"sha256", platform::Digest::sha256Hex(buffer.data(), static_cast<size_t>(length))},
             {"block", std::to_string(block)},
             {"lastblock", done == size ? "1" : "0"}},
            progress);
        // A failed or stopped post gives an empty text, so it ends the upload just as a refusal
        // does.
        if (text(reply, "Response") != "accepted") return false;
        if (progress) progress->sent = done;
    }
    return true;
}

void KRAmbrelExampleController::finishedCopyingFileToServer() {
    // A function set by setReloadFromServer replaces the gallery's reload entirely.
    if (reloadFromServer_) return reloadFromServer_();
    if (auto gallery = KROpenTemplateController::sharedTemplateController()) gallery->reloadFromServer();
}
