#pragma once
// A document's graphs drawn in this process and by the program in a process
// of its own from the saved file, and the two sets of pictures compared
// pixel for pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/Document/AmbrelDocument.h"
#include "app/Programs/Batch/KRBatchExport.h"
#include "platform/ImageIO/ImageIO.h"
#include "tests/support/TestSupport.h"

namespace graphs_elsewhere {

// Every graph of the document drawn here, flagged and named g0, g1, ...
// (the names the batch mode gives the pictures of flagged graphs).
inline std::vector<std::filesystem::path> drawHere(AmbrelDocument& doc, const std::filesystem::path& into) {
    std::filesystem::create_directories(into);
    std::vector<std::filesystem::path> pictures;
    for (int64_t i = 0; i < doc.numberOfGraphs(); ++i) {
        doc.changeNameFor(doc.graphNumber(i), "g" + std::to_string(i));
        doc.setGraphFlagged(i, true);
    }
    for (int64_t i = 0; i < doc.numberOfGraphs(); ++i) {
        doc.selectGraphNumber(i, true);
        const std::filesystem::path png = into / ("g" + std::to_string(i) + ".png");
        std::string error;
        EXPECT_TRUE(KRBatchExportCurrentGraph(doc, png.string(), "png",
                                              KRBatchExportOptionsFromSwitches({}, KRBatchDrawingSize(doc)), &error))
            << error;
        pictures.push_back(png);
    }
    return pictures;
}

// The program, in a process of its own, draws the flagged graphs of the file.
inline ambrel_test::CommandResult drawElsewhere(const std::string& program, const std::filesystem::path& document,
                                            const std::filesystem::path& into) {
    return ambrel_test::run("'" + program + "' -cmdline -script '" + document.string() + "' -flagged '" +
                            into.string() + "' -format png");
}

inline std::shared_ptr<platform::BitmapImage> pixels(const std::filesystem::path& png) {
    std::ifstream in(png, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return bytes.empty() ? nullptr : platform::ImageIO::decode(bytes);
}

inline void expectTheSamePictures(const std::vector<std::filesystem::path>& here,
                                  const std::filesystem::path& elsewhere) {
    for (const std::filesystem::path& picture : here) {
        SCOPED_TRACE(picture.filename().string());
        const auto mine = pixels(picture);
        const auto theirs = pixels(elsewhere / picture.filename());
        ASSERT_TRUE(mine && theirs) << "a picture is missing or not a PNG";
        ASSERT_EQ(mine->pixelsWide(), theirs->pixelsWide());
        ASSERT_EQ(mine->pixelsHigh(), theirs->pixelsHigh());
        ASSERT_EQ(mine->bytesPerRow(), theirs->bytesPerRow());
        EXPECT_EQ(std::memcmp(mine->bitmapData(), theirs->bitmapData(), size_t(mine->bytesPerRow() * mine->pixelsHigh())),
                  0)
            << "the graph is drawn otherwise by the process that read the file";
    }
}

// The document's graphs drawn here, the document saved into the folder and
// read back in this process (what `read` checks of the copy), and the saved
// file drawn by the program in a process of its own: the same pictures.
inline void expectSavedAndDrawnAlike(AmbrelDocument& doc, const std::filesystem::path& folder,
                                     const std::string& program, const std::function<void(AmbrelDocument&)>& read) {
    const std::filesystem::path here = folder / "here", elsewhere = folder / "elsewhere";
    const std::vector<std::filesystem::path> pictures = drawHere(doc, here);
    const std::filesystem::path path = folder / "saved.ambrl";
    std::string error;
    ASSERT_TRUE(doc.writeToPath(path.string(), &error)) << error;
    auto back = AmbrelDocument::openDocument(path.string(), &error);
    ASSERT_TRUE(back) << error;
    read(*back);
    back->disconnectBeforeClosing();
    const ambrel_test::CommandResult drawn = drawElsewhere(program, path, elsewhere);
    ASSERT_EQ(drawn.status, 0) << drawn.output;
    expectTheSamePictures(pictures, elsewhere);
}

}  // namespace graphs_elsewhere
