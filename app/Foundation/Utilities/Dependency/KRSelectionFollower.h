#pragma once
// One selection at a time in a document: the holder of a selectable list
// (the lines of a scheme, a mapping table, a table group, the rows of a
// graph command) follows its document's DeselectEverythingExcept notice and
// lets its own selection go when another place takes one, and asks the
// document to clear every other selection when a selection starts in its
// own list. The holder is known to the others by the identity it gives;
// the notice it caused itself leaves its selection alone.
#include <functional>
#include <utility>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Utilities/Dependency/KRNoticeFollowing.h"

class KRSelectionFollower : public KRDocumentListener {
public:
    KRSelectionFollower(const void* holder, std::function<void()> deselect)
        : holder_(holder), deselect_(std::move(deselect)) {}
    KRSelectionFollower(const KRSelectionFollower&) = delete;
    KRSelectionFollower& operator=(const KRSelectionFollower&) = delete;

    // The document whose notices are followed; none stops following.
    void follow(KRDocumentLink* document) { following_.follow(document); }
    KRDocumentLink* document() const { return following_.document(); }

    // A selection starts (or lies) in the holder's list: the rest of the
    // document lets go of its selections.
    void selectionStarted() const {
        if (KRDocumentLink* d = following_.document()) d->deselectEverythingExcept(holder_);
    }

    void deselectEverythingExcept(const void* sender) override {
        if (sender != holder_ && deselect_) deselect_();
    }

private:
    const void* holder_;
    std::function<void()> deselect_;
    KRNoticeFollowing following_{this, {KRDocumentNotice::DeselectEverythingExcept}};
};
