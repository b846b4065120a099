// A program that embeds the document has its say over the pointer on the
// graph and over its drawing: it sees a press first, then the presses on the
// commands it looks at and in an axes region, before the graph's own
// handling; it draws over the graph, wants drawing times reported, keeps
// axes from getting their cropping areas and colours the magnifier.
#include <cmath>

#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Utilities/Dependency/KREmbeddingGraphHooks.h"
#include "platform/UI/Event.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"

using PL = platform::PropertyList;

namespace {

// These strings reach the embedding program in the event record, so changing one changes what that
// program has to compare against. The switch has no default, which lets a compiler warn when an
// event type is added but not named.
const char* eventTypeName(platform::EventType type) {
    switch (type) {
    case platform::EventType::LeftMouseDown: return "Left Mouse Down";
    case platform::EventType::LeftMouseUp: return "Left Mouse Up";
    case platform::EventType::LeftMouseDragged: return "Left Mouse Dragged";
    case platform::EventType::RightMouseDown: return "Right Mouse Down";
    case platform::EventType::KeyDown: return "Key Down";
    case platform::EventType::ScrollWheel: return "Scroll Wheel";
    case platform::EventType::MouseMoved: return "Mouse Moved";
    case platform::EventType::MouseEntered: return "Mouse Entered";
    case platform::EventType::MouseExited: return "Mouse Exited";
    case platform::EventType::FlagsChanged: return "Flags Changed";
    case platform::EventType::Magnify: return "Magnify";
    case platform::EventType::Other: break;
    }
    return "Other";
}

// Whether the command is hit at the point, with what it tells of the hit:
// plots and points name the point or segment hit, other commands nothing.
bool hitWithInfo(DataDrawingCommand& command, _Point2D point, const platform::Event& event, const PL& record,
                 double scale, PL& hitInfo) {
    // The test that names the hit is tried first. If it fails, the info is reset before the plain
    // test, so nothing the first attempt may have written is reported with the second.
    PL extra = PL::dictionary();
    extra.set("Scale", PL::real(scale));
    if (command.hitTestNamingHit(point, record, extra, hitInfo)) return true;
    hitInfo = PL::dictionary();
    return command.hitTestWithEvent(point, event, extra, hitInfo);
}

}  // namespace

// The location is in window coordinates and written as text, unlike the point in graph coordinates
// that is passed beside the record.
PL DataDocumentDrawingGraph::eventRecord(const platform::Event& event) {
    PL record = PL::dictionary();
    record.set("Type", PL::string(eventTypeName(event.type)));
    record.set("Location", PL::string(KRSingleAxisCommand::pointText({event.locationInWindow.x, event.locationInWindow.y})));
    record.set("Modifier Flags", PL::integer(event.modifierFlags));
    record.set("Click Count", PL::integer(event.clickCount));
    return record;
}

// True means that the embedding program has taken the press. Without hooks the answer is false and
// the press is left to the graph.
bool DataDocumentDrawingGraph::handleMouseDown(const platform::Event& event) {
    KREmbeddingGraphHooks* hooks = KREmbeddingGraphHooks::of(document());
    return hooks && hooks->embeddingTakesMouseDown(eventRecord(event));
}

std::optional<PL> DataDocumentDrawingGraph::backgroundClickInfo(_Point2D point, const platform::Event& event,
                                                                double scale) const {
    // infoUnder fills in both axis numbers along with the info. When no info lies under the point
    // there is no background click to describe, and the result has no value.
    int64_t i = 0, j = 0;
    auto info = infoUnder(point, &i, &j);
    if (!info) return std::nullopt;
    const _Point2D nice = info->fromScreenToNiceCoordinates(point, scale);
    PL click = PL::dictionary();
    click.set("X", PL::real(nice.x));
    click.set("Y", PL::real(nice.y));
    click.set("Point", PL::string(KRSingleAxisCommand::pointText(point)));
    click.set("X Axis", PL::integer(i));
    click.set("Y Axis", PL::integer(j));
    click.set("Event", eventRecord(event));
    return click;
}

// Offers the press to commands first and to the background last. The first command whose click is
// handled ends the search. One that is hit but declines does not: the search goes on to the
// remaining commands and then to the background.
bool DataDocumentDrawingGraph::embeddingTakesPressAt(_Point2D point, const platform::Event& event, double scale) {
    KRDocumentLink* doc = document();
    KREmbeddingGraphHooks* hooks = KREmbeddingGraphHooks::of(doc);
    // A read-only document stops here, so neither commands nor background are offered.
    if (!hooks || doc->isReadOnly()) return false;
    const PL record = eventRecord(event);
    if (doc->allowCheckHitTestingForCommands()) {
        // The loop walks a local list, not the graph's own, while the embedding program's code is
        // being called.
        const CommandList commands = commandsThatAreNotHiddenOrExcluded();
        // Walked from the end, so of three commands the third is asked first and the first last.
        for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
            DataDrawingCommand& command = **it;
            // The program says beforehand which commands interest it, which spares the others a
            // hit test.
            if (!command.shouldDrawInStandardView() || !hooks->embeddingChecksHitInCommand(command)) continue;
            PL hitInfo = PL::dictionary();
            if (!hitWithInfo(command, point, event, record, scale, hitInfo)) continue;
            if (hooks->embeddingHandlesClickInCommand(command, point, record, hitInfo)) return true;
        }
    }
    // Also reached when hit testing of commands is not allowed; that setting does not hold back
    // the background click.
    const std::optional<PL> click = backgroundClickInfo(point, event, scale);
    return click && hooks->embeddingHandlesClickInBackground(point, record, *click);
}

// Off unless a program embeds the document and asks for it. assembleGraphic combines this with the
// graph's own switch.
bool DataDocumentDrawingGraph::shouldPrintTimingResults() const {
    KREmbeddingGraphHooks* hooks = KREmbeddingGraphHooks::of(document());
    return hooks && hooks->embeddingPrintsTimingResults();
}

void DataDocumentDrawingGraph::drawOverlayForRect(const VQRect& rect) {
    if (KREmbeddingGraphHooks* hooks = KREmbeddingGraphHooks::of(document())) hooks->embeddingDrawOverlayForRect(rect);
}

// No value means that the embedding program names no colour, or that there is no such program.
std::optional<platform::GraphicsColor> DataDocumentDrawingGraph::backgroundColorForMagnification() {
    KREmbeddingGraphHooks* hooks = KREmbeddingGraphHooks::of(document());
    return hooks ? hooks->embeddingMagnifierBackgroundFor(*this) : std::nullopt;
}

// The default is yes: without an embedding program each type may be added, so hooks can only
// restrict.
bool DataDocumentDrawingGraph::allowsAddingCommandInteractively(const std::string& type) const {
    KREmbeddingGraphHooks* hooks = KREmbeddingGraphHooks::of(document());
    return !hooks || hooks->embeddingAllowsAddingCommandInteractively(type);
}

// Permission is likewise the default here. The type and number go to the program unchanged, so
// their meaning must match what it expects.
bool DataDocumentDrawingGraph::allowAddingTrackingAreaForAxisTypeAxisNumber(int type, int64_t number) const {
    KREmbeddingGraphHooks* hooks = KREmbeddingGraphHooks::of(document());
    return !hooks || hooks->embeddingAllowsTrackingAreaForAxis(type, number);
}
