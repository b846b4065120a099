// A pasted command whose columns are not in the table it is pasted into: its
// row's dot says what it names and the table lacks, and it draws nothing
// (no point at its default place), until a column of the table is chosen.
#include <string>
#include <vector>

#include "app/Document/AmbrelDocument.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Application.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "tests/app/Document/DocumentTestSupport.h"

using document_test::Fixture;

namespace {

struct PastedReferences : Fixture {
    PastedReferences() {
        platform::Pasteboard::resetForTesting();
        platform::Application::resetForTesting();
    }
    static DataDocumentDrawingGraph* graphOf(AmbrelDocument& doc) {
        return dynamic_cast<DataDocumentDrawingGraph*>(doc.currentGraph());
    }
    static KRColumnSelectorController* column(DataDrawingCommand& command, const std::string& name) {
        auto* selector = dynamic_cast<KRColumnSelectorController*>(command.objectWithName(name));
        EXPECT_NE(selector, nullptr) << name;
        return selector;
    }
    // Points of the two columns in the document's graph.
    static std::shared_ptr<DataDrawingCommand> choosing(AmbrelDocument& doc, KRColumnLink* x, KRColumnLink* y) {
        std::shared_ptr<DataDrawingCommand> points = graphOf(doc)->addCommandWithType("points");
        EXPECT_NE(points, nullptr);
        if (!points) return nullptr;
        column(*points, "X")->setSelectedColumn(x);
        column(*points, "Y")->setSelectedColumn(y);
        return points;
    }
    // The graph's picture, pixel by pixel.
    static std::vector<uint8_t> picture(AmbrelDocument& doc) {
        auto drawing = graphOf(doc)->createGraphic(KRSize{300, 200}, 1, false, nullptr, nullptr, nullptr);
        EXPECT_TRUE(drawing && *drawing);
        if (!drawing || !*drawing) return {};
        auto context = platform::GraphicsContext::createBitmap(300, 200, 300, 200);
        (*drawing)->drawIntoGraphicsContext(*context, 0, true);
        const auto image = context->bitmapImage();
        return {image->bitmapData(), image->bitmapData() + size_t(image->bytesPerRow()) * size_t(image->pixelsHigh())};
    }
};

}  // namespace

TEST_F(PastedReferences, ACommandPastedWhereItsColumnsAreNotDrawsNothingAndItsDotSaysWhy) {
    auto from = AmbrelDocument::makeEmpty(false);
    auto time = numbers(*from, "time", {"1", "2", "3"});
    auto level = numbers(*from, "level", {"4", "1", "9"});
    std::shared_ptr<DataDrawingCommand> points = choosing(*from, time.get(), level.get());
    graphOf(*from)->selectCommandWithEvent(points.get());
    from->copySelection();

    // A table with other columns, and a point of its own to draw.
    auto to = AmbrelDocument::makeEmpty(false);
    auto depth = numbers(*to, "depth", {"10", "20", "30"});
    auto rate = numbers(*to, "rate", {"2", "3", "5"});
    std::shared_ptr<DataDrawingCommand> own = choosing(*to, depth.get(), rate.get());
    const std::vector<uint8_t> before = picture(*to);
    const size_t commands = graphOf(*to)->commandList().size();
    to->paste();
    ASSERT_EQ(graphOf(*to)->commandList().size(), commands + 1);
    const std::shared_ptr<DataDrawingCommand> pasted = graphOf(*to)->commandList().back();
    ASSERT_NE(pasted, own);
    ASSERT_TRUE(pasted->explanationShown());
    EXPECT_NE(pasted->explanationShown()->find("names"), std::string::npos) << *pasted->explanationShown();
    EXPECT_TRUE(picture(*to) == before) << "the pasted command drew where it has no column";

    // Columns of the table chosen, the dot goes and the command draws.
    column(*pasted, "X")->setSelectedColumn(rate.get());
    column(*pasted, "Y")->setSelectedColumn(depth.get());
    EXPECT_FALSE(pasted->explanationShown()) << *pasted->explanationShown();
    EXPECT_FALSE(picture(*to) == before) << "the command of chosen columns draws nothing";
}
