/*
 * Keeps one group start selected in two forms: a position, which is what gets saved, and a pointer
 * to the column, connected as supplier. The position alone serves until document and table can
 * resolve it; from then on the pointer leads and the position is refreshed from it. Notice of
 * coming column removals arrives through the document the object is registered with.
 */
#include "app/Variables/Derived/KRDataGroupReference.h"

KRDataGroupReference::~KRDataGroupReference() {
    if (listeningTo_) listeningTo_->removeListenerForNotice(this, KRDocumentNotice::ColumnsWillBeRemoved);
}

KRDataTableLink* KRDataGroupReference::table() {
    KRDocumentLink* doc = document();
    return doc ? doc->table() : nullptr;
}

void KRDataGroupReference::hold(KRColumnLink* group) {
    drop();
    auto* node = dynamic_cast<KRDependencyBase*>(group);
    if (!group || group->collapserType() != 1 || !node) return;
    group_ = group;
    connectAsSupplier(node);
}

// The pointer is cleared before disconnecting, so a removeSupplier call arriving meanwhile finds
// no group left to match.
void KRDataGroupReference::drop() {
    auto* node = dynamic_cast<KRDependencyBase*>(group_);
    group_ = nullptr;
    if (node) disconnectAsSupplier(node);
}

void KRDataGroupReference::setSelectedGroup(KRColumnLink* group) {
    KRDataTableLink* t = table();
    const std::optional<int64_t> at = t && group ? t->locationOfColumn(group) : std::nullopt;
    position_ = at ? *at : kNothing;
    hold(at ? group : nullptr);
}

int64_t KRDataGroupReference::whichColumnSelected() {
    if (KRDataTableLink* t = table(); t && group_)
        if (std::optional<int64_t> at = t->locationOfColumn(group_)) position_ = *at;
    return position_;
}

platform::PropertyList KRDataGroupReference::propertyList(const platform::PropertyList&) {
    return platform::PropertyList::integer(whichColumnSelected());
}

// Any negative number becomes -2, so -7 reads as no selection. While the document is being read
// only the position is kept, and establishDependencyConnections looks up the column later.
void KRDataGroupReference::setFromPropertyList(const platform::PropertyList& value) {
    if (!value.isNumber()) return;
    const int64_t n = value.asInteger(kNothing);
    position_ = n < 0 ? kNothing : n;
    drop();
    KRDocumentLink* doc = document();
    if (doc && !doc->beingRead()) establishDependencyConnections();
}

void KRDataGroupReference::establishDependencyConnections() {
    KRDataTableLink* t = table();
    if (!group_ && t && position_ >= 0 && position_ < t->numberOfColumns()) hold(t->entryAtPosition(position_));
    KRInputController::establishDependencyConnections();
}

void KRDataGroupReference::setDocument(KRDocumentLink* document) {
    if (listeningTo_ && listeningTo_ != document) {
        listeningTo_->removeListenerForNotice(this, KRDocumentNotice::ColumnsWillBeRemoved);
        listeningTo_ = nullptr;
    }
    if (document && !listeningTo_) {
        document->addListenerForNotice(this, KRDocumentNotice::ColumnsWillBeRemoved);
        listeningTo_ = document;
    }
    if (!document) drop();
    KRInputController::setDocument(document);
}

void KRDataGroupReference::removeSupplier(KRDependencyBase* node) {
    if (node == dynamic_cast<KRDependencyBase*>(group_)) group_ = nullptr;
    KRInputController::removeSupplier(node);
}

// The position is asked for afresh because columns may have moved: a group stored at 3 and now at
// 5 is hit by {5}, not by {3}. The selection is emptied before the change is announced.
void KRDataGroupReference::columnsWillBeRemoved(const std::set<int64_t>& positions) {
    if (!positions.count(whichColumnSelected())) return;
    position_ = kNothing;
    drop();
    thisControllerChanged();
}
