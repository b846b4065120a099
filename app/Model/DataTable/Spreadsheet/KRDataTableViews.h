#pragma once
// The spreadsheet's views as its interface file would make them: a window
// whose container holds the scroll views of the title strip, the row
// numbers and the cells, the corner, the header bridge and the row resizer,
// each connected to the controller, which lays them out.
#include <memory>
#include <vector>

#include "app/Model/DataTable/Spreadsheet/KRDataTableColumnHeaderView.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableContentView.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableHeaderBridge.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableRowResizer.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableRowView.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableTopLeftView.h"
#include "app/Model/DataTable/Spreadsheet/KRViewForDataTable.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/View.h"

class KRDataTable;

struct KRDataTableViews {
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<KRViewForDataTable> container;
    std::shared_ptr<platform::ScrollView> contentScroll, rowScroll, headerScroll;
    std::shared_ptr<KRDataTableContentView> content;
    std::shared_ptr<KRDataTableRowView> rows;
    std::shared_ptr<KRDataTableColumnHeaderView> header;
    std::shared_ptr<KRDataTableTopLeftView> corner;
    std::shared_ptr<KRDataTableHeaderBridge> bridge;
    std::shared_ptr<KRDataTableRowResizer> resizer;

    // Made at the container's size in a window of their own and connected to the controller.
    static KRDataTableViews makeFor(KRDataTable& controller, double width, double height);
    // The same with the container filling `parent` (a pane of another
    // window); there is no window of their own.
    static KRDataTableViews makeIn(KRDataTable& controller, platform::View& parent);

    // What the views paint opaque before anything else, in the container's
    // points: the cells' and the row numbers' scroll views, whose grid
    // lays its background over every pixel (a picture of the container
    // need not be cleared there first).
    std::vector<platform::GraphicsRect> paintedOpaqueFirst() const;

private:
    void build(KRDataTable& controller);
};
