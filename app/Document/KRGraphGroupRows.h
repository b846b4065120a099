#pragma once
// The rows of a graph group's markers in the strip of graphs, each as tall
// as a card. The open marker's row shows, from the top, the disclosure
// picture with the group's graph count (a press on it opens or closes the
// group) and the blue dot beside it when the current graph is inside the
// group, then the group's name across the row, edited in place by a press
// on it; its gear at the foot (or a right press anywhere) gives the
// group's menu, and graphs and groups dropped on it join the group. Its width follows the name,
// within bounds and never beyond the strip it stands in. The close marker's
// row shows the bracket that ends the group.
#include <memory>
#include <string>

#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

class KRGraphGroupOpen;

class KRGraphGroupOpenRow : public platform::View, public platform::TextFieldDelegate {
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

private:
    KRGraphGroupOpen& marker_;
    std::shared_ptr<platform::TextField> field_;
    // The field that ended, kept until its own call has returned.
    std::shared_ptr<platform::TextField> retiredField_;
};

class KRGraphGroupCloseRow : public platform::View {
public:
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
};
