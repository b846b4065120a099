/*
 * Checks the file reader and the buffer codec against files packed by the gzip command line tool.
 * The fixture writes two texts and packs them into one file of two members, which the tests read
 * with several buffer sizes, damage in different ways, or decode in one call. In the last test the
 * direction is also turned round, and the tool unpacks what the codec wrote.
 */
#include "platform/Compression/GzipReader.h"

#include "platform/Compression/Compression.h"
#include "tests/platform/Compression/ToolRunner.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using compression_test::haveTool;
using compression_test::runTool;

// The stream is a temporary, so the file is flushed and closed when the statement ends, before a
// tool or a reader opens it.
void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string textOfLines(int first, int count) {
    std::string s;
    for (int i = first; i < first + count; ++i) s += "line " + std::to_string(i) + "\t" + std::to_string(i * 0.5) + "\n";
    return s;
}

// Reads until a call returns less than was asked for, so a short read has to mean the end or a
// failure. When the length is an exact multiple of the buffer, one more call returning 0 ends the
// loop. The buffer size must not be zero, as 0 < 0 would never end it.
std::string readWithBuffer(platform::GzipReader& reader, size_t bufferSize) {
    std::string out;
    std::string buffer(bufferSize, '\0');
    while (true) {
        size_t n = reader.read(buffer.data(), buffer.size());
        out.append(buffer.data(), n);
        if (n < bufferSize) break;
    }
    return out;
}

class GzipReaderTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can rely on both texts
    // and two.gz being there.
    void SetUp() override {
        ASSERT_TRUE(haveTool("gzip")) << "gzip is missing: run scripts/install-deps";
        dir = ambrel_test::freshDir("gzipreader");
        first = textOfLines(0, 50000);   // several input blocks
        second = textOfLines(50000, 10);
        writeFile(dir / "a.txt", first);
        writeFile(dir / "b.txt", second);
        ASSERT_TRUE(runTool("gzip -c " + (dir / "a.txt").string() + " > " + (dir / "two.gz").string()));
        // Appending with >> puts a second complete member, with its own header and trailer, behind
        // the first.
        ASSERT_TRUE(runTool("gzip -c " + (dir / "b.txt").string() + " >> " + (dir / "two.gz").string()));
    }
    std::filesystem::path dir;
    std::string first, second;
};

TEST_F(GzipReaderTest, ReadsConcatenatedMembersWithAnyBufferSize) {
    for (size_t bufferSize : {size_t(7), size_t(4096), size_t(1) << 20}) {
        platform::GzipReader reader;
        ASSERT_TRUE(reader.open(dir / "two.gz"));
        EXPECT_EQ(readWithBuffer(reader, bufferSize), first + second) << bufferSize;
        EXPECT_TRUE(reader.eof());
        EXPECT_FALSE(reader.failed()) << reader.error();
        // Reaching the end means that the packed file was used up as well, including the trailer
        // of the last member.
        EXPECT_EQ(reader.compressedBytesRead(), reader.compressedLength());
        // At the end nothing is written to the destination, so even a null pointer with a length
        // of 10 must give 0.
        EXPECT_EQ(reader.read(nullptr, 10), 0u); // stays at the end
    }
    // One byte at a time across a member boundary (a short file keeps it quick).
    ASSERT_TRUE(runTool("gzip -c " + (dir / "b.txt").string() + " > " + (dir / "b.gz").string()));
    ASSERT_TRUE(runTool("gzip -c " + (dir / "b.txt").string() + " >> " + (dir / "b.gz").string()));
    platform::GzipReader small;
    ASSERT_TRUE(small.open(dir / "b.gz"));
    EXPECT_EQ(readWithBuffer(small, 1), second + second);
    EXPECT_TRUE(small.eof());

    std::vector<uint8_t> all;
    platform::GzipReader reader;
    ASSERT_TRUE(reader.open(dir / "two.gz"));
    ASSERT_TRUE(reader.readAll(all));
    EXPECT_EQ(std::string(all.begin(), all.end()), first + second);
}

TEST_F(GzipReaderTest, BadFilesFail) {
    std::string whole = readFile(dir / "two.gz");
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The cut of 12 bytes takes the 8-byte trailer and 4 bytes before it from the second member,
    // so the failure comes after a whole first member. The damage replaces bytes 40 to 69 with as
    // many others, leaving the length as it was; it lies past the first header, which takes 16
    // bytes with the stored name a.txt.
    const std::vector<Case> cases = {
        {"plain.gz", "this is not compressed\n"},
        {"empty.gz", ""},
        {"cut.gz", whole.substr(0, whole.size() - 12)},
        {"junk-after.gz", whole + "garbage!"},
        {"damaged.gz", whole.substr(0, 40) + std::string(30, '\x55') + whole.substr(70)},
    };
    for (const auto& c : cases) {
        writeFile(dir / c.name, c.bytes);
        platform::GzipReader reader;
        // Opening succeeds even for the empty and the plain file; the contents are judged only
        // when they are read.
        ASSERT_TRUE(reader.open(dir / c.name)) << c.name;
        std::vector<uint8_t> out;
        EXPECT_FALSE(reader.readAll(out)) << c.name;
        EXPECT_TRUE(reader.failed()) << c.name;
        EXPECT_FALSE(reader.error().empty()) << c.name;
        EXPECT_EQ(reader.read(out.data(), 0), 0u);
    }
    // A file that cannot be opened is reported by open itself, and a later read gives 0 without
    // touching the null destination.
    platform::GzipReader missing;
    EXPECT_FALSE(missing.open(dir / "missing.gz"));
    EXPECT_FALSE(missing.error().empty());
    EXPECT_EQ(missing.read(nullptr, 5), 0u);
}

TEST_F(GzipReaderTest, BufferCodecAgreesWithGzipTool) {
    std::string whole = readFile(dir / "two.gz");
    auto plain = platform::Compression::decompress(whole.data(), whole.size());
    ASSERT_TRUE(plain);
    EXPECT_EQ(std::string(plain->begin(), plain->end()), first + second);
    EXPECT_FALSE(platform::Compression::decompress(whole.data(), whole.size(), 1000)); // over the limit
    EXPECT_TRUE(platform::Compression::looksLikeGzip(whole.data(), whole.size()));

    // Our gzip output, unpacked by the gzip tool.
    auto packed = platform::Compression::compress(first.data(), first.size(), platform::Compression::Format::Gzip, 9);
    ASSERT_TRUE(packed);
    EXPECT_LT(packed->size(), first.size() / 3);
    writeFile(dir / "ours.gz", std::string(packed->begin(), packed->end()));
    // The tool checks the header, the checksum and the length on its own, so an error made alike
    // in our packing and unpacking would still be noticed.
    ASSERT_TRUE(runTool("gzip -dc " + (dir / "ours.gz").string() + " > " + (dir / "ours.txt").string()));
    EXPECT_EQ(readFile(dir / "ours.txt"), first);
}

} // namespace
