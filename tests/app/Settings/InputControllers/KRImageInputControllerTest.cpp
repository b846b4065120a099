// The picture setting: pictures from files that Pillow and cairo make
// (PNG, JPEG, PDF) and from drawings; bad pictures refused with the old one
// kept; crop and anchor clamps; placement with the crop; the self-contained,
// data-file and package forms and their readers, "../" names refused, a
// failed copy reported; undo of a picture change.
#include "app/Settings/InputControllers/KRImageInputController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsPDFDocument.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/PropertyList/SequentialArchive.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingPDF.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "tests/app/Settings/InputControllers/StyleTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using PL = platform::PropertyList;
using style_test::StyleFixture;

namespace {

// Googletest builds a new fixture for each test, so every test starts with no controllers made and
// its counter at 0. The helpers below write their files into one directory, where a repeated name
// overwrites the earlier file.
struct Images : StyleFixture {
    fs::path dir = ambrel_test::freshDir("image-input");

    // Each call puts a new controller into the plot under a name of its own ("Graphic 1", then
    // "Graphic 2"), so a test can hold several pictures side by side without two settings sharing
    // a name.
    std::shared_ptr<KRImageInputController> input() {
        return inPlot(std::make_shared<KRImageInputController>(), "Graphic " + std::to_string(++made));
    }
    // A width x height picture by Pillow, left half red and right half blue.
    fs::path pillow(const std::string& name, int width, int height, const std::string& options = "") {
        const fs::path path = dir / name;
        // The stream is a temporary that is closed at the end of this statement, so the whole
        // script is on disk before Python starts. The options go straight after the quoted path
        // and must therefore begin with a comma, as in ", dpi=(144, 144)".
        std::ofstream(dir / "make.py") << "from PIL import Image\n"
                                          "im = Image.new('RGB', ("
                                       << width << ", " << height << "), (0, 0, 255))\n"
                                       << "im.paste((255, 0, 0), (0, 0, " << width / 2 << ", " << height << "))\n"
                                       << "im.save('" << path.string() << "'" << options << ")\n";
        // This local result hides the fixture's counter of the same name. A failed run is only an
        // EXPECT: the path is returned all the same, and the caller's own check on loading the
        // picture then ends the test.
        auto made = ambrel_test::run("/usr/bin/python3 " + (dir / "make.py").string());
        EXPECT_EQ(made.status, 0) << made.output;
        return path;
    }
    // An empty vector still creates the file, with a length of 0, which the test of bad pictures
    // relies on. The temporary stream has closed the file by the time the path is returned.
    fs::path writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<std::streamsize>(bytes.size()));
        return dir / name;
    }
    // A file that can't be opened gives an empty vector and no error, so callers should read only
    // files they have just made.
    static std::vector<uint8_t> bytesOf(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    // Counts the controllers that input() has handed out; it is raised before use, so the first
    // name ends in 1.
    int made = 0;
};

// A drawing of one filled 30 x 20 rectangle.
VQDrawingGroup::Ptr sampleDrawing() {
    auto rect = VQDrawingPathRectangle::createWithRect(VQRect{0, 0, 30, 20});
    rect->setCurveStyle(VQDrawingStyleCurve::color(VQColor::rgb(0, 0.5, 0), true));
    return VQDrawingGroup::createWithDrawingObject(rect);
}

// The form states the size 30 x 20 separately from the drawing, and the two agree here. Each call
// builds a new drawing, so settings given this form share no objects.
PL drawingForm() { return *KRImageInputController::drawingFileForm(*sampleDrawing(), _Point2D{30, 20}); }

}  // namespace

// One controller reads all the cases in turn, so each dictionary must also replace what the case
// before it left. The last case shows this: text with too few numbers gives the full crop, not the
// 0.5 height of the case before.
TEST_F(Images, CropAndAnchorsAreClampedWhenRead) {
    auto image = input();
    struct Case {
        const char* crop;
        VQRect expected;
    } cases[] = {
        {"{{0.5, 0.5}, {0.8, 0.8}}", {0.2, 0.2, 0.8, 0.8}},
        {"{{-0.3, 0.1}, {0.5, 0.5}}", {0, 0.1, 0.5, 0.5}},
        {"{{0, 0}, {2, 0.5}}", {0, 0, 1, 0.5}},
        {"{{nan, 0}, {inf, 0.5}}", {0, 0, 1, 0.5}},
        {"{{0.1, 0.1}}", {0, 0, 1, 1}},  // not a rectangle
    };
    for (const Case& c : cases) {
        image->setFromPropertyList(PL::dictionary({{"Crop", PL::string(c.crop)}}));
        const VQRect& r = image->croppingRectangle();
        // The origin may be computed: a width of 0.8 starting at 0.5 would end at 1.3, so the
        // rectangle moves back to 1 - 0.8, which binary floating point does not make exactly 0.2.
        // Hence the tolerance here, while the sizes are compared exactly.
        EXPECT_NEAR(r.x, c.expected.x, 1e-12) << c.crop;
        EXPECT_NEAR(r.y, c.expected.y, 1e-12) << c.crop;
        EXPECT_EQ(r.width, c.expected.width) << c.crop;
        EXPECT_EQ(r.height, c.expected.height) << c.crop;
    }
    // Anchors are held to the range 0 to 1, so -1 becomes 0 and 7 becomes 1.
    image->setFromPropertyList(PL::dictionary({{"X Anchor", PL::real(-1)}, {"Y Anchor", PL::real(7)}}));
    EXPECT_EQ(image->xAnchor(), 0);
    EXPECT_EQ(image->yAnchor(), 1);
    // Neither a NaN nor a number given as text counts as an anchor. Y was 1 just before, so the 0
    // read back shows that a bad value resets the anchor and does not keep the old one.
    image->setFromPropertyList(PL::dictionary({{"X Anchor", PL::real(std::nan(""))}, {"Y Anchor", PL::string("0.5")}}));
    EXPECT_EQ(image->xAnchor(), 0);
    EXPECT_EQ(image->yAnchor(), 0);
    // Written only when they differ from no crop and 0.
    image->setCroppingRect({0, 0.25, 1, 0.5});
    image->setXAnchorValue(0.5);
    // The Y anchor is still 0 from the dictionary above, which is why its key must be missing from
    // this result while the crop and the X anchor appear.
    PL stored = image->propertyList(PL::dictionary({{"For a Dictionary", PL::boolean(true)}}));
    EXPECT_EQ(*stored.get("Crop"), PL::string("{{0, 0.25}, {1, 0.5}}"));
    EXPECT_EQ(*stored.get("X Anchor"), PL::real(0.5));
    EXPECT_FALSE(stored.contains("Y Anchor"));
}

TEST_F(Images, BitmapIsPlacedWithTheCrop) {
    auto image = input();
    ASSERT_TRUE(image->setImageFromFile(pillow("wide.png", 400, 200)));
    EXPECT_EQ(image->kind(), KRImageInputController::Kind::Bitmap);
    EXPECT_EQ(image->uncroppedGraphicSize().x, 400);
    // Crop fractions refer to the uncropped size: half of 400 leaves 200 points of width, and the
    // full height of 200 stays.
    image->setCroppingRect({0, 0, 0.5, 1});
    EXPECT_EQ(image->graphicSize().x, 200);
    EXPECT_EQ(image->graphicSize().y, 200);
    // The whole bitmap 200 x 100 at (10, 10), cropped to the 100 x 100 rectangle.
    auto placed = std::dynamic_pointer_cast<VQDrawingGroup>(image->imageInside({10, 10, 100, 100}));
    // A cast to the wrong class gives null, so each level of the nest is asserted before the next
    // one is opened: an outer group with the cropping path, an inner group with the layer hint,
    // then the bitmap.
    ASSERT_TRUE(placed);
    auto crop = std::dynamic_pointer_cast<VQDrawingPathRectangle>(placed->croppingPath());
    ASSERT_TRUE(crop);
    EXPECT_EQ(crop->rectangle(), (VQRect{10, 10, 100, 100}));
    auto inner = std::dynamic_pointer_cast<VQDrawingGroup>(placed->objectAtIndex(0));
    ASSERT_TRUE(inner);
    EXPECT_TRUE(inner->useLayerHint());
    auto leaf = std::dynamic_pointer_cast<VQDrawingBitmap>(inner->objectAtIndex(0));
    ASSERT_TRUE(leaf);
    // The visible 100 points are half of the picture's width, so the whole bitmap is laid out 100
    // / 0.5 = 200 points wide and the cropping path hides its right half.
    EXPECT_EQ(leaf->boundingRectangle(), (VQRect{10, 10, 200, 100}));
    // At its natural size a position within 0.1 of a whole point is snapped to it.
    auto snapped = std::dynamic_pointer_cast<VQDrawingGroup>(image->imageInsideUncropped({10.05, 3.96, 400, 200}));
    // 10.05 lies 0.05 from 10 and 3.96 lies 0.04 from 4, so both coordinates move to whole points.
    // The size asked for equals the picture's own 400 x 200, which is the condition for snapping.
    EXPECT_EQ(snapped->objectAtIndex(0)->boundingRectangle(), (VQRect{10, 4, 400, 200}));
    // A controller without a picture returns null, so callers must test the result before they
    // draw it.
    EXPECT_FALSE(input()->imageInside({0, 0, 10, 10}));
}

TEST_F(Images, DrawingIsMagnifiedByTheLargerScale) {
    auto image = input();
    ASSERT_TRUE(image->setImage(drawingForm()));
    EXPECT_EQ(image->kind(), KRImageInputController::Kind::Drawing);
    // Filling 60 x 60 from 30 x 20 needs scales of 2 and 3. The drawing itself is magnified by the
    // larger, 3, to 90 x 60, and the group then shrinks the width by 60 / 90 = 2/3 and leaves the
    // height at scale 1.
    auto placed = std::dynamic_pointer_cast<VQDrawingGroup>(image->imageInsideUncropped({5, 6, 60, 60}));
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->shiftBy().x, 5);
    EXPECT_EQ(placed->shiftBy().y, 6);
    EXPECT_NEAR(placed->scaleXBy(), 2.0 / 3.0, 1e-12);
    EXPECT_EQ(placed->scaleYBy(), 1);
    EXPECT_EQ(placed->objectAtIndex(0)->boundingRectangle().width, 90);  // magnified by 3
    // A dictionary with a size but no drawing is refused, and the picture held before is gone
    // afterwards. This differs from setImageFromFile, which keeps the old picture when it fails.
    EXPECT_FALSE(image->setImage(PL::dictionary({{"Size", PL::string("{1, 2}")}})));
    EXPECT_FALSE(image->hasPicture());
}

TEST_F(Images, PicturesOfEveryKindAndBadOnesKeepTheOld) {
    auto image = input();
    // At 144 pixels per inch and 72 points per inch, 40 pixels make 40 * 72 / 144 = 20 points, so
    // the size below is half the pixel count.
    ASSERT_TRUE(image->setImageFromFile(pillow("dense.jpg", 40, 20, ", dpi=(144, 144)")));
    EXPECT_EQ(image->kind(), KRImageInputController::Kind::Bitmap);
    EXPECT_EQ(image->uncroppedGraphicSize().x, 20);  // points at 144 pixels per inch
    // The digest stands for the picture's content in the loop below: if it is unchanged after a
    // refused file, the old bytes are still the ones held. Its 64 characters are a SHA-256 in
    // hexadecimal.
    const std::string sha = image->imageSha();
    EXPECT_EQ(sha.size(), 64u);

    auto pdf = platform::GraphicsContext::createPDF(100, 50);
    pdf->setFillColor({0, 0, 1, 1});
    pdf->fillRect({0, 0, 25, 25});
    auto page = writeBytes("page.pdf", pdf->finishDocument());
    auto other = input();
    ASSERT_TRUE(other->setImageFromFile(page));
    EXPECT_EQ(other->kind(), KRImageInputController::Kind::PDF);
    EXPECT_EQ(other->uncroppedGraphicSize().x, 100);
    // A PDF is returned as a VQDrawingPDF itself, not inside a group as a bitmap is.
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingPDF>(other->imageInside({0, 0, 10, 5})));

    // Truncated, mislabelled, unreadable PDF, huge stated size, missing file: a message and the old picture.
    auto jpeg = bytesOf(pillow("plain.jpg", 40, 20));
    std::vector<uint8_t> huge = bytesOf(pillow("small.png", 4, 4));
    // A PNG's width starts at byte 16 and its height at byte 20, both big-endian. Replacing the
    // two high bytes of each turns 4 into 0x7fff0004, over two thousand million pixels a side, in
    // a file of very few bytes.
    huge[16] = 0x7f, huge[17] = 0xff, huge[20] = 0x7f, huge[21] = 0xff;  // IHDR width and height
    const fs::path bad[] = {
        writeBytes("cut.jpg", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2))),
        writeBytes("text.png", {'h', 'e', 'l', 'l', 'o'}),
        writeBytes("broken.pdf", {'%', 'P', 'D', 'F', '-', '1', '.', '4', '\n', 'x'}),
        writeBytes("huge.png", huge),
        writeBytes("empty.qxg", {}),
        dir / "missing.png",
    };
    for (const fs::path& path : bad) {
        // Emptying the list before each file makes the check below prove that this very file
        // produced a message, not one of those before it.
        app_test::clearMessages();
        EXPECT_FALSE(image->setImageFromFile(path)) << path;
        EXPECT_FALSE(app_test::messages().empty()) << path;
        EXPECT_EQ(image->imageSha(), sha) << path;
        EXPECT_EQ(image->kind(), KRImageInputController::Kind::Bitmap);
    }
}

TEST_F(Images, AnEPSFileIsTakenAsItsPicture) {
    auto eps = platform::GraphicsContext::createPostScript(100, 50, true);
    eps->setFillColor({1, 0, 0, 1});
    // Only the left half of the 100 x 50 page is painted; the right half is left bare so that the
    // test can see whether it stays transparent.
    eps->fillRect({0, 0, 50, 50});
    auto image = input();
    ASSERT_TRUE(image->setImageFromFile(writeBytes("figure.eps", eps->finishDocument())));
    EXPECT_EQ(image->kind(), KRImageInputController::Kind::Bitmap);
    EXPECT_EQ(image->uncroppedGraphicSize().x, 100);
    EXPECT_EQ(image->uncroppedGraphicSize().y, 50);
    auto group = std::dynamic_pointer_cast<VQDrawingGroup>(image->imageInsideUncropped({0, 0, 100, 50}));
    ASSERT_TRUE(group);
    auto drawn = std::dynamic_pointer_cast<VQDrawingBitmap>(group->objectAtIndex(0));
    ASSERT_TRUE(drawn);
    const platform::BitmapImage& bitmap = *drawn->bitmap();
    EXPECT_EQ(bitmap.pixelsWide(), 400);  // four pixels per point
    uint8_t left[4], right[4];
    // At four pixels per point, column 100 is 25 points across, inside the red half, and column
    // 300 is 75 points across, in the bare half. The red covers the full height, so it doesn't
    // matter from which end the rows are counted.
    bitmap.rgbaAt(100, 100, left);
    bitmap.rgbaAt(300, 100, right);
    EXPECT_EQ(left[0], 255);
    EXPECT_EQ(left[3], 255);
    EXPECT_EQ(right[3], 0);

    // PostScript that fails: the interpreter's reason, and the old picture.
    const std::string sha = image->imageSha();
    // The header and the bounding box are well formed, so the file is recognised as EPS and fails
    // only when the interpreter meets the unknown operator.
    const std::string bad = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n%%EndComments\nnosuchoperator\n";
    app_test::clearMessages();
    EXPECT_FALSE(image->setImageFromFile(writeBytes("bad.eps", {bad.begin(), bad.end()})));
    ASSERT_FALSE(app_test::messages().empty());
    EXPECT_NE(app_test::messages().back().find("the PostScript has an error"), std::string::npos)
        << app_test::messages().back();
    EXPECT_EQ(image->imageSha(), sha);
}

TEST_F(Images, UndoRestoresThePreviousPicture) {
    auto image = input();
    ASSERT_TRUE(image->setImageFromFile(pillow("first.png", 30, 10)));
    // The path is kept to be compared after undo. The stored file must stay on disk even after a
    // second picture replaces it, since the undo step refers to the file and holds no picture of
    // its own.
    const std::optional<fs::path> firstStored = image->storedFile();
    ASSERT_TRUE(firstStored);
    EXPECT_NE(firstStored->parent_path(), dir) << "a chosen file is copied into the temporary area";
    ASSERT_TRUE(image->setImageFromFile(pillow("second.png", 50, 10)));
    const std::optional<fs::path> secondStored = image->storedFile();
    EXPECT_EQ(image->uncroppedGraphicSize().x, 50);
    doc.undo.undo();
    EXPECT_EQ(image->uncroppedGraphicSize().x, 30);
    // The stored file the undo step names is taken as it is, not copied again.
    EXPECT_EQ(image->storedFile(), firstStored);
    doc.undo.redo();
    EXPECT_EQ(image->uncroppedGraphicSize().x, 50);
    EXPECT_EQ(image->storedFile(), secondStored);
    // Deleting is an undoable change too, so the undo below brings back the second picture, 50
    // points wide.
    image->deleteImage();
    EXPECT_FALSE(image->hasPicture());
    doc.undo.undo();
    EXPECT_EQ(image->uncroppedGraphicSize().x, 50);
}

TEST_F(Images, SelfContainedAndInMemoryFormsRoundTrip) {
    auto image = input();
    ASSERT_TRUE(image->setImageFromFile(pillow("pic.png", 30, 10)));
    // With "For a Dictionary" set, the picture's data go into the dictionary, so another
    // controller can read it without any file.
    PL self = image->propertyList(PL::dictionary({{"For a Dictionary", PL::boolean(true)}}));
    EXPECT_EQ(*self.get("Graphic Size"), PL::string("{30, 10}"));
    ASSERT_TRUE(self.get("Data - Bitmap") && self.get("Data - Bitmap")->isData());
    // The archive is the bounded sequential form of a bitmap representation.
    auto archived = platform::SequentialArchive::decode(self.get("Data - Bitmap")->asData());
    ASSERT_TRUE(archived);
    EXPECT_EQ(*archived->get("$class"), PL::string("NSBitmapImageRep"));
    auto back = input();
    back->setFromPropertyList(self);
    EXPECT_EQ(back->kind(), KRImageInputController::Kind::Bitmap);
    EXPECT_EQ(back->uncroppedGraphicSize().x, 30);
    // A general archive naming another class is refused, with a message.
    app_test::clearMessages();
    PL foreign = self;
    foreign.set("Data - Bitmap", PL::data(std::vector<uint8_t>{0x04, 0x0b, 's', 't', 'r', 'e', 'a', 'm'}));
    back->setFromPropertyList(foreign);
    // The controller held a bitmap until now, so this shows that a refused form empties the
    // setting and does not leave the earlier picture in place.
    EXPECT_FALSE(back->hasPicture());
    EXPECT_FALSE(app_test::messages().empty());

    auto drawing = input();
    ASSERT_TRUE(drawing->setImage(drawingForm()));
    PL graphic = drawing->propertyList(PL::dictionary({{"For a Dictionary", PL::boolean(true)}}));
    ASSERT_TRUE(graphic.get("Data - Graphic"));
    back->setFromPropertyList(graphic);
    EXPECT_EQ(back->kind(), KRImageInputController::Kind::Drawing);
    EXPECT_EQ(back->uncroppedGraphicSize().y, 20);

    // In memory: the stored file, made from the drawing when there is none,
    // and the data beside it, so the form survives the temporary file (a
    // command writes this form into its document).
    PL memory = drawing->propertyList(PL());
    ASSERT_TRUE(memory.get("Stored File"));
    // The drawing was set from memory and had no file; asking for this form wrote one, and its
    // extension marks it as a drawing.
    EXPECT_EQ(fs::path(memory.get("Stored File")->asString()).extension(), ".qxg");
    EXPECT_TRUE(memory.get("Data - Graphic"));
    PL bitmapMemory = image->propertyList(PL());
    ASSERT_TRUE(bitmapMemory.get("Stored File"));
    // The path now names a file that was never made, so the reader has to fall back on the data
    // stored beside it.
    bitmapMemory.set("Stored File", PL::string((dir / "gone.tiff").string()));  // the program has ended
    back->setFromPropertyList(bitmapMemory);
    EXPECT_EQ(back->kind(), KRImageInputController::Kind::Bitmap);
    EXPECT_EQ(back->uncroppedGraphicSize().x, 30);
    back->setFromPropertyList(memory);
    EXPECT_EQ(back->kind(), KRImageInputController::Kind::Drawing);
}

TEST_F(Images, DataFileBlocksAreNamedByTheirDigestAndStoredOnce) {
    const fs::path png = pillow("shared.png", 30, 10);
    auto a = input(), b = input();
    ASSERT_TRUE(a->setImageFromFile(png));
    ASSERT_TRUE(b->setImageFromFile(png));
    // The digest comes from a separate program, so the test does not check the controller's hash
    // against itself. The tool prints 64 hexadecimal digits before the file name.
    auto sum = ambrel_test::run("/usr/bin/sha256sum '" + png.string() + "'");
    ASSERT_EQ(sum.status, 0);
    const std::string digest = sum.output.substr(0, 64);

    const std::string path = (dir / "doc.qxd").string();
    auto file = VQDataFile::openNewFileWithName(path);
    ASSERT_TRUE(file);
    PL first = a->propertyListForDataFile(*file);
    // Saving the same picture from another setting returns an equal dictionary. The count of names
    // after reopening shows that the file holds one block for both.
    PL second = b->propertyListForDataFile(*file);
    EXPECT_EQ(*first.get("As Bitmap"), PL::string(digest));
    EXPECT_EQ(second, first);
    auto drawing = input();
    drawing->setImage(drawingForm());
    PL graphic = drawing->propertyListForDataFile(*file);
    EXPECT_EQ(*graphic.get("Size"), PL::string("{30, 20}"));
    // The index is added after the last picture block and before the file is closed; the reopened
    // file is then searched by name.
    file->addIndexBlock();
    file->closeFile();

    auto reading = VQDataFile::openFileName(path);
    ASSERT_TRUE(reading);
    auto names = reading->variablesWithPrefix(digest);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->size(), 1u);
    auto back = input();
    back->setFromPropertyListDataFile(first, reading.get());
    EXPECT_EQ(back->kind(), KRImageInputController::Kind::Bitmap);
    // The digest is that of the PNG file itself, so the original bytes came back from the data
    // file and were not encoded again.
    EXPECT_EQ(back->imageSha(), digest);
    back->setFromPropertyListDataFile(graphic, reading.get());
    EXPECT_EQ(back->kind(), KRImageInputController::Kind::Drawing);
    EXPECT_EQ(back->uncroppedGraphicSize().x, 30);
}

TEST_F(Images, PackageFilesAreNumberedAndOnlyPlainNamesAreRead) {
    const fs::path package = dir / "doc.ambrel";
    fs::create_directories(package / "Graphics");
    std::ofstream(package / "Graphics" / "old") << "from the last save";
    auto a = input(), b = input(), empty = input();
    ASSERT_TRUE(a->setImageFromFile(pillow("one.png", 30, 10)));
    ASSERT_TRUE(b->setImage(drawingForm()));
    // One save object goes through every setting of the package and carries the next number and
    // whether the folder has been made. A new object for each setting would start the numbers
    // over.
    KRImagePackageSave save;
    save.wrapper = package;
    std::string failure;
    auto first = a->propertyListForPackage(save, failure);
    // The empty setting sits between the two pictures on purpose: it succeeds with a dictionary
    // that has no "File" and uses up no number, so the next picture is number 2, not 3.
    auto none = empty->propertyListForPackage(save, failure);
    auto second = b->propertyListForPackage(save, failure);
    ASSERT_TRUE(first && second && none) << failure;
    EXPECT_EQ(*first->get("File"), PL::string("Graphic 1.png"));
    EXPECT_EQ(*second->get("File"), PL::string("Graphic 2.qxg"));
    EXPECT_FALSE(none->contains("File"));
    EXPECT_FALSE(fs::exists(package / "Graphics" / "old"));  // emptied once, at the first picture
    EXPECT_TRUE(fs::exists(package / "Graphics" / "Graphic 1.png"));
    EXPECT_EQ(save.createdDictionaries, std::vector<std::string>{"Graphics"});
    EXPECT_EQ(save.nextGraphicsNumber, 3);

    auto back = input();
    // The stored "File" is a bare name, so the reader must be told the package before it reads the
    // dictionary.
    back->setPackagePath(package);
    back->setFromPropertyList(*second);
    EXPECT_EQ(back->kind(), KRImageInputController::Kind::Drawing);
    back->setFromPropertyList(*first);
    EXPECT_EQ(back->uncroppedGraphicSize().x, 30);

    // A name that leaves "Graphics" reads nothing, with a message.
    std::ofstream(dir / "secret.png") << "outside";
    // This is a good picture one level above "Graphics". If "../outside.png" were followed it
    // would load, so an empty result proves that the name itself was refused.
    fs::copy_file(package / "Graphics" / "Graphic 1.png", package / "outside.png");
    for (const char* name : {"../outside.png", "../../secret.png", "/etc/passwd", "..", ""}) {
        app_test::clearMessages();
        back->setFromPropertyList(PL::dictionary({{"File", PL::string(name)}}));
        // The first round starts with a picture loaded from the package, so a refused name also
        // clears what was shown.
        EXPECT_FALSE(back->hasPicture()) << name;
        EXPECT_FALSE(app_test::messages().empty()) << name;
    }
}

TEST_F(Images, APictureThatCannotBeCopiedFailsThePackageSave) {
    auto image = input();
    ASSERT_TRUE(image->setImageFromFile(pillow("one.png", 30, 10)));
    KRImagePackageSave save;
    save.wrapper = dir / "no-such-package";
    save.graphicsCreated = true;  // as if made: the folder is not there, so the copy fails
    std::string failure;
    EXPECT_FALSE(image->propertyListForPackage(save, failure));
    // The reason names the file by the name it was to have in the package, so the user can tell
    // which picture stopped the save.
    EXPECT_NE(failure.find("Graphic 1.png"), std::string::npos) << failure;
}
