/*
 * Checks the quick look at selected table columns: a template is chosen from the number and kinds
 * of the columns, opened in a controller belonging to the preview, filled with copies of the
 * columns and drawn in a small window. The fixture writes the templates into a temporary bundle
 * folder and makes a source document. A test fills the table, selects columns, toggles or updates
 * the preview, then looks at its controller, drawing view and open button. Column 0 of a table is
 * the row numbers, so the first column added is number 1, in the source and in the preview alike.
 */
#include "app/Services/ColumnPreview/KRDataColumnPreview.h"
#include "app/Services/ColumnPreview/KRDataColumnPreviewContent.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Windows/Application/VQDataApp.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "app/Services/MBSources/Columns/MBDataColumn.h"
#include "app/Services/MBSources/Commands/MBBarsCommand.h"
#include "app/Services/MBSources/MBController.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/UI/Application.h"
#include "platform/UI/Event.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

using Kind = KRColumnLook::Kind;

TEST(KRColumnLook, TheTemplateFollowsTheNumberAndKindOfColumns) {
    struct Case {
        std::vector<Kind> kinds;
        // Without a value, no template fits these columns.
        std::optional<std::string> name;
        // Positions within kinds of the columns that go into the template, in order; a column left
        // out, such as a text among lines, leaves a gap in them.
        std::vector<size_t> columns;
    };
    // Eight number columns after the row numbers are too many to get a template, while the list of
    // files checked below does have one for seven.
    const std::vector<Kind> rowNumberAndEight = {Kind::RowNumber, Kind::Number, Kind::Number, Kind::Number,
                                                 Kind::Number,    Kind::Number, Kind::Number, Kind::Number,
                                                 Kind::Number};
    // The first column decides the family: a text before numbers gives bars, a number before a
    // text gives a scatter, and row numbers before numbers give lines. The figure in a bars or
    // line name counts the number columns used, not all those selected.
    const Case cases[] = {
        {{Kind::Number}, "Column Look/Histogram.ambrl", {0}},
        {{Kind::Text}, "Column Look/Text.ambrl", {0}},
        {{Kind::Text, Kind::Number}, "Column Look/Bars 1.ambrl", {0, 1}},
        {{Kind::Number, Kind::Text}, "Column Look/Scatter.ambrl", {0, 1}},
        {{Kind::Text, Kind::Number, Kind::Number, Kind::Number}, "Column Look/Bars 3.ambrl", {0, 1, 2, 3}},
        {{Kind::Number, Kind::Number, Kind::Number}, "Column Look/Scatter 3.ambrl", {0, 1, 2}},
        // The row numbers first: the text column is skipped.
        {{Kind::RowNumber, Kind::Number, Kind::Number, Kind::Text, Kind::Number}, "Column Look/Line 3.ambrl", {1, 2, 4}},
        {rowNumberAndEight, std::nullopt, {}},
        {{Kind::RowNumber, Kind::Text}, std::nullopt, {}},
        {{Kind::Number, Kind::Number, Kind::Number, Kind::Number, Kind::Number}, std::nullopt, {}},
        {{}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const KRColumnLook::Choice choice = KRColumnLook::choose(c.kinds);
        EXPECT_EQ(choice.templateName, c.name) << c.kinds.size() << " columns";
        EXPECT_EQ(choice.columns, c.columns) << c.name.value_or("none");
    }
    // Every template chosen is one that is written.
    const auto files = KRColumnLook::templateFileNames();
    // Changes whenever a template is added or taken away.
    EXPECT_EQ(files.size(), 15u);
    EXPECT_NE(std::find(files.begin(), files.end(), "Line 7.ambrl"), files.end());
}

// A document's table and a resource folder holding the templates our writer made.
struct PreviewTest : document_test::Fixture {
    // Read by the member initializer, which runs before the constructor's body points the
    // application to another folder, so the destructor can put the old one back.
    std::string bundleBefore = VQDataApp::bundleFolder();
    std::shared_ptr<MBController> source;
    // Points into the document held by source, so it is good only as long as source is.
    AmbrelDocument* doc = nullptr;
    std::unique_ptr<KRDataColumnPreview> preview;

    PreviewTest() {
        VQAmbrelApp::registerKinds();
        MBDocumentController::resetForTesting();
        const auto bundle = folder / "Bundle";
        std::string error;
        // The templates have to be on disk before the first preview looks for one. EXPECT is used
        // since the ASSERT macros return from the function and cannot stand in a constructor.
        EXPECT_TRUE(KRColumnLook::writeTemplates((bundle / "Contents" / "Resources" / "Column Look").string(), &error))
            << error;
        VQDataApp::setBundleFolder(bundle.string());
        source = MBController::createEmpty();
        doc = &source->document();
        preview = std::make_unique<KRDataColumnPreview>();
    }
    ~PreviewTest() override {
        // The preview goes first, while the documents it may be showing are still open.
        preview.reset();
        for (AmbrelDocument* d : MBDocumentController::sharedDocumentController().documents())
            MBDocumentController::sharedDocumentController().closeDocument(d);
        VQDataApp::setBundleFolder(bundleBefore);
    }
    DataDocumentTable& table() { return doc->dataTable(); }
    // Row r holds the number r, so the values that come through a search filter tell which rows
    // were taken.
    static std::vector<std::string> counting(int n) {
        std::vector<std::string> cells;
        for (int i = 0; i < n; ++i) cells.push_back(std::to_string(i));
        return cells;
    }
    // The buffer is sized from the column's own row count, and the same length is passed on to
    // bound the copy.
    std::vector<double> numbersIn(MBDataColumn& column) {
        std::vector<double> values(size_t(column.numberOfRows()));
        column.copyNumbersIntoPointerLength(values.data(), int32_t(values.size()));
        return values;
    }
};

TEST_F(PreviewTest, OneNumberColumnShowsTheHistogramWithItsData) {
    numbers(*doc, "speed", {"3", "1", "2"});
    table().selectColumnNumbers({1});
    preview->toggleQuickLook(doc);
    ASSERT_TRUE(preview->isOpen());
    // The name is optional and is followed in the next check, so an absent one has to stop the
    // test here.
    ASSERT_TRUE(preview->nameOfController());
    EXPECT_NE(preview->nameOfController()->find("Column Look/Histogram.ambrl"), std::string::npos);
    EXPECT_TRUE(preview->openButton().isEnabled());
    auto copied = preview->controller()->dataColumnAtIndex(1);
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->name(), "speed");
    // The rows keep the order of the source, not sorted for the histogram.
    EXPECT_EQ(numbersIn(*copied), (std::vector<double>{3, 1, 2}));
    EXPECT_NE(preview->drawingView()->drawingDelegate(), nullptr);  // the template's graph draws into it
    EXPECT_TRUE(preview->window()->hidesOnDeactivate());

    // The space bar in the preview closes it.
    platform::Event space;
    space.keyCode = platform::KeyCode::kSpace;
    preview->window()->keyDown(space);
    EXPECT_FALSE(preview->isOpen());
    // Closing lets go of the template's controller too, so nothing should be read through it after
    // this.
    EXPECT_EQ(preview->controller(), nullptr);
}

TEST_F(PreviewTest, TheSpaceBarInTheColumnListTogglesThePreviewAndANewSelectionRefillsIt) {
    numbers(*doc, "a", {"1", "2"});
    texts(*doc, "t", {"x", "y"});
    table().selectColumnNumbers({1});
    VQViewList list;
    table().columnController().hitSpaceBar(list);
    ASSERT_TRUE(preview->isOpen());
    EXPECT_EQ(preview->theDoc(), doc);
    EXPECT_NE(preview->nameOfController()->find("Column Look/Histogram.ambrl"), std::string::npos);
    // No update is asked for here: the change of selection alone makes the open preview choose
    // another template.
    table().selectColumnNumbers({2});
    ASSERT_TRUE(preview->nameOfController());
    EXPECT_NE(preview->nameOfController()->find("Column Look/Text.ambrl"), std::string::npos);
    EXPECT_EQ(preview->controller()->dataColumnAtIndex(1)->stringForRow(1), "y");
    table().columnController().hitSpaceBar(list);
    EXPECT_FALSE(preview->isOpen());
}

TEST_F(PreviewTest, ColumnsThatFitNoTemplateShowNothing) {
    for (int i = 0; i < 5; ++i) numbers(*doc, "c" + std::to_string(i), {"1", "2"});
    table().selectColumnNumbers({1, 2, 3, 4, 5});
    preview->toggleQuickLook(doc);
    // Without a fitting template the window still opens, with no controller name, no drawing and a
    // disabled button.
    ASSERT_TRUE(preview->isOpen());
    EXPECT_FALSE(preview->nameOfController());
    EXPECT_FALSE(preview->openButton().isEnabled());
    EXPECT_EQ(preview->drawingView()->drawingDelegate(), nullptr);

    // A number column then a text column: the scatter template wants numbers
    // in its second column, which is emptied; nothing is drawn.
    texts(*doc, "label", {"a", "b"});
    // Number 6 is the text column, after the five number columns. Number then text picks the
    // scatter template, so this time a controller exists although nothing is drawn.
    table().selectColumnNumbers({1, 6});
    preview->updateQuickLook(doc);
    EXPECT_FALSE(preview->openButton().isEnabled());
    EXPECT_EQ(preview->drawingView()->drawingDelegate(), nullptr);
    EXPECT_EQ(preview->controller()->dataColumnAtIndex(2)->numberOfRows(), 0);

    // Only the row numbers: the preview does not open.
    preview->toggleQuickLook(doc);
    // The toggle just above closed the window that was open; the next one is the attempt to open
    // it with row numbers alone.
    table().selectColumnNumbers({0});
    preview->toggleQuickLook(doc);
    EXPECT_FALSE(preview->isOpen());
}

TEST_F(PreviewTest, RowNumbersAndNumberColumnsShowTheLineTemplateSkippingText) {
    numbers(*doc, "a", {"1", "2"});
    texts(*doc, "t", {"x", "y"});
    numbers(*doc, "b", {"3", "4"});
    numbers(*doc, "c", {"5", "6"});
    table().selectColumnNumbers({0, 1, 2, 3, 4});
    preview->toggleQuickLook(doc);
    ASSERT_TRUE(preview->nameOfController());
    EXPECT_NE(preview->nameOfController()->find("Column Look/Line 3.ambrl"), std::string::npos);
    EXPECT_TRUE(preview->openButton().isEnabled());
    // Selected columns 1, 3 and 4 become columns 1, 2 and 3 of the preview, because the text
    // between them is left out. So "b", column 3 in the source, is found at 2, and "c" at 3.
    EXPECT_EQ(preview->controller()->dataColumnAtIndex(2)->name(), "b");
    EXPECT_EQ(numbersIn(*preview->controller()->dataColumnAtIndex(3)), (std::vector<double>{5, 6}));
}

// A text column and k number columns: the bars template with one bar row
// per number column, each reading its copied column.
TEST_F(PreviewTest, ATextAndNumberColumnsShowBarsWithOneRowPerNumberColumn) {
    texts(*doc, "name", {"a", "b", "c"});
    // The last cell is the column's own number k, which tells the copies apart: v1 ends in 1, v2
    // in 2 and v3 in 3.
    for (int k = 1; k <= 3; ++k) numbers(*doc, "v" + std::to_string(k), {"1", "2", std::to_string(k)});
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        // Column 1 is the text and the numbers follow it: for k = 2 the selection is 1, 2, 3.
        std::vector<int64_t> selected{1};
        for (int i = 1; i <= k; ++i) selected.push_back(1 + i);
        table().selectColumnNumbers(selected);
        // Only the first round opens the preview. In later rounds the new selection has already
        // refilled it, and a toggle would close it.
        if (!preview->isOpen()) preview->toggleQuickLook(doc);
        ASSERT_TRUE(preview->nameOfController());
        EXPECT_NE(preview->nameOfController()->find("Column Look/Bars " + std::to_string(k) + ".ambrl"), std::string::npos);
        EXPECT_TRUE(preview->openButton().isEnabled());
        std::shared_ptr<MBBarsCommand> bars;
        for (const auto& command : preview->controller()->drawingCommands())
            if (auto b = std::dynamic_pointer_cast<MBBarsCommand>(command)) bars = b;
        ASSERT_NE(bars, nullptr);
        EXPECT_EQ(bars->howManyBars(), k);
        // The last number column lies at 1 + k, after the row numbers and the text: for k = 3 that
        // is column 4, holding 1, 2, 3.
        EXPECT_EQ(numbersIn(*preview->controller()->dataColumnAtIndex(1 + k)),
                  (std::vector<double>{1, 2, double(k)}));
    }
}

TEST_F(PreviewTest, ASearchFilterCarriesOnlyTheRowsFoundIntoThePreviewAndTheOpenedDocument) {
    numbers(*doc, "n", counting(100));
    texts(*doc, "label", {"a", "b"});
    // The rule finds rows 5, 15 and so on up to 95, ten of the hundred.
    table().setSearchRule([](DataDocumentTable&) {
        DataDocumentTable::IndexSet found;
        for (int64_t r = 5; r < 100; r += 10) found.push_back(r);
        return found;
    });
    table().selectColumnNumbers({1});
    preview->toggleQuickLook(doc);
    ASSERT_TRUE(preview->openButton().isEnabled());
    EXPECT_EQ(numbersIn(*preview->controller()->dataColumnAtIndex(1)),
              (std::vector<double>{5, 15, 25, 35, 45, 55, 65, 75, 85, 95}));

    // The recent list lives in the shared test home: other test programs may have filled it.
    const std::vector<std::string> recent = MBDocumentController::sharedDocumentController().recentDocuments();
    // Opening hands the filled template over as a document and closes the preview, so a second
    // call has nothing to open.
    AmbrelDocument* opened = preview->openScript();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->fileName().empty());  // untitled: saving asks for a place
    EXPECT_FALSE(preview->isOpen());
    AmbrelColumn* column = opened->dataTable().entryAt(1);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->displayName(), "n");
    // The opened document has just the ten rows found, the last being row 9 with 95; the other
    // ninety are not carried along.
    EXPECT_EQ(column->howManyEntries(), 10);
    EXPECT_EQ(column->valueAtRow(9), 95);
    EXPECT_EQ(MBDocumentController::sharedDocumentController().recentDocuments(), recent);
    // Without a template the button only beeps.
    platform::Application::resetForTesting();
    // The beep count was reset just before, so the one beep counted belongs to this call.
    EXPECT_EQ(preview->openScript(), nullptr);
    EXPECT_EQ(platform::Application::beepCount(), 1);
}

TEST_F(PreviewTest, TextsKeptAsAUniqueListGoWholeDuringASearchAsTheListAndItsIndices) {
    // 40 rows of three categories, -1 an empty row.
    const std::vector<std::string> unique = {"red", "green", "blue"};
    auto refs = VQIntArrayContainer::createArrayOfLength(40);
    // Every seventh row is empty: row 6 gets -1, row 4 gets 4 % 3 = 1, "green", and row 39 gets 0,
    // "red".
    for (int i = 0; i < 40; ++i) refs->mutableIntPointer()[i] = i % 7 == 6 ? -1 : i % 3;
    auto categories = KRDataColumnString::createFromListReferencesForDocument(unique, refs, doc);
    categories->setName("colour");
    table().appendColumnRecordUndo(categories, false);
    // The rest of the test depends on the source being kept as a list with indices; texts stored
    // row by row would not show what is checked here.
    ASSERT_TRUE(categories->uniqueStringValuesExist());
    // Finds three rows only, so a copy cut by the search would have 3 rows instead of 40.
    table().setSearchRule([](DataDocumentTable&) { return DataDocumentTable::IndexSet{1, 2, 3}; });
    table().selectColumnNumbers({1});
    preview->toggleQuickLook(doc);
    ASSERT_TRUE(preview->nameOfController());
    EXPECT_NE(preview->nameOfController()->find("Column Look/Text.ambrl"), std::string::npos);
    auto copied = preview->controller()->dataColumnAtIndex(1);
    ASSERT_TRUE(copied);
    auto* copy = dynamic_cast<KRDataColumnString*>(copied->column().get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->uniqueStringValuesExist()) << "set as a list with indices";
    EXPECT_EQ(copy->uniqueStringValues(), unique);
    ASSERT_EQ(copied->numberOfRows(), 40) << "every row, the search does not cut it";
    // Rows 6 and 13 are the empty ones among these, since both leave 6 when divided by 7.
    for (int32_t r : {0, 4, 6, 13, 39})
        EXPECT_EQ(copied->stringForRow(r).value_or("?"), r % 7 == 6 ? "" : unique[size_t(r % 3)]) << r;

    // The same through the wrapper: an index outside the list is an empty row;
    // a number column refuses and keeps its rows.
    copied->setStringListIndex({"a", "b"}, {1, 5, 0, -1});
    // The four indices replace the forty rows: 1 gives "b", 5 lies outside the list, 0 gives "a"
    // and -1 is an empty row.
    ASSERT_EQ(copied->numberOfRows(), 4);
    EXPECT_EQ(copied->stringForRow(0), "b");
    EXPECT_EQ(copied->stringForRow(1).value_or(""), "");
    EXPECT_EQ(copied->stringForRow(2), "a");
    auto numbersColumn = MBDataColumn::withControllerColumn(numbers(*doc, "n", {"1", "2"}));
    numbersColumn->setStringListIndex({"a"}, {0, 0, 0});
    EXPECT_EQ(numbersColumn->numberOfRows(), 2);
}

TEST_F(PreviewTest, AMenuSettingOfAColumnIsSetAndReadByItsTagThroughTheWrapper) {
    auto binary = KRDataColumnBinary::createEmptyFor(doc);
    binary->setName("when");
    table().appendColumnRecordUndo(binary, false);
    auto dates = MBDataColumn::withControllerColumn(binary);
    ASSERT_TRUE(dates);
    // A tag is already set at the start, so the choice of 2 below is made on a setting known to
    // exist.
    ASSERT_GT(dates->selectedTagForEntry("Return Type"), 0);
    dates->selectTagForEntry(2, "Return Type");
    EXPECT_EQ(dates->selectedTagForEntry("Return Type"), 2);
    // An unknown setting reads as -1, which keeps it apart from the positive tags seen here.
    EXPECT_EQ(dates->selectedTagForEntry("No Such Setting"), -1);
    VQMessageCenter::resetForTesting();
    // Tag 3 differs from the 2 set before, so a call that wrongly landed on "Return Type" would
    // show in the next check.
    dates->selectTagForEntry(3, "No Such Setting");
    EXPECT_EQ(dates->selectedTagForEntry("Return Type"), 2) << "nothing else changes";
}

TEST_F(PreviewTest, ClosingTheShownDocumentKeepsTheWindowButEmptiesIt) {
    auto other = MBController::createEmpty();
    texts(other->document(), "names", {"a", "b"});
    // A selection in a document that is not shown; it comes into play only when that document's
    // window becomes key further down.
    other->document().dataTable().selectColumnNumbers({1});
    numbers(*doc, "speed", {"1", "2"});
    table().selectColumnNumbers({1});
    preview->toggleQuickLook(doc);
    ASSERT_TRUE(preview->openButton().isEnabled());
    // Posted by hand while the document is in fact still alive, so the preview has to let go of it
    // on the notification alone.
    platform::NotificationCenter::defaultCenter().post("ClosingDataDocument", doc);
    EXPECT_TRUE(preview->isOpen());
    EXPECT_EQ(preview->theDoc(), nullptr);
    EXPECT_FALSE(preview->openButton().isEnabled());
    EXPECT_EQ(preview->drawingView()->drawingDelegate(), nullptr);
    // Another document's window becoming key refills the preview for it.
    preview->windowDidBecomeKey(&other->document());
    EXPECT_EQ(preview->theDoc(), &other->document());
    ASSERT_TRUE(preview->nameOfController());
    EXPECT_NE(preview->nameOfController()->find("Column Look/Text.ambrl"), std::string::npos);
    EXPECT_TRUE(preview->openButton().isEnabled());
    // The window asks this before closing. The answer is yes, and by then the preview has already
    // closed itself.
    EXPECT_TRUE(preview->windowShouldClose());
    EXPECT_FALSE(preview->isOpen());
}

// The application's quick look: made once by the maker installed, acting
// on the document controller's current document.
TEST_F(PreviewTest, TheApplicationsQuickLookShowsTheCurrentDocument) {
    VQAmbrelApp::resetForTesting();
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    // Without a maker there is no quick look. That empty result is not final: once a maker is
    // installed below, the same application makes one.
    VQAmbrelApp::setQuickLookMaker(nullptr);
    EXPECT_EQ(app.quickLook(), nullptr);
    app.toggleQuickLook();  // nothing to show it with: nothing happens
    KRDataColumnPreview::installInApplication();
    std::string error;
    // Opened through the document controller so that it becomes the current document; the
    // fixture's own document is not what the application shows.
    AmbrelDocument* current =
        MBDocumentController::sharedDocumentController().openUntitledDocumentAndDisplay(true, &error);
    ASSERT_TRUE(current) << error;
    numbers(*current, "speed", {"3", "1", "2"});
    current->dataTable().selectColumnNumbers({1});
    VQQuickLook* look = app.quickLook();
    ASSERT_TRUE(look);
    EXPECT_EQ(app.quickLook(), look) << "one preview for the whole run";
    auto* shown = dynamic_cast<KRDataColumnPreview*>(look);
    ASSERT_TRUE(shown);
    app.toggleQuickLook();
    ASSERT_TRUE(shown->isOpen());
    EXPECT_EQ(shown->theDoc(), current);
    ASSERT_TRUE(shown->nameOfController());
    EXPECT_NE(shown->nameOfController()->find("Histogram"), std::string::npos);
    texts(*current, "name", {"a", "b", "c"});
    current->dataTable().selectColumnNumbers({2});
    // Refills the open preview through the application, which passes on its current document.
    app.updateQuickLook();
    ASSERT_TRUE(shown->nameOfController());
    EXPECT_NE(shown->nameOfController()->find("Text"), std::string::npos);
    app.toggleQuickLook();
    EXPECT_FALSE(shown->isOpen());
    // The application and the maker are shared by the whole process, so both are cleared for the
    // tests that follow.
    VQAmbrelApp::resetForTesting();
    VQAmbrelApp::setQuickLookMaker(nullptr);
}

}  // namespace

namespace {

// The window's content drawn as the screen would draw it.
void drawContent(KRDataColumnPreview& preview) {
    // An ASSERT in a helper returns from the helper only, and the calling test goes on, so the
    // caller checks the result of the drawing itself.
    const std::shared_ptr<platform::View>& content = preview.window()->contentView();
    ASSERT_TRUE(content);
    // One pixel for each point of the content, off the screen, so the test needs no real display
    // to have the view drawn.
    auto image = platform::GraphicsContext::createBitmap(int(content->width()), int(content->height()), content->width(),
                                                         content->height());
    ASSERT_TRUE(image);
    content->drawHierarchy(*image, content->bounds());
}

}  // namespace

TEST_F(PreviewTest, TheWindowDrawsTheGraphAndItsOpenButtonOpensTheDocument) {
    numbers(*doc, "a", {"1", "2", "3"});
    numbers(*doc, "b", {"4", "5", "6"});
    table().selectColumnNumbers({1, 2});
    preview->toggleQuickLook(doc);
    ASSERT_TRUE(preview->isOpen());
    EXPECT_TRUE(preview->window()->isVisible());
    // The graph is not laid out when the window opens but at the first drawing, which is why the
    // content is drawn before the graphic is checked.
    EXPECT_EQ(preview->drawingView()->graphic(), nullptr);
    drawContent(*preview);
    // Drawn once, the template's graph is laid out for the area above the button.
    ASSERT_NE(preview->drawingView()->graphic(), nullptr);
    EXPECT_EQ(preview->drawingView()->frameSize().height,
              KRDataColumnPreview::kWindowFrame.height - KRDataColumnPreviewContent::kButtonRoom);

    // The button in the window is the open button: a click opens the template with the data.
    const auto& subviews = preview->window()->contentView()->subviews();
    // Compared by address: the button reached through the preview must be the very object placed
    // in the window, not another one like it.
    auto found = std::find_if(subviews.begin(), subviews.end(),
                              [&](const auto& view) { return view.get() == &preview->openButton(); });
    ASSERT_NE(found, subviews.end());
    const size_t before = MBDocumentController::sharedDocumentController().documents().size();
    preview->openButton().click();
    EXPECT_FALSE(preview->isOpen());
    const std::vector<AmbrelDocument*> open = MBDocumentController::sharedDocumentController().documents();
    ASSERT_EQ(open.size(), before + 1);
    // The newly opened document is the last in the list, and its column 2 is the second one
    // selected.
    EXPECT_EQ(open.back()->dataTable().entryAt(2)->displayName(), "b");
}

TEST_F(PreviewTest, AWindowItsCloseBoxClosedOpensAgainAtTheNextToggle) {
    numbers(*doc, "a", {"1", "2"});
    table().selectColumnNumbers({1});
    preview->toggleQuickLook(doc);
    ASSERT_TRUE(preview->isOpen());
    // Holding the old window keeps its address from being reused, so the comparison after
    // reopening does tell two windows apart.
    const std::shared_ptr<platform::Window> first = preview->window();
    EXPECT_TRUE(preview->isShownIn(first.get()));
    preview->window()->close();  // the close box
    // A toggle normally closes an open preview. With its window closed from outside, this one must
    // open a new window instead.
    preview->toggleQuickLook(doc);
    ASSERT_TRUE(preview->isOpen());
    EXPECT_NE(preview->window(), first);
    EXPECT_FALSE(preview->isShownIn(first.get()));
    EXPECT_TRUE(preview->window()->isVisible());
}
