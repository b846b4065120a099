// Reading property lists within bounded memory and time: shared objects that
// expand far beyond the input, allocation failures, long arrays.
#include "platform/PropertyList/BinaryPlistScan.h"
#include "platform/PropertyList/KeyedArchive.h"
#include "platform/PropertyList/PropertyListCodec.h"

#include "tests/platform/PropertyList/BinaryPlistFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PLIST_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define PLIST_TEST_ASAN 1
#endif
#endif

// Allocation failures on demand: while tFailAfter is not negative, it counts
// the allocations of this thread down, and the one that finds it at 0 throws
// std::bad_alloc (one failure per setting).
namespace {
thread_local long tFailAfter = -1;
}

#if defined(__GNUC__) && !defined(__clang__)
// GCC sees the free() below meet memory of the operator new above once both
// are inlined, and takes the pair for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    if (tFailAfter >= 0 && tFailAfter-- == 0) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The no-throw form too (the JSON reader's library allocates with it): left
// to the runtime, its memory would come back through the free() below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using namespace plist_fixtures;
using PL = platform::PropertyList;
using Clock = std::chrono::steady_clock;

bool mentions(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Runs `check` in a child process whose address space is limited to 4 GiB,
// so that a read that expands without bound fails there rather than taking
// the machine's memory; answers what the check reported, or how the child
// died. Address and thread sanitizers reserve far more address space than
// that up front, so under them the child runs without the limit.
std::string inLimitedChild(const std::function<std::string()>& check) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    const pid_t pid = ::fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        ::close(fds[0]);
        std::string report;
#ifndef PLIST_TEST_ASAN
        const rlim_t fourGiB = rlim_t(4) << 30;
        const rlimit limit{fourGiB, fourGiB};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) report = "setrlimit failed";
#endif
        if (report.empty()) {
            try {
                report = check();
            } catch (const std::exception& e) {
                report = std::string("an exception left the codec: ") + e.what();
            }
        }
        size_t done = 0;
        while (done < report.size()) {
            ssize_t n = ::write(fds[1], report.data() + done, report.size() - done);
            if (n <= 0) break;
            done += size_t(n);
        }
        ::_exit(report.empty() ? 0 : 1);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) report.append(buffer, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) report += " (the child died of signal " + std::to_string(WTERMSIG(status)) + ")";
    else if (report.empty() && WEXITSTATUS(status) != 0) report = "the child failed without a report";
    return report;
}

// Refused, quickly, with a message about the expansion; empty when so.
std::string refusedForExpanding(const std::vector<uint8_t>& bytes, const std::string& name) {
    const auto start = Clock::now();
    const bool read = platform::PropertyListCodec::fromData(bytes).has_value();
    const std::string why = platform::PropertyListCodec::lastError();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (read) return name + " was read\n";
    if (!mentions(why, "expand")) return name + " was refused for another reason: " + why + "\n";
    if (seconds > 1.0) return name + " took " + std::to_string(seconds) + " s\n";
    return std::string();
}

TEST(PropertyListCodecLimits, SharedObjectsExpandingPastTheInputSizeAreRefused) {
    // Arrays each holding the next twice, and dictionaries using the next as
    // key and value, 20 to 60 levels deep: 2^21 to 2^61 values from 100 to
    // 500 bytes. The smallest once took 320 MB and 4 seconds, 24 levels ended
    // the process with std::bad_alloc.
    const std::string report = inLimitedChild([] {
        std::string failures;
        for (int depth = 20; depth <= 60; ++depth) {
            const std::string level = std::to_string(depth) + " levels";
            failures += refusedForExpanding(nestedBinary(depth, 2, 1), "1-byte arrays, " + level);
            failures += refusedForExpanding(nestedBinary(depth, 2, 4), "4-byte arrays, " + level);
            failures += refusedForExpanding(sharedKeyBinary(depth, 1), "1-byte keys, " + level);
        }
        return failures;
    });
    EXPECT_EQ(report, "");
}

// Arrays each holding the next twice, down to one data object of `blobBytes`.
std::vector<uint8_t> sharedBlobBinary(int depth, size_t blobBytes) {
    std::vector<std::vector<uint8_t>> objects;
    for (int i = 0; i < depth; ++i) objects.push_back(container(0xA0, {uint64_t(i + 1), uint64_t(i + 1)}, 4, 2));
    std::vector<uint8_t> data = {0x4F, 0x13};
    const auto count = bigEndian(blobBytes, 8);
    data.insert(data.end(), count.begin(), count.end());
    data.resize(data.size() + blobBytes, 0x55);
    objects.push_back(data);
    return binaryPlist(objects, 4);
}

TEST(PropertyListCodecLimits, SharedDataExpandingPastItsByteBoundIsRefused) {
    // A 2,000-byte blob under 16 levels is 131,071 values, well within the
    // values' bound of a 2 KB file, but 131 MB of data; under 22 levels 8 GB,
    // which took minutes and all the memory there was.
    const std::string report = inLimitedChild([] {
        std::string failures;
        for (int depth : {16, 22}) {
            failures += refusedForExpanding(sharedBlobBinary(depth, 2000), std::to_string(depth) + " levels");
            if (!mentions(platform::PropertyListCodec::lastError(), "bytes of data and text"))
                failures += "no word of the data's bytes: " + platform::PropertyListCodec::lastError() + "\n";
        }
        return failures;
    });
    EXPECT_EQ(report, "");
    // 10 levels, 2 MB of copies of the blob from a 2 KB file, read; so does a
    // blob of 5 MB that nothing shares.
    auto shared = platform::PropertyListCodec::fromBinary(sharedBlobBinary(10, 2000));
    ASSERT_TRUE(shared) << platform::PropertyListCodec::lastError();
    EXPECT_EQ(shared->size(), 2u);
    auto alone = platform::PropertyListCodec::fromBinary(sharedBlobBinary(0, size_t(5) << 20));
    ASSERT_TRUE(alone) << platform::PropertyListCodec::lastError();
    EXPECT_EQ(platform::PropertyListCodec::maxBinaryExpandedBytes(0), uint64_t(64) << 20);
    EXPECT_EQ(platform::PropertyListCodec::maxBinaryExpandedBytes(size_t(32) << 20), uint64_t(512) << 20);
    EXPECT_EQ(platform::PropertyListCodec::maxBinaryExpandedBytes(size_t(100) << 20), uint64_t(1) << 30);
    EXPECT_EQ(platform::PropertyListCodec::maxBinaryExpandedBytes(size_t(2) << 30), uint64_t(2) << 30);
}

TEST(PropertyListCodecLimits, TheBoundGrowsWithTheInputUpToAnAbsoluteCap) {
    EXPECT_EQ(platform::PropertyListCodec::maxBinaryValues(0), 0u);
    EXPECT_EQ(platform::PropertyListCodec::maxBinaryValues(131), 131u * 4096u);
    EXPECT_EQ(platform::PropertyListCodec::maxBinaryValues(976), 976u * 4096u);
    EXPECT_EQ(platform::PropertyListCodec::maxBinaryValues(977), 4'000'000u);
    EXPECT_EQ(platform::PropertyListCodec::maxBinaryValues(size_t(1) << 31), 4'000'000u);

    // 22 levels make 2^23 - 1 values; padded to 2 KB the file may hold 8 M
    // by its size, but the cap of 4 M refuses it (it once took 1.3 GB).
    const auto padded = nestedBinary(22, 2, 1, 2000);
    ASSERT_GT(padded.size(), 2000u);
    ASSERT_GE(padded.size() * 4096, (uint64_t(1) << 23));
    EXPECT_EQ(refusedForExpanding(padded, "padded"), "");
    EXPECT_TRUE(mentions(platform::PropertyListCodec::lastError(), "4000000"));

    // Just within the bound of its size a file reads: 2^17 - 1 values from
    // 16 levels in 88 bytes (88 * 4096 = 360,448).
    const auto within = nestedBinary(16, 2, 1);
    ASSERT_LT(uint64_t(1) << 17, within.size() * 4096);
    auto value = platform::PropertyListCodec::fromBinary(within);
    ASSERT_TRUE(value) << platform::PropertyListCodec::lastError();
    EXPECT_EQ(platform::PropertyListCodec::lastError(), "");
    EXPECT_EQ(platform::checkBinaryPlistTree(within.data(), within.size(), 512, (uint64_t(1) << 17) - 2),
              platform::BinaryPlistTree::TooLarge);
}

TEST(PropertyListCodecLimits, RowsSharedLikeAWriterSharesThemRead) {
    // A table whose 1,000 rows are one shared row of 300 integers (a writer
    // that shares equal containers writes it so): 301,001 values from about
    // 3 KB, a hundred per byte.
    std::vector<std::vector<uint8_t>> objects;
    objects.push_back({0xAF, 0x11, 0x03, 0xE8});
    for (int i = 0; i < 1000; ++i) objects[0].insert(objects[0].end(), {0x00, 0x01});
    objects.push_back({0xAF, 0x11, 0x01, 0x2C});
    for (int i = 0; i < 300; ++i) objects[1].insert(objects[1].end(), {0x00, 0x02});
    objects.push_back({0x10, 0x07});
    const auto bytes = binaryPlist(objects, 2);
    auto value = platform::PropertyListCodec::fromBinary(bytes);
    ASSERT_TRUE(value) << platform::PropertyListCodec::lastError();
    ASSERT_EQ(value->size(), 1000u);
    EXPECT_EQ(value->asArray()[999].size(), 300u);
    EXPECT_EQ(value->asArray()[999].asArray()[299].asInteger(), 7);
}

TEST(PropertyListCodecLimits, RefusalsSayWhy) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* says;
    };
    std::vector<uint8_t> deep = nestedBinary(600);
    std::vector<uint8_t> selfHolding = binaryPlist({{0xA1, 0, 0, 0, 0}});
    std::vector<uint8_t> nul = binaryPlist({{0x52, 'a', 0}});
    std::string xml = "<plist><array></dict></plist>";
    const std::vector<Case> cases = {
        {deep, "nested more than 512 levels"},
        {selfHolding, "inside itself"},
        {nul, "NUL"},
        {std::vector<uint8_t>(xml.begin(), xml.end()), "not a valid XML property list"},
        {{}, "empty"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(platform::PropertyListCodec::fromData(c.bytes)) << c.says;
        EXPECT_TRUE(mentions(platform::PropertyListCodec::lastError(), c.says)) << platform::PropertyListCodec::lastError();
    }
    EXPECT_TRUE(platform::PropertyListCodec::fromXML("<plist><true/></plist>"));
    EXPECT_EQ(platform::PropertyListCodec::lastError(), "");
    EXPECT_FALSE(platform::PropertyListCodec::readFile("/nonexistent/file.plist"));
    EXPECT_TRUE(mentions(platform::PropertyListCodec::lastError(), "Could not open the file \"/nonexistent/file.plist\""));
}

PL sampleValue() {
    PL row = PL::array({PL::integer(1), PL::real(2.5), PL::string("a text longer than any short string"),
                        PL::data(std::vector<uint8_t>(40, 7)), PL::boolean(true), PL::date(1000.0)});
    return PL::dictionary({{"rows", PL::array({row, row})},
                           {"name", PL::string("allocation failures")},
                           {"nested", PL::dictionary({{"k", PL::array({PL::dictionary()})}})}});
}

// Calls `work` with the k-th allocation failing, for k = 0, 1, ... until it
// succeeds without a failure: each failed call must answer `failedCheck`
// true and say it ran out of memory; nothing may be thrown.
template <class Work, class FailedCheck>
int failEachAllocation(Work work, FailedCheck failedCheck, const char* doing) {
    for (long k = 0; k < 100000; ++k) {
        tFailAfter = k;
        bool failed = false;
        try {
            failed = failedCheck(work());
        } catch (...) {
            tFailAfter = -1;
            ADD_FAILURE() << "an exception left the codec at allocation " << k;
            return -1;
        }
        const bool injected = tFailAfter < 0;
        tFailAfter = -1;
        if (!injected) {
            EXPECT_FALSE(failed) << "failed without an allocation failure";
            return int(k);
        }
        EXPECT_TRUE(failed) << "allocation " << k << " failed, the call succeeded";
        EXPECT_EQ(platform::PropertyListCodec::lastError(), std::string("Not enough memory to ") + doing +
                                                      " the property list.")
            << "allocation " << k;
    }
    ADD_FAILURE() << "never succeeded";
    return -1;
}

TEST(PropertyListCodecLimits, AllocationFailuresNeverLeaveTheCodecs) {
    const PL value = sampleValue();
    const auto binary = platform::PropertyListCodec::toBinary(value);
    const std::string xml = platform::PropertyListCodec::toXML(value);
    ASSERT_FALSE(binary.empty());
    ASSERT_FALSE(xml.empty());
    auto none = [](const std::optional<PL>& v) { return !v.has_value(); };
    EXPECT_GT(failEachAllocation([&] { return platform::PropertyListCodec::fromBinary(binary); }, none, "read"), 10);
    EXPECT_GT(failEachAllocation([&] { return platform::PropertyListCodec::fromXML(xml); }, none, "read"), 10);
    EXPECT_GT(failEachAllocation([&] { return platform::PropertyListCodec::toBinary(value); },
                                 [](const std::vector<uint8_t>& b) { return b.empty(); }, "write"),
              0);
    EXPECT_GT(failEachAllocation([&] { return platform::PropertyListCodec::toXML(value); },
                                 [](const std::string& s) { return s.empty(); }, "write"),
              0);
    EXPECT_GT(failEachAllocation([&] { return platform::KeyedUnarchiver::fromData(binary); },
                                 [](const std::optional<platform::KeyedUnarchiver>& a) { return !a.has_value(); }, "read"),
              10);
}

TEST(PropertyListCodecLimits, LongArraysReadInLinearTime) {
    // Items were once fetched by index, each a walk from the array's start:
    // 200,000 integers took 36 s.
    // Built by hand: libplist's writer grows its buffer a page at a time,
    // which takes long under AddressSanitizer.
    const uint32_t count = 300000;
    std::vector<uint8_t> top = {0xAF, 0x12};
    for (uint8_t b : bigEndian(count, 4)) top.push_back(b);
    for (uint32_t i = 0; i < count; ++i)
        for (uint8_t b : bigEndian(1 + i % 1000, 4)) top.push_back(b);
    std::vector<std::vector<uint8_t>> objects = {top};
    for (int v = 0; v < 1000; ++v) objects.push_back({0x11, uint8_t(v >> 8), uint8_t(v)});
    const auto bytes = binaryPlist(objects, 4);
    const auto start = Clock::now();
    auto back = platform::PropertyListCodec::fromBinary(bytes);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 300000u);
    EXPECT_EQ(back->asArray()[299999].asInteger(), 999);
    EXPECT_LT(seconds, 20.0);
}

}  // namespace
