// Making axes from lists, reading them, and deriving masked and thinned axes.
#include "shared/Drawing/Support/VQAxis.h"

#include <algorithm>
#include <cmath>

#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQContainer.h"

namespace {

// Shared by the initialisers that check a label count, against either the majors or the separate
// label positions.
const char* const kLengthMismatch = "Length mismatch for labels";

// The doubles of a list value whose items are all numbers; none otherwise.
std::optional<VQAxis::List> numbersOf(const VQValue& value) {
    // get_if yields null for any other kind of value, and the second test catches a list pointer
    // that is itself null. A list without items passes and gives an empty List, which callers can
    // tell from none.
    auto list = std::get_if<std::shared_ptr<VQList>>(&value);
    if (!list || !*list) return std::nullopt;
    VQAxis::List out;
    for (const VQValue& item : (*list)->items) {
        const VQNumber* n = VQAsNumber(item);
        // One item that is not a number rejects the whole list, so no value is silently skipped.
        if (!n) return std::nullopt;
        out.push_back(n->doubleValue());
    }
    return out;
}

// The cases follow the order of the alternatives in VQValue, so a change of that order must be
// repeated here. The default stands for the list alternative.
std::string typeText(const VQValue& value) {
    switch (value.index()) {
        case 0: return "(null)";
        case 1: return "NSNumber";
        case 2: return "NSString";
        case 3: return "NSData";
        case 4: return "NSColor";
        case 5: {
            auto c = std::get<std::shared_ptr<VQContainer>>(value);
            return c ? c->className() : "(null)";
        }
        case 6: return "VQArrayContainer";
        case 7: return "NSDictionary";
        default: return "NSArray";
    }
}

// A value of the set matches a tick when they agree to 1e-8 relative, or both are 0.
bool matches(const VQAxis::List& set, double v) {
    // The difference is taken relative to w, the value of the set: 1000 matches 1000.000001 (1e-9)
    // but not 1000.0001 (1e-7). When only w is 0 the quotient is infinite, and when only v is 0 it
    // is 1, so zero matches nothing but zero.
    for (double w : set)
        if ((w == 0 && v == 0) || std::fabs((w - v) / w) < 1e-8) return true;
    return false;
}

}  // namespace

VQAxis::Ptr VQAxis::self() const {
    // The lock fails when no shared pointer holds this axis, for example one on the stack; the
    // copy below then keeps the result valid. The cast is needed because Ptr points to a non-const
    // axis, so a caller who changes the result changes this axis too.
    if (auto held = std::const_pointer_cast<VQAxis>(weak_from_this().lock())) return held;
    return std::make_shared<VQAxis>(*this);
}

VQAxis::Ptr VQAxis::createEmpty() { return std::make_shared<VQAxis>(); }

VQAxis::Ptr VQAxis::createWithMajorMinor(const VQValue& major, const VQValue& minor) {
    auto majors = numbersOf(major);
    auto minors = numbersOf(minor);
    // A missing minor is allowed and ends as an empty list; a minor that is present but not all
    // numbers is refused like a bad major.
    if (!majors || (!VQIsNone(minor) && !minors)) {
        VQMessageCenter::addMessageLongVersion("Invalid type for createWithMajor:minor:",
                                               "Invalid type for createWithMajor:minor\nmajor = " + typeText(major));
        return nullptr;
    }
    return initWithMajorMinor(majors, minors);
}

VQAxis::Ptr VQAxis::createWithMajorMinor(const List& major, const std::optional<List>& minor) {
    return initWithMajorMinor(major, minor);
}

VQAxis::Ptr VQAxis::initWithMajorMinor(const std::optional<List>& major, const std::optional<List>& minor) {
    auto a = std::make_shared<VQAxis>();
    // Both lists hold a value afterwards, even when none was given. initWithMajorLabelsMinor
    // relies on this when it reads the size of major_.
    a->major_ = major.value_or(List());
    a->minor_ = minor.value_or(List());
    return a;
}

VQAxis::Ptr VQAxis::initWithMajorVeryMajorMinor(const std::optional<List>& major, const std::optional<List>& veryMajor,
                                                const std::optional<List>& minor) {
    auto a = initWithMajorMinor(major, minor);
    a->veryMajor_ = veryMajor;
    return a;
}

VQAxis::Ptr VQAxis::initWithMajorLabelsMinor(const std::optional<List>& major, const std::optional<Labels>& labels,
                                             const std::optional<List>& minor) {
    auto a = initWithMajorMinor(major, minor);
    // A mismatch costs only the labels: three majors with two texts give an axis with three ticks
    // and no labels, after a message.
    if (labels && labels->size() != a->major_->size())
        VQMessageCenter::seriousErrorMessage(kLengthMismatch);
    else
        a->labels_ = labels;
    return a;
}

VQAxis::Ptr VQAxis::initWithMajorLabelsVeryMajorMinor(const std::optional<List>& major,
                                                      const std::optional<Labels>& labels,
                                                      const std::optional<List>& veryMajor,
                                                      const std::optional<List>& minor) {
    auto a = initWithMajorLabelsMinor(major, labels, minor);
    a->veryMajor_ = veryMajor;
    return a;
}

VQAxis::Ptr VQAxis::initWithMajorMaskLabelsMinor(const std::optional<List>& major,
                                                 const std::optional<std::vector<bool>>& mask,
                                                 const std::optional<Labels>& labels, const std::optional<List>& minor) {
    auto a = initWithMajorLabelsMinor(major, labels, minor);
    // The flags run parallel to the majors, true for a tick that shows and false for a hidden one.
    // The length is not compared here, so the caller must supply one flag per major.
    a->mask_ = mask;
    return a;
}

void VQAxis::setTickMarks(List major, std::optional<List> veryMajor, List minor) {
    major_ = std::move(major);
    veryMajor_ = std::move(veryMajor);
    minor_ = std::move(minor);
}

void VQAxis::setLabelsAtPositions(std::optional<List> positions, std::optional<Labels> labels) {
    // With no positions, labelPositions() falls back to the majors, and the texts then belong to
    // the major ticks by index.
    labelLocations_ = std::move(positions);
    labels_ = std::move(labels);
}

VQAxis::Ptr VQAxis::initWithMajorLabelPositionsLabelsMinor(const std::optional<List>& major,
                                                           const std::optional<List>& labelPositions,
                                                           const std::optional<Labels>& labels,
                                                           const std::optional<List>& minor) {
    auto a = std::make_shared<VQAxis>();
    a->major_ = major;
    a->minor_ = minor;
    a->labelLocations_ = labelPositions;
    // Labels are counted against the positions, not the majors. Without positions the expected
    // count is 0, so only an empty label list is kept.
    if (labels && labels->size() != (labelPositions ? labelPositions->size() : 0))
        VQMessageCenter::seriousErrorMessage(kLengthMismatch);
    else
        a->labels_ = labels;
    return a;
}

VQAxis::Ptr VQAxis::initCategories(const List& categories, const std::optional<List>& labelPositions,
                                   const std::optional<Labels>& labels) {
    // Checked before anything is built, because here a mismatch gives no axis at all, unlike the
    // other initialisers, which drop the labels and go on.
    if (labels && labels->size() != (labelPositions ? labelPositions->size() : 0)) {
        VQMessageCenter::seriousErrorMessage(kLengthMismatch);
        return nullptr;
    }
    auto a = std::make_shared<VQAxis>();
    a->major_ = categories;
    a->labelLocations_ = labelPositions;
    a->labels_ = labels;
    return a;
}

void VQAxis::setFormatter(std::shared_ptr<VQNumberFormatterBase> formatter) {
    if (formatter != formatter_) formatter_ = std::move(formatter);
}

long VQAxis::howManyMajorTickMarks() const {
    long n = major_ ? static_cast<long>(major_->size()) : 0;
    if (veryMajor_) n += static_cast<long>(veryMajor_->size());
    return n;
}

long VQAxis::maximumLengthOfTickMark() const {
    if (!major_) return 0;
    std::shared_ptr<VQNumberFormatterBase> f = formatter_;
    // The substitute formatter stays local, so measuring does not give the axis a formatter of its
    // own.
    if (!f) f = VQNumberFormatter::formatterForTickLabels(*major_, 1);
    if (!f) return 0;
    long longest = 0;
    for (double v : *major_) longest = std::max<long>(longest, static_cast<long>(f->lengthOfStringFor(v)));
    return longest;
}

namespace {

// A range whose width overflows (or whose ends are not finite) has no digit
// count of its own: it gets the count of an empty range.
int digitCount(double digits) {
    // 5 is also the answer for min == max. The clamp below comes before the cast because
    // converting a double outside the range of int is undefined.
    if (!std::isfinite(digits)) return 5;
    return static_cast<int>(std::clamp(digits, -1000.0, 1000.0));
}

}  // namespace

int VQAxis::howManyDigitsForTickMarksInRange(double min, double max) {
    const double a = std::fabs(min), b = std::fabs(max), largest = std::max(a, b);
    // Equal ends must leave here, since the later formulas divide by max - min.
    if (min == max) return 5;
    // With one end at zero the digits before the decimal point decide: 0 to 250 gives floor(2.39)
    // + 1 = 3.
    if ((min == 0 && max > 1) || (min < -1 && max == 0)) return digitCount(std::floor(std::log10(largest)) + 1);
    if (a > 1e-6 && a < 1e6 && b > 1e-6 && b < 1e6) {
        if (max - min > 1) return digitCount(std::floor(std::log10(largest)) + 1);
        // A narrow range needs more digits to tell its ticks apart: 10 to 10.5 gives 20.5 / 0.5 =
        // 41, and ceil(1.61) + 2 = 4.
        return digitCount(std::ceil(std::log10((a + b) / (max - min))) + 2);
    }
    // Reached for very large or very small ends and for ranges such as 0 to 1, where log10(1) + 5
    // gives 5.
    return digitCount(std::trunc(std::log10((a + b) / (max - min)) + 5));
}

VQAxis::Ptr VQAxis::maskValuesFromSet(const List& values) const {
    if (!major_ || major_->empty() || values.empty()) return self();
    std::vector<bool> mask;
    bool any = false;
    for (double v : *major_) {
        bool hit = matches(values, v);
        any = any || hit;
        // The mask says what stays visible, hence the negation: majors 1, 2, 3 with the set {2}
        // give true, false, true.
        mask.push_back(!hit);
    }
    if (!any) return self();
    Ptr a = labelLocations_ ? initWithMajorLabelPositionsLabelsMinor(major_, labelLocations_, labels_, minor_)
                            : initWithMajorMaskLabelsMinor(major_, mask, labels_, minor_);
    // The initialisers fill in only lists, labels and mask, so the flag, formatter and information
    // are carried over by hand.
    if (powersOfTen_) a->powersOfTen_ = true;
    a->formatter_ = formatter_;
    a->information_ = information_;
    return a;
}

VQAxis::Ptr VQAxis::removeValuesFromSet(const List& values) const {
    const bool noMajor = !major_ || major_->empty(), noMinor = !minor_ || minor_->empty();
    if (values.empty() || (noMajor && noMinor)) return self();
    std::optional<List> major, minor;
    std::optional<Labels> labels = labels_;
    // Without separate positions the labels are paired with the majors by index and must shrink
    // with them, or the initialiser would see a length mismatch and drop them all. Majors 1, 2, 3
    // labelled a, b, c lose 2 and b together. With separate positions, labels and positions are
    // kept whole.
    const bool dropLabels = labels_ && !labelLocations_;
    if (major_) {
        major = List();
        if (dropLabels) labels = Labels();
        for (size_t i = 0; i < major_->size(); ++i) {
            if (matches(values, (*major_)[i])) continue;
            major->push_back((*major_)[i]);
            // The bound matters because setLabelsAtPositions stores labels without comparing their
            // count with the majors.
            if (dropLabels && i < labels_->size()) labels->push_back((*labels_)[i]);
        }
    }
    if (minor_) {
        minor = List();
        for (double v : *minor_)
            if (!matches(values, v)) minor->push_back(v);
    }
    Ptr a = labelLocations_ ? initWithMajorLabelPositionsLabelsMinor(major, labelLocations_, labels, minor)
                            : initWithMajorLabelsMinor(major, labels, minor);
    if (powersOfTen_) a->powersOfTen_ = true;
    a->information_ = information_;
    return a;
}
