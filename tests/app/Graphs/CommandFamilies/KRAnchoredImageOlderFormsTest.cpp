// An anchored image's older stored forms that bring a command of another
// family with them: the graphic fill of a function becomes an image before
// it, and an older graphic with an arrow becomes an image and a label.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/Graphs/Commands/Function/KRFunctionCommand.h"
#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Graphs/Commands/Labels/KRLabelCommand.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "platform/ImageIO/ImageIO.h"
#include "tests/app/Graphs/Commands/Images/AnchoredImageTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using PL = platform::PropertyList;
using namespace anchored_test;

// The stream is a temporary, so it is flushed and closed when the statement ends, and the bytes
// are on disk before the caller goes on to read the file.
void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST_F(AnchoredImageFixture, AnOlderGraphicFillOfAFunctionBecomesAnImageBeforeIt) {
    const fs::path package = ambrel_test::freshDir("anchored-fill") / "doc.ambrel";
    fs::create_directories(package / "Graphics");
    // The stored fill gives only a file name, which is looked up in the "Graphics" folder of the
    // document's package, so the path has to be set before the graph is read.
    doc.path = package.string();
    // Unequal sides let the size check below tell width from height.
    writeBytes(package / "Graphics" / "fill.png", *platform::ImageIO::encodePNG(*bitmap(200, 100)));
    // The crop is an origin and a size in fractions of the picture, not in pixels: it starts a
    // quarter of the way across, is half the width and keeps the full height.
    PL older = PL::dictionary({{"Type", PL::string("Function")},
                               {"Function", PL::string("x")},
                               {"Hide", PL::boolean(true)},
                               {"Graphic Scale", PL::string("2")},
                               {"X Anchor On", PL::boolean(true)},
                               {"X Anchor", PL::string("3")},
                               {"Graphic", PL::dictionary({{"File", PL::string("fill.png")},
                                                           {"Crop", PL::string("{{0.25, 0}, {0.5, 1}}")}})}});
    auto other = doc.addGraph();
    graph_test::readGraph(*other, {older});
    auto function = graph_test::firstOf<KRFunctionCommand>(*other);
    ASSERT_TRUE(function);
    // Read, the graph brought the function up to date, which made the image.
    const size_t count = other->commandList().size();
    auto made = graph_test::firstOf<KRAnchoredImageCommand>(*other);
    ASSERT_TRUE(made);
    const auto& list = other->commandList();
    // Compares addresses, since the list holds smart pointers; a command that is not in the list
    // gives the list's size.
    const auto where = [&](const void* c) {
        return std::find_if(list.begin(), list.end(), [c](const auto& e) { return e.get() == c; }) - list.begin();
    };
    EXPECT_EQ(where(made.get()) + 1, where(function.get())) << "right before the function";
    EXPECT_TRUE(same(made->graphicSizeFromFile(), _Point2D{200, 100}));
    // In pixels of the 200 wide picture: 0.25 * 200 = 50 and (0.25 + 0.5) * 200 = 150.
    EXPECT_EQ(made->range("Crop X").currentString(), "50,150");
    EXPECT_EQ(made->position(), KRAnchoredImageCommand::kCoordinate);
    EXPECT_EQ(made->tag("X Alignment"), 10);
    EXPECT_EQ(made->tag("Coordinate Anchor"), 3);
    EXPECT_EQ(made->number("Scale").currentString(), "2");
    // The image takes over the function's hidden state, so a hidden function's fill does not
    // appear on its own.
    EXPECT_TRUE(made->hide());
    // Taken over once: the function no longer writes the fill back.
    EXPECT_FALSE(function->propertyList(PL()).contains("Graphic"));
    // A further update must not make a second image; the count was taken after the first one
    // existed.
    function->updateIfNeeded();
    EXPECT_EQ(other->commandList().size(), count);

    // A fill naming a file outside "Graphics" gives an image without content.
    PL escaping = older;
    // Replaces the whole "Graphic" entry, so the crop goes too, while the scale and anchor keys
    // remain.
    escaping.set("Graphic", PL::dictionary({{"File", PL::string("../../etc/passwd")}}));
    auto third = doc.addGraph();
    graph_test::readGraph(*third, {escaping});
    auto refused = graph_test::firstOf<KRAnchoredImageCommand>(*third);
    // The image command is still made; only its content is absent.
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->hasImageContent());
}

TEST_F(AnchoredImageFixture, AnOlderCropAndArrowAreCompletedOnceTheImageIsKnown) {
    auto png = platform::ImageIO::encodePNG(*bitmap(200, 40));
    // Here the picture's bytes are stored within the command itself, so no package folder is
    // involved.
    PL older = PL::dictionary({{"Type", PL::string("Graphic")},
                               {"Arrow Type", PL::integer(3)},
                               {"Anchor Type", PL::integer(2)},
                               {"Image", PL::dictionary({{"Data - Image", PL::data(*png)},
                                                         {"Size", PL::string("{200, 40}")},
                                                         {"Crop", PL::string("{{0.25, 0}, {0.5, 1}}")}})}});
    auto other = doc.addGraph();
    graph_test::readGraph(*other, {older});
    auto read = graph_test::firstOf<KRAnchoredImageCommand>(*other);
    ASSERT_TRUE(read);
    read->updateIfNeeded();
    EXPECT_EQ(read->range("Crop X").currentString(), "50,150");
    // A crop over the full height, from 0 to 1, becomes an open range and not "0,40".
    EXPECT_EQ(read->range("Crop Y").currentString(), "-∞,∞");
    // The arrow ends up in a label, a separate command of the same graph.
    EXPECT_TRUE(graph_test::firstOf<KRLabelCommand>(*other));
}

}  // namespace
