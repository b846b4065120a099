#pragma once
// The root of every node of the retained drawing tree. Groups hold ordered
// children, leaves draw themselves; everyone else builds a tree and then
// only draws it, measures it, hit-tests it, derives new trees from it and
// writes it as a drawing description (qxg) or SVG.
//
// Coordinates are points with y up, in the coordinates of the group that
// holds the node. A node is built, placed into a group and from then on
// only read: the derived-tree operations answer new nodes, the node itself
// or none (a group leaves out a child that answers none). A finished tree
// may be read from several threads at once: the lazily filled caches (the
// bounding rectangle, the serial number) are filled by whichever thread
// asks first.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/PropertyList/PropertyList.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQRect.h"
#include "shared/Support/Misc/Container/VQColor.h"

class VQDataStorage;
class VQDrawingContext;
class VQDrawingGroup;
class VQDrawingPath;

// What the nodes of one SVG document share while they write it.
struct VQSVGInfo {
    bool compact = false;             // no comments, no deeper indent for children
    std::set<std::string> clipPaths;  // clip-path ids used so far
    std::set<std::string> idsSoFar;   // group ids used so far
    std::set<std::string> filters;    // shadow filter ids used so far
    std::set<std::string> gradientNames;  // gradient ids used so far
    // Page units (points) per user unit where the element is written: the
    // scales of the enclosing groups, so that shadows keep their page size.
    double pageUnitsPerUserUnit = 1;
    // What the group element of a typeset text sets for the text inside it
    // (its blocks write only what differs): the font family, style and
    // size, the colour, and the outline width of an outline copy. The
    // colour stays until the next typeset text replaces it.
    std::optional<std::string> fontFamilyName;
    std::optional<double> fontSize;
    bool fontItalic = false, fontBold = false;
    std::optional<VQColor> fontColor;
    std::optional<double> stroke;
};

class VQDrawingBasic : public std::enable_shared_from_this<VQDrawingBasic> {
public:
    using Ptr = std::shared_ptr<VQDrawingBasic>;

    VQDrawingBasic() = default;
    virtual ~VQDrawingBasic() = default;
    virtual std::string className() const { return "VQDrawingBasic"; }

    virtual Ptr copy() const;
    void setDescriptionString(const std::string& label);
    const std::optional<std::string>& descriptionString() const { return label_; }
    int64_t serialNumber() const;

    virtual bool hitTestForPoint(_Point2D p) const;
    virtual bool hitTestForPointScale(_Point2D p, double scale) const;
    virtual std::string textDescription() const;
    virtual std::string description() const { return textDescription(); }

    // Drawing description: none leaves the node out.
    virtual std::optional<platform::PropertyList> qxgDescription() const;
    // Nodes that may put bulk data into a data file override this.
    virtual std::optional<platform::PropertyList> qxgDescriptionWithDataFile(VQDataStorage* file, const std::string& baseName,
                                                                   int32_t* nextNumber) const;
    virtual void addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                                VQSVGInfo& info) const;

    virtual VQRect computeBoundingRectangle() const;
    virtual void clearCachedEntries();
    VQRect boundingRectangle() const;
    virtual VQRect boundingRectangleBeforeTransformation() const { return boundingRectangle(); }

    // Every point x goes to (x − p)·s + q; none when nothing remains in R.
    virtual Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const;
    virtual Ptr magnify(double factor) const;
    virtual Ptr magnifyXY(double fx, double fy) const;
    virtual bool containsTransparency() const { return false; }
    virtual Ptr nonTransparentVersion() const { return self(); }
    virtual Ptr simplifyForBitmapAfterScale(double scale, double pixelSize) const { return self(); }
    virtual Ptr simplifyDrawingOutside(const VQRect& r) const { return self(); }
    virtual void drawToCurrentContext(VQDrawingContext& context) const {}
    // Told by the group about to draw it, in the state it will be drawn in
    // (the group's own applied): a node that takes long to set up may start
    // that on other threads while the nodes before it are drawn.
    virtual void prepareToDraw(VQDrawingContext& context) const {}
    virtual int64_t memoryUsed() const { return 0; }
    // A new group holding this node only, clipped by the path.
    std::shared_ptr<VQDrawingGroup> cropWith(std::shared_ptr<VQDrawingPath> path) const;

    Ptr self() const { return std::const_pointer_cast<VQDrawingBasic>(shared_from_this()); }

protected:
    // "(label) text" for labelled nodes.
    std::string labelled(const std::string& text) const;

private:
    std::optional<std::string> label_;
    // 0 not computed, 1 being stored, 2 stored.
    mutable std::atomic<int> rectState_{0};
    mutable VQRect rect_{0, 0, -1, -1};
    mutable std::atomic<int64_t> serial_{0};
};

// The base of every leaf; adds nothing.
class VQDrawingElement : public VQDrawingBasic {
public:
    std::string className() const override { return "VQDrawingElement"; }
};
