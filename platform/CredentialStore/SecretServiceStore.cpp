// The Secret Service backend over libsecret's synchronous calls. Items carry
// the attributes "service" and "account"; the schema name is not matched on
// look-up, so items written by other tools with these attributes are found.
#include <libsecret/secret.h>

#include "platform/CredentialStore/CredentialStore.h"

namespace platform {

namespace {

// One static schema serves store, look-up and removal, so all three agree on the attribute names
// and types. The entry with a null name ends the attribute list.
const SecretSchema* schema() {
    static const SecretSchema s = {
        "org.ambrel.Credential",
        SECRET_SCHEMA_DONT_MATCH_NAME,
        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &s;
}

// Takes ownership of error and frees it, so the caller must not use it afterwards; the message is
// copied first because it belongs to the error. Null is accepted and gives "unknown failure".
std::string takeError(GError* error) {
    std::string text = error && error->message ? error->message : "unknown failure";
    if (error) g_error_free(error);
    return text;
}

class SecretServiceStore final : public CredentialStore {
public:
    explicit SecretServiceStore(std::string label) : label_(std::move(label)) {}

    bool store(const std::string& service, const std::string& account, const std::string& secret,
               std::string* error) override {
        GError* failure = nullptr;
        // Only for people browsing their keyring; look-ups go by the attributes. With the label
        // "Ambrel", account "ann" and service "example" it reads "Ambrel: ann @ example".
        const std::string label = label_ + ": " + account + " @ " + service;
        // The first nullptr is the cancellable: none is given, so the call waits for its answer.
        // Attributes follow as name and value pairs, and the last nullptr ends them; without it
        // the callee would read past the arguments.
        const gboolean ok = secret_password_store_sync(
            schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr, &failure,
            "service", service.c_str(), "account", account.c_str(), nullptr);
        // A refusal without an error object still fails, with takeError's default text as the
        // reason.
        if (!ok || failure) {
            const std::string why = takeError(failure);
            if (error) *error = "the Secret Service refused the secret: " + why;
            return false;
        }
        return true;
    }

    std::optional<std::string> find(const std::string& service, const std::string& account) override {
        GError* failure = nullptr;
        // The returned string belongs to the caller and must go back through secret_password_free,
        // which also clears the memory, rather than g_free.
        gchar* found = secret_password_lookup_sync(schema(), nullptr, &failure, "service",
                                                   service.c_str(), "account", account.c_str(), nullptr);
        if (failure) {
            // Called only to free the error; its text is dropped because find has no way to report
            // a reason.
            takeError(failure);
            if (found) secret_password_free(found);
            return std::nullopt;
        }
        // Null without an error means that no item matched.
        if (!found) return std::nullopt;
        // Copied before the release, since found is gone after the next line.
        std::string secret(found);
        secret_password_free(found);
        return secret;
    }

    bool remove(const std::string& service, const std::string& account) override {
        GError* failure = nullptr;
        // False without an error means that nothing matched, so only a real removal answers true.
        const gboolean removed = secret_password_clear_sync(
            schema(), nullptr, &failure, "service", service.c_str(), "account", account.c_str(), nullptr);
        if (failure) {
            takeError(failure);
            return false;
        }
        return removed != 0;
    }

private:
    std::string label_;
};

}  // namespace

// The label is copied into the store, and the Secret Service is not contacted until the first
// call.
std::unique_ptr<CredentialStore> CredentialStore::makeSecretServiceStore(const std::string& label) {
    return std::make_unique<SecretServiceStore>(label);
}

}  // namespace platform
