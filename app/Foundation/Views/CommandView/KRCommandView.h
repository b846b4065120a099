#pragma once
// The row box of one drawing command in a graph's command list. Closed, it
// shows the command's row; open, the command's settings view (the toggle
// view) as well, built by the command at each opening when the interface
// gave none. The box remembers its open height across closings, draws its
// own border and answers clicks and rubber bands over its outline: an L
// when the settings view is narrower than the row band (unless told that
// both have the same width), a plain rectangle otherwise. Delete and
// forward Delete ask the list to remove the command; drops go to the
// command inside an undo stream.
//
// Box coordinates have y growing upward: the row band is the top strip of
// the closed height across the whole width, the lower part reaches only to
// the base width. Main thread only.
#include <memory>

#include "platform/UI/Button.h"
#include "shared/Support/DragSupport/VQDragView.h"

class KRCommandViewCommand;

class KRCommandView : public VQDragView {
public:
    static constexpr double kDefaultClosedHeight = 28;
    static constexpr platform::GraphicsColor kWindowBackground{0.93, 0.93, 0.93, 1};
    static constexpr platform::GraphicsColor kBorderColor{140 / 255.0, 140 / 255.0, 140 / 255.0, 1};
    static constexpr platform::GraphicsColor kSelectionColor{44 / 255.0, 87 / 255.0, 1, 1};
    // The focus ring's blue: the outline while a control of the row has the keys.
    static constexpr platform::GraphicsColor kFocusColor{53 / 255.0, 132 / 255.0, 228 / 255.0, 1};
    // The system's selection highlight, drawn while a drop hovers.
    static constexpr platform::GraphicsColor kDragHighlightColor{0.70, 0.84, 1, 1};

    // initWithFrame: open, with both open heights the frame's height.
    explicit KRCommandView(const platform::GraphicsRect& frame);

    // ---- links (not owned: the command keeps its box) ----
    KRCommandViewCommand* drawingCommand() const { return command_; }
    void setDrawingCommand(KRCommandViewCommand* command) { command_ = command; }
    std::shared_ptr<platform::View> inlinedView() const { return inlinedView_.lock(); }
    // The closed height and the base width come from the view (0 for none).
    void setInlinedView(const std::shared_ptr<platform::View>& view);
    const std::shared_ptr<platform::View>& viewToToggle() const { return viewToToggle_; }
    // Both settings-view heights take the view's height (0 for none).
    void setViewToToggle(const std::shared_ptr<platform::View>& view);
    void setViewToTogglePlaceHolder(const std::shared_ptr<platform::View>& view);
    const std::shared_ptr<platform::Button>& disclosureTriangle() const { return disclosureTriangle_; }
    void setDisclosureTriangle(std::shared_ptr<platform::Button> triangle) { disclosureTriangle_ = std::move(triangle); }

    // ---- state ----
    bool isOpen() const { return toggleOpen_; }
    bool toggleViewHasSameWidth() const { return toggleViewHasSameWidth_; }
    void setToggleViewHasSameWidth(bool flag) { toggleViewHasSameWidth_ = flag; }
    bool toggleViewCreatedOnTheFly() const { return toggleViewCreatedOnTheFly_; }
    double heightWhenClosed() const { return heightWhenClosed_; }
    double heightWhenOpen() const { return heightWhenOpen_; }
    double heightOfToggleView() const { return heightOfToggleView_; }
    double baseWidth() const { return baseWidth_; }
    // Whether the outline is an L (see the top of this file).
    bool lShapeApplies() const;

    // ---- open and closed ----
    void open();
    void close();
    void setOpen(bool flag);
    // The triangle's action: the command decides.
    void toggleDisclosure();
    void addToggleView();
    void removeToggleView();
    // The settings view, or the row, grew or shrank by the amount.
    void changeToggleViewSizeBy(double delta);
    void changeInlinedViewSizeBy(double delta);

    // ---- hit tests (box coordinates) ----
    bool pointInActiveRegion(platform::GraphicsPoint point) const override;
    bool mouseClickedInsideRect(platform::GraphicsPoint point) const override;
    bool shouldBeSelectedByRegion(const platform::GraphicsRect& rect) const override;

    // ---- drawing ----
    void redrawBorder() override;
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;

    // ---- keys, menu, drops ----
    void keyDown(const platform::Event& event) override;
    std::shared_ptr<platform::Menu> contextMenuFor(const platform::Event& event) override;
    unsigned draggingEntered(platform::DraggingInfo& info) override;
    void draggingExited(platform::DraggingInfo& info) override;
    bool performDragOperation(platform::DraggingInfo& info) override;

private:
    // Sets the box height, keeping the width; answers whether it changed.
    bool resizeBox(double height);
    // After the height changed: the list re-places the rows below, the
    // focus chain is rebuilt and the box redrawn.
    void heightChanged();
    void tellListAndFocusChain();
    void drawLShape(platform::GraphicsContext& context, const platform::GraphicsRect& dirty, double stroke);
    void drawPlainRectangle(platform::GraphicsContext& context, const platform::GraphicsRect& dirty);
    void drawIconBackdrop(platform::GraphicsContext& context, const platform::GraphicsRect& dirty);
    bool highlighted() const { return entryIsSelected() || displayDragHighlight(); }
    // Whether the window's keys are at one of the row's controls (a field
    // being typed in aside).
    bool hasKeysInside() const;
    platform::GraphicsColor outlineColor() const;

    KRCommandViewCommand* command_ = nullptr;
    bool toggleOpen_ = true;
    double heightWhenClosed_ = kDefaultClosedHeight;
    double heightWhenOpen_ = 0, heightWhenOpenOriginally_ = 0;
    double heightOfToggleView_ = 0, heightOfToggleViewOriginally_ = 0;
    double baseWidth_ = 0;
    bool toggleViewHasSameWidth_ = false;
    std::shared_ptr<platform::View> viewToToggle_;
    bool toggleViewCreatedOnTheFly_ = false;
    std::shared_ptr<platform::View> viewToTogglePlaceHolder_;
    std::weak_ptr<platform::View> inlinedView_;
    std::shared_ptr<platform::Button> disclosureTriangle_;
};
