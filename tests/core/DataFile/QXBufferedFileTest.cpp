/*
 * Exercises positioned and sequential reads through a buffered file handle, and the joining of
 * folder paths. Files come from write() or counting(), which put known bytes under dir and return
 * the path, so an expected value follows from its position alone. A failed read shows up as a zero
 * and as a message. TakeErrors() hands the messages over and empties the list, so a later check
 * sees just the newer ones.
 */
#include "core/DataFile/QXBufferedFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/core/Arrays/QXErrorsFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using Strings = std::vector<std::string>;

class QXBufferedFileTest : public QXErrorsTest {
protected:
    std::filesystem::path dir = ambrel_test::freshDir("QXBufferedFileTest");
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A file of the given bytes; byte i of a long file is i mod 251.
    std::string write(const std::string& name, std::vector<unsigned char> bytes) {
        const auto path = dir / name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before the path is returned and opened.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return path.string();
    }
    std::string counting(const std::string& name, int length) {
        std::vector<unsigned char> bytes(static_cast<size_t>(length));
        // 251 does not divide the 3,000-byte steps used below, so a read from the wrong buffer
        // start shows: byte 0 is 0, but byte 3,000 is 3000 - 11 * 251 = 239.
        for (int i = 0; i < length; ++i) bytes[size_t(i)] = static_cast<unsigned char>(i % 251);
        return write(name, bytes);
    }
};

}  // namespace

TEST_F(QXBufferedFileTest, ReadsAndClampsWithinAShortFile) {
    QXBufferedFile f(write("five", {1, 2, 3, 4, 5}));
    EXPECT_EQ(f.Length(), 5);
    EXPECT_EQ(f.Read_uint16(), 513);  // 1, 2 in machine (little-endian) order
    f.SetPosition(0);
    f.SetEndian(QXFile::BigEndian);
    EXPECT_EQ(f.Read_uint16(), 258);
    f.SetEndian(QXFile::LittleEndian);
    f.SetPosition(1);
    EXPECT_EQ(f.Read_uint32(), 0x05040302U);
    EXPECT_TRUE(f.AtEndOfFile());
    EXPECT_EQ(TakeErrors(), None());

    // Positions clamp to 0..Length() and leave a message: 7 becomes 5, and 5 - 9 becomes 0.
    f.SetPosition(7);
    EXPECT_EQ(f.Position(), 5);
    f.MovePosition(-9);
    EXPECT_EQ(f.Position(), 0);
    f.SetPosition(3);
    // Four bytes from position 3 would end at 7, past the length of 5. The read gives 0 and moves
    // to the end, so the Read_char() after it fails as well.
    EXPECT_EQ(f.Read_uint32(), 0u);
    EXPECT_EQ(f.Position(), 5);
    EXPECT_EQ(f.Read_char(), 0);
    EXPECT_EQ(TakeErrors(), (Strings{"BufferedFile.SetPosition: Moving beyond the end of the file",
                                     "BufferedFile.MovePosition: Moving before the start of the file",
                                     "BufferedFile.Read_uint32: Out of bounds", "BufferedFile.Read_char: Out of bounds"}));
    // INT64_MIN has no positive counterpart, so a bounds check must not negate the offset.
    f.MovePosition(INT64_MIN);
    EXPECT_EQ(f.Position(), 0);
    EXPECT_EQ(TakeErrors(), (Strings{"BufferedFile.MovePosition: Moving before the start of the file"}));
}

TEST_F(QXBufferedFileTest, ServesFromTheBufferAndRefillsWhereItMoves) {
    const std::string name = counting("long", 10000);
    QXBufferedFile f(name);
    EXPECT_EQ(f.Read_uint32(), 0x03020100U);
    // Cut the file behind the handle's back: whatever the buffer already
    // holds is still served, so only the next refill can notice.
    std::filesystem::resize_file(name, 5000);
    f.SetPosition(2);
    EXPECT_EQ(f.Read_uint16(), 0x0302);
    f.SetPosition(2998);
    // The buffer still holds bytes 0 to 2,999, so this pair needs no refill: 237 and 238 give 237
    // + 238 * 256 = 61165.
    EXPECT_EQ(f.Read_uint16(), (2998 % 251) | ((2999 % 251) << 8));
    EXPECT_EQ(TakeErrors(), None());
    // Position 4,000 lies outside the buffer: the refill from there reads
    // fewer bytes than the length measured at opening.
    f.SetPosition(4000);
    // One failed read leaves two messages, the first from the refill and the second from the read
    // that needed it.
    EXPECT_EQ(f.Read_char(), 0);
    EXPECT_EQ(TakeErrors(), (Strings{"BufferedFile: Read failed", "BufferedFile.Read_char: Out of bounds"}));

    QXBufferedFile g(counting("long2", 10000));
    g.SetPosition(4000);
    // The byte is 4000 - 15 * 251 = 235, above 127, so this also shows that Read_char() does not
    // give a negative number.
    EXPECT_EQ(g.Read_char(), 4000 % 251);
    // A value that straddles the buffer's end refills from its own start.
    g.SetPosition(4000 + 2999);
    EXPECT_EQ(g.Read_uint16(), (6999 % 251) | ((7000 % 251) << 8));
    // Sequential reading through several buffers.
    g.SetPosition(0);
    for (int i = 0; i < 10000; ++i) ASSERT_EQ(g.Read_char(), i % 251) << i;
    EXPECT_TRUE(g.AtEndOfFile());
    EXPECT_EQ(TakeErrors(), None());
}

TEST_F(QXBufferedFileTest, CopiesShareOneRecord) {
    QXBufferedFile a(write("six", {1, 2, 3, 4, 5, 6}));
    QXBufferedFile b = a;
    a.Read_uint16();
    EXPECT_EQ(b.Position(), 2);
    QXBufferedFile c;
    c = b;
    // The two bytes read through a moved the position for b and c as well, so c gets the third
    // byte and a then stands at 3.
    EXPECT_EQ(c.Read_char(), 3);
    EXPECT_EQ(a.Position(), 3);
    EXPECT_EQ(TakeErrors(), None());
}

TEST_F(QXBufferedFileTest, MissingFile) {
    const std::string name = (dir / "absent").string();
    QXBufferedFile f(name);
    EXPECT_EQ(f.Length(), 0);
    EXPECT_EQ(f.Name(), name);
    EXPECT_EQ(f.Read_uint16(), 0);
    // Opening reports the failure once, and the handle then acts as an empty file that still knows
    // its name.
    EXPECT_EQ(TakeErrors(), (Strings{"QXBufferedFile(name): Could not open the file \"" + name + "\"",
                                     "BufferedFile.Read_uint16: Out of bounds"}));
    QXBufferedFile empty;
    EXPECT_TRUE(empty.AtEndOfFile());
}

TEST_F(QXBufferedFileTest, Folders) {
    EXPECT_EQ(QXFolder("/tmp").AppendFolderName("data").Path(), "/tmp/data");
    // The separator is added without looking for one already there, so a trailing slash in the
    // folder gives a double slash.
    EXPECT_EQ(QXFolder("/tmp/").AppendFolderName("data").Path(), "/tmp//data");
    write("present", {7});
    QXFile f = QXFolder(dir.string()).AppendFileName("present");
    EXPECT_TRUE(f.IsOpen());
    EXPECT_FALSE(f.IsReadOnly());
    EXPECT_EQ(TakeErrors(), None());
    QXFile missing = QXFolder(dir.string()).AppendFileName("absent");
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(TakeErrors().size(), 1u);
}
