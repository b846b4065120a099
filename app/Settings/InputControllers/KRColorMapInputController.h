#pragma once
// The setting that chooses how an owner colours values: one of four built-in
// ramps or one of the document's colour maps, saved as the tag of its pop-up
// item:
//   1 grey (white at the minimum, black at the maximum), 2 grey reversed,
//   3 rainbow, 4 rainbow reversed,
//   99 the item that adds a new discrete colour map (and chooses it),
//   100 + i the document's colour map number i.
// The pop-up holds the owner's fixed items, then one item per colour map (in
// the document's order), a separator and the add item, kept in step with the
// document. A chosen map is a supplier, so editing it reaches the owner; a
// map that leaves the document turns the setting to grey, undoably.
//
// The ramps themselves belong to the colour-scheme module, above the
// settings: it installs the maker at start-up.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Foundation/Utilities/Dependency/KRNoticeFollowing.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Classes/VQRect.h"
#include "shared/Quartz/VQDrawingGroup.h"

namespace platform {
class MenuItem;
class PopUpButton;
}
class KRColorRamp;
class KRColumnLink;
class KRVariableLink;
class VQContainer;

class KRColorMapInputController : public KRInputController {
public:
    static constexpr int32_t kGray = 1, kGrayReversed = 2, kRainbow = 3, kRainbowReversed = 4;
    static constexpr int32_t kAddDiscreteMap = 99, kFirstMap = 100;
    static constexpr const char* kDiscreteMapType = "Color Map - Discrete";

    // The ramp of a built-in tag (map none) or of a colour map (tag from
    // 100), over the range's minimum to maximum.
    using RampMaker =
        std::function<std::shared_ptr<KRColorRamp>(int32_t tag, KRVariableLink* map, const VQBoundingRange& range)>;
    static void setRampMaker(RampMaker maker);
    // A ramp drawn into a rectangle, from its minimum at the left to its
    // maximum at the right; installed with the ramp maker.
    using RampPictureMaker = std::function<VQDrawingGroup::Ptr(const KRColorRamp& ramp, const VQRect& frame)>;
    static void setRampPictureMaker(RampPictureMaker maker);

    KRColorMapInputController();
    ~KRColorMapInputController() override;
    std::string className() const override { return "KRColorMapInputController"; }

    int32_t whichRampTagSelected() const { return tag_; }
    int32_t howManyFixed() const { return howManyFixed_; }
    // The chosen colour-map variable, or none.
    KRVariableLink* colorRamp() const { return selectedRamp_; }
    // The ramp to use over the range; none for the add item and unknown tags.
    std::shared_ptr<KRColorRamp> currentRamp(const VQBoundingRange& range);
    // The values the owner will colour, when it can say.
    std::shared_ptr<VQContainer> containerToDraw() override;
    // The column the ramp colours, asked of settings held inside this one:
    // it holds none, so none.
    KRColumnLink* columnUsedWithRamp(KRInputController&) const { return nullptr; }
    // The document's colour maps, in order.
    std::vector<KRVariableLink*> listOfColorMaps();

    // Chooses the map (tag 100 + its index), or grey for one not in the document.
    void setColorMap(KRVariableLink* map);
    // The undo target: records undo with the current tag and applies the tag.
    void setWhichColorRampTag(int64_t tag);

    // ---- the pop-up ----
    // Attaches the pop-up (all its items but the last are the fixed ones) and chooses grey.
    void setMenu(const std::shared_ptr<platform::PopUpButton>& popUp);
    const std::shared_ptr<platform::PopUpButton>& menu() const { return menu_; }
    void menuEntryChanged(platform::PopUpButton& popUp);
    // Brings the pop-up in step with the document; true when the chosen map had left it.
    // The map items show their ramps beside their names.
    bool updateMenu();
    // The ramp of an item's tag (a built-in one over 0 to 1, a map's own),
    // drawn as it is when the menu shows, into the rectangle; none for the
    // add item, unknown tags and a map off the list.
    static constexpr double kPictureWidth = 48, kPictureHeight = 12;
    VQDrawingGroup::Ptr rampDrawing(int32_t tag, const VQRect& frame);
    std::string rampPictureName(int32_t tag) const;
    // Gives an item of a built-in ramp or of a map the picture of its ramp.
    void showRampPicture(platform::MenuItem& item);
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    bool hasConnectedUI() const override { return menu_ != nullptr; }
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    void parameterVariablesMightHaveChanged() override;
    void setDocument(KRDocumentLink* document) override;
    void setUsedInside(KRDependencyBase* owner) override;

    // ---- stored form: the tag ----
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void setFromPropertyList(const platform::PropertyList& value) override;
    void establishDependencyConnections() override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

private:
    // Makes the map the chosen one (a supplier), dropping the previous one.
    void choose(KRVariableLink* map);
    void selectTagInMenu();
    void addNewDiscreteMap();

    std::shared_ptr<platform::PopUpButton> menu_;
    int32_t tag_ = kGray;
    KRVariableLink* selectedRamp_ = nullptr;
    int32_t howManyFixed_ = 0;
    // Names this input's item pictures apart from another's.
    uint64_t serial_ = 0;
    KRNoticeFollowing variables_;
};
