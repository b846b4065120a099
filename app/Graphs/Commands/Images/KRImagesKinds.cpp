#include "app/Graphs/Commands/Images/KRImagesKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"

namespace {

constexpr const char* kPlacement = "Placement";

// The anchored image's lines: what each kind of content is made from (the
// crop editor's magnification for a picture, a QR code's border and
// background colour only with a background), the anchor settings of the
// position chosen (a coordinate anchor's own point, x or y as its kind
// reads it), and the alignment only for the positions that take one, its
// own anchor only where the alignment is at the anchor; a bitmap's and a
// movie's details only while one is shown.
std::shared_ptr<const KRPanelLayout> anchoredImagePanelLayout() {
    const KRPanelEntry coordinate = KRSwitchedBy(
        "Coordinate Anchor", {{"At the point", {"1"}, {"Coordinate Anchor XY"}},
                              {"At x", {"2", "3"}, {"Coordinate Anchor X", "Coordinate Anchor Y Offset"}},
                              {"At y", {"4", "5"}, {"Coordinate Anchor Y", "Coordinate Anchor X Offset"}}});
    auto alongAxis = [](const std::string& axis, const std::string& along, const std::string& across) {
        const std::string anchor = axis + " Axis Anchor";
        return std::vector<KRPanelEntry>{anchor, KRShownWhen(anchor, {"4"}, {axis + " Axis " + along + " Value"}),
                                         KRShownUnless(anchor, {"4"}, {axis + " Axis " + along + " Offset"}),
                                         axis + " Axis " + across + " Offset"};
    };
    const KRPanelEntry anchors = KRSwitchedBy(
        "Position", {{"Inside", {"1", "11"}, {"Inside Anchor", "Inside Offset"}},
                     {"Coordinate", {"2"}, {"Coordinate Anchor", coordinate}},
                     {"Title line", {"3", "10"}, {"Left/Right Anchor", "Left/Right X Offset", "Left/Right Y Offset"}},
                     {"Y title", {"4", "5"}, {"Top/Bottom Anchor", "Top/Bottom X Offset", "Top/Bottom Y Offset"}},
                     {"X axis", {"7"}, alongAxis("X", "X", "Y")},
                     {"Y axis", {"6"}, alongAxis("Y", "Y", "X")}});
    const KRPanelEntry alignment = KRShownWhen(
        "Position", {"2", "6", "7"},
        {"X Alignment", KRShownWhen("X Alignment", {"10"}, {"X Anchor"}), "Y Alignment",
         KRShownWhen("Y Alignment", {"10"}, {"Y Anchor"})});
    // The details of a bitmap (its interpolation) only while a picture shows
    // one; the time of a movie only while one is loaded.
    const std::vector<KRPanelLayout::Derived> derived{
        {"Bitmap Shown", {"Graphic Type"},
         [](const DataDrawingCommand& c) {
             auto* image = dynamic_cast<const KRAnchoredImageCommand*>(&c);
             return std::string(image && image->showsBitmapDetails() ? "On" : "Off");
         },
         /*followsGraph=*/true},
        {"Movie Shown", {"Graphic Type"},
         [](const DataDrawingCommand& c) {
             auto* image = dynamic_cast<const KRAnchoredImageCommand*>(&c);
             return std::string(image && image->showsMovieTime() ? "On" : "Off");
         },
         /*followsGraph=*/true}};
    return std::make_shared<KRPanelLayout>(KRPanelLayout::commonGroupsAnd({
        {KRSettingGroups::kData,
         {"Graphic Type", KRShownWhen("Graphic Type", {"1"}, {"Figure Scale"}),
          KRShownWhen("Bitmap Shown", {"On"}, {"Interpolation"}), KRShownWhen("Movie Shown", {"On"}, {"Which Movie Time"}),
          KRShownWhen("Graphic Type", {"2"}, {"Which Graph"}),
          KRShownWhen("Graphic Type", {"3"},
                      {"QR Text", "QR Size", "QR Quality", "QR Color", "QR Background",
                       KRShownUnless("QR Background", {"1"}, {"QR Background Color", "QR Border Size"})}),
          KRShownWhen("Graphic Type", {"4"},
                      {"3D File", "3D Look At", "3D Vertical", "3D Horizontal", "3D Distance", "3D Angle",
                       "3D Time"})}},
        {kPlacement, {"Position", anchors, alignment}},
    }), derived);
}

}  // namespace

void registerImagesKinds(KRCommandKinds& kinds) {
    kinds.registerKind("Anchored Image", [](DataDocumentDrawing* g) { return KRAnchoredImageCommand::createNewFor(g); });
    KRPanelLayout::setLayoutForType("Anchored Image", anchoredImagePanelLayout);
}
