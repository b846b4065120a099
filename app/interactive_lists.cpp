/*
 * Builds two stacked scrolling lists, columns above definitions, in the left split of a data
 * document, and takes them out again. A map keyed by the shown object's address keeps the views,
 * the document and the divider share between calls, so a repeated placement only resizes and
 * resets what the first one built. The map owns neither the shown object nor the document: both
 * must still exist when the lists are taken out.
 */
#include "app/interactive_lists.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "app/Document/AmbrelDocument.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "platform/UI/ScrollView.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/Support/ViewList/VQViewList.h"

namespace {

struct ListPane {
    std::shared_ptr<platform::ScrollView> scroll = std::make_shared<platform::ScrollView>();
    std::shared_ptr<VQViewList> list = std::make_shared<VQViewList>();
};

struct DefinitionListsHost {
    AmbrelDocument* document = nullptr;
    ListPane columns, definitions;
    // The columns' share of the pane's height, kept when the pane's size changes.
    double columnsShare = 0.5;
};

std::map<const DataDocument*, DefinitionListsHost>& hosts() {
    static std::map<const DataDocument*, DefinitionListsHost> all;
    return all;
}

void fit(ListPane& pane, const platform::GraphicsRect& frame) {
    pane.scroll->setFrame(frame);
    pane.scroll->setContentSize(frame.width, frame.height);
    pane.list->fitFrameAroundList();
}

}  // namespace

void placeDefinitionLists(AmbrelDocument& document, DataDocument& shown) {
    DataDocumentSplit& split = shown.splitForLeft();
    platform::View& pane = *split.view;
    // An existing entry is left untouched, so views and controllers are connected on the first
    // placement only.
    auto [at, made] = hosts().try_emplace(&shown);
    DefinitionListsHost& host = at->second;
    if (made) {
        host.document = &document;
        // The panes of the split from its origin up: the definitions', then the columns' above them.
        for (ListPane* list : {&host.definitions, &host.columns}) {
            list->scroll->setDocumentView(list->list);
            pane.addSubview(list->scroll);
        }
        document.dataTable().columnController().connectViewList(host.columns.list);
        document.definedObjectsController().connectViewList(host.definitions.list);
    } else if (const double both = host.columns.scroll->height() + host.definitions.scroll->height(); both > 0) {
        // Heights of 300 for the columns and 100 for the definitions give 300 / 400 = 0.75. With
        // both heights at zero the earlier share stays, which also avoids dividing by zero.
        host.columnsShare = host.columns.scroll->height() / both;  // where the user left the divider
    }
    // The split fills the left panel; its two lists share it.
    const platform::GraphicsRect left = shown.viewOnTheLeft()->frame();
    pane.setFrame({0, 0, left.width, left.height});
    const double along = std::max(0.0, left.height - split.dividerThickness);
    // With a height of 401, a divider of 1 and a share of 0.5, 400 remains: 200 for the
    // definitions from 0, and 200 for the columns from 201. Only this part is rounded; the
    // definitions get the remainder, so the two always add up.
    const double columns = std::round(along * host.columnsShare);
    fit(host.definitions, {0, 0, left.width, along - columns});
    fit(host.columns, {0, along - columns + split.dividerThickness, left.width, columns});
    // The rows laid out again from the top of the lists' new sizes.
    document.dataTable().columnController().forceViewReset();
    document.definedObjectsController().forceViewReset();
}

void takeOutDefinitionLists(DataDocument& shown) {
    auto it = hosts().find(&shown);
    if (it == hosts().end()) return;
    DefinitionListsHost& host = it->second;
    host.document->dataTable().columnController().disconnectViewList();
    host.document->definedObjectsController().disconnectViewList();
    for (ListPane* list : {&host.columns, &host.definitions}) list->scroll->removeFromSuperview();
    // Last, because host refers into this entry and erasing it drops the map's hold on the views.
    hosts().erase(it);
}

// Each pass erases the first entry and asks for begin() afresh, so no erased iterator is used. The
// cast is sound because the keys are taken from non-const objects.
void takeOutAllDefinitionLists() {
    while (!hosts().empty()) takeOutDefinitionLists(const_cast<DataDocument&>(*hosts().begin()->first));
}
