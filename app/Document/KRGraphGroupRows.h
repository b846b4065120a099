#pragma once
// The rows of a graph group's markers in the strip of graphs, each as tall
// as a card and a narrow column wide. The open marker's row shows the
// disclosure picture with the group's graph count (a press on it opens or
// closes the group), the group's name down the row and the blue dot when
// the current graph is inside the closed group; a right press gives the
// group's menu. The close marker's row shows the bracket that ends the group.
#include <memory>

#include "platform/UI/View.h"

class KRGraphGroupOpen;

class KRGraphGroupOpenRow : public platform::View {
public:
    // The marker owns the row and outlives it.
    explicit KRGraphGroupOpenRow(KRGraphGroupOpen& marker) : marker_(marker) {}
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    void mouseDown(const platform::Event& event) override;
    std::shared_ptr<platform::Menu> menuForEvent(const platform::Event& event) override;
    // Where the disclosure picture lies, in the row's coordinates (y up).
    platform::GraphicsRect toggleArea() const;

private:
    KRGraphGroupOpen& marker_;
};

class KRGraphGroupCloseRow : public platform::View {
public:
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
};
