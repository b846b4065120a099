#pragma once
// Secrets kept outside documents, keyed by a service (a script address, a
// host) and an account (a user name). Three backends answer the same
// interface: the desktop's Secret Service through libsecret, a process-local
// memory store for tests and the batch mode, and a file that only its owner
// may read (0600) for machines without a Secret Service. Every call blocks
// the calling thread briefly; failures are answered, never thrown.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // Stores (or replaces) the secret of service and account. false, with a
    // reason in *error when given, when the backend refused.
    virtual bool store(const std::string& service, const std::string& account,
                       const std::string& secret, std::string* error = nullptr) = 0;
    // The stored secret, or nullopt when there is none (or the backend
    // cannot be reached).
    virtual std::optional<std::string> find(const std::string& service,
                                            const std::string& account) = 0;
    // Removes the secret; true when one was there.
    virtual bool remove(const std::string& service, const std::string& account) = 0;

    static std::unique_ptr<CredentialStore> makeMemoryStore();
    // A property-list file (created 0600, replaced atomically, refused when
    // others may read it).
    static std::unique_ptr<CredentialStore> makeFileStore(const std::filesystem::path& file);
    // The Secret Service of the session bus (items labelled label, attributes
    // "service" and "account" under the schema "org.ambrel.Credential").
    static std::unique_ptr<CredentialStore> makeSecretServiceStore(
        const std::string& label = "Ambrel");

    // The process-wide store the document's objects use: a memory store until
    // setShared is called (the application installs the Secret Service store
    // at start-up when a session bus is there).
    static CredentialStore& shared();
    static void setShared(std::unique_ptr<CredentialStore> store);
};

}  // namespace platform
