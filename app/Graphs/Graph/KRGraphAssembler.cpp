/*
 * Builds the drawing tree of one pass by asking the source for each part in painting order.
 * Background and foreground are filled in drawing units and then magnified, while command drawings
 * arrive already scaled and are joined in afterwards. The command list is flat, with markers that
 * open and close groups; two parallel stacks turn it into nested groups for the normal and bottom
 * layers. A command that fails is reported and left out, so the rest of the tree is still built.
 */
#include "app/Graphs/Graph/KRGraphAssembler.h"

#include <exception>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

VQDrawingGroup::Ptr labelled(size_t capacity, const char* label) {
    auto group = VQDrawingGroup::createWithCapacity(capacity);
    if (label) group->setDescriptionString(label);
    return group;
}

}  // namespace

VQDrawingGroup::Ptr KRGraphAssembler::addSelectionShadow(const VQDrawingBasic::Ptr& drawing) {
    auto group = VQDrawingGroup::createWithDrawingObject(drawing);
    group->setShadowWithOffset({2, -2}, 5, VQColor::rgb(0, 0.478, 1));
    return group;
}

bool KRGraphAssembler::wantsCanvasBackground() {
    // Exports leave the canvas background out unless the canvas asks for it.
    return sendToDrawView_ || in_.forThumbnail || in_.presentation || source_.canvasExportsBackground();
}

// For a resolution independent destination the same group comes back, not a copy; assemble()
// relies on this when it compares pointers.
VQDrawingGroup::Ptr KRGraphAssembler::magnified(const VQDrawingGroup::Ptr& group) const {
    return in_.resolutionIndependent ? group : group->magnifyBy(in_.scale);
}

VQDrawingGroup::Ptr KRGraphAssembler::assemble() {
    auto result = VQDrawingGroup::createWithCapacity(4);
    auto background = labelled(10, "Background");
    if (wantsCanvasBackground()) {
        // The presentation frame replaces the draw rectangle only for the canvas background; the
        // group frame and margins still use drawRect.
        VQRect rect = in_.presentation && in_.presentationFrame ? *in_.presentationFrame : in_.drawRect;
        background->addObject(source_.canvasBackground(rect, in_.resolutionIndependent));
    }
    // Returning here leaves the margins at zero and sets no group frame.
    if (!in_.valid) {
        result->addObject(magnified(background));
        return result;
    }

    Layers layers{labelled(10, "Commands"), labelled(10, "Commands"), VQDrawingGroup::createWithCapacity(3), {}, {}};
    auto foreground = labelled(10, "Foreground");
    if (auto axisBackground = source_.axisBackground(in_.graphRegion, in_.resolutionIndependent)) {
        axisBackground->setDescriptionString("Background For Graphic");
        background->addObject(axisBackground);
    }
    auto belowGrid = labelled(2, "Below Grid");
    // Added empty, ahead of the grid, to fix its place in the painting order; its content comes
    // after magnification.
    background->addObject(belowGrid);
    background->addObject(source_.grid());

    drawCommands(layers);

    // Only the axes follow this switch here. The frame is given both groups and picks between them
    // itself.
    VQDrawingGroup& axisLayer = source_.drawAxisOnTop() ? *foreground : *background;
    source_.addAxesTo(axisLayer);
    foreground->addObject(source_.plotTitle(in_.graphRegion, in_.drawRect, in_.yPositionOfTitle));
    source_.addFrame(*foreground, *background);
    foreground->addObject(source_.selectionRectangle());
    foreground->addObject(source_.canvasForeground(in_.drawRect, in_.resolutionIndependent));

    const VQRect& g = in_.graphRegion;
    // Order is left, below, above, right. With a draw height of 400 and a region from y = 50 with
    // height 300, below is 50 and above is 400 - 350 = 50.
    margins_ = {g.x, g.y, in_.drawRect.height - (g.y + g.height), in_.drawRect.width - (g.x + g.width)};

    // The magnified background is a new tree: its "Below Grid" is found again there.
    auto finalBackground = magnified(background);
    result->addObject(finalBackground);
    if (finalBackground != background) belowGrid = finalBackground->subGroupWithDescription("Below Grid");
    result->addObject(layers.normal);
    // Joined only now because these drawings are already at the pass's scale; added before
    // magnified() they would be scaled twice.
    if (belowGrid) belowGrid->addObject(layers.bottom);
    result->addObject(magnified(foreground));
    if (!layers.top->isEmpty()) result->addObject(layers.top);
    result->setGroupFrame(in_.drawRect);
    return result;
}

std::shared_ptr<VQ1DAdezDrawingInfo> KRGraphAssembler::infoFor(const DataDrawingCommand& command) const {
    const auto& infos = in_.drawingInfos;
    const int64_t i = command.whichXAxis(), j = command.whichYAxis();
    // An axis binding outside the layout draws the command without information.
    if (!infos || i < 0 || j < 0 || i >= infos->m() || j >= infos->n()) return nullptr;
    return infos->objectAtIJ(i, j);
}

size_t KRGraphAssembler::skipGroup(const std::vector<DataDrawingCommand*>& entries, size_t index) {
    // The opener at index counts as depth 1, so nested groups are passed over whole. For types 1,
    // 0, 1, 2, 2, 0 starting at index 0, depth goes 1, 2, 1, 0 and the result is 5. A group
    // without a closer runs to the end of the list.
    int depth = 1;
    size_t k = index + 1;
    for (; k < entries.size() && depth > 0; ++k) {
        int type = entries[k] ? entries[k]->collapserType() : 0;
        if (type == 1) ++depth;
        if (type == 2) --depth;
    }
    return k;
}

void KRGraphAssembler::drawCommands(Layers& layers) {
    const auto entries = source_.drawingEntries();
    for (size_t k = 0; k < entries.size();) {
        DataDrawingCommand* entry = entries[k];
        if (!entry) {
            ++k;
            continue;
        }
        switch (entry->collapserType()) {
            case 2:
                closeGroup(layers);
                break;
            case 1:
                if (entry->exclude() || entry->hide()) {
                    k = skipGroup(entries, k);
                    // k already points past the closer, so the increment below must not run; the
                    // closer of a skipped group is therefore not seen by closeGroup().
                    continue;
                }
                openGroup(*entry, layers);
                break;
            default:
                if (!entry->exclude() && !entry->hide() && !entry->lacksStoredReference()) drawCommand(*entry, layers);
                break;
        }
        ++k;
    }
}

void KRGraphAssembler::closeGroup(Layers& layers) {
    // A closer without an opener is reported and ignored, and drawing goes on in the outermost
    // layer. Both stacks are pushed and popped together, so testing one is enough.
    if (layers.normalStack.empty()) {
        VQMessageCenter::seriousErrorMessage("Corrupt state, please report.");
        return;
    }
    layers.normalStack.pop_back();
    layers.bottomStack.pop_back();
}

void KRGraphAssembler::openGroup(DataDrawingCommand& opener, Layers& layers) {
    auto normal = VQDrawingGroup::createWithCapacity(2), bottom = VQDrawingGroup::createWithCapacity(2);
    // Both new groups are attached to the enclosing groups before they are pushed; afterwards
    // current would mean the new groups themselves.
    layers.currentNormal()->addObject(normal);
    layers.currentBottom()->addObject(bottom);
    VQDrawingPath::Ptr crop;
    try {
        crop = source_.groupCroppingPath(opener, infoFor(opener));
    } catch (const std::exception& e) {
        // When the crop cannot be computed the group stays open and uncropped, so its commands are
        // still drawn and its closer still matches.
        VQMessageCenter::addMessageForException("Failed at computing graphic", e);
    }
    if (crop && !crop->isEmpty()) {
        // The crop is scaled to match the command drawings it will cut, which are at the pass's
        // scale.
        auto scaled = in_.resolutionIndependent ? crop : std::dynamic_pointer_cast<VQDrawingPath>(crop->magnify(in_.scale));
        normal->setCrop(scaled);
        bottom->setCrop(scaled);
    }
    std::string name = opener.nameOfCollapser();
    if (name.empty()) name = "Untitled Group";
    normal->setDescriptionString(name);
    bottom->setDescriptionString(name);
    layers.normalStack.push_back(normal);
    layers.bottomStack.push_back(bottom);
}

void KRGraphAssembler::drawCommand(DataDrawingCommand& command, Layers& layers) {
    VQDrawingBasic::Ptr drawing;
    try {
        drawing = source_.drawingFor(command, infoFor(command), in_.scale);
        if (drawing && source_.currentlyDragging(command)) {
            // A kind may shadow only the part being dragged.
            auto* kind = dynamic_cast<KRDrawingCommand*>(&command);
            auto group = std::dynamic_pointer_cast<VQDrawingGroup>(drawing);
            // The command's own shadow needs a group to work on; anything else is wrapped whole.
            drawing = kind && group ? kind->addSelectionShadowWhileDragged(group) : addSelectionShadow(drawing);
        }
    } catch (const std::exception& e) {
        // One bad command never stops the graph: it is left out of this drawing.
        VQMessageCenter::addMessageForException("Failed at computing graphic", e);
        return;
    }
    if (!drawing) return;
    if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(drawing); group && group->isEmpty()) return;
    // Top wins if a command asks for both layers. The top layer has no group stack, so a command
    // there is not cut by the crop of its enclosing group.
    if (command.drawInTopLayer())
        layers.top->addObject(drawing);
    else if (command.drawInBottomLayer())
        layers.currentBottom()->addObject(drawing);
    else
        layers.currentNormal()->addObject(drawing);
}
