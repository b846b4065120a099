#include "app/Programs/Desktop/KRDesktopLists.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Document/AmbrelDocument.h"
#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/Variables/KRVariable.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Windows/DocumentWindow/KRAnimationPanel.h"
#include "platform/UI/Cursor.h"
#include "platform/UI/Event.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/SplitView.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/Support/DragSupport/VQListDragTypes.h"
#include "shared/Support/ViewList/VQViewList.h"

namespace {

constexpr double kColumnListRightSpace = 2;

struct ListPane {
    std::shared_ptr<platform::ScrollView> scroll = std::make_shared<platform::ScrollView>();
    std::shared_ptr<VQViewList> list = std::make_shared<VQViewList>();
    std::shared_ptr<platform::View> grip;  // the divider's, along the top of the lower list
};

struct DefinitionListsHost {
    AmbrelDocument* document = nullptr;
    ListPane columns, definitions;
    // The split's lower pane: the definitions list above the document's animation.
    std::shared_ptr<platform::View> definitionsBox = std::make_shared<platform::View>();
    std::shared_ptr<KRAnimationPanel> animation;
    // The columns' share of the pane's height, kept when the pane's size changes.
    double columnsShare = 0.5;
};

std::map<const DataDocument*, DefinitionListsHost>& hosts() {
    static std::map<const DataDocument*, DefinitionListsHost> all;
    return all;
}

// The kinds of the dragged entries (a column's or a variable's "Type").
template <typename Entry>
std::vector<std::string> typesOf(const std::vector<VQEntryPtr>& dragged) {
    std::vector<std::string> types;
    for (const VQEntryPtr& e : dragged)
        if (auto* entry = dynamic_cast<const Entry*>(e.get())) types.push_back(entry->type());
    return types;
}

// The window answers what its lists' rows carry and what they take: the
// rows of either list are dropped on the same list of any document's
// window (moved within it, copied into another), and carry their
// document's own types to that document's settings and commands.
void connectDrags(DataDocument& shown, VQDraggableViewsController& columns, VQDraggableViewsController& definitions) {
    VQListDragTypes::set(columns, [&shown](const std::vector<VQEntryPtr>& dragged) {
        return shown.dragTypesFor(DataDocument::ListKind::Columns, typesOf<AmbrelColumn>(dragged));
    });
    VQListDragTypes::set(definitions, [&shown](const std::vector<VQEntryPtr>& dragged) {
        return shown.dragTypesFor(DataDocument::ListKind::Definitions, typesOf<KRVariable>(dragged));
    });
    columns.setAcceptableDraggedTypes({"KRColumn"});
    definitions.setAcceptableDraggedTypes(shown.definitionsDragTypes());
}

void fitGrip(ListPane& definitions);

void fit(ListPane& pane, const platform::GraphicsRect& frame) {
    pane.scroll->setFrame(frame);
    pane.scroll->setContentSize(frame.width, frame.height);
    pane.list->fitFrameAroundList();
    fitGrip(pane);
}

// The two lists share the split by the host's share, the columns' above.
void layOut(DefinitionListsHost& host, DataDocument& shown) {
    DataDocumentSplit& split = shown.splitForLeft();
    const double width = split.view->width();
    const double along = std::max(0.0, split.view->height() - split.view->dividerThickness());
    const double columns = std::round(along * host.columnsShare);
    // The animation keeps its height at the pane's foot while the list has
    // room above it; a lower pane gives it what there is.
    const double lower = along - columns;
    const double animation = std::min(host.animation->neededHeight(), lower);
    host.definitionsBox->setFrame({0, 0, width, lower});
    host.animation->setFrame({0, 0, width, animation});
    host.animation->layOut();
    fit(host.definitions, {0, animation, width, lower - animation});
    fit(host.columns, {0, along - columns + split.view->dividerThickness(), width, columns});
    // The rows laid out again from the top of the lists' new sizes.
    host.document->dataTable().columnController().forceViewReset();
    host.document->definedObjectsController().forceViewReset();
}

// The divider between the lists: a strip along the top of the definitions
// list (the divider itself is a single point) that a press takes, and the
// pointer then carries up and down until the button is let go, as the
// split's own divider goes: within the lists' least heights, the lists
// filling their panes anew after each step.
class DividerGrip : public platform::View {
public:
    static constexpr double kHeight = 4;
    explicit DividerGrip(DataDocument& shown) : shown_(shown) {}
    void mouseDown(const platform::Event&) override {
        for (;;) {
            std::optional<platform::Event> next = platform::EventTracking::nextEvent(std::chrono::milliseconds(20));
            if (!next) continue;
            if (next->type == platform::EventType::LeftMouseUp) return;
            if (next->type == platform::EventType::LeftMouseDragged) follow(next->locationInWindow);
        }
    }

private:
    void follow(platform::GraphicsPoint inWindow) {
        platform::SplitView& split = *shown_.splitForLeft().view;
        split.dragDivider(0, std::round(split.convertPointFromView(inWindow, nullptr).y));
    }
    DataDocument& shown_;
};

void placeGrip(ListPane& definitions, DataDocument& shown) {
    auto grip = std::make_shared<DividerGrip>(shown);
    grip->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable | platform::AutoresizingMask::kMinYMargin);
    definitions.scroll->addSubview(grip);
    definitions.grip = grip;
}

void fitGrip(ListPane& definitions) {
    if (!definitions.grip) return;
    const platform::GraphicsRect f = definitions.scroll->bounds();
    definitions.grip->setFrame({0, f.height - DividerGrip::kHeight, f.width, DividerGrip::kHeight});
    definitions.grip->discardCursorRects();
    definitions.grip->addCursorRect(definitions.grip->bounds(), platform::Cursor::ResizeUpDown);
}

}  // namespace

void KRDesktopLists::placeDefinitionLists(AmbrelDocument& document, DataDocument& shown) {
    DataDocumentSplit& split = shown.splitForLeft();
    platform::View& pane = *split.view;
    auto [at, made] = hosts().try_emplace(&shown);
    DefinitionListsHost& host = at->second;
    if (made) {
        host.document = &document;
        // The panes of the split from its origin up: the definitions' (over
        // the animation), then the columns' above them.
        for (ListPane* list : {&host.definitions, &host.columns}) list->scroll->setDocumentView(list->list);
        host.animation = std::make_shared<KRAnimationPanel>(document);
        // Opened or closed, the panel takes its height from the list.
        host.animation->setRelayout([&host, &shown] { layOut(host, shown); });
        host.definitionsBox->addSubview(host.definitions.scroll);
        host.definitionsBox->addSubview(host.animation);
        pane.addSubview(host.definitionsBox);
        pane.addSubview(host.columns.scroll);
        // A column's panel takes the list's width: nothing of its header is cut off.
        host.columns.list->setSpaceToTheRight(kColumnListRightSpace);
        host.columns.list->setViewsFillWidth(true);
        document.dataTable().columnController().connectViewList(host.columns.list);
        document.definedObjectsController().connectViewList(host.definitions.list);
        connectDrags(shown, document.dataTable().columnController(), document.definedObjectsController());
        placeGrip(host.definitions, shown);
    } else if (const double both = host.columns.scroll->height() + host.definitionsBox->height(); both > 0) {
        host.columnsShare = host.columns.scroll->height() / both;  // where the user left the divider
    }
    // The split fills the left panel; its two lists share it.
    const platform::GraphicsRect left = shown.viewOnTheLeft()->frame();
    pane.setFrame({0, 0, left.width, left.height});
    layOut(host, shown);
}

void KRDesktopLists::takeOutDefinitionLists(DataDocument& shown) {
    auto it = hosts().find(&shown);
    if (it == hosts().end()) return;
    DefinitionListsHost& host = it->second;
    for (VQDraggableViewsController* list :
         {&host.document->dataTable().columnController(), &host.document->definedObjectsController()}) {
        list->disconnectViewList();
        VQListDragTypes::set(*list, nullptr);
    }
    host.animation->takeOut();
    host.columns.scroll->removeFromSuperview();
    host.definitionsBox->removeFromSuperview();
    hosts().erase(it);
}

void KRDesktopLists::takeOutAllDefinitionLists() {
    while (!hosts().empty()) KRDesktopLists::takeOutDefinitionLists(const_cast<DataDocument&>(*hosts().begin()->first));
}
