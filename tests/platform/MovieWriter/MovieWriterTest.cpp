#include "platform/MovieWriter/MovieWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

using platform::MovieSettings;
using platform::MovieWriter;

std::vector<uint8_t> argbFrame(int w, int h, uint8_t grey) {
    std::vector<uint8_t> px(size_t(4) * w * h);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = 255;
        px[i + 1] = px[i + 2] = px[i + 3] = static_cast<uint8_t>(grey + i / 4 % 37);
    }
    return px;
}

std::string probe(const std::filesystem::path& movie, const std::string& what) {
    auto r = ambrel_test::run("ffprobe -v error -select_streams v:0 " + what + " -of csv=p=0 '" + movie.string() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    while (!r.output.empty() && (r.output.back() == '\n' || r.output.back() == ',')) r.output.pop_back();
    return r.output;
}

MovieSettings settingsFor(int w, int h) {
    MovieSettings s;
    s.width = w;
    s.height = h;
    s.averageBitRate = int64_t{w} * h * 100;
    s.preset = "ultrafast";
    return s;
}

TEST(MovieWriter, WritesH264HighWithoutBFramesAtTheGivenTimes) {
    const auto dir = ambrel_test::freshDir("moviewriter-basic");
    const auto path = dir / "out.mp4";
    std::string error;
    auto writer = MovieWriter::create(path.string(), settingsFor(64, 48), 11, &error);
    ASSERT_TRUE(writer) << error;
    for (int i = 0; i < 11; ++i) {
        auto px = argbFrame(64, 48, static_cast<uint8_t>(i * 20));
        writer->waitUntilReadyForMoreMediaData();
        ASSERT_TRUE(writer->appendARGB(px.data(), 4 * 64, i));
    }
    ASSERT_TRUE(writer->finish()) << writer->error();

    EXPECT_EQ(probe(path, "-show_entries stream=codec_name,profile,has_b_frames,width,height"), "h264,High,64,48,0");
    EXPECT_EQ(probe(path, "-count_frames -show_entries stream=nb_read_frames"), "11");
    // Frame j is shown at j/11 s.
    auto times = probe(path, "-show_entries frame=pts_time");
    EXPECT_NE(times.find("0.909091"), std::string::npos) << times;
    EXPECT_NE(times.find("0.090909"), std::string::npos) << times;
    // No partial file is left beside the movie.
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir)) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(MovieWriter, OddSizesArePaddedToEven) {
    const auto path = ambrel_test::freshDir("moviewriter-odd") / "odd.mp4";
    auto writer = MovieWriter::create(path.string(), settingsFor(33, 21), 30);
    ASSERT_TRUE(writer);
    EXPECT_EQ(writer->codedWidth(), 34);
    EXPECT_EQ(writer->codedHeight(), 22);
    auto px = argbFrame(33, 21, 9);
    ASSERT_TRUE(writer->appendARGB(px.data(), 4 * 33, 0));
    ASSERT_TRUE(writer->finish()) << writer->error();
    EXPECT_EQ(probe(path, "-show_entries stream=width,height"), "34,22");
}

TEST(MovieWriter, RefusedInputFailsTheMovieAndLeavesNoFile) {
    const auto dir = ambrel_test::freshDir("moviewriter-fail");
    const auto path = dir / "bad.mp4";
    auto writer = MovieWriter::create(path.string(), settingsFor(16, 16), 30);
    ASSERT_TRUE(writer);
    auto px = argbFrame(16, 16, 0);
    ASSERT_TRUE(writer->appendARGB(px.data(), 64, 5));
    // A time that does not grow is refused, and the whole movie with it.
    EXPECT_FALSE(writer->appendARGB(px.data(), 64, 5));
    EXPECT_FALSE(writer->appendARGB(px.data(), 64, 6));
    EXPECT_FALSE(writer->finish());
    EXPECT_NE(writer->error().find("order"), std::string::npos) << writer->error();
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST(MovieWriter, AFailedMovieKeepsAnEarlierFileWhole) {
    const auto dir = ambrel_test::freshDir("moviewriter-keep");
    const auto path = dir / "old.mp4";
    { std::FILE* f = std::fopen(path.c_str(), "w"); std::fputs("earlier", f); std::fclose(f); }
    auto writer = MovieWriter::create(path.string(), settingsFor(16, 16), 30);
    ASSERT_TRUE(writer);
    writer->cancel();
    EXPECT_FALSE(writer->finish());
    EXPECT_EQ(std::filesystem::file_size(path), 7u);
}

TEST(MovieWriter, CreationFailuresSayWhy) {
    const auto dir = ambrel_test::freshDir("moviewriter-create");
    struct Case {
        std::string path;
        int w, h, scale;
        std::string reason;
    } cases[] = {
        {(dir / "a.mp4").string(), 0, 10, 30, "cannot be encoded"},
        {(dir / "b.mp4").string(), 10, 10, 0, "time scale"},
        {(dir / "missing" / "c.mp4").string(), 10, 10, 30, "Could not create the movie file"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(MovieWriter::create(c.path, settingsFor(c.w, c.h), c.scale, &error)) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST(MovieWriter, ABoundedQueueMakesTheWriterWaitNotPileUp) {
    const auto path = ambrel_test::freshDir("moviewriter-queue") / "q.mp4";
    auto settings = settingsFor(256, 192);
    settings.queueCapacity = 2;
    auto writer = MovieWriter::create(path.string(), settings, 30);
    ASSERT_TRUE(writer);
    auto px = argbFrame(256, 192, 3);
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(writer->appendARGB(px.data(), 4 * 256, i));
    ASSERT_TRUE(writer->finish());
    EXPECT_EQ(probe(path, "-count_frames -show_entries stream=nb_read_frames"), "40");
}

}  // namespace
