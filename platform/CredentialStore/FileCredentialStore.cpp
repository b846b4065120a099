// The 0600 file backend: one XML property list, a dictionary from service to
// a dictionary from account to secret. Every change rereads the file and
// writes a whole new version (atomically), so two processes that share the
// file lose no entry of the other's except in a simultaneous write.
#include "platform/CredentialStore/CredentialStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/Files/AtomicFile.h"
#include "platform/PropertyList/PropertyListCodec.h"

namespace platform {

namespace {

// 4 MiB (4194304 bytes). A file of exactly this size is still read; one byte more is refused
// before any of it is loaded.
constexpr size_t kMaxFileBytes = size_t{4} << 20;

// Each public call holds mutex_ from the read to the end of the write, so two threads using one
// object cannot overwrite each other's change. read() and write() take no lock themselves: they
// expect it held, and locking again there would deadlock, as std::mutex is not recursive.
class FileStore final : public CredentialStore {
public:
    explicit FileStore(std::filesystem::path file) : file_(std::move(file)) {}

    bool store(const std::string& service, const std::string& account, const std::string& secret,
               std::string* error) override {
        std::lock_guard lock(mutex_);
        std::string why;
        auto all = read(&why);
        // An unreadable or damaged file stops the call here, before write() could replace it with
        // a store holding only the new entry.
        if (!all) return fail(error, why);
        // Works on a copy of the service's dictionary, so its other accounts survive when the copy
        // is set back below. An unknown service starts empty, and an entry that is not a
        // dictionary is replaced by one.
        PropertyList forService = all->get(service) ? *all->get(service) : PropertyList::dictionary();
        if (!forService.isDictionary()) forService = PropertyList::dictionary();
        forService.set(account, PropertyList::string(secret));
        all->set(service, std::move(forService));
        if (!write(*all, &why)) return fail(error, why);
        return true;
    }

    std::optional<std::string> find(const std::string& service, const std::string& account) override {
        std::lock_guard lock(mutex_);
        auto all = read(nullptr);
        if (!all) return std::nullopt;
        const PropertyList* forService = all->get(service);
        // An unknown service, an unknown account and a value that is not a string all end as
        // nullopt, as does a file that read() refuses.
        const PropertyList* secret = forService ? forService->get(account) : nullptr;
        if (!secret || !secret->isString()) return std::nullopt;
        return secret->asString();
    }

    bool remove(const std::string& service, const std::string& account) override {
        std::lock_guard lock(mutex_);
        auto all = read(nullptr);
        if (!all) return false;
        // Points into all, so removing the account changes the tree that is written back below.
        PropertyList* forService = all->get(service);
        // Nothing to remove means no write, and the file stays as it was.
        if (!forService || !forService->remove(account)) return false;
        // The last account takes its service with it, so no empty dictionaries pile up in the
        // file.
        if (forService->size() == 0) all->remove(service);
        // True only once the new version is committed; a failed write answers false although the
        // entry was found.
        return write(*all, nullptr);
    }

private:
    // Always returns false, so a caller can pass on the reason and leave in one statement.
    static bool fail(std::string* error, const std::string& why) {
        if (error) *error = why;
        return false;
    }

    // The whole store; an empty dictionary when the file does not exist yet.
    std::optional<PropertyList> read(std::string* why) const {
        struct stat st {};
        if (::stat(file_.c_str(), &st) != 0) {
            // Only a missing file counts as an empty store. Any other stat error, such as a denied
            // directory, is a failure, so that store() does not take unreadable secrets for absent
            // ones.
            if (errno == ENOENT) return PropertyList::dictionary();
            if (why) *why = "cannot read " + file_.string() + ": " + std::strerror(errno);
            return std::nullopt;
        }
        // 077 masks every group and other permission bit: 0600 gives 0 and passes, 0640 gives 040
        // and is refused. The owner must also be the real user of this process.
        if ((st.st_mode & 077) != 0 || st.st_uid != ::getuid()) {
            if (why) *why = "the credential file " + file_.string() + " may be read by others";
            return std::nullopt;
        }
        if (static_cast<size_t>(st.st_size) > kMaxFileBytes) {
            if (why) *why = "the credential file " + file_.string() + " is too large";
            return std::nullopt;
        }
        std::ifstream in(file_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A stream that failed to open is neither good nor at its end, so that case is caught here
        // too.
        if (!in.good() && !in.eof()) {
            if (why) *why = "cannot read " + file_.string();
            return std::nullopt;
        }
        auto value = PropertyListCodec::fromXML(text.str());
        if (!value || !value->isDictionary()) {
            if (why) *why = "the credential file " + file_.string() + " is damaged";
            return std::nullopt;
        }
        return value;
    }

    // Replaces the whole file with all. Each early return comes before commit() has succeeded, and
    // the reason is copied out while the AtomicFile still exists.
    bool write(const PropertyList& all, std::string* why) const {
        AtomicFile out(file_.string());
        if (!out.isOpen()) {
            if (why) *why = out.error();
            return false;
        }
        // Before the first byte: the new version must never be readable by others.
        if (::fchmod(out.descriptor(), 0600) != 0) {
            if (why) *why = std::string("cannot protect the credential file: ") + std::strerror(errno);
            return false;
        }
        const std::string text = PropertyListCodec::toXML(all);
        // The order matters: commit() is reached only when the whole text was written.
        if (!out.write(text.data(), text.size()) || !out.commit()) {
            if (why) *why = out.error();
            return false;
        }
        return true;
    }

    std::filesystem::path file_;
    // Serialises calls on this object only; another FileStore on the same path has its own mutex.
    std::mutex mutex_;
};

}  // namespace

// Touches no file: a missing, damaged or refused file shows only when the store is first used.
std::unique_ptr<CredentialStore> CredentialStore::makeFileStore(const std::filesystem::path& file) {
    return std::make_unique<FileStore>(file);
}

}  // namespace platform
