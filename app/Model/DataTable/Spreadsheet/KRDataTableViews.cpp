/*
 * Builds the spreadsheet's view tree and connects it to its controller. makeFor puts the container
 * in a new window and makeIn puts it in an existing view; both size and attach the container first
 * and then share build, which creates the other views, hands them to the controller and asks for
 * the layout last. The controller and the strips receive plain pointers to views held by shared
 * pointers here, so returning the struct by value leaves those pointers valid.
 */
#include "app/Model/DataTable/Spreadsheet/KRDataTableViews.h"

#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableScrollViews.h"

namespace {
std::shared_ptr<platform::ScrollView> scrollFor(std::shared_ptr<platform::ScrollView> scroll,
                                                const std::shared_ptr<platform::View>& document,
                                                platform::View& container) {
    // The clip view grows and shrinks with its scroll view, so the visible area follows each new
    // layout.
    scroll->contentView()->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable |
                                               platform::AutoresizingMask::kHeightSizable);
    scroll->setDocumentView(document);
    container.addSubview(scroll);
    return scroll;
}
}  // namespace

KRDataTableViews KRDataTableViews::makeFor(KRDataTable& controller, double width, double height) {
    KRDataTableViews v;
    v.window = std::make_shared<platform::Window>();
    v.window->setFrame({0, 0, width, height});
    v.container = std::make_shared<KRViewForDataTable>();
    v.container->setFrameSize(width, height);
    v.window->setContentView(v.container);
    v.build(controller);
    return v;
}

KRDataTableViews KRDataTableViews::makeIn(KRDataTable& controller, platform::View& parent) {
    KRDataTableViews v;
    v.container = std::make_shared<KRViewForDataTable>();
    // The container takes the parent's size but starts at 0, 0, because its frame is in the
    // parent's coordinates.
    v.container->setFrame({0, 0, parent.width(), parent.height()});
    parent.addSubview(v.container);
    v.build(controller);
    return v;
}

void KRDataTableViews::build(KRDataTable& controller) {
    KRDataTableViews& v = *this;
    v.container->setDataTable(&controller);
    v.content = std::make_shared<KRDataTableContentView>();
    v.rows = std::make_shared<KRDataTableRowView>();
    v.header = std::make_shared<KRDataTableColumnHeaderView>();
    // The cells' scroll view comes first because both strips need its address as the target of
    // their wheel events.
    v.contentScroll = scrollFor(std::make_shared<KRDataTableScrollForContent>(), v.content, *v.container);
    // The wheel over the row numbers or the titles scrolls the cells, which the others follow.
    auto rowScroll = std::make_shared<KRDataTableScrollForRow>();
    auto headerScroll = std::make_shared<KRDataTableScrollForHeader>();
    rowScroll->setSendTo(v.contentScroll.get());
    headerScroll->setSendTo(v.contentScroll.get());
    v.rowScroll = scrollFor(rowScroll, v.rows, *v.container);
    v.headerScroll = scrollFor(headerScroll, v.header, *v.container);
    v.corner = std::make_shared<KRDataTableTopLeftView>();
    v.bridge = std::make_shared<KRDataTableHeaderBridge>();
    v.resizer = std::make_shared<KRDataTableRowResizer>();
    v.container->addSubview(v.corner);
    v.container->addSubview(v.bridge);
    v.container->addSubview(v.resizer);
    controller.setContainerForViews(v.container.get());
    controller.setContentView(v.content.get());
    controller.setRowView(v.rows.get());
    controller.setHeaderView(v.header.get());
    controller.setTopLeftCorner(v.corner.get());
    controller.setViewBetweenHeaderAndContent(v.bridge.get());
    controller.setViewBetweenRowAndContent(v.resizer.get());
    // The layout waits until the controller has been given all seven views, and the scroll views
    // are filled after they have their places.
    controller.adjustViewRectangles();
    controller.fillIntoScroll();
}

std::vector<platform::GraphicsRect> KRDataTableViews::paintedOpaqueFirst() const {
    std::vector<platform::GraphicsRect> rects;
    // A struct whose views have not been built yields an empty list, and its null container is
    // then never used.
    for (const platform::View* v : {static_cast<const platform::View*>(contentScroll.get()),
                                    static_cast<const platform::View*>(rowScroll.get())})
        if (v) rects.push_back(v->convertRectToView(v->bounds(), container.get()));
    return rects;
}
