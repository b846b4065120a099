// Hostile archives made here with Debian's Python: a zip bomb, a zip whose
// entry declares far more than it holds, GNU sparse tars, archives with too
// many entries and archives that name themselves.
#include "platform/Archive/Archive.h"
#include "platform/Settings/Settings.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using R = platform::Archive::Refusal;

const char* const kMakeArchives = R"PY(
import io, struct, sys, tarfile, zipfile
out = sys.argv[1]

# 100 MiB of zeros in a zip of about 100 KB.
with zipfile.ZipFile(out + "/bomb.zip", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    with z.open("zeros.bin", "w") as f:
        chunk = bytes(1 << 20)
        for _ in range(100):
            f.write(chunk)

# One byte of data behind an entry that declares 4 GiB - 2 (local header and
# central directory agree).
buf = io.BytesIO()
with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("big.bin", b"x")
data = bytearray(buf.getvalue())
struct.pack_into("<I", data, 22, 0xFFFFFFFE)
cd = data.find(b"PK\x01\x02")
struct.pack_into("<I", data, cd + 24, 0xFFFFFFFE)
open(out + "/liar.zip", "wb").write(data)

def octal(n, width):
    return ("%0*o" % (width - 1, n)).encode() + b"\0"

def number(n, width):  # base-256 where octal does not fit, as GNU tar writes it
    return octal(n, width) if n < 8 ** (width - 1) else bytes([0x80]) + n.to_bytes(width - 1, "big")

# An old-style GNU sparse member: the data regions' bytes are stored one after
# the other, the map and the real size are in the header.
def sparse(name, regions, realsize, payload):
    h = bytearray(512)
    h[0:len(name)] = name.encode()
    h[100:108] = octal(0o644, 8)
    h[108:116] = octal(0, 8)
    h[116:124] = octal(0, 8)
    h[124:136] = number(len(payload), 12)
    h[136:148] = octal(0, 12)
    h[156:157] = b"S"
    h[257:265] = b"ustar  \0"
    for i, (offset, size) in enumerate(regions):
        h[386 + 24 * i:398 + 24 * i] = number(offset, 12)
        h[398 + 24 * i:410 + 24 * i] = number(size, 12)
    h[483:495] = number(realsize, 12)
    h[148:156] = b" " * 8
    h[148:156] = ("%06o" % sum(h)).encode() + b"\0 "
    return bytes(h) + payload + bytes((512 - len(payload) % 512) % 512)

with open(out + "/sparse-huge.tar", "wb") as f:
    f.write(sparse("huge.bin", [(0, 5)], 1 << 40, b"hello") + bytes(1024))
with open(out + "/sparse-small.tar", "wb") as f:
    f.write(sparse("small.bin", [(0, 5), (524288, 5)], 1 << 20, b"helloworld") + bytes(1024))

with zipfile.ZipFile(out + "/six.zip", "w") as z:
    for i in range(6):
        z.writestr("d/f%d.txt" % i, "file %d" % i)

# Archives that name themselves (and the hard link made beside them).
with zipfile.ZipFile(out + "/self/self.zip", "w") as z:
    z.writestr("self.zip", "replaced")
    z.writestr("copy.zip", "replaced")
    z.writestr("other.txt", "other")
with tarfile.open(out + "/self/self.tar", "w") as t:
    link = tarfile.TarInfo("self.tar")
    link.type = tarfile.SYMTYPE
    link.linkname = "other.txt"
    t.addfile(link)
    info = tarfile.TarInfo("x.txt")
    info.size = 1
    t.addfile(info, io.BytesIO(b"x"))
)PY";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ArchiveLimitsTest : public ::testing::Test {
protected:
    // The archives are made once for all tests.
    static void SetUpTestSuite() {
        made_ = ambrel_test::freshDir("archive-limits-made");
        fs::create_directories(made_ / "self");
        std::ofstream(made_ / "make.py") << kMakeArchives;
        if (!fs::exists("/usr/bin/python3")) return;
        std::string command = "/usr/bin/python3 '" + (made_ / "make.py").string() + "' '" + made_.string() + "'";
        int status = std::system(command.c_str());
        madeOK_ = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    void SetUp() override {
        ASSERT_TRUE(fs::exists("/usr/bin/python3")) << "/usr/bin/python3 is missing: run scripts/install-deps";
        ASSERT_TRUE(madeOK_) << "the Python script that makes the test archives failed";
        platform::Settings::resetForTesting();
        dir = ambrel_test::freshDir("archive-limits-" + std::string(
            ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override { platform::Settings::resetForTesting(); }

    static fs::path archive(const std::string& name) { return made_ / name; }
    static inline fs::path made_;
    static inline bool madeOK_ = false;
    fs::path dir;
};

TEST_F(ArchiveLimitsTest, DefaultLimitsAndTheSettingsThatReplaceThem) {
    platform::Archive::Limits defaults = platform::Archive::configuredLimits();
    EXPECT_EQ(defaults.maxTotalBytes, int64_t{4} << 30);
    EXPECT_EQ(defaults.maxEntries, 100000);
    EXPECT_EQ(defaults.maxRatio, 200.0);

    platform::Settings::setNumber(platform::Archive::kMaxUnpackedBytesSetting, 1e12);
    platform::Settings::setNumber(platform::Archive::kMaxEntriesSetting, 7);
    platform::Settings::setNumber(platform::Archive::kMaxRatioSetting, 1000.5);
    platform::Archive::ExtractOptions options; // every extraction starts from the settings
    EXPECT_EQ(options.limits.maxTotalBytes, int64_t{1000000000000});
    EXPECT_EQ(options.limits.maxEntries, 7);
    EXPECT_EQ(options.limits.maxRatio, 1000.5);

    // Values that are not positive numbers leave the defaults.
    for (double bad : {0.0, -5.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        platform::Settings::setNumber(platform::Archive::kMaxUnpackedBytesSetting, bad);
        platform::Settings::setNumber(platform::Archive::kMaxRatioSetting, bad);
        EXPECT_EQ(platform::Archive::configuredLimits().maxTotalBytes, defaults.maxTotalBytes) << bad;
        EXPECT_EQ(platform::Archive::configuredLimits().maxRatio, defaults.maxRatio) << bad;
    }
    platform::Settings::setString(platform::Archive::kMaxEntriesSetting, "lots");
    EXPECT_EQ(platform::Archive::configuredLimits().maxEntries, defaults.maxEntries);
}

TEST_F(ArchiveLimitsTest, ZipBombIsRefusedUntilTheSettingAllowsIt) {
    auto refused = platform::Archive::extract(archive("bomb.zip"), dir / "a");
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.limitExceeded);
    EXPECT_NE(refused.error.find("times its own size"), std::string::npos) << refused.error;
    EXPECT_NE(refused.error.find(platform::Archive::kMaxRatioSetting), std::string::npos) << refused.error;
    EXPECT_TRUE(fs::is_empty(dir / "a"));

    platform::Settings::setNumber(platform::Archive::kMaxRatioSetting, 5000);
    auto allowed = platform::Archive::extract(archive("bomb.zip"), dir / "b");
    EXPECT_TRUE(allowed.ok) << allowed.error;
    EXPECT_EQ(fs::file_size(dir / "b" / "zeros.bin"), 100u << 20);
}

TEST_F(ArchiveLimitsTest, TooManyEntriesAreRefusedAndNothingStays) {
    platform::Settings::setNumber(platform::Archive::kMaxEntriesSetting, 5);
    auto refused = platform::Archive::extract(archive("six.zip"), dir / "a");
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.limitExceeded);
    EXPECT_NE(refused.error.find("5 entries"), std::string::npos) << refused.error;
    EXPECT_TRUE(fs::is_empty(dir / "a")) << "the folder \"d\" and its five files are removed again";
    EXPECT_TRUE(refused.extracted.empty());

    platform::Settings::setNumber(platform::Archive::kMaxEntriesSetting, 6);
    auto allowed = platform::Archive::extract(archive("six.zip"), dir / "b");
    EXPECT_TRUE(allowed.ok) << allowed.error;
    EXPECT_EQ(readFile(dir / "b" / "d" / "f5.txt"), "file 5");
}

// A listing stops at the limits an extraction would: a bomb, a header that
// declares too much and too many entries are refused with no entries kept.
TEST_F(ArchiveLimitsTest, ListingAppliesTheExtractionLimits) {
    struct Case {
        const char* archive;
        const char* error;
    } cases[] = {
        {"bomb.zip", "times its own size"},
        {"sparse-huge.tar", "allowed size of 4294967296 bytes"},
        {"liar.zip", "times its own size"},
    };
    for (const auto& c : cases) {
        auto listed = platform::Archive::list(archive(c.archive));
        EXPECT_FALSE(listed.ok) << c.archive;
        EXPECT_TRUE(listed.limitExceeded) << c.archive;
        EXPECT_NE(listed.error.find(c.error), std::string::npos) << c.archive << ": " << listed.error;
        EXPECT_TRUE(listed.entries.empty()) << c.archive;
    }
    platform::Settings::setNumber(platform::Archive::kMaxEntriesSetting, 5);
    auto six = platform::Archive::list(archive("six.zip"));
    EXPECT_TRUE(six.limitExceeded);
    EXPECT_NE(six.error.find("5 entries"), std::string::npos) << six.error;

    platform::Archive::Limits generous;
    generous.maxRatio = 5000;
    auto bomb = platform::Archive::list(archive("bomb.zip"), generous);
    ASSERT_TRUE(bomb.ok) << bomb.error;
    ASSERT_EQ(bomb.entries.size(), 1u);
    EXPECT_EQ(bomb.entries[0].size, int64_t{100} << 20);
    EXPECT_EQ(platform::Archive::list(archive("six.zip"), generous).entries.size(), 6u);
}

// Entries are staged and moved into place only once the archive is accepted:
// a refusal part-way with overwriting on replaces nothing and leaves nothing.
TEST_F(ArchiveLimitsTest, RefusalPartWayReplacesNothing) {
    const fs::path out = dir / "out";
    fs::create_directories(out / "d");
    std::ofstream(out / "d" / "f0.txt") << "mine 0";
    std::ofstream(out / "d" / "f4.txt") << "mine 4";
    // Cut short inside its fifth entry: read part-way, then damaged.
    const std::string whole = readFile(archive("six.zip"));
    std::ofstream(dir / "cut.zip", std::ios::binary) << whole.substr(0, whole.find("d/f4.txt") + 10);
    platform::Settings::setNumber(platform::Archive::kMaxEntriesSetting, 5);
    for (const fs::path& source : {archive("six.zip"), dir / "cut.zip"}) {
        SCOPED_TRACE(source.filename());
        auto r = platform::Archive::extract(source, out);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
        EXPECT_TRUE(r.extracted.empty());
        EXPECT_EQ(readFile(out / "d" / "f0.txt"), "mine 0");
        EXPECT_EQ(readFile(out / "d" / "f4.txt"), "mine 4");
        std::vector<std::string> left;
        for (const auto& e : fs::recursive_directory_iterator(out)) left.push_back(fs::relative(e.path(), out));
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"d", "d/f0.txt", "d/f4.txt"}));
    }
    // Accepted: every entry reaches its place, the files there replaced.
    platform::Settings::setNumber(platform::Archive::kMaxEntriesSetting, 6);
    auto r = platform::Archive::extract(archive("six.zip"), out);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.extracted.size(), 6u);
    EXPECT_EQ(readFile(out / "d" / "f0.txt"), "file 0");
    EXPECT_EQ(readFile(out / "d" / "f5.txt"), "file 5");
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
}

// The length an entry declares counts, not only the data that follows it.
TEST_F(ArchiveLimitsTest, DeclaredSizesCountBeforeAnythingIsWritten) {
    platform::Archive::ExtractOptions generous;
    generous.limits.maxTotalBytes = int64_t{1} << 50;
    generous.limits.maxRatio = 1e18;
    struct Case {
        const char* archive;
        bool useDefaults;
        const char* file;
        const char* error; // expected in the error text
        bool limit;
    } cases[] = {
        {"liar.zip", true, "big.bin", "times its own size", true},
        {"sparse-huge.tar", true, "huge.bin", "allowed size of 4294967296 bytes", true},
        {"liar.zip", false, "big.bin", "\"big.bin\": its data ends after 1 of its declared 4294967294 bytes", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        fs::path out = dir / std::to_string(n++);
        auto r = c.useDefaults ? platform::Archive::extract(archive(c.archive), out)
                               : platform::Archive::extract(archive(c.archive), out, generous);
        EXPECT_FALSE(r.ok) << c.archive;
        EXPECT_EQ(r.limitExceeded, c.limit) << c.archive;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.archive << ": " << r.error;
        EXPECT_FALSE(fs::exists(out / c.file)) << c.archive << ": no file of the declared length";
        if (!c.limit) {
            EXPECT_EQ(r.refused, (std::vector<platform::Archive::RefusedEntry>{{c.file, R::NotWritten}}));
        }
    }

    // A sparse member whose real size is small is still written whole, its
    // holes (the one at the end too) read as zeros.
    auto small = platform::Archive::extract(archive("sparse-small.tar"), dir / "small");
    ASSERT_TRUE(small.ok) << small.error;
    std::string content = readFile(dir / "small" / "small.bin");
    ASSERT_EQ(content.size(), 1u << 20);
    EXPECT_EQ(content.substr(0, 5), "hello");
    EXPECT_EQ(content.substr(524288, 5), "world");
    EXPECT_EQ(content.find_first_not_of('\0', 524293), std::string::npos);
}

// The archive is recognised as the same file whatever name reaches it: its
// own, a hard link beside it, or a symbolic link the caller unpacks through.
TEST_F(ArchiveLimitsTest, NeverWritesOverTheArchiveBeingRead) {
    fs::path self = dir / "self";
    fs::create_directories(self);
    fs::copy_file(archive("self/self.zip"), self / "self.zip");
    fs::copy_file(archive("self/self.tar"), self / "self.tar");
    fs::create_hard_link(self / "self.zip", self / "copy.zip");
    fs::create_symlink("self.zip", self / "alias.zip");
    const std::string zipBytes = readFile(self / "self.zip");
    const std::string tarBytes = readFile(self / "self.tar");

    for (const char* name : {"self.zip", "alias.zip"}) {
        auto r = platform::Archive::extract(self / name, self);
        EXPECT_TRUE(r.ok) << name << ": " << r.error;
        EXPECT_EQ(r.refused, (std::vector<platform::Archive::RefusedEntry>{{"self.zip", R::ArchiveItself},
                                                                  {"copy.zip", R::ArchiveItself}}))
            << name;
        EXPECT_EQ(r.extracted, (std::vector<std::string>{"other.txt"})) << name;
        EXPECT_EQ(readFile(self / "self.zip"), zipBytes) << name;
        EXPECT_EQ(readFile(self / "copy.zip"), zipBytes) << name;
    }
    EXPECT_EQ(readFile(self / "other.txt"), "other");

    // A link entry in place of the archive is refused the same way.
    auto tar = platform::Archive::extract(self / "self.tar", self);
    EXPECT_TRUE(tar.ok) << tar.error;
    EXPECT_EQ(tar.refused, (std::vector<platform::Archive::RefusedEntry>{{"self.tar", R::ArchiveItself}}));
    EXPECT_FALSE(fs::is_symlink(self / "self.tar"));
    EXPECT_EQ(readFile(self / "self.tar"), tarBytes);
    EXPECT_EQ(readFile(self / "x.txt"), "x");
}

} // namespace
