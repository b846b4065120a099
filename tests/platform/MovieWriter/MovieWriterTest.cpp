#include "platform/MovieWriter/MovieWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" {
#include <libswscale/swscale.h>
}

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

// The observer of readiness hears of every frame the encoder takes in and of
// a failure, and of nothing once the observation ends.
TEST(MovieWriter, TheReadinessObserverHearsOfRoomAndOfFailure) {
    const auto dir = ambrel_test::freshDir("moviewriter-observer");
    auto settings = settingsFor(64, 48);
    settings.queueCapacity = 1;
    auto writer = MovieWriter::create((dir / "o.mp4").string(), settings, 30);
    ASSERT_TRUE(writer);
    std::atomic<int> calls{0};
    writer->observeReadyForMoreMediaData([&] { ++calls; });
    auto px = argbFrame(64, 48, 9);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(writer->appendARGB(px.data(), 4 * 64, i));
    ASSERT_TRUE(writer->finish());
    EXPECT_EQ(calls, 10);

    auto failing = MovieWriter::create((dir / "f.mp4").string(), settings, 30);
    ASSERT_TRUE(failing);
    std::atomic<int> told{0};
    std::atomic<bool> readyWhenTold{true};
    failing->observeReadyForMoreMediaData([&] {
        ++told;
        readyWhenTold = failing->isReadyForMoreMediaData();
    });
    EXPECT_FALSE(failing->appendPlanes({}, 0));  // planes of the wrong size fail the movie
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(readyWhenTold);
    EXPECT_TRUE(failing->hasFailed());
    failing->observeReadyForMoreMediaData(nullptr);
    failing->cancel();
    EXPECT_EQ(told, 1);
}

// Planes the encoder took in come back to be filled again, of the frame's
// size, and a movie of frames made in them is whole.
// The encoder reads the planes where they were handed in (rows as long as
// the coded width, the colour planes' half as long and odd here): the
// decoded movie shows them, each plane in its place.
TEST(MovieWriter, TheMovieShowsThePlanesHandedIn) {
    const auto dir = ambrel_test::freshDir("moviewriter-lent");
    const auto path = dir / "lent.mp4";
    constexpr int w = 34, h = 22, frames = 3;
    auto writer = MovieWriter::create(path.string(), settingsFor(w, h), 30);
    ASSERT_TRUE(writer);
    std::vector<uint8_t> sent;
    for (int f = 0; f < frames; ++f) {
        platform::moviepixels::Planes planes = writer->spentPlanes();
        planes.width = w;
        planes.height = h;
        planes.y.resize(size_t(w) * h);
        planes.u.resize(size_t(w / 2) * (h / 2));
        planes.v.resize(planes.u.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) planes.y[size_t(y * w + x)] = uint8_t(20 + 5 * x + 3 * y + 10 * f);
        for (int y = 0; y < h / 2; ++y)
            for (int x = 0; x < w / 2; ++x) {
                planes.u[size_t(y * (w / 2) + x)] = uint8_t(40 + 9 * x);
                planes.v[size_t(y * (w / 2) + x)] = uint8_t(220 - 12 * y);
            }
        for (const auto* plane : {&planes.y, &planes.u, &planes.v}) sent.insert(sent.end(), plane->begin(), plane->end());
        ASSERT_TRUE(writer->appendPlanes(std::move(planes), f));
    }
    ASSERT_TRUE(writer->finish()) << writer->error();
    const auto raw = dir / "lent.yuv";
    const auto r = ambrel_test::run("ffmpeg -v error -i '" + path.string() + "' -f rawvideo -pix_fmt yuv420p '" +
                                    raw.string() + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(raw, std::ios::binary);
    const std::string decoded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(decoded.size(), sent.size());
    int worst = 0;
    for (size_t i = 0; i < sent.size(); ++i) worst = std::max(worst, std::abs(int(uint8_t(decoded[i])) - int(sent[i])));
    EXPECT_LE(worst, 12) << "samples out of place";
}

TEST(MovieWriter, SpentPlanesComeBackForLaterFrames) {
    const auto path = ambrel_test::freshDir("moviewriter-spent") / "s.mp4";
    auto writer = MovieWriter::create(path.string(), settingsFor(64, 48), 30);
    ASSERT_TRUE(writer);
    EXPECT_TRUE(writer->spentPlanes().y.empty()) << "nothing encoded yet";
    int reused = 0;
    for (int i = 0; i < 30; ++i) {
        platform::moviepixels::Planes planes = writer->spentPlanes();
        if (!planes.y.empty()) {
            ++reused;
            EXPECT_EQ(planes.y.size(), size_t(64 * 48));
            EXPECT_EQ(planes.u.size(), size_t(32 * 24));
        }
        const auto px = argbFrame(64, 48, uint8_t(5 * i));
        platform::moviepixels::toYUV420(px.data(), 4 * 64, 64, 48, planes);
        ASSERT_TRUE(writer->appendPlanes(std::move(planes), i));
    }
    ASSERT_TRUE(writer->finish());
    EXPECT_GT(reused, 0);
    EXPECT_EQ(probe(path, "-count_frames -show_entries stream=nb_read_frames"), "30");
}

}  // namespace

// A frame large enough to be converted in bands of rows at once gives the
// planes its row pairs give one by one (odd sizes: the white column and
// row are the bands' too).
TEST(MovieWriter, LargeFramesConvertInBandsAsRowPairsDoAlone) {
    constexpr int w = 1023, h = 769;
    std::vector<uint8_t> px(size_t(4) * w * h);
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t((i * 2654435761u) >> 13);
    platform::moviepixels::Planes whole;
    platform::moviepixels::toYUV420(px.data(), 4 * w, w, h, whole);
    ASSERT_EQ(whole.width, w + 1);
    ASSERT_EQ(whole.height, h + 1);
    const int cw = whole.width;
    for (int y = 0; y < h; y += 2) {
        platform::moviepixels::Planes pair;
        platform::moviepixels::toYUV420(&px[size_t(4) * w * y], 4 * w, w, std::min(2, h - y), pair);
        ASSERT_EQ(pair.height, 2);
        ASSERT_TRUE(std::equal(pair.y.begin(), pair.y.end(), whole.y.begin() + ptrdiff_t(cw) * y)) << "row " << y;
        ASSERT_TRUE(std::equal(pair.u.begin(), pair.u.end(), whole.u.begin() + ptrdiff_t(cw / 2) * (y / 2))) << y;
        ASSERT_TRUE(std::equal(pair.v.begin(), pair.v.end(), whole.v.begin() + ptrdiff_t(cw / 2) * (y / 2))) << y;
    }
}

// A frame of a graph is mostly one plain colour, whose blocks repeat the
// samples of the block before: every block must still come out as it does
// converted alone, next to single changed pixels in each corner of a block,
// a change in the second row only, translucent and plain runs of another
// colour, in both the drawing library's words and byte order.
TEST(MovieWriter, PlainRunsGiveTheSamplesEachBlockGivesAlone) {
    namespace pm = platform::moviepixels;
    constexpr int w = 40, h = 6;
    std::vector<uint32_t> words(size_t(w) * h, 0xffffffffu);
    const auto at = [&](int x, int y) -> uint32_t& { return words[size_t(y) * w + size_t(x)]; };
    at(4, 0) = 0xff204080u;    // each corner of a block in turn
    at(7, 0) = 0xff204080u;
    at(8, 1) = 0xff204080u;
    at(11, 1) = 0xfffffffeu;   // the second row only, one step of blue
    at(14, 0) = 0x80102030u;   // translucent, premultiplied
    for (int x = 18; x < 30; ++x) at(x, 2) = at(x, 3) = 0xff30c060u;  // a plain run of another colour
    at(24, 3) = 0xff30c061u;   // a step inside it
    at(0, 4) = 0x00000000u;    // nothing at all, first in its row pair
    for (pm::Order order : {pm::Order::PremultipliedWords, pm::Order::RGBA}) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(words.data());
        pm::Planes whole;
        pm::toYUV420(bytes, 4 * w, w, h, order, whole);
        ASSERT_EQ(whole.width, w);
        for (int by = 0; by < h / 2; ++by)
            for (int bx = 0; bx < w / 2; ++bx) {
                pm::Planes alone;
                pm::toYUV420(bytes + size_t(4) * (size_t(2 * by) * w + size_t(2 * bx)), 4 * w, 2, 2, order, alone);
                const size_t top = size_t(2 * by) * w + size_t(2 * bx), c = size_t(by) * (w / 2) + size_t(bx);
                const std::string where = "block " + std::to_string(bx) + "," + std::to_string(by);
                EXPECT_EQ(whole.y[top], alone.y[0]) << where;
                EXPECT_EQ(whole.y[top + 1], alone.y[1]) << where;
                EXPECT_EQ(whole.y[top + w], alone.y[2]) << where;
                EXPECT_EQ(whole.y[top + w + 1], alone.y[3]) << where;
                EXPECT_EQ(whole.u[c], alone.u[0]) << where;
                EXPECT_EQ(whole.v[c], alone.v[0]) << where;
            }
    }
}

// The writer's own 4:2:0 conversion against the format library's default
// one (BT.601, video range): a smooth ramp, flat colours in 2 × 2 blocks,
// and an odd size whose extra column and row must come out white.
TEST(MovieWriter, ThePlanesAgreeWithTheFormatLibrarysConversion) {
    constexpr int w = 37, h = 23, cw = 38, ch = 24;
    std::vector<uint8_t> px(size_t(4) * w * h);
    const uint8_t flat[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {30, 120, 200}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[size_t(4) * (y * w + x)];
            p[0] = 255;
            if (y < 8 && x < 32) {
                const uint8_t* c = flat[x / 8];
                p[1] = c[0], p[2] = c[1], p[3] = c[2];
            } else {
                p[1] = uint8_t(x * 6), p[2] = uint8_t(y * 10), p[3] = uint8_t(255 - x * 3);
            }
        }
    platform::moviepixels::Planes ours;
    platform::moviepixels::toYUV420(px.data(), 4 * w, w, h, ours);
    ASSERT_EQ(ours.width, cw);
    ASSERT_EQ(ours.height, ch);

    // The library's conversion of the same frame padded with white.
    std::vector<uint8_t> padded(size_t(4) * cw * ch, 0xff);
    for (int y = 0; y < h; ++y) std::copy_n(&px[size_t(4) * w * y], 4 * w, &padded[size_t(4) * cw * y]);
    SwsContext* sws = sws_getContext(cw, ch, AV_PIX_FMT_ARGB, cw, ch, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                                     nullptr, nullptr);
    ASSERT_NE(sws, nullptr);
    std::vector<uint8_t> y(size_t(cw) * ch), u(size_t(cw / 2) * (ch / 2)), v(u.size());
    const uint8_t* in[1] = {padded.data()};
    const int inStride[1] = {4 * cw};
    uint8_t* out[3] = {y.data(), u.data(), v.data()};
    const int outStride[3] = {cw, cw / 2, cw / 2};
    sws_scale(sws, in, inStride, 0, ch, out, outStride);
    sws_freeContext(sws);

    const auto largestDifference = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int rowBytes,
                                      int skippedFrom, int skippedTo) {
        int most = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            const int row = int(i) / rowBytes;
            if (row >= skippedFrom && row < skippedTo) continue;
            most = std::max(most, std::abs(int(a[i]) - int(b[i])));
        }
        return most;
    };
    EXPECT_LE(largestDifference(ours.y, y, cw, 0, 0), 1);
    // The library's chroma filter reaches into the rows beside a sample's
    // own two, so across the hard edge between the flat blocks and the
    // ramp (pixel row 8) its samples mix in more of the other side.
    EXPECT_LE(largestDifference(ours.u, u, cw / 2, 3, 5), 2);
    EXPECT_LE(largestDifference(ours.v, v, cw / 2, 3, 5), 2);
    // White padding: the last column and row.
    EXPECT_EQ(ours.y[size_t(cw) * 5 + cw - 1], 235);
    EXPECT_EQ(ours.y[size_t(cw) * (ch - 1) + 3], 235);
    // The same frame in R, G, B, A order gives the same planes.
    std::vector<uint8_t> rgba(px.size());
    for (size_t i = 0; i < px.size(); i += 4)
        rgba[i] = px[i + 1], rgba[i + 1] = px[i + 2], rgba[i + 2] = px[i + 3], rgba[i + 3] = px[i];
    platform::moviepixels::Planes fromRGBA;
    platform::moviepixels::toYUV420(rgba.data(), 4 * w, w, h, platform::moviepixels::Order::RGBA, fromRGBA);
    EXPECT_EQ(fromRGBA.y, ours.y);
    EXPECT_EQ(fromRGBA.u, ours.u);
    EXPECT_EQ(fromRGBA.v, ours.v);
    // Planes of another size than the movie's are refused and fail it.
    const auto dir = ambrel_test::freshDir("moviewriter-planes");
    auto writer = MovieWriter::create((dir / "out.mp4").string(), settingsFor(w + 2, h), 30);
    ASSERT_TRUE(writer);
    EXPECT_FALSE(writer->appendPlanes(ours, 0));
    EXPECT_NE(writer->error().find("does not fit"), std::string::npos) << writer->error();
    EXPECT_FALSE(writer->finish());
    EXPECT_FALSE(std::filesystem::exists(dir / "out.mp4"));
    // Pure red, green and blue have the standard's values.
    EXPECT_EQ(ours.y[0], 81);
    EXPECT_EQ(ours.y[8], 145);
    EXPECT_EQ(ours.y[16], 41);
}
