// The graph's other commands redrawn inside the Magnify box, each from a
// cache entry of its own while neither the command nor the scaling of the
// magnified mapping changed; the hover answers of the redrawn commands; and
// the drag highlight of the box being dragged.
#include <cstdio>
#include <exception>

#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Graphs/Commands/Magnify/KRZoomCommand.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// A missing mapping on either side counts as different, so an entry that was never filled is not
// reused.
bool sameScaling(const KRDrawingCommand::InfoPtr& earlier, const KRDrawingCommand::InfoPtr& now) {
    return earlier && now && earlier->sameScalingInformation(now.get());
}

// Whether a command on this graph takes part in the magnified drawing; with
// side-by-side axes those of the other axes of that direction too.
bool redrawnBy(const KRDrawingCommand& command, const KRZoomCommand& zoom, bool sideX = false, bool sideY = false) {
    return (sideX || command.whichXAxis() == zoom.whichXAxis()) && (sideY || command.whichYAxis() == zoom.whichYAxis()) &&
           KRZoomCommand::whichDrawingTypesAreAccepted().count(command.type()) && command.shouldDrawInMagnified();
}

// Points on the border count as inside, on all four sides.
bool inside(const VQRect& r, _Point2D p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}
}  // namespace

// Walks the graph's command list in order and rebuilds its nesting of groups, taking each
// command's drawing from redrawOne(). Alongside, it collects a list of numbers that identifies
// what was drawn, by which the finished group of the previous call can be returned instead of the
// new one.
std::shared_ptr<VQDrawingGroup> KRZoomCommand::redrawCommands(
    const InfoPtr& mapping, const std::shared_ptr<VQObjectMatrix<VQ1DAdezDrawingInfo>>& matrix, bool sideX, bool sideY,
    bool independent, KRZoomContentCache& cache) {
    auto commands = VQDrawingGroup::create();
    commands->setDescriptionString("Commands");
    DataDocumentDrawing* graph = insideDrawing();
    if (!graph) return commands;
    const auto& list = graph->commandList();
    std::vector<std::shared_ptr<VQDrawingGroup>> stack;
    std::vector<int64_t> drawn;
    bool changed = false;
    InfoPtr inUse = mapping;
    auto current = [&] { return stack.empty() ? commands : stack.back(); };

    // When the graph has no start for its drawing commands, the loop begins at the end of the list
    // and nothing is drawn.
    for (size_t k = static_cast<size_t>(graph->whereDrawingCommandsStart().value_or(list.size())); k < list.size(); ++k) {
        DataDrawingCommand* entry = list[k].get();
        // The magnifier must pass over itself, or it would draw itself inside its own box.
        if (!entry || entry == this) continue;
        switch (entry->collapserType()) {
        case 1: {
            if (entry->exclude() || entry->hide()) {
                // The closed group is left out with everything inside it.
                for (int depth = 1; depth > 0 && k + 1 < list.size();) {
                    // Counts nested groups so that the skip ends at the matching closer. For a
                    // hidden opener followed by open, close, close, the depth runs 2, 1, 0 and k
                    // rests on the last closer, from where the outer loop moves on.
                    const int kind = list[++k] ? list[k]->collapserType() : 0;
                    depth += kind == 1 ? 1 : kind == 2 ? -1 : 0;
                }
                continue;
            }
            auto group = VQDrawingGroup::create();
            if (auto* opener = dynamic_cast<KRDrawingCommand*>(entry)) {
                if (std::shared_ptr<VQDrawingPath> crop = opener->groupCroppingPath(inUse); crop && !crop->isEmpty())
                    group->setCrop(crop);
                // The kept content holds the group's crop: a change of the
                // group or of the command it crops with makes it anew.
                const KRDrawingCommand* cropper = opener->croppingCommand();
                // A group without a cropping command records -1, so gaining or losing one changes
                // the list as well.
                drawn.insert(drawn.end(), {opener->serialNumber(), opener->changeCount(),
                                           cropper ? cropper->changeCount() : -1});
            }
            const std::string name = entry->nameOfCollapser();
            group->setDescriptionString(name.empty() ? "Untitled Group" : name);
            // The group is added to its parent before it is pushed, while current() still means
            // the parent. After the push, what follows goes into the new group.
            current()->addObject(group);
            stack.push_back(group);
            continue;
        }
        case 2:
            // A closer without an open group is reported and skipped, because popping an empty
            // stack is undefined.
            if (stack.empty())
                VQMessageCenter::seriousErrorMessage("Corrupt state, please report.");
            else
                stack.pop_back();
            continue;
        case 0: break;
        default: continue;
        }
        auto* command = dynamic_cast<KRDrawingCommand*>(entry);
        if (!command || !redrawnBy(*command, *this, sideX, sideY)) continue;
        // The pair's mapping stays in use for what follows.
        if (matrix) {
            const int64_t i = command->whichXAxis(), j = command->whichYAxis();
            // A pair outside the matrix has no mapping, and the command is then left out by the
            // test below. The mapping is updated before that test, so a hidden command also sets
            // it for what follows.
            inUse = i >= 0 && j >= 0 && i < matrix->m() && j < matrix->n() ? matrix->objectAtIJ(i, j) : nullptr;
        }
        if (command->exclude() || command->hide() || !inUse) continue;
        std::shared_ptr<VQDrawingBasic> drawing = redrawOne(*command, inUse, independent, cache, changed);
        // Recorded even if the drawing turns out empty and is not added, so the list names the
        // commands that were asked, in order.
        drawn.push_back(command->serialNumber());
        auto group = std::dynamic_pointer_cast<VQDrawingGroup>(drawing);
        if (drawing && !(group && group->isEmpty())) current()->addObject(drawing);
    }
    // The kept group is returned only if no command was drawn anew and the same numbers came up in
    // the same order. The group built in this call is then dropped.
    if (!changed && cache.commandContent && cache.commands == drawn) return cache.commandContent;
    cache.commands = drawn;
    cache.commandContent = commands;
    return commands;
}

// Works with two kept stages: the drawing before cropping and the one after it. A new crop path
// can so be applied to the kept drawing without computing the command again.
std::shared_ptr<VQDrawingBasic> KRZoomCommand::redrawOne(KRDrawingCommand& command, const InfoPtr& info,
                                                         bool independent, KRZoomContentCache& cache, bool& changed) {
    KRCallerCache::Entry scratchEntry;
    // An independent drawing works on a local entry, so it neither reads nor overwrites what is
    // kept for the command.
    KRCallerCache::Entry& entry =
        independent ? scratchEntry : cache.entries.entryForKey(KRCallerCache::keyForSerialNumber(command.serialNumber()));
    KRDrawingCommand* cropper = command.croppingCommand();
    const std::shared_ptr<VQDrawingPath> crop = cropper ? cropper->croppingPathForScale(info) : nullptr;
    const bool reuse = !independent && entry.uncropped && entry.changeCount == command.changeCount() &&
                       sameScaling(entry.info, info);
    // The crop paths are compared as pointers and not by shape. An equal path in a new object is
    // therefore applied afresh.
    if (reuse && entry.final && entry.finalCroppedWith == crop) return entry.final;

    std::shared_ptr<VQDrawingGroup> drawing = reuse ? entry.uncropped : nullptr;
    if (!reuse) {
        KRDrawingScratch scratch;
        scratch.fromMagnifyCommand = true;
        // The command gets back what it stored in the scratch at its last drawing, even though the
        // drawing itself is out of date. Its new content is stored in the entry below.
        if (!independent && entry.context.has_value()) scratch.cachedContent = entry.context;
        try {
            drawing = command.computeDrawingObjectForScale(info, scratch);
        } catch (const std::exception& e) {
            // One failing command leaves only its own part of the box empty.
            VQMessageCenter::addMessageForException("Failed to draw " + command.groupName(), e);
        }
        // A failed or missing drawing becomes an empty group and is kept like any other. The
        // command is therefore not tried again until it or the scaling changes.
        if (!drawing) drawing = VQDrawingGroup::create();
        changed = true;
        entry.changeCount = command.changeCount();
        entry.info = info;
        entry.uncropped = drawing;
        entry.context = scratch.cachedContent;
    }
    std::shared_ptr<VQDrawingGroup> final = drawing;
    if (crop) {
        // An empty crop path lets nothing through, so the result is an empty group; no path at all
        // leaves the drawing whole. The uncropped drawing stays in the entry either way.
        final = crop->isEmpty() ? VQDrawingGroup::create() : drawing->cropWith(crop);
        changed = true;
    }
    entry.final = final;
    entry.finalCroppedWith = crop;
    return final;
}

// ---- hover ----

platform::PropertyList KRZoomCommand::hoverInfoForPoint(_Point2D point, double maximumDistance,
                                                        const VQ1DAdezDrawingInfo& info) {
    // Nothing can be answered before the box has been drawn once, since the redrawn commands are
    // asked with the mapping of that drawing.
    if (!lastDrawInfo_ || !inside(positionOfResultFor(&info), point)) return platform::PropertyList();
    // The commands are asked in the coordinates of the box. With an offset of (100, 50), the point
    // (130, 70) becomes (30, 20).
    const _Point2D boxPoint{point.x - drawingOffset_.x, point.y - drawingOffset_.y};
    platform::PropertyList best;
    double distance = maximumDistance;
    if (DataDocumentDrawing* graph = insideDrawing()) {
        const auto& list = graph->commandList();
        // Runs from the last command to the first, so those drawn on top are asked first.
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            auto* command = dynamic_cast<KRDrawingCommand*>(it->get());
            if (!command || command == this || command->hide() || command->exclude() || !redrawnBy(*command, *this))
                continue;
            platform::PropertyList answer = command->hoverInfoForPoint(boxPoint, distance, *lastDrawInfo_);
            if (!answer.isDictionary()) continue;
            const platform::PropertyList* d = answer.get("Distance");
            // Only an answer with both a numeric distance and a point is taken. Its distance
            // becomes the limit for the next command: with a limit of 10 and an answer at 6, the
            // next one is asked within 6. At 0 nothing can be nearer, so the search ends.
            if (d && d->isNumber() && answer.get("Point")) {
                best = answer;
                distance = d->asReal();
                if (distance == 0) break;
            }
            // A command can end the search without giving a point of its own. A better answer
            // found earlier is still used.
            if (answer.get("Stop searching")) break;
        }
    }
    if (best.isDictionary()) {
        // The answer's point goes back from box to graph coordinates.
        const platform::PropertyList* p = best.get("Point");
        // A point that cannot be read as text is left as the command gave it.
        if (auto at = p && p->isString() ? KRSingleAxisCommand::pointFromText(p->asString()) : std::nullopt) {
            char text[96];
            // 17 significant digits bring a double back exactly. Such a number takes at most 24
            // characters, so two of them and the punctuation fit the buffer. In the example above,
            // {30, 20} becomes {130, 70}.
            std::snprintf(text, sizeof text, "{%.17g, %.17g}", at->x + drawingOffset_.x, at->y + drawingOffset_.y);
            best.set("Point", platform::PropertyList::string(text));
        }
        best.set("Stop searching", platform::PropertyList::string("Stop"));
        return best;
    }
    // With a fill the box covers what lies beneath it, so the search is stopped even though no
    // command answered. Without one the empty answer carries no stop.
    if (!fillType_->fillSpecified()) return platform::PropertyList();
    platform::PropertyList stop = platform::PropertyList::dictionary();
    stop.set("Stop searching", platform::PropertyList::string("Stop"));
    return stop;
}

// ---- drag highlight ----

std::shared_ptr<VQDrawingGroup> KRZoomCommand::addSelectionShadowWhileDragged(
    const std::shared_ptr<VQDrawingGroup>& drawing) const {
    // The children go into a new group in the same order, and the group passed in keeps its own
    // list. A null drawing gives an empty group.
    auto result = VQDrawingGroup::create();
    if (!drawing) return result;
    for (const auto& child : drawing->children()) {
        const std::string label = child ? child->descriptionString().value_or("") : std::string();
        // The boxes are recognised by their description strings, so these must match the names
        // given where the boxes are drawn. Both can be highlighted at once if both flags are set.
        const bool dragged = (label == "Source" && draggingSource_) || (label == "Destination" && draggingDestination_);
        result->addObject(dragged ? KRDrawingCommand::addSelectionShadow(child) : child);
    }
    return result;
}
