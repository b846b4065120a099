#pragma once
// Assembling one drawing of a Cartesian graph from the layout of its pass:
// the canvas backgrounds, "Below Grid" with the commands drawn under the
// grid, the grid, every command's drawing inside its command groups (with
// their crops), the axes, the plot title, the frame, the selection band,
// the canvas foreground, and the commands drawn above everything.
//
//   result (group frame: the draw rectangle)
//   ├─ "Background": canvas background, "Background For Graphic",
//   │     "Below Grid" ─ "Commands" (bottom layer), "Grid", axes and frame
//   │     unless the axes are drawn on top
//   ├─ "Commands" (normal layer)
//   ├─ "Foreground": axes and frame when on top, plot title, selection band,
//   │     canvas foreground
//   └─ top layer (only when some command draws there)
//
// Background and foreground are built in drawing units and magnified by the
// pass's scale at the end unless the destination is resolution independent;
// command drawings are requested at that scale and placed as returned.
#include <memory>
#include <optional>
#include <vector>

#include "shared/Classes/VQRect.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Support/Misc/VQObjectMatrix.h"

class DataDrawingCommand;

// What the assembly reads of the layout record of its pass.
struct KRAssemblyInput {
    bool valid = false;  // the layout succeeded
    VQRect drawRect, graphRegion;
    bool resolutionIndependent = false;
    double scale = 1;
    bool forThumbnail = false;
    bool presentation = false;
    std::optional<VQRect> presentationFrame;
    double yPositionOfTitle = 0;
    std::shared_ptr<VQObjectMatrix<VQ1DAdezDrawingInfo>> drawingInfos;
};

// What the assembly asks of the graph, its canvas, style sheet and commands.
class KRGraphAssemblySource {
public:
    virtual ~KRGraphAssemblySource() = default;

    // ---- the canvas (none: nothing to draw) ----
    virtual bool canvasExportsBackground() = 0;
    virtual VQDrawingBasic::Ptr canvasBackground(const VQRect& rect, bool resolutionIndependent) = 0;
    virtual VQDrawingBasic::Ptr axisBackground(const VQRect& region, bool resolutionIndependent) = 0;
    virtual VQDrawingBasic::Ptr plotTitle(const VQRect& graphRegion, const VQRect& drawRect, double y) = 0;
    virtual VQDrawingBasic::Ptr canvasForeground(const VQRect& rect, bool resolutionIndependent) = 0;

    // ---- grid, axes, frame and selection, in drawing units ----
    virtual bool drawAxisOnTop() = 0;
    // The group "Grid"; none when it would be empty.
    virtual VQDrawingGroup::Ptr grid() = 0;
    virtual void addAxesTo(VQDrawingGroup& layer) = 0;
    virtual void addFrame(VQDrawingGroup& above, VQDrawingGroup& below) = 0;
    // The selection band of a cropping drag; none when there is none.
    virtual VQDrawingGroup::Ptr selectionRectangle() = 0;

    // ---- the commands ----
    // The command list from the first drawing command on, group markers included.
    virtual std::vector<DataDrawingCommand*> drawingEntries() = 0;
    // A command's drawing for the pass (from its cache); may throw.
    virtual VQDrawingBasic::Ptr drawingFor(DataDrawingCommand& command,
                                           const std::shared_ptr<VQ1DAdezDrawingInfo>& info, double scale) = 0;
    // The crop path a group opener offers for the information; none by default.
    virtual VQDrawingPath::Ptr groupCroppingPath(DataDrawingCommand& opener,
                                                 const std::shared_ptr<VQ1DAdezDrawingInfo>& info) {
        return nullptr;
    }
    // Whether the command is being dragged in its list.
    virtual bool currentlyDragging(const DataDrawingCommand& command) { return false; }
};

class KRGraphAssembler {
public:
    // The margins of the drawing around the graph region.
    struct Margins {
        double left = 0, below = 0, above = 0, right = 0;
    };

    KRGraphAssembler(const KRAssemblyInput& input, KRGraphAssemblySource& source, bool sendToDrawView)
        : in_(input), source_(source), sendToDrawView_(sendToDrawView) {}

    // The finished tree. An invalid layout gives the background alone.
    VQDrawingGroup::Ptr assemble();
    // The margins the valid layout left (zero after an invalid one).
    const Margins& margins() const { return margins_; }

    // The drawing wrapped in a group with the blue shadow of a dragged command.
    static VQDrawingGroup::Ptr addSelectionShadow(const VQDrawingBasic::Ptr& drawing);

private:
    // Two stacks of open command groups, one per command layer.
    struct Layers {
        VQDrawingGroup::Ptr normal, bottom, top;
        std::vector<VQDrawingGroup::Ptr> normalStack, bottomStack;
        VQDrawingGroup::Ptr currentNormal() const { return normalStack.empty() ? normal : normalStack.back(); }
        VQDrawingGroup::Ptr currentBottom() const { return bottomStack.empty() ? bottom : bottomStack.back(); }
    };

    bool wantsCanvasBackground();
    VQDrawingGroup::Ptr magnified(const VQDrawingGroup::Ptr& group) const;
    void drawCommands(Layers& layers);
    std::shared_ptr<VQ1DAdezDrawingInfo> infoFor(const DataDrawingCommand& command) const;
    void openGroup(DataDrawingCommand& opener, Layers& layers);
    void closeGroup(Layers& layers);
    void drawCommand(DataDrawingCommand& command, Layers& layers);
    // The index after the entry that closes the group opened at `index`.
    static size_t skipGroup(const std::vector<DataDrawingCommand*>& entries, size_t index);

    const KRAssemblyInput& in_;
    KRGraphAssemblySource& source_;
    bool sendToDrawView_;
    Margins margins_;
};
