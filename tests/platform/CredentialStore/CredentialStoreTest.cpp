/*
 * Runs the credential stores through storing, finding, replacing and removing secrets that are
 * keyed by service and account. The memory and file stores share one parameterized test, and
 * further tests cover the file's permissions, its refusal when damaged, and the replaceable shared
 * store. The last test starts a private session bus with a keyring daemon and exchanges secrets
 * with secret-tool in both directions.
 */
#include "platform/CredentialStore/CredentialStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "tests/support/BackgroundProcess.h"
#include "tests/support/TestSupport.h"

using platform::CredentialStore;

namespace {

// The name becomes part of the test name and of the scratch directory, so it has to keep to
// letters, digits and underscores. The factory gets that directory, which the memory store
// ignores.
struct Backend {
    const char* name;
    std::function<std::unique_ptr<CredentialStore>(const std::filesystem::path& dir)> make;
};

class CredentialBackends : public ::testing::TestWithParam<Backend> {};

TEST_P(CredentialBackends, StoresFindsReplacesAndRemovesByServiceAndAccount) {
    auto dir = ambrel_test::freshDir(std::string("cred-") + GetParam().name);
    auto store = GetParam().make(dir);
    EXPECT_FALSE(store->find("https://a.example/link.php", "bob"));
    ASSERT_TRUE(store->store("https://a.example/link.php", "bob", "s3cret:with=odd&chars"));
    // An empty account is a key of its own, not a wildcard: it must neither replace bob's entry
    // nor be returned for it.
    ASSERT_TRUE(store->store("https://a.example/link.php", "", "admin secret"));
    ASSERT_TRUE(store->store("https://b.example/link.php", "bob", "other"));
    EXPECT_EQ(store->find("https://a.example/link.php", "bob"), "s3cret:with=odd&chars");
    EXPECT_EQ(store->find("https://a.example/link.php", ""), "admin secret");
    EXPECT_EQ(store->find("https://b.example/link.php", "bob"), "other");

    // Storing under an existing pair replaces the secret, so the single remove below leaves
    // nothing of the older one to be found.
    ASSERT_TRUE(store->store("https://a.example/link.php", "bob", "new"));
    EXPECT_EQ(store->find("https://a.example/link.php", "bob"), "new");
    EXPECT_TRUE(store->remove("https://a.example/link.php", "bob"));
    // The second removal reports false because there is nothing left to remove.
    EXPECT_FALSE(store->remove("https://a.example/link.php", "bob"));
    EXPECT_FALSE(store->find("https://a.example/link.php", "bob"));
    EXPECT_EQ(store->find("https://b.example/link.php", "bob"), "other");
}

INSTANTIATE_TEST_SUITE_P(
    All, CredentialBackends,
    ::testing::Values(
        Backend{"memory", [](const std::filesystem::path&) { return CredentialStore::makeMemoryStore(); }},
        Backend{"file",
                [](const std::filesystem::path& dir) { return CredentialStore::makeFileStore(dir / "secrets.plist"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileCredentialStore, FileIsOwnerOnlyAndSurvivesANewStore) {
    auto dir = ambrel_test::freshDir("cred-file-mode");
    const auto file = dir / "secrets.plist";
    // This store is a temporary and is gone after the statement, so the lookup at the end, through
    // another store, can only be answered from the file.
    ASSERT_TRUE(CredentialStore::makeFileStore(file)->store("svc", "ann", "pw"));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits that stat returns along with the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(CredentialStore::makeFileStore(file)->find("svc", "ann"), "pw");
}

TEST(FileCredentialStore, RefusesAFileOthersMayReadAndADamagedFile) {
    auto dir = ambrel_test::freshDir("cred-file-refuse");
    const auto file = dir / "secrets.plist";
    auto store = CredentialStore::makeFileStore(file);
    ASSERT_TRUE(store->store("svc", "ann", "pw"));
    ::chmod(file.c_str(), 0644);
    // The entry is still in the file, but with mode 0644 the store refuses to read it. Storing is
    // refused as well, and gives the reason.
    EXPECT_FALSE(store->find("svc", "ann"));
    std::string why;
    EXPECT_FALSE(store->store("svc", "bob", "x", &why));
    EXPECT_NE(why.find("read by others"), std::string::npos) << why;

    // Writing over the file keeps its mode of 0644. It has to go back to 0600 before the next
    // call, or the refusal would again be about permissions and not about the contents.
    std::ofstream(file) << "not a property list";
    ::chmod(file.c_str(), 0600);
    EXPECT_FALSE(store->store("svc", "bob", "x", &why));
    EXPECT_NE(why.find("damaged"), std::string::npos) << why;
    // The damaged file is not replaced by a store that would lose its entries.
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "not a property list");
}

TEST(SharedCredentialStore, IsAMemoryStoreUntilReplaced) {
    // Passing null puts an empty memory store in place, so the test does not depend on what was
    // shared before.
    CredentialStore::setShared(nullptr);
    ASSERT_TRUE(CredentialStore::shared().store("svc", "u", "p"));
    EXPECT_EQ(CredentialStore::shared().find("svc", "u"), "p");
    auto dir = ambrel_test::freshDir("cred-shared");
    CredentialStore::setShared(CredentialStore::makeFileStore(dir / "s.plist"));
    // The entry stayed behind in the memory store; replacing the shared store does not carry
    // entries over.
    EXPECT_FALSE(CredentialStore::shared().find("svc", "u"));
    // Drops the file store, so that code running later in this process does not write into this
    // test's directory.
    CredentialStore::setShared(nullptr);
}

// The real Secret Service: gnome-keyring on a private session bus with a
// temporary HOME; secret-tool reads back what we stored and the other way.
TEST(SecretServiceStore, StoresIntoGnomeKeyringAndReadsWhatSecretToolStored) {
    auto dir = ambrel_test::freshDir("cred-keyring");
    std::filesystem::create_directories(dir / "home");
    std::filesystem::create_directories(dir / "run");
    // The runtime directory is meant to belong to its user alone, so access for group and others
    // is taken away before the bus and the daemon use it.
    std::filesystem::permissions(dir / "run", std::filesystem::perms::owner_all);
    const std::string d = dir.string();
    const std::string env = "HOME=" + d + "/home XDG_RUNTIME_DIR=" + d + "/run ";
    // The daemon reads the keyring password from standard input. The bus address goes to a
    // temporary name first and is then renamed, so once addr exists it is complete. The endless
    // sleep keeps the session open, since dbus-run-session shuts its bus down when the command it
    // runs ends.
    ambrel_test::BackgroundProcess bus(
        env + "dbus-run-session -- sh -c 'printf pw | gnome-keyring-daemon --unlock --components=secrets "
              ">/dev/null 2>&1; echo \"$DBUS_SESSION_BUS_ADDRESS\" > " + d + "/addr.tmp; mv " + d +
        "/addr.tmp " + d + "/addr; while :; do sleep 1; done' 2>/dev/null");
    ASSERT_TRUE(bus.waitUntil([&] { return std::filesystem::exists(dir / "addr"); }))
        << "dbus-run-session or gnome-keyring-daemon is missing";
    std::ifstream in(dir / "addr");
    std::string address;
    std::getline(in, address);
    ASSERT_FALSE(address.empty());
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    // The quotes keep the shell from interpreting characters in the address, such as a semicolon
    // between alternatives.
    const std::string tool = env + "DBUS_SESSION_BUS_ADDRESS='" + address + "' secret-tool ";

    // Made only after the bus address is in this process's environment, so that the store reaches
    // the private bus and not the user's own session.
    auto store = CredentialStore::makeSecretServiceStore();
    std::string why;
    ASSERT_TRUE(store->store("http://127.0.0.1/link.php", "bob", "shared secret", &why)) << why;
    // The lookup names the attributes service and account, so it succeeds only if our store files
    // its items under just these names.
    auto lookup = ambrel_test::run(tool + "lookup service http://127.0.0.1/link.php account bob");
    EXPECT_EQ(lookup.status, 0) << lookup.output;
    EXPECT_EQ(lookup.output, "shared secret");

    // Uses printf because echo would add a newline, which would become part of the secret.
    auto stored = ambrel_test::run("printf other | " + tool +
                                   "store --label=x service http://127.0.0.1/link.php account ann");
    ASSERT_EQ(stored.status, 0) << stored.output;
    EXPECT_EQ(store->find("http://127.0.0.1/link.php", "ann"), "other");
    // This account shares its service with two stored entries, so a search by service alone would
    // wrongly find one.
    EXPECT_FALSE(store->find("http://127.0.0.1/link.php", "carl"));
    EXPECT_TRUE(store->remove("http://127.0.0.1/link.php", "bob"));
    EXPECT_FALSE(store->find("http://127.0.0.1/link.php", "bob"));
}

}  // namespace
