#pragma once
// The swatch view of a colour setting: it shows the setting's icon (its own
// colour well for a specified colour, else a figure for pen, point, tile, no
// colour or pass-through in the effective colour), pops up the setting's
// colour menu when clicked, and lets the user drag a colour choice from one
// swatch onto another, which copies the source's colour and type as one
// undo step "Change Color". The drag type is "KRColorMenuSelection".
#include <cstdint>
#include <memory>
#include <optional>

#include "app/Settings/InputControllers/KRColorWell.h"
#include "platform/UI/Menu.h"
#include "platform/UI/View.h"
#include "shared/Support/Misc/Container/VQColor.h"

class KRColorSelectorController;

class KRColorSelectorView : public platform::View {
public:
    static constexpr const char* kDragType = "KRColorMenuSelection";
    static constexpr double kHeight = 29;

    KRColorSelectorView() = default;

    // Shows the setting from now on (none detaches).
    void connectToSelector(KRColorSelectorController* selector);
    KRColorSelectorController* colorSelector() const { return colorSelector_; }
    void setIconTypeColor(uint64_t iconType, const std::optional<VQColor>& color);
    void setColor(const std::optional<VQColor>& color);
    uint64_t iconType() const { return iconType_; }
    const std::optional<VQColor>& iconColor() const { return iconColor_; }
    // Made on first need.
    const std::shared_ptr<KRColorWell>& colorWell();
    bool hasColorWell() const { return colorWell_ != nullptr; }
    void deactivateAllColorWells();
    bool drawDragBorder() const { return drawDragBorder_; }
    void setDrawDragBorder(bool flag) { drawDragBorder_ = flag; }
    void registerForDraggedTypes() { acceptsColorDrags_ = true; }
    bool acceptsColorDrags() const { return acceptsColorDrags_; }
    int redisplayCount() const { return redisplays_; }

    // A click. With the Command key held it starts a drag of the current
    // choice (answered true); otherwise the colour menu pops up with its
    // ticked item over the swatch: the menu and its vertical offset.
    struct PopUp {
        std::shared_ptr<platform::Menu> menu;
        int tickedIndex = 0;
        double offsetX = 0, offsetY = 0;
    };
    using platform::View::mouseDown;
    std::optional<PopUp> mouseDown(bool commandKey);
    // The height from the first to the ticked item included (separators 11, items 20).
    static double heightUpTo(const platform::Menu& menu, int index);

    // Dragging a swatch over this one: whether the drop is accepted.
    using platform::View::draggingEntered;
    bool draggingEntered(KRColorSelectorView* source);
    using platform::View::draggingExited;
    void draggingExited();
    // A drop; a source that is not a swatch view is accepted and changes nothing.
    using platform::View::performDragOperation;
    bool performDragOperation(KRColorSelectorView* source);

    // Asks for the swatch to be drawn again.
    void redisplay() { ++redisplays_; }

private:

    std::shared_ptr<KRColorWell> colorWell_;
    KRColorSelectorController* colorSelector_ = nullptr;
    uint64_t iconType_ = 0;
    std::optional<VQColor> iconColor_;
    bool drawDragBorder_ = false;
    bool acceptsColorDrags_ = false;
    int redisplays_ = 0;
};
