// The pictures in the pop-ups of the settings lines: every item shown by a
// picture has one that draws something, the line styles, markers, gradient
// presets and hatch patterns show as their pictures in every kind that
// offers them, each picture its own, and a fill's kinds as the fill draws them; the document's colour schemes, marker
// schemes and colour maps show theirs beside their names, following edits.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Document/KRDocumentToolbar.h"
#include "app/Graphs/Commands/Base/Axes/KRCanvasSettingsGraph.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Graphs/Commands/Points/KRPointsCommand.h"
#include "app/Graphs/Commands/ScalarField/KRScalarFieldCommand.h"
#include "app/Graphs/DerivedVariables/KRDerivedVariableKinds.h"
#include "app/Model/CommandBase/KRSettingControls.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Model/Schemes/KRColorSchemeKinds.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/Schemes/KRColorSchemePalettes.h"
#include "tests/app/AppTestSupport.h"
#include "app/Settings/InputControllers/KRColorGradientSelectorController.h"
#include "app/Settings/InputControllers/KRColorMapInputController.h"
#include "app/Settings/InputControllers/KRColorSchemeInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMarkerMenus.h"
#include "app/Settings/InputControllers/KRMarkerSchemeInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRPatternInputController.h"
#include "app/Settings/InputControllers/KRVariableLink.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/CommandBase/KRSchemeWell.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/VQColorAdditions.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/MenuPictures.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/PopUpButtonFace.h"
#include "tests/app/Graphs/CommandFamilies/OpenCommandFixture.h"

// A namespace of its own: the test programs are built in batches of files.
namespace popup_pictures {

// The picture drawn at twice its size: its pixels as bytes, none for a name
// without a picture.
std::optional<std::string> drawnPicture(const std::string& name) {
    const std::optional<platform::GraphicsSize> size = platform::MenuPictures::size(name);
    if (!size) return std::nullopt;
    const int w = int(size->width * 2 + 0.5), h = int(size->height * 2 + 0.5);
    auto bitmap = platform::GraphicsContext::createBitmap(w, h, size->width, size->height);
    if (!bitmap || !platform::MenuPictures::draw(*bitmap, name, {0, 0, size->width, size->height})) return std::nullopt;
    const auto pixels = bitmap->drawnPixels();
    if (!pixels) return std::nullopt;
    std::string bytes;
    for (int y = 0; y < pixels->height; ++y)
        bytes.append(reinterpret_cast<const char*>(pixels->data + y * pixels->stride), size_t(pixels->width) * 4);
    return bytes;
}

// Nothing is drawn: (almost) every pixel is clear.
bool blank(const std::string& pixels) {
    int inked = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) inked += static_cast<unsigned char>(pixels[i + 3]) > 40;
    return inked < 4;
}

void eachPopUp(platform::View& view, const std::function<void(platform::PopUpButton&)>& visit) {
    if (auto* popUp = dynamic_cast<platform::PopUpButton*>(&view)) visit(*popUp);
    for (const auto& sub : view.subviews()) eachPopUp(*sub, visit);
}

// What a pop-up shows by pictures: the pixels of each item's picture, by
// the item's tag; faults for an item whose picture shows nothing, and in a
// pop-up of pictures for an item with neither a title nor a picture.
struct Shown {
    std::map<int, std::string> pictures;
    std::string faults;
};

Shown picturesOf(const platform::PopUpButton& popUp, bool ofPictures, bool withTitlesToo = false) {
    Shown shown;
    for (const auto& item : popUp.menu()->items()) {
        if (!item || item->isSeparator() || item->isHidden()) continue;
        if (!item->title().empty() && !withTitlesToo) continue;
        const std::optional<std::string> pixels = drawnPicture(item->imageName());
        if (!pixels) {
            if (item->title().empty() && (ofPictures || !item->imageName().empty()))
                shown.faults += "item " + std::to_string(item->tag()) + " has neither a title nor a picture (\"" +
                                item->imageName() + "\")\n";
        } else if (blank(*pixels)) {
            shown.faults += "item " + std::to_string(item->tag()) + "'s picture " + item->imageName() + " is blank\n";
        } else {
            shown.pictures[item->tag()] = *pixels;
        }
    }
    return shown;
}

size_t distinct(const std::map<int, std::string>& pictures) {
    std::set<std::string> seen;
    for (const auto& [tag, pixels] : pictures) seen.insert(pixels);
    return seen.size();
}

// The kinds of settings whose pop-ups show pictures.
enum class PictureKind { Line, Marker, Gradient, Pattern };

std::optional<PictureKind> pictureKind(KRInputController* input) {
    if (dynamic_cast<KRLineStyleInputController*>(input)) return PictureKind::Line;
    if (dynamic_cast<KRColorGradientSelectorController*>(input)) return PictureKind::Gradient;
    if (dynamic_cast<KRPatternInputController*>(input)) return PictureKind::Pattern;
    if (auto* menu = dynamic_cast<KRMenuInputController*>(input)) {
        const KRMenuDescription items = menu->currentMenuDescription();
        for (vqmarkers::Menu markers : {vqmarkers::kPointsMenu, vqmarkers::kPlotMenu, vqmarkers::kLegendMenu})
            if (items == KRMarkerMenu(markers)) return PictureKind::Marker;
        if (items == KRPatternInputController::sharedMenuDescription()) return PictureKind::Pattern;
    }
    return std::nullopt;
}

// The add actions of the Commands menu, pre-release kinds included.
std::vector<std::string> addActions() {
    std::vector<std::string> actions;
    std::set<std::string> seen;
    for (const std::string& id : KRDocumentToolbar::allowedItemIdentifiers(true)) {
        std::optional<KRToolbarItem> tool = KRDocumentToolbar::itemForIdentifier(id, false);
        if (!tool || tool->action.rfind("add", 0) != 0 || tool->action == "addNewGraph:" ||
            tool->action == "addCollapser:")
            continue;
        if (seen.insert(tool->action).second) actions.push_back(tool->action);
    }
    if (seen.insert("addFreehand:").second) actions.push_back("addFreehand:");
    return actions;
}

struct PopUpPictures : command_base_test::OpenCommandFixture {
    // A command of every kind the Commands menu adds, and the graph's canvas and style rows.
    std::vector<std::shared_ptr<DataDrawingCommand>> everyKindsCommands() {
        std::vector<std::shared_ptr<DataDrawingCommand>> commands;
        for (const std::string& action : addActions())
            if (std::shared_ptr<DataDrawingCommand> command = add(action)) commands.push_back(command);
        for (DataDrawingCommand* own : {static_cast<DataDrawingCommand*>(graph->canvasSettingsCommandForGraph()),
                                        static_cast<DataDrawingCommand*>(graph->styleSettingsCommandForGraph())})
            if (own) commands.push_back(std::static_pointer_cast<DataDrawingCommand>(own->shared_from_this()));
        return commands;
    }
};

TEST_F(PopUpPictures, EveryPicturePopUpOfEveryKindShowsItsPictures) {
    std::string faults;
    std::map<PictureKind, int> seen;
    const std::vector<std::shared_ptr<DataDrawingCommand>> commands = everyKindsCommands();
    ASSERT_GT(commands.size(), 20u);
    // A setting's line, and the lines of its parts (a fill's gradient).
    auto check = [&](const std::string& where, KRInputController* input, const std::shared_ptr<platform::View>& control) {
        if (!control) return;
        const std::optional<PictureKind> kind = pictureKind(input);
        eachPopUp(*control, [&](platform::PopUpButton& popUp) {
            const Shown shown = picturesOf(popUp, kind.has_value());
            if (!shown.faults.empty()) faults += where + shown.faults;
            if (!kind) return;
            const size_t least = *kind == PictureKind::Line ? 9 : *kind == PictureKind::Marker ? 20 : *kind == PictureKind::Pattern ? 18 : 2;
            if (shown.pictures.size() < least)
                faults += where + std::to_string(shown.pictures.size()) + " pictures, not " + std::to_string(least) + "\n";
            // Each line type, pattern and preset its own picture; the
            // markers too, but for the two asterisks' likeness at menu size.
            const size_t own = distinct(shown.pictures);
            if (own + (*kind == PictureKind::Marker ? 1 : 0) < shown.pictures.size())
                faults += where + std::to_string(shown.pictures.size() - own) + " pictures alike\n";
            ++seen[*kind];
        });
    };
    for (const std::shared_ptr<DataDrawingCommand>& command : commands)
        for (const std::string& name : command->settingLineNames()) {
            const std::string where = command->className() + " " + name + ": ";
            check(where, command->lineInput(name), command->settingControl(name));
            for (const auto& [part, input] : command->settingPartLines(name))
                check(where + part + ": ", input, KRSettingControls::controlFor(input));
        }
    EXPECT_EQ(faults, "");
    for (PictureKind kind : {PictureKind::Line, PictureKind::Marker, PictureKind::Gradient, PictureKind::Pattern})
        EXPECT_GT(seen[kind], 0) << "no kind's line of picture kind " << int(kind);
}

// The pixel at (x, y) of a picture drawn by drawnPicture, x from the left,
// y from the top, as its grey level 0-255 (alpha taken over white).
int greyAt(const std::string& pixels, const std::string& name, double x, double y) {
    const std::optional<platform::GraphicsSize> size = platform::MenuPictures::size(name);
    const int w = int(size->width * 2 + 0.5);
    const size_t at = (size_t(y * 2) * size_t(w) + size_t(x * 2)) * 4;
    int sum = 0;
    for (size_t c = 0; c < 3; ++c) sum += static_cast<unsigned char>(pixels[at + c]);
    const int alpha = static_cast<unsigned char>(pixels[at + 3]);
    // Premultiplied: what is not covered shows the white of the menu.
    return (sum + 3 * (255 - alpha)) / 3;
}

// The pictures of a pop-up whose items keep their titles beside them, by
// tag; a failure for an item that lost its title or shows no picture.
std::map<int, std::string> titledPictures(const platform::PopUpButton& popUp) {
    std::map<int, std::string> pictures;
    for (const auto& item : popUp.menu()->items()) {
        if (!item || item->isSeparator()) continue;
        EXPECT_FALSE(item->title().empty()) << "item " << item->tag() << " lost its title";
        const std::optional<std::string> pixels = drawnPicture(item->imageName());
        if (!pixels) {
            ADD_FAILURE() << "\"" << item->title() << "\" shows no picture";
            continue;
        }
        EXPECT_FALSE(blank(*pixels)) << item->title();
        pictures[item->tag()] = *pixels;
    }
    return pictures;
}

// Every setting whose Part shows ramps, gradients or colour schemes in its
// pop-up: the scalar field's predefined ramps each as its gradient beside
// its title (titles kept, each picture its own, the ramp's low end at the
// left), and each pop-up that lists the document's colour schemes and
// colour ramps shows the picture of each beside its name.
TEST_F(PopUpPictures, EveryRampAndSchemePopUpShowsThemAsPictures) {
    KRDerivedVariableKinds::registerBuiltIn();
    KRColorSchemeKinds::registerKinds();
    KRVariableLink* scheme = doc->addNewSchemeOfTypeToEnd("Color Scheme");
    ASSERT_TRUE(scheme);
    KRVariable* ramp = doc->addNewColorRampToEnd();
    ASSERT_TRUE(ramp);
    enum class Lists { PredefinedRamps, Schemes, Ramps, Hatches };
    struct Case {
        const char* action;
        const char* key;
        Lists lists;
    };
    const Case cases[] = {
        {"addScalarField:", "Predefined Ramp", Lists::PredefinedRamps},
        {"addScalarField:", "Ramp", Lists::Ramps},
        {"addColorRampLegend:", "Input", Lists::Ramps},
        {"addBox:", "Fill Scheme", Lists::Schemes},
        {"addBox:", "Fill Color Method", Lists::Schemes},
        {"addBars:", "Color Scheme", Lists::Schemes},
        {"addPie:", "Fill Scheme", Lists::Schemes},
        {"addConnection:", "Color Scheme", Lists::Schemes},
        {"addRange:", "Color Scheme", Lists::Schemes},
        {"addLines:", "Line Color Method", Lists::Schemes},
        {"addScatter:", "Point Color Method", Lists::Schemes},
        {"addScatter:", "Fill Color Method", Lists::Schemes},
        {"addAnalysis:", "Row Color Scheme", Lists::Schemes},
        {"addAnalysis:", "Column Color Scheme", Lists::Schemes},
        {"addSimpleBars:", "Pattern Type 1", Lists::Hatches},
        {"addSimpleBars:", "Pattern Type 6", Lists::Hatches},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + c.key);
        std::shared_ptr<DataDrawingCommand> command = add(c.action);
        ASSERT_TRUE(command);
        KRInputController* input = command->objectWithName(c.key);
        ASSERT_TRUE(input);
        std::shared_ptr<platform::View> control = KRSettingControls::controlFor(input);
        ASSERT_TRUE(control);
        std::vector<platform::PopUpButton*> popUps;
        eachPopUp(*control, [&](platform::PopUpButton& popUp) { popUps.push_back(&popUp); });
        ASSERT_EQ(popUps.size(), 1u);
        platform::PopUpButton& popUp = *popUps[0];
        popUp.menu()->open();
        if (c.lists == Lists::Hatches) {
            // Each hatch by its pattern beside its title, the pattern input's
            // own picture of the same lines, each its own.
            for (const auto& item : popUp.menu()->items())
                if (item && !item->isSeparator())
                    EXPECT_EQ(item->imageName(), KRPatternInputController::iconForTag(item->tag())) << item->title();
            const std::map<int, std::string> pictures = titledPictures(popUp);
            EXPECT_EQ(pictures.size(), 6u);
            EXPECT_EQ(distinct(pictures), pictures.size()) << "two hatches show the same picture";
            // The lines run as the titles say: inside the frame, "Horizontal
            // Lines" has a row inked from side to side and no such column,
            // "Vertical Lines" the other way.
            auto inkedAcross = [&](int tag, bool rows) {
                const std::string name = KRPatternInputController::iconForTag(tag);
                const platform::GraphicsSize size = *platform::MenuPictures::size(name);
                const double along = rows ? size.width : size.height, across = rows ? size.height : size.width;
                for (double u = 1.5; u < across - 1.5; u += 0.5) {
                    bool whole = true;
                    for (double t = 1.5; t < along - 1.5 && whole; t += 0.5)
                        whole = greyAt(pictures.at(tag), name, rows ? t : u, rows ? u : t) < 160;
                    if (whole) return true;
                }
                return false;
            };
            const int h = popUp.menu()->indexOfItemWithTag(4), v = popUp.menu()->indexOfItemWithTag(5);
            ASSERT_TRUE(h >= 0 && v >= 0);
            EXPECT_EQ(popUp.itemAtIndex(h)->title(), "Horizontal Lines");
            EXPECT_EQ(popUp.itemAtIndex(v)->title(), "Vertical Lines");
            EXPECT_TRUE(inkedAcross(4, true) && !inkedAcross(4, false)) << "no horizontal lines";
            EXPECT_TRUE(inkedAcross(5, false) && !inkedAcross(5, true)) << "no vertical lines";
            continue;
        }
        if (c.lists == Lists::PredefinedRamps) {
            std::map<int, std::string> pictures = titledPictures(popUp);
            EXPECT_EQ(pictures.size(), 16u);
            EXPECT_EQ(distinct(pictures), pictures.size()) << "two ramps show the same picture";
            // The grey ramp as the field draws it: black at its low end (the
            // left), white at its high end; reversed the other way; each as its title says.
            const std::string grey = KRScalarFieldCommand::rampSwatchName(1), reversed = KRScalarFieldCommand::rampSwatchName(2);
            EXPECT_LT(greyAt(pictures[1], grey, 4, 7), 60);
            EXPECT_GT(greyAt(pictures[1], grey, 68, 7), 200);
            EXPECT_GT(greyAt(pictures[2], reversed, 4, 7), 200);
            EXPECT_LT(greyAt(pictures[2], reversed, 68, 7), 60);
            EXPECT_EQ(popUp.menu()->itemAtIndex(popUp.menu()->indexOfItemWithTag(1))->title(), "Black to White");
            EXPECT_EQ(popUp.menu()->itemAtIndex(popUp.menu()->indexOfItemWithTag(2))->title(), "White to Black");
            continue;
        }
        std::vector<std::string> names{ramp->name()};
        if (c.lists == Lists::Schemes) names.push_back(scheme->name());
        for (const std::string& name : names) {
            const int at = popUp.menu()->indexOfItemWithTitle(name);
            ASSERT_GE(at, 0) << "no item \"" << name << "\"";
            const std::optional<std::string> pixels = drawnPicture(popUp.itemAtIndex(at)->imageName());
            ASSERT_TRUE(pixels) << "no picture beside \"" << name << "\"";
            EXPECT_FALSE(blank(*pixels)) << name;
        }
    }
}

// The pixels of a closed pop-up's face picture, drawn at twice its size in
// a face as wide as its titles need: the part where the face shows the
// picture, row by row as drawnPicture gives them; none without a picture.
std::optional<std::string> facePicture(const platform::PopUpButton& popUp) {
    const platform::GraphicsRect face{0, 0, std::max(120.0, popUp.widthForTitles()), 22};
    const std::optional<platform::GraphicsRect> place = platform::PopUpButtonFace::picturePlace(popUp, face);
    if (!place) return std::nullopt;
    auto bitmap = platform::GraphicsContext::createBitmap(int(face.width * 2), int(face.height * 2), face.width, face.height);
    if (!bitmap || !platform::PopUpButtonFace::drawPicture(popUp, *bitmap, face)) return std::nullopt;
    const auto pixels = bitmap->drawnPixels();
    if (!pixels) return std::nullopt;
    // The box's y grows upward; the pixels' rows run from the top.
    const int left = int(place->x * 2 + 0.5), top = int((face.height - place->y - place->height) * 2 + 0.5);
    const int w = int(place->width * 2 + 0.5), h = int(place->height * 2 + 0.5);
    if (left < 0 || top < 0 || left + w > pixels->width || top + h > pixels->height) return std::nullopt;
    std::string bytes;
    for (int y = top; y < top + h; ++y)
        bytes.append(reinterpret_cast<const char*>(pixels->data + y * pixels->stride + left * 4), size_t(w) * 4);
    return bytes;
}

// Two drawings of a picture at places a whole point apart: alike but for a
// few edge pixels, where a line snapped to the pixels lands another way.
bool alike(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    size_t off = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
        for (size_t c = 0; c < 4; ++c)
            if (std::abs(int(static_cast<unsigned char>(a[i + c])) - int(static_cast<unsigned char>(b[i + c]))) > 64) {
                ++off;
                break;
            }
    return off * 25 < a.size() / 4;
}

// Every pop-up of every kind's lines (and of the graph's style and canvas
// rows) whose items show pictures shows the
// chosen item's picture on its closed face, the very pixels its menu row
// shows (alike), and another one when another item with another picture is
// chosen; an item without a picture shows none.
TEST_F(PopUpPictures, AClosedPopUpsFaceShowsItsChosenItemsPicture) {
    KRDerivedVariableKinds::registerBuiltIn();
    KRColorSchemeKinds::registerKinds();
    // A scheme and a colour map of each sort, listed with their pictures.
    for (const char* type : {"Color Scheme", "Marker Scheme", KRColorMapInputController::kDiscreteMapType})
        ASSERT_TRUE(doc->addNewSchemeOfTypeToEnd(type));
    const std::vector<std::shared_ptr<DataDrawingCommand>> commands = everyKindsCommands();
    std::string faults;
    int pictured = 0, titledAndPictured = 0;
    auto check = [&](const std::string& where, const std::shared_ptr<platform::View>& control) {
        if (!control) return;
        eachPopUp(*control, [&](platform::PopUpButton& popUp) {
            if (popUp.pullsDown()) return;
            popUp.menu()->open();
            const int was = popUp.indexOfSelectedItem();
            std::optional<std::string> earlier;
            for (int i = 0; i < popUp.numberOfItems(); ++i) {
                const std::shared_ptr<platform::MenuItem> item = popUp.itemAtIndex(i);
                if (!item || item->isSeparator() || item->isHidden() || item->submenu()) continue;
                popUp.selectItemAtIndex(i);
                const std::optional<std::string> row = drawnPicture(item->imageName());
                const std::optional<std::string> shown = facePicture(popUp);
                const std::string what = where + "item " + std::to_string(i) + " \"" + item->title() + "\": ";
                if (!row) {
                    if (shown) faults += what + "a picture on the face of an item without one\n";
                    continue;
                }
                if (!shown) {
                    faults += what + "its picture " + item->imageName() + " is not on the face\n";
                    continue;
                }
                if (!alike(*shown, *row)) faults += what + "the face's picture is not its row's\n";
                else if (earlier && alike(*shown, *earlier) && !alike(*earlier, *row))
                    faults += what + "the face kept the earlier picture\n";
                earlier = *shown;
                ++pictured;
                titledAndPictured += !item->title().empty();
            }
            popUp.selectItemAtIndex(was);
        });
    };
    for (const std::shared_ptr<DataDrawingCommand>& command : commands)
        for (const std::string& name : command->settingLineNames()) {
            const std::string where = command->className() + " " + name + ": ";
            check(where, command->settingControl(name));
            for (const auto& [part, input] : command->settingPartLines(name))
                check(where + part + ": ", KRSettingControls::controlFor(input));
        }
    // The document's colour schemes and colour maps, as a setting that takes one lists them.
    auto points = std::dynamic_pointer_cast<KRPointsCommand>(add("addScatter:"));
    ASSERT_TRUE(points);
    auto colourScheme = std::make_shared<KRColorSchemeInputController>();
    auto colourMap = std::make_shared<KRColorMapInputController>();
    points->connectWithName(colourScheme, "Pictured Color Scheme");
    points->connectWithName(colourMap, "Pictured Color Map");
    const int beforeSchemes = titledAndPictured;
    check("colour scheme: ", KRSettingControls::controlFor(colourScheme.get()));
    check("colour map: ", KRSettingControls::controlFor(colourMap.get()));
    EXPECT_GE(titledAndPictured - beforeSchemes, 2) << "the scheme and the map are not pictured beside their names";
    EXPECT_EQ(faults, "");
    // Line styles, markers, gradients and patterns by their pictures alone;
    // fills, schemes and the style's colour presets beside their titles.
    EXPECT_GT(pictured, 200);
    EXPECT_GT(titledAndPictured, 3);
}

// The solid line and the eight dash patterns are the line-style code's own
// dashes: a line of width 2 from edge to edge, more ink the longer its dashes.
TEST_F(PopUpPictures, ALineStylesPictureIsItsDashPattern) {
    std::shared_ptr<DataDrawingCommand> command = add("addPlot:");
    ASSERT_TRUE(command);
    KRLineStyleInputController* line = nullptr;
    std::string lineName;
    for (const std::string& name : command->settingLineNames())
        if ((line = dynamic_cast<KRLineStyleInputController*>(command->objectWithName(name)))) {
            lineName = name;
            break;
        }
    ASSERT_TRUE(line);
    std::shared_ptr<platform::View> control = command->settingControl(lineName);
    auto* popUp = dynamic_cast<platform::PopUpButton*>(control.get());
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->itemAtIndex(popUp->indexOfItemWithTag(KRLineStyleInputController::kNoLine))->title(), "No Line");
    const Shown shown = picturesOf(*popUp, true);
    auto ink = [&](int tag) {
        int n = 0;
        for (size_t i = 3; i < shown.pictures.at(tag).size(); i += 4) n += static_cast<unsigned char>(shown.pictures.at(tag)[i]) > 128;
        return n;
    };
    ASSERT_TRUE(shown.pictures.count(2) && shown.pictures.count(5) && shown.pictures.count(4));
    EXPECT_GT(ink(2), ink(5)) << "the solid line inks more than dashes";
    EXPECT_GT(ink(5), ink(4)) << "dashes ink more than fine dots";
    // The pop-up is wide enough to show a picture whole on its face.
    EXPECT_GE(popUp->widthForTitles(), platform::MenuPictures::size(popUp->itemAtIndex(1)->imageName())->width);
    // Choosing a picture is the setting's choice.
    popUp->userSelects(popUp->indexOfItemWithTag(5));
    EXPECT_EQ(line->whichLineStyle(), 5);
}

// A scheme's item shows the scheme beside its name, as the scheme is when
// the menu shows: an edit of its colours changes the picture.
TEST_F(PopUpPictures, SchemesAndColourMapsShowTheirPicturesBesideTheirNames) {
    KRDerivedVariableKinds::registerBuiltIn();
    KRColorSchemeKinds::registerKinds();  // the ramps, as the program installs them at start-up
    KRVariableLink* colours = doc->addNewSchemeOfTypeToEnd("Color Scheme");
    KRVariableLink* markers = doc->addNewSchemeOfTypeToEnd("Marker Scheme");
    KRVariableLink* map = doc->addNewSchemeOfTypeToEnd(KRColorMapInputController::kDiscreteMapType);
    ASSERT_TRUE(colours && markers && map);
    auto points = std::dynamic_pointer_cast<KRPointsCommand>(add("addScatter:"));
    ASSERT_TRUE(points);
    struct Case {
        const char* what;
        KRInputController* input;
        KRVariableLink* scheme;
    };
    auto colourScheme = std::make_shared<KRColorSchemeInputController>();
    auto mapInput = std::make_shared<KRColorMapInputController>();
    // A setting that takes a colour scheme among other variables (a box's colour scheme).
    auto anyScheme = std::make_shared<KRVariableSelectorController>();
    anyScheme->setAcceptableTypes({"Color Scheme", "Color Ramp"});
    points->connectWithName(anyScheme, "Pictured Variable");
    points->connectWithName(colourScheme, "Pictured Color Scheme");
    points->connectWithName(mapInput, "Pictured Color Map");
    KRInputController* markerScheme = nullptr;
    for (const std::string& name : points->objectNames())
        if (dynamic_cast<KRMarkerSchemeInputController*>(points->objectWithName(name)))
            markerScheme = points->objectWithName(name);
    ASSERT_TRUE(markerScheme);
    for (const Case& c : {Case{"colour scheme", colourScheme.get(), colours}, Case{"marker scheme", markerScheme, markers},
                          Case{"colour map", mapInput.get(), map}, Case{"a variable", anyScheme.get(), colours}}) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<platform::View> control = KRSettingControls::controlFor(c.input);
        ASSERT_TRUE(control);
        platform::PopUpButton* popUp = nullptr;
        eachPopUp(*control, [&](platform::PopUpButton& p) { popUp = popUp ? popUp : &p; });
        ASSERT_TRUE(popUp);
        // The scheme's item: the first after no scheme and its separator; the map's after the fixed items.
        const int at = c.input == mapInput.get() ? popUp->indexOfItemWithTag(KRColorMapInputController::kFirstMap) : 2;
        std::shared_ptr<platform::MenuItem> item = popUp->itemAtIndex(at);
        ASSERT_TRUE(item && !item->isSeparator()) << "no item of the scheme at " << at;
        EXPECT_EQ(item->title(), c.scheme->name());
        const std::optional<std::string> pixels = drawnPicture(item->imageName());
        ASSERT_TRUE(pixels) << "no picture beside \"" << c.scheme->name() << "\"";
        EXPECT_FALSE(blank(*pixels));
        EXPECT_EQ(picturesOf(*popUp, true, true).faults, "");
    }
    // An edit of the colour scheme's colours shows in its picture.
    auto* scheme = dynamic_cast<KRColorScheme*>(colours);
    ASSERT_TRUE(scheme);
    std::shared_ptr<platform::View> control = KRSettingControls::controlFor(colourScheme.get());
    platform::PopUpButton* popUp = nullptr;
    eachPopUp(*control, [&](platform::PopUpButton& p) { popUp = popUp ? popUp : &p; });
    ASSERT_TRUE(popUp);
    const std::string name = popUp->itemAtIndex(2)->imageName();
    const std::optional<std::string> before = drawnPicture(name);
    ASSERT_TRUE(before);
    ASSERT_FALSE(scheme->allLines().empty());
    ASSERT_TRUE(scheme->addLineAfter(scheme->allLines().back().get()));
    EXPECT_NE(drawnPicture(name), before) << "a scheme with another colour shows the same picture";
}

// A fill's type pop-up shows each kind of fill beside its title as this
// fill draws it: a solid colour, a pattern and a gradient, each its own,
// the solid one in the fill's colour as it is when the menu shows.
TEST_F(PopUpPictures, AFillsKindsShowAsTheFillDrawsThem) {
    std::shared_ptr<DataDrawingCommand> command = add("addHistogram:");
    ASSERT_TRUE(command);
    auto* fill = dynamic_cast<KRFillStyleInputController*>(command->objectWithName("Fill"));
    ASSERT_TRUE(fill);
    std::shared_ptr<platform::View> control = KRSettingControls::controlFor(fill);
    auto* popUp = dynamic_cast<platform::PopUpButton*>(control.get());
    ASSERT_TRUE(popUp);
    const Shown shown = picturesOf(*popUp, true, true);
    EXPECT_EQ(shown.faults, "");
    for (int32_t tag : {KRFillStyleInputController::kSolid, KRFillStyleInputController::kPattern,
                        KRFillStyleInputController::kGradient})
        EXPECT_TRUE(shown.pictures.count(tag)) << "no sample beside the fill kind " << tag;
    EXPECT_EQ(distinct(shown.pictures), shown.pictures.size());
    EXPECT_FALSE(shown.pictures.count(KRFillStyleInputController::kNothing)) << "no fill has no sample";
    const std::string solid = popUp->itemAtIndex(popUp->indexOfItemWithTag(KRFillStyleInputController::kSolid))->imageName();
    const std::optional<std::string> before = drawnPicture(solid);
    fill->fillColor().setColorRecordUndo(VQColor::rgb(1, 0, 0), false);
    EXPECT_NE(drawnPicture(solid), before) << "the solid sample does not follow the fill's colour";
}

// The scheme well among a setting's controls.
KRSchemeWell* wellIn(platform::View& control) {
    if (auto* well = dynamic_cast<KRSchemeWell*>(&control)) return well;
    for (const auto& sub : control.subviews())
        if (KRSchemeWell* well = wellIn(*sub)) return well;
    return nullptr;
}

// The well beside a colour or marker scheme's pop-up pictures the chosen
// scheme: empty without one, the scheme's own colours as its tiles, drawn
// again when the scheme changes; a click shows the scheme only when one is chosen.
TEST_F(PopUpPictures, ASchemesWellPicturesTheChosenScheme) {
    KRDerivedVariableKinds::registerBuiltIn();
    KRColorSchemeKinds::registerKinds();
    auto points = std::dynamic_pointer_cast<KRPointsCommand>(add("addScatter:"));
    ASSERT_TRUE(points);
    auto colourInput = std::make_shared<KRColorSchemeInputController>();
    points->connectWithName(colourInput, "Pictured Color Scheme");
    KRSchemeInputController* markerInput = nullptr;
    for (const std::string& name : points->objectNames())
        if (auto* marker = dynamic_cast<KRMarkerSchemeInputController*>(points->objectWithName(name))) markerInput = marker;
    ASSERT_TRUE(markerInput);
    // The well's pixels inside its frame.
    auto wellPixels = [](platform::View& well) {
        auto bitmap = platform::GraphicsContext::createBitmap(int(well.width()), int(well.height()), well.width(),
                                                              well.height());
        well.drawRect(*bitmap, well.bounds());
        std::vector<uint32_t> inside;
        const auto pixels = bitmap->drawnPixels();
        for (int y = 3; pixels && y < pixels->height - 3; ++y)
            for (int x = 3; x < pixels->width - 3; ++x)
                inside.push_back(reinterpret_cast<const uint32_t*>(pixels->data + y * pixels->stride)[x]);
        return inside;
    };
    for (KRSchemeInputController* input : {static_cast<KRSchemeInputController*>(colourInput.get()), markerInput}) {
        SCOPED_TRACE(input->schemeType());
        std::shared_ptr<platform::View> control = KRSettingControls::controlFor(input);
        ASSERT_TRUE(control);
        KRSchemeWell* well = wellIn(*control);
        ASSERT_TRUE(well) << "no well beside the pop-up";
        const std::vector<uint32_t> empty = wellPixels(*well);
        std::set<uint32_t> shades(empty.begin(), empty.end());
        EXPECT_EQ(shades.size(), 1u) << "a well without a scheme shows something";
        EXPECT_FALSE(input->showChosenScheme());
        KRVariableLink* scheme = doc->addNewSchemeOfTypeToEnd(input->schemeType());
        ASSERT_TRUE(scheme);
        input->setScheme(scheme);
        const std::vector<uint32_t> chosen = wellPixels(*well);
        EXPECT_NE(chosen, empty) << "the chosen scheme does not show";
        EXPECT_TRUE(input->showChosenScheme());
        if (auto* colours = dynamic_cast<KRColorScheme*>(scheme)) {
            // Each of the scheme's colours is a tile of the well.
            auto eachColourIsATile = [&](const std::string& what) {
                const std::vector<uint32_t> shown = wellPixels(*well);
                const std::set<uint32_t> drawn(shown.begin(), shown.end());
                for (const VQColor& colour : colours->colors()) {
                    const platform::GraphicsColor c = VQColorGraphics(colour);
                    const uint32_t pixel = 0xff000000u | uint32_t(std::lround(c.red * 255)) << 16 |
                                           uint32_t(std::lround(c.green * 255)) << 8 | uint32_t(std::lround(c.blue * 255));
                    EXPECT_TRUE(drawn.count(pixel)) << std::hex << what << ": no tile of " << pixel;
                }
            };
            eachColourIsATile("a new scheme");
            ASSERT_TRUE(colours->addLineAfter(colours->allLines().back().get()));
            EXPECT_NE(wellPixels(*well), chosen) << "an edit of the scheme does not show in its well";
            // The ready-made palettes of the scheme's size (lines added up to the
            // smallest size that has some), picked in its palette picker.
            while (colours->colors().size() < 3) ASSERT_TRUE(colours->addLineAfter(colours->allLines().back().get()));
            const KRPaletteGroup* palettes = KRColorSchemePalettes::colorsForCount(int64_t(colours->colors().size()));
            ASSERT_TRUE(palettes && !palettes->strings.empty());
            for (size_t i = 0; i < palettes->strings.size(); ++i) {
                colours->pickedColorSchemeFromPicker(KRColorSchemePalettes::colorsOfString(palettes->strings[i]),
                                                     colours->colorSchemePicker());
                eachColourIsATile(palettes->names.at(i));
            }
        }
    }
}

// A setting that may choose a colour scheme (the points' colour method)
// shows a well before its pop-up; a click on it opens the chosen colour
// scheme's palettes, and the palette picked recolours the scheme. With
// nothing chosen, or a colour ramp, the click opens no menu.
TEST_F(PopUpPictures, AColourSchemesWellOpensItsPalettes) {
    KRDerivedVariableKinds::registerBuiltIn();
    KRColorSchemeKinds::registerKinds();
    auto points = std::dynamic_pointer_cast<KRPointsCommand>(add("addScatter:"));
    ASSERT_TRUE(points);
    auto* method = dynamic_cast<KRVariableSelectorController*>(points->objectWithName("Point Color Method"));
    ASSERT_TRUE(method);
    std::shared_ptr<platform::View> control = KRSettingControls::controlFor(method);
    ASSERT_TRUE(control);
    KRSchemeWell* well = wellIn(*control);
    ASSERT_TRUE(well) << "no well before the colour method's pop-up";
    const auto clickOpens = [&] {
        platform::Menu::resetForTesting();
        well->mouseDown(platform::Event());
        return platform::Menu::lastPopUp().menu;
    };
    EXPECT_FALSE(clickOpens()) << "a well with nothing chosen opens a menu";

    auto* colours = dynamic_cast<KRColorScheme*>(doc->addNewSchemeOfTypeToEnd("Color Scheme"));
    ASSERT_TRUE(colours);
    while (colours->colors().size() < 3) ASSERT_TRUE(colours->addLineAfter(colours->allLines().back().get()));
    method->setVariable(colours);
    std::shared_ptr<platform::Menu> palettes = clickOpens();
    ASSERT_TRUE(palettes) << "the colour scheme's well opens no menu";
    EXPECT_EQ(platform::Menu::lastPopUp().view, well);
    // It opens beside the whole well (below or above it as the window has room), not at a point of it.
    ASSERT_TRUE(platform::Menu::lastPopUp().besideInWindow);
    const platform::GraphicsRect beside = *platform::Menu::lastPopUp().besideInWindow;
    EXPECT_DOUBLE_EQ(beside.width, well->width());
    EXPECT_DOUBLE_EQ(beside.height, well->height());
    const std::vector<std::string> titles = app_test::menuTitles(*palettes);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.front(), "Palettes");
    const KRPaletteGroup* group = KRColorSchemePalettes::colorsForCount(int64_t(colours->colors().size()));
    ASSERT_TRUE(group && !group->names.empty());
    const int first = palettes->indexOfItemWithTitle(group->names.front());
    ASSERT_GE(first, 0) << "no palette " << group->names.front() << " among " << ::testing::PrintToString(titles);
    EXPECT_FALSE(palettes->itemAtIndex(first)->imageName().empty()) << "the palette shows no tiles";
    palettes->itemAtIndex(first)->choose();
    EXPECT_EQ(colours->colors(), KRColorSchemePalettes::colorsOfString(group->strings.front()));

    KRVariableLink* ramp = doc->addNewSchemeOfTypeToEnd(KRColorRampVariable::kType);
    ASSERT_TRUE(ramp);
    method->setVariable(ramp);
    ASSERT_EQ(method->variable(), ramp);
    EXPECT_FALSE(clickOpens()) << "a colour ramp's well opens a menu";
}

}  // namespace popup_pictures
