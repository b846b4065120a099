/*
 * Reads the source of a JSON table group, converts it to a temporary content file and hands that
 * to a receiver on the main run loop. main() takes one of two ways: a local file with a converter
 * goes through the converter, everything else is read as text and parsed. Both end in
 * sendParentInformation, with no entry when nothing could be read. The mutex guards the receiver,
 * which disconnectFromParent clears so that a fetch finishing later reports to nobody.
 */
#include "app/Model/DataTable/JSONColumns/KRDataColumnJSONFetch.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import_Container.h"
#include "app/Model/DataTable/JSONColumns/KRJSONTableContent.h"
#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"
#include "app/Foundation/Utilities/DataBaseLink/KRDatabaseLinkQuery.h"
#include "platform/Compression/TextEncoding.h"
#include "platform/Http/Http.h"
#include "platform/PropertyList/PropertyListJSON.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"

namespace {

// The test is case-sensitive and looks only at the start; any other address is taken as a local
// path.
bool isWebAddress(const std::string& address) {
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

// The most of a local file read as a source.
constexpr uintmax_t kLargestLocalFile = uintmax_t{256} << 20;

}  // namespace

KRDataColumnJSONFetch::KRDataColumnJSONFetch(std::string urlForJSON, std::string arguments, Receiver receiver)
    : urlForJSON_(std::move(urlForJSON)), arguments_(std::move(arguments)), receiver_(std::move(receiver)) {}

// Builds the query in the order of the lines. The lines a=1, a=2, b with no value and c=3 give
// "?a=1&c=3"; with no usable line the result is empty and the address stays as it is.
std::string KRDataColumnJSONFetch::argumentForJSON(const std::vector<std::pair<std::string, std::string>>& lines) {
    std::string query;
    std::set<std::string> used;
    for (const auto& [key, value] : lines) {
        // The first usable line of a key wins. The empty tests come before the insert, so a line
        // without a value does not use up its key for a later one.
        if (key.empty() || value.empty() || !used.insert(key).second) continue;
        query += query.empty() ? "?" : "&";
        query += KRDatabaseLinkQuery::encode(key) + "=" + KRDatabaseLinkQuery::encode(value);
    }
    return query;
}

// Gives null when the text is no table or the content file cannot be written; main() reports both
// with the same message.
std::shared_ptr<VQContainerFileName> KRDataColumnJSONFetch::createFile(std::string_view text) {
    auto content = KRJSONTableContent::fromText(text);
    if (!content) return nullptr;
    const std::string path = VQContainerFileName::checkOutTemporaryNameWithExtension("qxbin");
    if (!content->writeContentFile(path)) return nullptr;
    return VQContainerFileName::createWithTemporaryFile(path);
}

// A web address is asked once as it is and, when nothing comes, once more
// saying that JSON is wanted (some servers answer only then).
std::optional<std::string> KRDataColumnJSONFetch::readSource() const {
    if (isWebAddress(urlForJSON_)) {
        auto manager = KRDataBaseManager::sharedManager();
        // For a web address the arguments are part of the request. A local path is opened without
        // them, though they still count in the cache key.
        const std::string key = urlForJSON_ + arguments_;
        if (auto text = manager->getStringFromServer(key, {{"Accept", ""}})) return text;
        return manager->getStringFromServer(key, {{"Accept", "text/json"}});
    }
    std::error_code error;
    // With the error code a missing or unreadable file sets error instead of throwing, and the
    // fetch ends as not read.
    const auto size = std::filesystem::file_size(urlForJSON_, error);
    // The limit is 256 * 1048576 = 268435456 bytes; a file of exactly that size is still read. It
    // is tested before the buffer is allocated.
    if (error || size > kLargestLocalFile) return std::nullopt;
    std::ifstream in(urlForJSON_, std::ios::binary);
    std::string bytes(static_cast<size_t>(size), '\0');
    // A file that became shorter since its size was taken fails here, so no text padded with zero
    // bytes is passed on.
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    // Decoding by byte order mark goes first. ISO-8859-1 gives every byte a character, so as the
    // last resort it does not reject bytes for their value.
    if (auto text = platform::TextEncoding::decodeWithByteOrderMark(bytes.data(), bytes.size())) return text;
    return platform::TextEncoding::convertToUTF8(bytes, "ISO-8859-1");
}

std::shared_ptr<VQContainerFileName> KRDataColumnJSONFetch::parseUsingConverter(
    DataDocumentTable_Import_Container& converter, const std::string& path) {
    auto result = converter.convertFile(path);
    // A failed conversion and a result that cannot be flattened both end as no columns, hence no
    // file.
    auto columns = result ? result->flattened() : std::nullopt;
    if (!columns) return nullptr;
    const KRJSONTableContent content = KRJSONTableContent::fromConverterColumns(*columns);
    const std::string file = VQContainerFileName::checkOutTemporaryNameWithExtension("qxbin");
    if (!content.writeContentFile(file)) return nullptr;
    return VQContainerFileName::createWithTemporaryFile(file);
}

void KRDataColumnJSONFetch::main() {
    // A converter works on a file path, so a web address is read as text even when a converter is
    // set.
    if (converter_ && !isWebAddress(urlForJSON_)) {
        // A converter that gives nothing hands none to the group.
        auto entry = std::make_shared<KRDataColumnJSONCache>();
        entry->cacheKey = urlForJSON_ + arguments_;
        entry->resultFile = parseUsingConverter(*converter_, urlForJSON_);
        // Here a failure sends no entry at all, unlike the text path below.
        sendParentInformation(entry->resultFile ? std::move(entry) : nullptr);
        return;
    }
    auto text = readSource();
    if (!text) {
        VQMessageCenter::addMessage("Could not read \"" + platform::Http::withoutCredentials(urlForJSON_) + "\"");
        sendParentInformation(nullptr);
        return;
    }
    auto entry = std::make_shared<KRDataColumnJSONCache>();
    entry->cacheKey = urlForJSON_ + arguments_;
    entry->resultFile = createFile(*text);
    if (!entry->resultFile)
        VQMessageCenter::addMessageLongVersion(
            "The content of \"" + platform::Http::withoutCredentials(urlForJSON_) + "\" could not be read as a table",
            platform::PropertyListJSON::lastError());
    // The entry goes out even without a result file, so the receiver can tell a source that was
    // read but is no table from one that could not be read.
    sendParentInformation(std::move(entry));
}

void KRDataColumnJSONFetch::sendParentInformation(std::shared_ptr<KRDataColumnJSONCache> entry) {
    // Waiting for the block keeps this object in use by its own running call, which the captured
    // this relies on.
    platform::RunLoop::main().performAndWait([this, entry = std::move(entry)] {
        Receiver receiver;
        {
            std::lock_guard lock(mutex_);
            // The receiver is copied under the lock and called after its release, so it may itself
            // call disconnectFromParent without meeting a held lock.
            receiver = receiver_;
        }
        if (receiver) receiver(entry);
    });
}

// Does not stop a running fetch; it only takes away the receiver, and the result is then dropped.
void KRDataColumnJSONFetch::disconnectFromParent() {
    std::lock_guard lock(mutex_);
    receiver_ = nullptr;
}
