// The name of a thumbnail's graph: its label box, editing in place, and
// Tab and Backtab moving the editing along the strip.
#include <algorithm>

#include "app/Document/AmbrelDocument.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Windows/GraphList/KRViewOfGraph.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "shared/Support/ViewList/VQViewList.h"

namespace {

// The in-place editor: Tab and Backtab end the editing with their movement.
class NameField : public platform::TextField {
public:
    explicit NameField(KRViewOfGraph& owner) : owner_(owner) {}
    // Takes just the two Tab commands and answers false for any other. The call ends the editing
    // from inside the field's own method, which is why editingEnded keeps the field alive.
    bool doCommandBySelector(const std::string& command) override {
        if (command != "insertTab:" && command != "insertBacktab:") return false;
        owner_.editingEndedWithMovement(command == "insertTab:" ? KRViewOfGraph::Movement::Tab
                                                                 : KRViewOfGraph::Movement::Backtab);
        return true;
    }

private:
    KRViewOfGraph& owner_;
};

}  // namespace

// Null without a document or a graph, when the document does not list the graph, or when the
// listed item is not a KRGraphEntry. Callers must check.
KRGraphEntry* KRViewOfGraph::entry() const {
    AmbrelDocument* doc = document();
    auto at = doc && forDrawing_ ? doc->locationOfGraph(forDrawing_) : std::nullopt;
    return at ? dynamic_cast<KRGraphEntry*>(doc->graphNumber(*at)) : nullptr;
}

std::string KRViewOfGraph::graphName() const {
    // The document's list keeps the name of each graph.
    const KRGraphEntry* e = entry();
    return e ? e->name() : forDrawing_ ? forDrawing_->nameOfGraph() : std::string();
}

std::string KRViewOfGraph::nameShown() const {
    const std::string name = graphName();
    return name.empty() ? std::string("Untitled") : name;
}

// Centres the text on the picture area and on the text line, then adds 4 at each side and 2 above
// and below. With an area 100 wide from x = 0, text 40 wide, ascent 8, descent 3 and the line at
// 20, the box is {26, 12.5, 48, 15}. Without a font the text counts as 0 wide.
void KRViewOfGraph::setBoxForName() {
    const platform::GraphicsRect a = pictureArea();
    double w = 0, ascent = 8, descent = 3;
    if (auto font = platform::GraphicsFont::userFont(11)) {
        const platform::GraphicsTextExtent e = platform::GraphicsContext::measureText(nameShown(), *font);
        w = e.width;
        ascent = e.ascent;
        descent = e.descent;
    }
    const double h = ascent + descent;
    const double x = a.x + a.width / 2 - w / 2;
    const double y = textLineAt() - h / 2;
    boxForName_ = {x - 4, y - 2, w + 8, h + 4};
}

void KRViewOfGraph::startEditingName() {
    if (!forDrawing_ || editing_) return;
    setBoxForName();
    double x = boxForName_.x - 1, w = boxForName_.width;
    // A label too wide or too far left gives way to a field across the thumbnail, less 3 at each
    // side. With a width of 100 and a box of 96, 102 exceeds 100, so the field starts at 3 and is
    // 94 wide.
    if (x < 3 || boxForName_.width + 6 > width()) {
        x = 3;
        w = width() - 6;
    }
    field_ = std::make_shared<NameField>(*this);
    field_->setFrame({x, textLineAt() - 5, w, 19});
    field_->setFont(platform::GraphicsFont::userFont(11));
    // The real name, not nameShown: otherwise "Untitled" would be stored as the name of an unnamed
    // graph when editing ends.
    field_->setStringValue(graphName());
    field_->setDelegate(this);
    field_->setTarget(nullptr);
    addSubview(field_);
    field_->beginEditing();
    field_->selectText();
    editing_ = true;
    requestRedisplay();
}

void KRViewOfGraph::editingEnded() {
    if (!editing_ || !field_) return;
    // Cleared before anything else, so a second call caused by the steps below returns at once.
    editing_ = false;
    // Kept until the next editing starts: the field may still be inside
    // its own call (a Tab it handles ends the editing).
    retiredField_ = std::move(field_);
    platform::TextField* field = retiredField_.get();
    // Detached before its removal, so that taking the field out of the view cannot report an end
    // of editing to this object.
    field->setDelegate(nullptr);
    field->removeFromSuperview();
    // entry() finds an entry only through the document, so document() is not null here. An emptied
    // field passes an empty name on.
    if (KRGraphEntry* e = entry()) document()->changeNameFor(e, field->stringValue());
    requestRedisplay();
}

void KRViewOfGraph::controlTextDidEndEditing(platform::TextField&) { editingEnded(); }

void KRViewOfGraph::editingEndedWithMovement(Movement movement) {
    // The name is stored before the neighbours are gathered, so the strip is read as the name
    // change leaves it.
    editingEnded();
    if (movement == Movement::Other) return;
    View* strip = superview();
    if (!strip) return;
    std::vector<std::shared_ptr<KRViewOfGraph>> thumbnails;
    size_t mine = 0;
    for (const auto& v : strip->subviews())
        if (auto t = std::dynamic_pointer_cast<KRViewOfGraph>(v)) {
            if (t.get() == this) mine = thumbnails.size();
            thumbnails.push_back(t);
        }
    if (thumbnails.size() < 2) return;
    const size_t n = thumbnails.size();
    // Both directions wrap round. The indexes are unsigned, so n is added before 1 is taken off:
    // with three thumbnails, Backtab from 0 gives (0 + 3 - 1) % 3 = 2, and Tab from 2 gives 0.
    const size_t next = movement == Movement::Tab ? (mine + 1) % n : (mine + n - 1) % n;
    thumbnails[next]->scrollRectToVisible(thumbnails[next]->bounds());
    thumbnails[next]->startEditingNameSoon();
}

void KRViewOfGraph::startEditingNameSoon() {
    setBoxForName();
    // After the current event (a key, a menu's choice), as a click would start it.
    platform::RunLoop::main().perform([weak = weak_from_this()] {
        // The thumbnail may be gone by the time the run loop gets here, so only a weak reference
        // waits; startEditingName checks the graph and the editing state again.
        if (auto t = weak.lock()) t->startEditingName();
    });
}

// ---- commands dropped on the thumbnail ----

bool KRViewOfGraph::performDragOperation(platform::DraggingInfo& info) {
    // Cleared ahead of all the checks, so the highlight goes away for refused drops too.
    displayDragHighlight_ = false;
    requestRedisplay();
    if (!forDrawing_) return false;
    VQDraggableViewsController& mine = forDrawing_->commandController();
    auto* sourceRow = dynamic_cast<VQDragView*>(info.source);
    auto* from = sourceRow ? dynamic_cast<VQDraggableViewsController*>(sourceRow->delegate()) : nullptr;
    // A source that is no command row leaves from null and passes this test; the axis branch below
    // refuses it, other drops go on.
    if (from == &mine) return false;  // a row of this very graph

    VQViewListDrop drop;
    drop.pasteboard = info.pasteboard;
    drop.whatEntry = info.source;
    const AmbrelDocument* doc = document();
    // The type carries the document's serial number, such as "KRAxis-7" for 7, so an axis type
    // with another number does not match and skips the branch below.
    const std::string axisType = "KRAxis-" + std::to_string(doc ? doc->serialNumber() : 0);
    const std::vector<std::string> offered = info.pasteboard ? info.pasteboard->types() : std::vector<std::string>();
    if (std::find(offered.begin(), offered.end(), axisType) != offered.end()) {
        // Split axes go after the target's split axes of their direction.
        auto* target = dynamic_cast<DataDocumentDrawingGraph*>(forDrawing_);
        if (!from || !target) return false;
        auto first = from->controllerForView(sourceRow);
        auto dragged = first ? from->selectedControllersInIncreasingOrderWith(first) : std::nullopt;
        if (!dragged || dragged->empty()) return false;
        // The first dragged controller decides for the whole selection: its graph is taken as the
        // source, and its direction sets the place of the drop.
        const auto* axis = dynamic_cast<const DataDrawingCommand*>(dragged->front().get());
        DataDocumentDrawing* source = axis ? axis->insideDrawing() : nullptr;
        auto* sourceGraph = dynamic_cast<DataDocumentDrawingGraph*>(source);
        if (!sourceGraph || sourceGraph == target) return false;
        bool isX = false;
        // Controllers are numbered from 1. An axis not found among the X axes is taken for a Y
        // axis.
        for (int64_t k = 1; k <= sourceGraph->numberOfXAxisControllers(); ++k)
            if (sourceGraph->xAxisController(k) == axis) isX = true;
        // Start plus count is the place just past the last axis of that direction: with a start of
        // 4 and two axes, at 4 and 5, the drop goes to 6.
        drop.entryNumber = isX ? double(target->whereXAxisCommandsStart() + target->numberOfXAxisControllers())
                               : double(target->whereYAxisCommandsStart() + target->numberOfYAxisControllers());
    }
    // Drops that are not axes arrive here with entryNumber left at its default.
    platform::Notification notice{"VQViewListAddEntry", this, drop};
    mine.addView(notice);
    return true;
}
