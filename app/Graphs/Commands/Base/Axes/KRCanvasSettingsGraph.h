#pragma once
// The canvas of a Cartesian graph, second in its command list. To the shared
// canvas settings it adds whether the split x and y axes are stacked or
// joined ("Stacking Choice"), the buttons that add a split axis, the
// magnification in the context menu, a gear menu that copies the canvas (or
// only its size) to the pasteboard or onto every other Cartesian graph and
// fixes the current window size, and the reading of older stored fills.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "platform/UI/Control.h"

namespace platform {
class Button;
class Menu;
}  // namespace platform

class KRCanvasSettingsGraph : public KRCanvasSettings {
public:
    KRCanvasSettingsGraph();
    ~KRCanvasSettingsGraph() override;
    std::string className() const override { return "KRCanvasSettingsGraph"; }

    void finishConnections() override;
    platform::PropertyList propertyList(const platform::PropertyList& saveInformation) override;
    // Older documents kept each fill as a number with companion keys; they
    // become fill records before the base reads the list.
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    static platform::PropertyList convertOldFills(const platform::PropertyList& list);
    // Takes over the controls of a twin of this class; another class gives "Wrong type - %@".
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void resetViewsAndValidity() override;

    // ---- stacking of split axes ----
    // Tags of "Stacking Choice": 1 both stacked, 2 x joined, 3 y joined, 4 both joined.
    bool stackX() const;
    bool stackY() const;
    // Hides the stacking choice while the graph has no split axis.
    void setAxisWithXCountYCount(int64_t xCount, int64_t yCount);
    // Whether the graph has a split x or y axis now (its settings' lines show the stacking then).
    bool hasSplitAxis() const;
    // The split axes of a direction ("X Axis" or "Y Axis") in the graph's list.
    static int64_t splitAxisCount(const DataDocumentDrawing& graph, const std::string& type);
    bool stackingChoiceHidden() const { return stackingHidden_; }
    // The picture names of the four stacking entries, by tag.
    static std::string stackingImageName(int32_t tag);
    void updateStackMenu();
    // The stacking choice's pop-up, made for its line, shows the stackings' pictures.
    std::shared_ptr<platform::View> settingControl(const std::string& name) override;
    // The canvas reserves no room for numbers.
    double spaceForYNumbers() const { return 0; }
    double spaceForXNumbers(bool) const { return 0; }

    // ---- buttons and menus ----
    // The open row: the settings' lines, then a line with the two buttons
    // that add a split x or y axis.
    static constexpr double kButtonLineHeight = 32;
    double settingsAreaHeight() override;
    std::shared_ptr<platform::View> insideToggleView() override;
    void disconnectInsideView() override;
    void setSplitButtons(std::shared_ptr<platform::Button> xButton, std::shared_ptr<platform::Button> yButton);
    const std::shared_ptr<platform::Button>& splitXButton() const { return splitXButton_; }
    const std::shared_ptr<platform::Button>& splitYButton() const { return splitYButton_; }
    void addXAxis();
    void addYAxis();
    void addToContextMenu(platform::Menu& menu);
    // The preset-sizes button gets the base's menu of stored sizes (none here).
    std::shared_ptr<platform::Menu> gearMenuFor() override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // ---- copying ----
    platform::PropertyList propertyForKeys(const std::set<std::string>& keys);
    void copyTypes(const std::set<std::string>& keys);
    void copyCanvas();
    void copySizeOnly();
    void setSameCanvasEverywhere();
    void setSamePropertyEverwhereWithKeys(const std::set<std::string>& keys);
    void setSameSizeEverywhere();
    static const std::set<std::string>& sizeKeys();
    static constexpr const char* kPasteboardType = "MBCommandClipboard-Canvas";
    // Fixes the size of the graph's view as the drawing size, in one undo
    // step; without a view nothing is stored.
    void setCurrentSize();

private:
    void applyEverywhere(const platform::PropertyList& list);
    std::shared_ptr<platform::Button> splitXButton_, splitYButton_;
    bool stackingHidden_ = true;
};
