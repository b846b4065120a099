/*
 * Gives drawing nodes their default behaviour: operations that a node type does not override
 * mostly answer none, an empty value or do nothing. The serial number and the bounding rectangle
 * are worked out on first request and kept in the node, with atomics deciding which thread's
 * result is stored. A node whose geometry changes has to call clearCachedEntries, or
 * boundingRectangle goes on answering the old one.
 */
#include "shared/Quartz/VQDrawingBasic.h"

#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/VQSerialNumber.h"

VQDrawingBasic::Ptr VQDrawingBasic::copy() const {
    VQMessageCenter::addMessage(std::nullopt);
    return nullptr;
}

void VQDrawingBasic::setDescriptionString(const std::string& label) {
    // An empty label is stored as none, so labelled() does not put "()" before the text.
    if (label.empty())
        label_.reset();
    else
        label_ = label;
}

int64_t VQDrawingBasic::serialNumber() const {
    int64_t current = serial_.load(std::memory_order_acquire);
    if (current != 0) return current;
    // When the exchange below fails it loads the stored number into current, so the losing thread
    // returns the winner's number.
    int64_t fresh = VQSerialNumber::createNew();
    // Whoever stores first wins; a number lost here is simply never used.
    if (serial_.compare_exchange_strong(current, fresh, std::memory_order_acq_rel)) return fresh;
    return current;
}

bool VQDrawingBasic::hitTestForPoint(_Point2D) const {
    VQMessageCenter::seriousErrorMessage("hitTestForPoint not overwritten for " + className());
    return false;
}

// The default drops the scale, so a node that overrides only hitTestForPoint answers both calls.
bool VQDrawingBasic::hitTestForPointScale(_Point2D p, double) const { return hitTestForPoint(p); }

std::string VQDrawingBasic::textDescription() const { return "unkonwn"; }

std::optional<platform::PropertyList> VQDrawingBasic::qxgDescription() const { return std::nullopt; }

std::optional<platform::PropertyList> VQDrawingBasic::qxgDescriptionWithDataFile(VQDataStorage*, const std::string&,
                                                                       int32_t*) const {
    return qxgDescription();
}

void VQDrawingBasic::addToSVGStream(std::string&, const std::string&, double, VQSVGInfo&) const {}

VQRect VQDrawingBasic::computeBoundingRectangle() const { return VQRect{}; }

void VQDrawingBasic::clearCachedEntries() {
    rectState_.store(0, std::memory_order_release);
    rect_ = VQRect{0, 0, -1, -1};
}

VQRect VQDrawingBasic::boundingRectangle() const {
    if (rectState_.load(std::memory_order_acquire) == 2) return rect_;
    VQRect r = computeBoundingRectangle();
    if (r.width < 0) r = VQRect{};
    int expected = 0;
    // Moving from 0 to 1 claims the right to write rect_, and the release store of 2 publishes it
    // to the acquire load above. A thread that loses the claim does not wait but returns the
    // rectangle it computed itself.
    if (rectState_.compare_exchange_strong(expected, 1, std::memory_order_acq_rel)) {
        rect_ = r;
        rectState_.store(2, std::memory_order_release);
    }
    return r;
}

VQDrawingBasic::Ptr VQDrawingBasic::scaleBy(double, _Point2D, _Point2D, const VQRect&) const { return nullptr; }
VQDrawingBasic::Ptr VQDrawingBasic::magnify(double) const { return nullptr; }
VQDrawingBasic::Ptr VQDrawingBasic::magnifyXY(double, double) const { return nullptr; }

std::shared_ptr<VQDrawingGroup> VQDrawingBasic::cropWith(std::shared_ptr<VQDrawingPath> path) const {
    // self() needs a node already owned by a shared_ptr, so this cannot be called from a
    // constructor.
    auto group = VQDrawingGroup::createWithDrawingObject(self());
    group->setCrop(std::move(path));
    return group;
}

std::string VQDrawingBasic::labelled(const std::string& text) const {
    return label_ ? "(" + *label_ + ") " + text : text;
}
