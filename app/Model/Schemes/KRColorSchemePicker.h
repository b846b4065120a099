#pragma once
// Fills a menu with ready-made palettes for a delegate that wants a given
// number of colours, and hands the colours of the item the user picks to
// that delegate: the ColorBrewer palettes with exactly that many colours
// (qualitative, sequential, diverging), the built-in ramps and the
// document's colour ramps sampled at that many points (only for more than
// five colours), the delegate's current colour range, and its current
// colours in reverse order. The menu is rebuilt each time it opens.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Model/Schemes/KRColorRamp.h"
#include "platform/UI/Control.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "shared/Quartz/VQDrawingGroup.h"

class KRColorSchemePicker;
class KRDocumentLink;
struct KRPaletteGroup;

// A variable that offers its colour ramp to the picker (the document's colour-ramp variables).
class KRColorRampSource {
public:
    virtual ~KRColorRampSource() = default;
    virtual std::string colorRampName() const = 0;
    virtual KRColorRamp::Ptr colorRamp() = 0;
};

class KRColorSchemePickerDelegate {
public:
    virtual ~KRColorSchemePickerDelegate() = default;
    // Required.
    virtual int64_t howManyColorsToPick(KRColorSchemePicker& picker) = 0;
    virtual void pickedColorSchemeFromPicker(const std::vector<VQColor>& colors, KRColorSchemePicker& picker) = 0;
    // Optional: the start and end of the current colours ("Start", "End").
    virtual bool answersColorPickerColorRange() const { return false; }
    virtual std::optional<std::pair<VQColor, VQColor>> colorPickerColorRange(KRColorSchemePicker& picker) {
        return std::nullopt;
    }
    // Optional: the current colours.
    virtual bool answersCurrentColorList() const { return false; }
    virtual std::optional<std::vector<VQColor>> currentColorList(KRColorSchemePicker& picker) { return std::nullopt; }
    // Optional: the document whose colour ramps are offered (none: not answered).
    virtual KRDocumentLink* pickerDocument() { return nullptr; }
};

// What a ramp item stands for ("Ramp", "Name", "Min", "Max").
struct KRPickerRampEntry {
    KRColorRamp::Ptr ramp;
    std::string name;
    double minV = 0, maxV = 1;
};

class KRColorSchemePicker : public platform::MenuDelegate, public platform::ControlTarget {
public:
    static std::shared_ptr<KRColorSchemePicker> pickerWithDelegate(KRColorSchemePickerDelegate* delegate);
    ~KRColorSchemePicker() override;

    // The delegate is not owned.
    void setController(KRColorSchemePickerDelegate* delegate) { controller_ = delegate; }
    KRColorSchemePickerDelegate* controller() const { return controller_; }
    // Keeps the button (not owned), becomes its menu's delegate, turns off automatic enabling.
    void setPresets(const std::shared_ptr<platform::PopUpButton>& presets);

    // Rebuilds the menu: everything after its first item goes.
    void menuNeedsUpdate(platform::Menu& menu) override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    void pickedEntry(const platform::MenuItem& item);
    void pickedRamp(const platform::MenuItem& item);
    void pickedColorList(const platform::MenuItem& item);

    // n colours side by side; the ramp's at minV + k (maxV - minV) / (n - 1).
    static VQDrawingGroup::Ptr colorTilesForList(const std::vector<VQColor>& colors);
    static VQDrawingGroup::Ptr tileGroupForRampHowManyMinMax(const KRColorRamp& ramp, int64_t n, double minV,
                                                           double maxV);
    // The colours of a ramp sampled at n points from minV to maxV.
    static std::vector<VQColor> rampColors(const KRColorRamp& ramp, int64_t n, double minV, double maxV);
    // The tile image of a palette of m colours (13 points per colour).
    static VQDrawingGroup::Ptr paletteTile(const std::vector<VQColor>& colors);

    KRPaletteGroup* groupInUse() const { return group_; }

private:
    void addPaletteItems(platform::Menu& menu, const char* type);
    void addRampItems(platform::Menu& menu, int64_t n);
    static void addSeparatorIfUseful(platform::Menu& menu);

    std::weak_ptr<platform::PopUpButton> presets_;
    KRPaletteGroup* group_ = nullptr;
    KRColorSchemePickerDelegate* controller_ = nullptr;
};
