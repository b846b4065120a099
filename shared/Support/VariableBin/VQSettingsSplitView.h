#pragma once
// The column of settings panels of the preferences window: its panels (its
// subviews, from the top) are stacked with 1-point dividers; a divider can be
// dragged to give height from one side to the other; height is handed around
// when a panel opens or closes and when the window resizes the split view;
// every panel's open state and height can be read ("Open", "Height") and
// restored, and kept in the user's settings between runs.
#include <memory>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"
#include "platform/UI/View.h"
#include "shared/Support/VariableBin/VQSettingsView.h"

class VQSettingsSplitView : public platform::View {
public:
    static constexpr double kDividerThickness = 1;
    // A press this close to a panel's top is on the divider above it.
    static constexpr double kDividerGrip = 2;

    enum class Cursor { ResizeDown, ResizeUpDown, ResizeUp };
    struct CursorRect {
        platform::GraphicsRect rect;
        Cursor cursor;
        bool operator==(const CursorRect&) const = default;
    };

    VQSettingsSplitView();
    ~VQSettingsSplitView() override;

    bool isFlipped() const override { return true; }
    double dividerThickness() const { return kDividerThickness; }
    std::vector<VQSettingsView*> panels() const;
    double preppedForHeight() const { return preppedForHeight_; }

    // Once the panels are in: ordered from the top, prepared and stacked.
    void awakeFromNib();
    // Each shown panel under the one before it, one divider apart.
    void resetViews();
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    std::vector<CursorRect> resetCursorRects() const;
    // The shape of the divider under the point, as resetCursorRects marks it.
    std::optional<platform::Cursor> cursorAtPoint(platform::GraphicsPoint point) const override;
    void mouseDown(const platform::Event& event) override;

    // Sent by a panel that opened, and by one that closed.
    void adjustSubviewsBecauseViewGotLarger(VQSettingsView& panel);
    void adjustSubviewsBecauseViewGotSmaller(VQSettingsView& panel);
    // The window changed the split view's height.
    void myViewChanged();

    // One {"Open", "Height"} per panel; empty when a subview is not a panel.
    platform::PropertyList currentHeights() const;
    // Restores such an array; anything of another shape is ignored.
    void setCurrentHeights(const platform::PropertyList& heights);
    // Between runs: the heights kept in the user's settings under the key.
    void saveCurrentHeights(const std::string& key) const;
    void restoreCurrentHeights(const std::string& key);

private:
    double totalHeight() const;
    // The press's divider: the index of the panel below it, or none.
    std::optional<size_t> dividerAt(double y) const;
    void dragDivider(size_t below, double change);

    double preppedForHeight_ = 0;
};
