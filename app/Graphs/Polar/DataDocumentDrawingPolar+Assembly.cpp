// One drawing pass of a polar graph: the r range, the largest square and the
// polar mapping, the commands' drawings in group order, the background, the
// grid and the axis, composed into one tree.
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <numbers>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Graphs/Polar/Commands/KRAxisSettingsPolar.h"
#include "app/Graphs/Polar/Commands/KRCanvasSettingsPolar.h"
#include "app/Graphs/Polar/Commands/KRDrawingCommandPolar.h"
#include "app/Graphs/Polar/Commands/KRStyleSettingsPolar.h"
#include "app/Graphs/Polar/DataDocumentDrawingPolar.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/KRFloatingCroppingWindow.h"
#include "platform/SystemLog/SystemLog.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// Builds the graph's drawing tree for one pass. createGraphicForScale settles the scale, gets a
// mapping from mappingFor, lets addCommandDrawings fill the command layers and then adds
// background, grid, axis and labels. mappingFor rests on rRange, which merges the r values of the
// commands with the axis settings. The same mapping object goes to the commands, their crops and
// the grid, which is what keeps them aligned. Background and foreground are built in page points
// and magnified at the end, while the command drawings arrive already magnified.
VQBoundingRange DataDocumentDrawingPolar::rRange() {
    KRAxisSettingsPolar* axis = axisController();
    // Without axis settings the range counts as not found, and mappingFor falls back to 0 to 1.
    if (!axis) return VQBoundingRange{0, 0, false, false};
    // Starting with the ends reversed lets the first finite value replace them, and leaves high
    // below low when nothing contributes.
    double low = std::numeric_limits<double>::infinity(), high = -std::numeric_limits<double>::infinity();
    for (const auto& c : commandsThatAreNotExcluded()) {
        auto* command = dynamic_cast<KRDrawingCommandPolar*>(c.get());
        if (!command) continue;
        const VQBoundingRange r = command->valueRangeLinear(true);
        if (!r.couldBeFound) continue;
        // The two ends are judged separately. A command reporting 2 to infinity still lowers the
        // minimum to 2, and a message is issued for the end that is not finite.
        if (std::isfinite(r.minR)) {
            low = std::min(low, r.minR);
            if (!std::isfinite(r.maxR)) VQMessageCenter::addMessage(std::nullopt);
        } else {
            VQMessageCenter::addMessage(std::nullopt);
        }
        if (std::isfinite(r.maxR)) high = std::max(high, r.maxR);
    }
    // This range can widen what the commands need but not narrow it.
    const VQBoundingRange include = axis->includeRRange();
    if (include.couldBeFound) {
        low = std::min(include.minR, low);
        high = std::max(high, include.maxR);
    }
    const VQBoundingRange found = high >= low ? VQBoundingRangeCreate(low, high) : VQBoundingRangeCreateInvalid();
    // Padding comes before cropping, so the crop has the last word and padding cannot push the
    // range past it.
    return axis->cropRRange(axis->padRIfNeeded(found));
}

std::optional<VQDrawingGroup::Ptr> DataDocumentDrawingPolar::createGraphic(KRSize size, double scale,
                                                                           bool sendToDrawView,
                                                                           const platform::PropertyList* info,
                                                                           platform::PropertyList*, VQRect*) {
    // The trailing property list and rectangle are not used, and nothing is written to them.
    return createGraphicForScale(size, scale, sendToDrawView, info);
}

VQPolarDrawingInfo::Ptr DataDocumentDrawingPolar::mappingFor(double w, double h, double scale, bool independent) {
    VQBoundingRange r = rRange();
    if (!r.couldBeFound) r = VQBoundingRangeCreate(0, 1);
    // A range of one value gives no scale: it is widened by one on each side.
    if (r.minR == r.maxR) r = VQBoundingRangeCreate(r.minR - 1, r.maxR + 1);
    // The circle inside a margin that keeps the angle labels and the marks on the page.
    KRAxisSettingsPolar* axis = axisController();
    // (at most a quarter of the square, none below 3 points).
    const double margin = axis ? std::min(axis->labelMargin(), std::max(0.0, std::min(w, h) - 3) / 4) : 0;
    // On a page of 400 by 300 with a label margin of 20 the side is 260, the insets are 70 and 20,
    // and the circle of radius 130 is centred at (200, 150).
    const double side = std::min(w, h) - 2 * margin;
    const double insetX = (w - side) / 2, insetY = (h - side) / 2;
    const double width = side, height = side;
    // The cap on the margin leaves (S + 3) / 2 or more of a page whose shorter side is S, so with
    // S of 3 or more this test does not fail because of the margin. Callers must handle the null.
    if (width < 3 || height < 3) return nullptr;
    const double radius = width / 2;
    // The smallest r lands on the centre and the largest on the rim. For a radius of 130 and r
    // from 1 to 3, scaleR is 65 and shiftR is -65, so r = 1 gives 0 and r = 3 gives 130. The
    // widening above keeps the divisor from being 0.
    const double scaleR = radius / (r.maxR - r.minR);
    const double period = axis ? axis->periodicity() : 360;
    // One period of theta makes a full turn: with 360, theta = 90 becomes π / 2. The angle shift
    // is 0, so theta 0 points right, and r is mapped linearly.
    auto info = VQPolarDrawingInfo::createWithX(insetX + width / 2, insetY + height / 2, scaleR, -r.minR * scaleR,
                                                2 * std::numbers::pi / period, 0, true);
    info->setGraphRegion(VQRect{insetX, insetY, width, height});
    // The graph region is the square around the circle, whereas the draw region is the whole page,
    // margins included.
    info->setDrawRegion(VQRect{0, 0, w, h});
    info->setRRange(r);
    info->setPrepareForScale(scale);
    if (independent) info->setDestinationIsResolutionIndependentResolutionScale(true, 4);
    return info;
}

std::shared_ptr<VQDrawingPath> DataDocumentDrawingPolar::groupCroppingPath(DataDrawingCommand& opener,
                                                                          const VQPolarDrawingInfo::Ptr& info) {
    auto* drawingOpener = dynamic_cast<KRDrawingCommand*>(&opener);
    KRDrawingCommandSelector* cropWith = drawingOpener ? drawingOpener->cropWithSelector() : nullptr;
    KRCommandLink* chosen = cropWith ? cropWith->selectedCommand() : nullptr;
    // No choice of cropping command is a normal state and stays silent. A choice that yields no
    // path is reported below, and the group is then drawn uncropped.
    if (!chosen) return nullptr;
    auto* cropper = dynamic_cast<KRDrawingCommandPolar*>(DataDrawingCommand::from(chosen));
    std::shared_ptr<VQDrawingPath> path = cropper ? cropper->croppingPathForScale(info) : nullptr;
    if (!path) VQMessageCenter::addMessage(std::nullopt);
    return path;
}

void DataDocumentDrawingPolar::addCommandDrawings(const VQPolarDrawingInfo::Ptr& info, double scale,
                                                  VQDrawingGroup& commands, VQDrawingGroup& topLayer) {
    // Working on a copy keeps the indexes and the commands valid even if the graph's own list
    // changes while a command draws.
    const CommandList list = commandList();
    std::vector<VQDrawingGroup*> open;
    // The innermost open group receives the next drawing, or the commands layer when no group is
    // open.
    auto target = [&]() -> VQDrawingGroup& { return open.empty() ? commands : *open.back(); };
    std::vector<VQDrawingGroup::Ptr> groups;  // keeps the open groups alive while they are filled
    // Starts behind the head commands, which are not drawn through this loop.
    for (size_t i = static_cast<size_t>(*whereDrawingCommandsStart()); i < list.size(); ++i) {
        DataDrawingCommand& command = *list[i];
        switch (command.collapserType()) {
            case 2:
                // An end marker without an open group is reported and skipped, so the commands
                // after it are still drawn.
                if (open.empty())
                    VQMessageCenter::addMessage("Corrupt state, please report.");
                else
                    open.pop_back();
                break;
            case 1: {
                if (command.exclude() || command.hide()) {
                    // Everything up to the matching end, nested groups included, is left out.
                    int depth = 1;
                    // Depth goes up at each start and down at each end: after a hidden start, the
                    // kinds 0, 1, 0, 2, 2 give 1, 2, 2, 1, 0. The index then rests on the matching
                    // end, which the outer loop steps over, so that end cannot close an enclosing
                    // group. A missing end marker makes the skip run to the end of the list.
                    while (depth > 0 && ++i < list.size()) {
                        const int kind = list[i]->collapserType();
                        depth += kind == 1 ? 1 : kind == 2 ? -1 : 0;
                    }
                    break;
                }
                auto group = VQDrawingGroup::createWithCapacity(2);
                if (std::shared_ptr<VQDrawingPath> crop = groupCroppingPath(command, info); crop && !crop->isEmpty()) {
                    // The commands' drawings inside come magnified by the scale; so must their crop.
                    auto scaled = std::dynamic_pointer_cast<VQDrawingPath>(crop->magnify(scale));
                    // A resolution independent destination takes the crop as it is, and so does a
                    // crop whose magnified copy is not a path.
                    group->setCrop(info->destinationIsResolutionIndependent() || !scaled ? crop : scaled);
                }
                const std::string name = command.nameOfCollapser();
                group->setDescriptionString(name.empty() ? "Untitled Group" : name);
                // The group has to join its parent before it is pushed, because afterwards
                // target() would return the group itself.
                target().addObject(group);
                groups.push_back(group);
                open.push_back(group.get());
                break;
            }
            default: {
                auto* polar = dynamic_cast<KRDrawingCommandPolar*>(&command);
                // Commands of other kinds stay in the list but add nothing to the picture.
                if (!polar || command.exclude() || command.hide()) break;
                std::shared_ptr<VQDrawingGroup> drawing;
                try {
                    drawing = polar->drawingObjectForScale(info, scale, drawingElements_);
                } catch (const std::exception& e) {
                    // One failing command must not stop the graph: it draws nothing this pass.
                    VQMessageCenter::addMessageForException("Failed at calling command", e);
                }
                if (!drawing || drawing->isEmpty()) break;
                // The shadow is added to this pass's drawing before it is placed. A drawing meant
                // for the top layer then leaves its group, so the group's crop does not apply to
                // it.
                if (polar->currentlyDragging()) drawing = KRDrawingCommand::addSelectionShadow(drawing);
                (command.drawInTopLayer() ? topLayer : target()).addObject(drawing);
            }
        }
    }
}

VQDrawingGroup::Ptr DataDocumentDrawingPolar::createGraphicForScale(KRSize size, double scale, bool sendToDrawView,
                                                                    const platform::PropertyList* info) {
    const bool timing = ifIShouldPrintTiming() || shouldPrintTimingResults();
    const auto started = std::chrono::steady_clock::now();
    const platform::PropertyList* destination = info && info->isDictionary() ? info->get("Destination") : nullptr;
    const std::string where = destination && destination->isString() ? destination->asString() : std::string();
    // These three destinations get vector treatment; a missing destination or another name is
    // handled like the screen.
    const bool independent = where == "EPS" || where == "PDF" || where == "Print";
    if (independent) {
        // Replaces whatever scale the caller gave, even 0, so the check below concerns the other
        // destinations.
        scale = 40;
    } else if (scale == 0) {
        VQMessageCenter::addMessage("Invalid call to createGraphic:.., scale==0.0");
        scale = 1;
    }
    const double w = size.width, h = size.height;
    // Clears the view as well, so that an earlier picture does not remain when there is nothing to
    // draw.
    auto showNothing = [&]() -> VQDrawingGroup::Ptr {
        if (sendToDrawView && drawView_) drawView_->setGraphic(nullptr);
        return nullptr;
    };
    if (w == 0 || h == 0) return showNothing();
    KRCanvasSettingsPolar* canvas = canvasSettingsCommandForPolar();
    KRAxisSettingsPolar* axis = axisController();
    KRStyleSettingsPolar* style = styleSettingsCommandForPolar();
    auto result = VQDrawingGroup::createWithCapacity(3);
    auto background = VQDrawingGroup::createWithCapacity(10);
    auto commands = VQDrawingGroup::createWithCapacity(10);
    auto foreground = VQDrawingGroup::createWithCapacity(10);
    auto topLayer = VQDrawingGroup::createWithCapacity(3);
    background->setDescriptionString("Background");
    commands->setDescriptionString("Commands");
    foreground->setDescriptionString("Foreground");

    // The commands are handed this container again on each pass, so entries of the previous pass
    // have to go first.
    drawingElements_.clear();
    VQPolarDrawingInfo::Ptr mapping = mappingFor(w, h, scale, independent);
    if (!mapping) return showNothing();
    // Export and print mappings are not remembered, which leaves the last screen mapping in place
    // after an export.
    if (!independent) lastInfo_ = mapping;
    addCommandDrawings(mapping, scale, *commands, *topLayer);

    // The view gets the background regardless; an export gets it when the canvas settings ask for
    // it.
    if (canvas && (sendToDrawView || canvas->shouldExportBackground()))
        if (auto rect = canvas->addBackground(VQRect{0, 0, w, h}, independent)) background->addObject(rect);
    const double radius = mapping->graphRegion().width / 2;
    if (axis && style) {
        VQAxis::Ptr rTicks = axis->computeRAxisTicks(mapping->rRange(), radius);
        VQAxis::Ptr thetaTicks = axis->computeThetaAxisTicksRadius(radius, radius);
        auto grid = VQDrawingGroup::createWithCapacity(10);
        grid->setDescriptionString("Grid");
        // The axis line and the tick marks both go to the foreground, above the commands, and the
        // labels follow them. The grid has its own group in the background and so lies beneath the
        // commands.
        style->computeAxisTrim(thetaTicks, rTicks, *mapping, *grid, *foreground, *foreground);
        axis->addTickLabels(thetaTicks, rTicks, *mapping, *foreground);
        if (!grid->isEmpty()) background->addObject(grid);
    }
    // The commands' drawings come magnified from their caches.
    result->addObject(independent ? background : background->magnifyBy(scale));
    // The order of adding is the stacking order: background, commands, foreground, then the top
    // layer.
    result->addObject(commands);
    result->addObject(independent ? foreground : foreground->magnifyBy(scale));
    if (!topLayer->isEmpty()) result->addObject(topLayer);
    // The frame stays in unscaled page points although the contents may be magnified.
    result->setGroupFrame(VQRect{0, 0, w, h});
    if (sendToDrawView && drawView_) {
        // The view receives the new picture before the cropping window is told of the change.
        drawView_->setGraphic(result);
        KRFloatingCroppingWindow::graphicChanged();
    }
    if (timing) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const int64_t serial = document() ? document()->documentSerialNumber() : 0;
        platform::SystemLog::write("Computing graphic (" + std::to_string(serial) + ") = " + VQDrawingNumber(seconds) +
                                   " seconds");
    }
    return result;
}
