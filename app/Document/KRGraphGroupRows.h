#pragma once
// The rows of a graph group's markers in the strip of graphs, each as tall
// as a card. The open marker's row shows, from the top, the disclosure
// picture with the group's graph count (a press on it opens or closes the
// group) and the blue dot beside it when the current graph is inside the
// group, then the group's name across the row, edited in place by a press
// on it; its gear at the foot (or a right press anywhere) gives the
// group's menu, and graphs and groups dropped on it join the group. Its width follows the name,
// within bounds and never beyond the strip it stands in. The close marker's
// row shows the bracket that ends the group. A press elsewhere on either row
// that moves drags the row along the strip, its marker's picture under the
// pointer.
#include <memory>
#include <string>
#include <vector>

#include "platform/UI/Dragging.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

class KRGraphGroupClose;
class KRGraphGroupOpen;
struct KRGraphGroupDragImage;

// What both marker rows share: a press that moves more than 6 points drags
// the row, offering the document's graph type, with the marker's drag
// picture held under the pointer at its hot spot; released before, it does
// nothing. A read-only document's rows are not dragged.
class KRGraphGroupMarkerRow : public platform::View,
                              public platform::DraggingSource,
                              public std::enable_shared_from_this<KRGraphGroupMarkerRow> {
public:
    unsigned draggingSourceOperationMaskForLocal(bool local) override;
    int dragsStarted() const { return dragsStarted_; }

protected:
    // Follows the press that began with `down` until it is released or a drag begins.
    void followPressForDrag(const platform::Event& down);
    virtual KRGraphGroupDragImage dragPicture() const = 0;
    virtual std::vector<std::string> dragTypes() const = 0;
    virtual bool documentIsReadOnly() const = 0;

private:
    void startDrag(platform::GraphicsPoint pointer);
    int dragsStarted_ = 0;
};

class KRGraphGroupOpenRow : public KRGraphGroupMarkerRow, public platform::TextFieldDelegate {
public:
    // The narrowest row (the bracket, the picture and the dot) and the widest.
    static constexpr double kLeastWidth = 60, kMostWidth = 160;

    // The marker owns the row and outlives it.
    explicit KRGraphGroupOpenRow(KRGraphGroupOpen& marker) : marker_(marker) {}
    ~KRGraphGroupOpenRow() override;
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    void mouseDown(const platform::Event& event) override;
    std::shared_ptr<platform::Menu> menuForEvent(const platform::Event& event) override;

    // The row's own width for its name in a strip `stripWidth` wide (none
    // known: 0): the name's width and its margins, within the bounds above
    // and never wider than the strip.
    double widthForStrip(double stripWidth) const;
    // In the row's coordinates (y up): the disclosure picture, the blue
    // dot's place and the box the name is shown and typed in.
    platform::GraphicsRect toggleArea() const;
    // Where a press works the disclosure picture: all of it while the group
    // is open; while it is closed only its count's part, left of the
    // triangle, the rest of the row's picture being where the row is taken
    // to drag it.
    platform::GraphicsRect togglePressArea() const;
    platform::GraphicsRect blueDotArea() const;
    platform::GraphicsRect nameBox() const;
    platform::GraphicsRect gearArea() const;
    // Where graphs and groups dragged over the row join the group (the
    // group's drop box): the row inside its bracket. Highlighted with a
    // blue frame while a drag the box allows is over it.
    platform::GraphicsRect dropBoxArea() const;
    KRGraphGroupOpen& marker() const { return marker_; }
    // The name as the row shows it: "untitled" while unnamed, cut with
    // "…" to the name box.
    std::string nameShown() const;

    // A field over the name box with the name, selected; Return or leaving
    // the field renames the group (one undoable step), Escape keeps the name.
    void startEditingName();
    bool currentlyEditingName() const { return field_ != nullptr; }
    platform::TextField* editingField() const { return field_.get(); }
    void controlTextDidEndEditing(platform::TextField& field) override;

protected:
    KRGraphGroupDragImage dragPicture() const override;
    std::vector<std::string> dragTypes() const override;
    bool documentIsReadOnly() const override;

private:
    KRGraphGroupOpen& marker_;
    std::shared_ptr<platform::TextField> field_;
    // The field that ended, kept until its own call has returned.
    std::shared_ptr<platform::TextField> retiredField_;
};

class KRGraphGroupCloseRow : public KRGraphGroupMarkerRow {
public:
    // The marker owns the row and outlives it.
    explicit KRGraphGroupCloseRow(KRGraphGroupClose& marker) : marker_(marker) {}
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    void mouseDown(const platform::Event& event) override { followPressForDrag(event); }
    KRGraphGroupClose& marker() const { return marker_; }

protected:
    KRGraphGroupDragImage dragPicture() const override;
    std::vector<std::string> dragTypes() const override;
    bool documentIsReadOnly() const override;

private:
    KRGraphGroupClose& marker_;
};
