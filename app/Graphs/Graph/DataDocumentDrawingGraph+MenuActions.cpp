// The context menu's own actions: a text label where the menu was asked,
// one command's drawing onto the pasteboard, and a coordinate item's numbers.
#include <cmath>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Utilities/Dependency/KRUndoStreamScope.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Quartz/VQDrawingGroup.h"

void DataDocumentDrawingGraph::addTextLabelAtPoint() {
    KRDocumentLink* doc = document();
    if ((doc && doc->isReadOnly()) || !menuPoint_) return;
    int64_t i = 0, j = 0;
    const std::shared_ptr<VQ1DAdezDrawingInfo> info = infoUnder(*menuPoint_, &i, &j);
    if (!info) return;
    const DataDrawingCommand* anchor = selectedCommand();
    // An edit under way is committed first.
    if (KRDataTableLink* table = doc ? doc->table() : nullptr) table->endEditing();
    KRUndoStreamScope stream(doc);
    auto label = std::dynamic_pointer_cast<KRDrawingCommand>(KRCommandRegistry::shared().create("Label", this));
    if (!label) return;
    finishCommandAndPlaceAfterSelection(label, anchor);
    label->placeAtMenuPoint(*menuPoint_, *info, i, j);
    if (doc)
        if (platform::UndoManager* undo = doc->undoManager()) undo->setActionName("Add Text Label");
}

void DataDocumentDrawingGraph::copySingleContent(int64_t listPosition) {
    const CommandList& list = commandList();
    if (listPosition < 0 || listPosition >= static_cast<int64_t>(list.size())) return;
    auto* command = dynamic_cast<KRDrawingCommand*>(list[size_t(listPosition)].get());
    if (!command || !lastDrawingInfos_) return;
    const int64_t i = command->whichXAxis(), j = command->whichYAxis();
    if (i < 0 || j < 0 || i >= lastDrawingInfos_->m() || j >= lastDrawingInfos_->n()) return;
    const std::shared_ptr<VQ1DAdezDrawingInfo> info = lastDrawingInfos_->objectAtIJ(i, j);
    if (!info) return;
    KRDrawingScratch scratch;
    std::shared_ptr<VQDrawingGroup> drawing = command->computeDrawingObjectForScale(info, scratch);
    if (!drawing) return;
    VQRect frame = drawing->groupFrame();
    if (frame.x == 0 && frame.y == 0) frame = drawing->boundingRectangle();
    if (frame.x != 0 || frame.y != 0) {
        // Moved by whole points, so the copy starts at the origin up to a
        // fraction of a point and its lines stay on the pixels they were on.
        const double dx = std::round(frame.x), dy = std::round(frame.y);
        auto moved = VQDrawingGroup::createWithDrawingObject(drawing);
        moved->shiftByAndScale(_Point2D{-dx, -dy}, 1);
        moved->setGroupFrame(VQRect{frame.x - dx, frame.y - dy, frame.width, frame.height});
        drawing = moved;
    }
    const auto payload = drawing->copyFigureAndBitmapOntoClipboard();
    if (payload.empty()) return;
    std::vector<std::string> types;
    for (const auto& [type, bytes] : payload) types.push_back(type);
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    pasteboard->declareTypes(types);
    for (const auto& [type, bytes] : payload) pasteboard->setDataForType(bytes, type);
}

void DataDocumentDrawingGraph::copyCoordinateOfMenuTitle(const std::string& title) {
    // "(x,y) = (1,2)" and "(Δx,Δy) = (1,2)": the numbers between "= (" and the closing parenthesis.
    const size_t open = title.find("= (");
    if (open == std::string::npos || title.size() < open + 4 || title.back() != ')') return;
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    pasteboard->declareTypes({platform::Pasteboard::kStringType});
    pasteboard->setStringForType(title.substr(open + 3, title.size() - open - 4), platform::Pasteboard::kStringType);
}
