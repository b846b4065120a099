// The scalar field's row: the open states of its four collapsible sections
// (colouring, grid, values, contouring; the panel builder lays them out),
// the command's icon (a small picture of the field) and the ramp pictures
// that stand for the titles of the predefined-ramp menu.
#include <cmath>
#include <map>
#include <mutex>

#include "app/Graphs/Commands/ScalarField/KRScalarFieldCommand.h"
#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRMenuPictures.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRSegmentedInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/View.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"
#include "shared/Variables/2D/StructuredMesh2D/VQContainerStructuredMesh2D.h"
#include "shared/Variables/2D/TriangularMesh2D/VQContainerTriangularMesh2D.h"

namespace {
constexpr double kRowIconSize = 32;
// The position in this table is the Section value, and the actions below use the same order.
// Reordering the enum means reordering both tables and the flag arrays in sectionOpen and
// toggleSection.
constexpr const char* kSectionTitles[4] = {"Coloring", "Grid", "Values", "Contouring"};
constexpr const char* kToggleActions[4] = {"toggleColoring:", "toggleGrid:", "toggleValues:", "toggleContour:"};

// Compares the full text and turns the position of the match into the Section. Nullopt tells the
// caller that the name belongs to none of the four.
std::optional<KRScalarFieldCommand::Section> sectionAmong(const char* const (&names)[4], const std::string& name) {
    for (size_t k = 0; k < 4; ++k)
        if (name == names[k]) return KRScalarFieldCommand::Section(k);
    return std::nullopt;
}

}  // namespace

// Takes over the panel settings from the other command's panel twin. Without a twin, or when the
// twin is this very command, nothing moves. The icon is marked as changed so that rowIconDrawing
// makes it anew.
void KRScalarFieldCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = KRPanelTwin(*this, other);
    if (!twin || twin == this) return;
    movePanelSettingsFrom(*twin);
    markIconChanged();
}

// The command's own settings are disconnected before the base class does its part.
void KRScalarFieldCommand::disconnectUI() {
    disconnectPanelSettings();
    KRDrawingCommand::disconnectUI();
}

std::optional<KRScalarFieldCommand::Section> KRScalarFieldCommand::sectionOfToggleAction(const std::string& action) {
    return sectionAmong(kToggleActions, action);
}

// The section is used as an index without a range check, so it must be one of the four values.
const char* KRScalarFieldCommand::sectionTitle(Section section) { return kSectionTitles[size_t(section)]; }

const char* KRScalarFieldCommand::sectionToggleAction(Section section) { return kToggleActions[size_t(section)]; }

std::optional<KRScalarFieldCommand::Section> KRScalarFieldCommand::sectionTitled(const std::string& title) {
    return sectionAmong(kSectionTitles, title);
}

// Sections are known to the panel by title. A title outside the table is passed to the base class,
// and setPanelSectionOpen splits the titles the same way, so a state is read from where it was
// written.
bool KRScalarFieldCommand::panelSectionOpen(const std::string& section) const {
    const std::optional<Section> ours = sectionTitled(section);
    return ours ? sectionOpen(*ours) : KRDrawingCommand::panelSectionOpen(section);
}

bool KRScalarFieldCommand::settingLineKeptOut(const std::string& name) const {
    // The line of this one setting follows its hidden state and bypasses the base class's answer.
    // All other names, and the case without the setting, go to the base class.
    if (refineGrid_ && objectWithName(name) == refineGrid_.get()) return refineGrid_->isHidden();
    return KRDrawingCommand::settingLineKeptOut(name);
}

void KRScalarFieldCommand::setPanelSectionOpen(const std::string& section, bool open) {
    if (const std::optional<Section> ours = sectionTitled(section)) toggleSection(*ours, open);
    else KRDrawingCommand::setPanelSectionOpen(section, open);
}

bool KRScalarFieldCommand::sectionOpen(Section section) const {
    // The flags are listed in the order of the Section values, like the title table.
    const bool open[4] = {coloringOpen_, gridOpen_, valuesOpen_, contouringOpen_};
    return open[size_t(section)];
}

void KRScalarFieldCommand::toggleSection(Section section, bool open) {
    // Pointers are used here so that the assignment reaches the member itself and not a copy, as
    // the array in sectionOpen would hold.
    bool* flags[4] = {&coloringOpen_, &gridOpen_, &valuesOpen_, &contouringOpen_};
    *flags[size_t(section)] = open;
    // The row's lines of the section go or come back.
    panelSectionsChanged();
}

// ---- the icon ----

int KRScalarFieldCommand::iconInterpolation(const VQContainer& mesh) const {
    // Mode 3 is used for meshes that are not uniform and for uniform ones with more than 40 nodes
    // in both directions. A mesh of 50 by 30 still follows the menu.
    const auto* uniform = dynamic_cast<const VQContainerMesh2D*>(&mesh);
    if (!uniform) return 3;
    if (uniform->m() > 40 && uniform->n() > 40) return 3;
    const int32_t option = interpolationOption_->whichTagSelected();
    // The tags 2, 3 and 4 pass through unchanged; any other choice falls back to 1.
    return option == 2 || option == 3 || option == 4 ? option : 1;
}

// Fits the field into a square of kIconSize, with the colouring below and the contours on top.
// Width and height are scaled separately, so the proportions of the field are not kept. Null means
// there is no mesh or no usable extent.
std::shared_ptr<VQDrawingGroup> KRScalarFieldCommand::iconGraphic() {
    updateCacheXLinearYLinear(axisIsLinear(true), axisIsLinear(false));
    // The icon is drawn from the uncropped linear mesh even when the graph's axes are logarithmic.
    const std::shared_ptr<VQContainer>& mesh = cache_.mesh.meshes[0];
    if (!mesh) return nullptr;
    VQBoundingBox2D bounds = VQBoundingBox2DCreateInvalid();
    if (auto uniform = std::dynamic_pointer_cast<VQContainerMesh2D>(mesh)) bounds = uniform->boundingBox2D();
    else if (auto structured = std::dynamic_pointer_cast<VQContainerStructuredMesh2D>(mesh)) bounds = structured->boundingBox2D();
    else if (auto triangles = std::dynamic_pointer_cast<VQContainerTriangularMesh2D>(mesh)) bounds = triangles->boundingBox2D();
    if (!bounds.couldBeFound) return nullptr;
    // Two boxes are needed: this one grows by half a cell on each side and sets the scale, so that
    // the outer cells fit in the square, while bounds stays on the nodes and goes to
    // convertToGraphic.
    Box2D icon{bounds.xmin, bounds.xmax, bounds.ymin, bounds.ymax, 0};
    if (auto uniform = std::dynamic_pointer_cast<VQContainerMesh2D>(mesh)) {
        icon.xmin -= uniform->dx() / 2, icon.xmax += uniform->dx() / 2;
        icon.ymin -= uniform->dy() / 2, icon.ymax += uniform->dy() / 2;
    }
    const double width = icon.xmax - icon.xmin, height = icon.ymax - icon.ymin;
    // A flat extent would lead to a division by zero below. Written as a negation, the test also
    // turns away NaN.
    if (!(width > 0) || !(height > 0)) return nullptr;
    const double sx = kIconSize / width, sy = kIconSize / height;
    // The offsets move the lower corner to the origin: xmin·sx + hx is 0 and xmax·sx + hx is
    // kIconSize.
    const double hx = -icon.xmin * sx, hy = -icon.ymin * sy;
    auto group = VQDrawingGroup::createWithCapacity(2);
    const KRColorRamp::Ptr theRamp = ramp();
    if (includeColoring_->selected() && theRamp)
        if (auto image = convertToGraphic(mesh, hx, hy, sx, sy, Box2D{bounds.xmin, bounds.xmax, bounds.ymin, bounds.ymax, 0},
                                          theRamp.get(), iconInterpolation(*mesh), true, 1.0f))
            group->addObject(image);
    group->setGroupFrame(VQRect{0, 0, kIconSize, kIconSize});
    if (includeContouring_->selected() && contourLineStyle_->lineStyleSpecified()) {
        VQDrawingStyleCurve::Ptr style = contourLineStyle_->lineStyle();
        // The icon's contours are drawn with width 1, whatever width the graph uses.
        if (style) style = style->changeLineWidth(1);
        const auto square = VQContainerRegion2D::createWithRect(VQRect{0, 0, kIconSize, kIconSize});
        const auto toIcon = VQContainerShiftScale2D::createWithPointAndScaleXY(_Point2D{hx, hy}, sx, sy);
        // A style without a colour, or with a fully transparent one, would show nothing, so the
        // contours are not even computed.
        if (style && style->color() && style->color()->alpha() > 0 && toIcon && square)
            for (const KRScalarFieldContour& c : contours(theRamp.get())) {
                // The path is scaled before it is simplified, so the tolerance of 0.5 is measured
                // in icon units and not in data units. Cropping in between spares the
                // simplification the parts outside the square.
                auto mapped = c.path ? c.path->scaleWith2D(toIcon) : nullptr;
                auto cropped = mapped ? mapped->cropWith2D(square) : nullptr;
                auto simple = cropped ? cropped->simplifyAllowingError(0.5) : nullptr;
                if (!simple || simple->numberOfPoints() == 0) continue;
                if (auto line = VQDrawingPathFromObj::createFromPath(simple)) {
                    line->setCurveStyle(style);
                    group->addObject(line);
                }
            }
    }
    return group;
}

// Keeps the last picture and returns it until the icon is marked as changed or the mesh has been
// replaced. A field without a picture gives null.
std::shared_ptr<VQDrawingGroup> KRScalarFieldCommand::rowIconDrawing() {
    updateCacheXLinearYLinear(axisIsLinear(true), axisIsLinear(false));
    const std::shared_ptr<VQContainer>& mesh = cache_.mesh.meshes[0];
    // The meshes are compared by identity, so a rebuilt mesh counts as new even with equal values.
    // The flag covers changes that leave the mesh object in place.
    if (iconChangedFlag_ || mesh != rowIconMesh_) {
        iconChangedFlag_ = false;
        rowIconMesh_ = mesh;
        // The old icon is dropped first, so a field that can no longer be drawn does not keep
        // showing its former picture.
        rowIcon_ = nullptr;
        // The row draws its icons in a square of 32 points.
        if (std::shared_ptr<VQDrawingGroup> picture = iconGraphic()) {
            rowIcon_ = VQDrawingGroup::createWithCapacity(1);
            // The picture is scaled from kIconSize to the row's size and wrapped in an outer
            // group, which carries the frame of the final size.
            picture->shiftByAndScale(_Point2D{0, 0}, kRowIconSize / kIconSize);
            rowIcon_->addObject(picture);
            rowIcon_->setGroupFrame(VQRect{0, 0, kRowIconSize, kRowIconSize});
        }
    }
    return rowIcon_;
}

// Draws a new icon on each call and does not use the one kept for the row. Without an icon the
// view is emptied, so no older graphic remains.
void KRScalarFieldCommand::updateMBGraphicView(MBGraphicView& view) {
    std::shared_ptr<VQDrawingGroup> icon = iconGraphic();
    if (!icon) {
        view.setGraphic(nullptr);
        return;
    }
    view.setGraphicRect(icon, VQRect{0, 0, kIconSize, kIconSize});
}

// ---- the ramp pictures of the predefined-ramp menu ----

std::string KRScalarFieldCommand::rampSwatchName(int32_t tag) { return "Predefined Ramp " + std::to_string(tag); }

// Builds the picture for one ramp, registers it under its name for the menus and keeps it. A tag
// without a ramp gives null, which substituteItemsInMenu takes as a sign to leave the item alone.
std::shared_ptr<VQDrawingGroup> KRScalarFieldCommand::rampSwatch(int32_t tag) {
    // Made once per ramp for the process and shared by every panel.
    static std::mutex lock;
    static std::map<int32_t, std::shared_ptr<VQDrawingGroup>> swatches;
    // The lock is held for the whole construction, so two threads asking for the same tag cannot
    // both build and register its picture.
    std::lock_guard<std::mutex> guard(lock);
    if (auto found = swatches.find(tag); found != swatches.end()) return found->second;
    const KRColorRamp::Ptr ramp = defaultRampNumberMinMax(tag, 0, 1);
    if (!ramp) return nullptr;
    // The half-unit inset makes the frame's line of width 1 cover whole units: from 0 to 72 across
    // and from 0 to 14 down.
    const VQRect inside{0.5, 0.5, 71, 13};
    // The values 0, 0.01, ... 1 from left to right, whichever way the ramp
    // runs: a reversed ramp shows reversed, as the field draws it.
    auto values = VQDoubleArrayContainer::createArrayOfSizeMN(101, 1);
    if (!values) return nullptr;
    // Dividing the counter gives exactly 0 and 1 at the ends, which adding up steps of 0.01 would
    // not guarantee.
    for (int i = 0; i <= 100; ++i) values->mutableDoublePointer()[i] = double(i) / 100;
    const KRColorRamp::Bitmap bitmap = ramp->colorBitmapFromArray(values.get(), 1);
    std::shared_ptr<VQDrawingBitmap> colours = bitmap ? VQDrawingBitmap::createBitmap(bitmap, inside) : nullptr;
    auto frame = VQDrawingPathRectangle::createWithRect(inside);
    if (!colours || !frame) return nullptr;
    frame->setCurveStyle(VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0), 1));
    auto swatch = VQDrawingGroup::createWithCapacity(2);
    // The frame is added after the colours so that its line lies over their edge.
    swatch->addObject(colours);
    swatch->addObject(frame);
    swatch->setGroupFrame(VQRect{0, 0, kSwatchWidth, kSwatchHeight});
    // The swatch is stored once all its parts exist. After a failure nothing is kept, and the next
    // request tries again.
    swatches[tag] = swatch;
    // The display draws it by its name.
    KRAddMenuPicture(rampSwatchName(tag), kSwatchWidth, kSwatchHeight, swatch, nullptr);
    return swatch;
}

void KRScalarFieldCommand::substituteItemsInMenu(platform::Menu* menu) {
    if (!menu) return;
    for (const auto& item : menu->items()) {
        // Calling rampSwatch does more than test the tag: it also registers the picture that the
        // name set below refers to. Separators and items without a ramp keep their titles.
        if (!item || item->isSeparator() || !rampSwatch(int32_t(item->tag()))) continue;
        item->setImageName(rampSwatchName(int32_t(item->tag())));
    }
}
