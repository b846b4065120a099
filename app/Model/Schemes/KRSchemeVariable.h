#pragma once
// A variable made of a list of lines: the colour ramp, the colour and marker
// schemes and the discrete colour map. What the line list needs of its owner
// is the same for all of them and is written here once, over the variable
// class each derives from (KRVariable, or KRColorMap for the colour maps):
// the lines follow the variable's document and connections, every change of
// a line drops the cache and is announced (a version number without
// clients), undo goes to the document's undo manager (nothing, silently,
// without a document), and while the variable is locked its list refuses a
// reorder by drag with the reason (the colour maps do not ask). The two
// instantiations are made once, in KRSchemeVariable.cpp.
#include <memory>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRLineListOwner.h"
#include "app/Model/Schemes/KRColorMap.h"
#include "app/Model/Variables/KRVariable.h"

class KRInputController;

template <class Base>
class KRSchemeVariable : public Base, public KRLineListOwner {
public:
    void setDocument(KRDocumentLink* document) override;
    void establishDependencyConnections() override;
    void entryChanged(KRDependencyBase* supplier) override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    // thisControllerChanged when there are clients, else a new version number.
    void announceChange() override;

    platform::UndoManager* undoManager() override;
    bool isUndoing() override;
    void startingAnUndoStream() override;
    void endingAnUndoStream() override;
    // Not in a read-only document, nor while locked.
    bool allowInteractiveChange() override;

    bool answersListOperation(VQListDelegateOperation operation) const override;
    // "Locked" while the variable is locked.
    bool dragControllerAllowNewControllerListError(VQDraggableViewsController& controller,
                                                   const std::vector<VQEntryPtr>& proposed,
                                                   std::string& message) override;

    KRDependencyBase& listNode() override { return *this; }
    const KRDependencyBase& listNode() const override { return *this; }
    KRInputOwner& listInputOwner() override { return *this; }

protected:
    // A new variable of the kind for the document, its connections finished
    // (the kinds' factories); the second filled from a stored list after.
    template <class Kind>
    static std::shared_ptr<Kind> createNewFor(KRDocumentLink* document) {
        auto variable = std::make_shared<Kind>();
        variable->setDocument(document);
        variable->finishConnections();
        return variable;
    }
    template <class Kind>
    static std::shared_ptr<Kind> createFilledFor(KRDocumentLink* document, const platform::PropertyList& list) {
        auto variable = createNewFor<Kind>(document);
        variable->fillFromPropertyList(list);
        return variable;
    }

    void nameUndoAction(const std::string& name) override { this->setActionName(name); }
    // A step of one of the variable's own inputs kept with the input itself
    // (replayed on it, not found again by name), while both are alive.
    void recordUndoOnInput(const std::shared_ptr<KRInputController>& input, const std::string& operation,
                           const platform::PropertyList& argument);
};

extern template class KRSchemeVariable<KRVariable>;
extern template class KRSchemeVariable<KRColorMap>;
extern template class KRSchemeVariable<KRParameterController>;
