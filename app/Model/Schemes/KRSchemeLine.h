#pragma once
// One line of a variable made of lines (a colour ramp's interval, a colour
// or marker scheme's rule, a discrete colour map's band). What the lines
// share is written here once: the line owns a few inputs and is their owner,
// follows its variable's document, saves itself as a dictionary in the
// variable's list, and hands its inputs' undo steps to the variable wrapped
// with the input's name ({"Target", "Argument", "Selector"}, undone through
// undoForTarget:), asking the variable about undo streams and permissions.
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRInputOwner.h"
#include "app/Settings/InputControllers/KRLineListOwner.h"
#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "shared/Support/Misc/Container/VQColor.h"

class KRInputController;

class KRSchemeLine : public KRDependencyBase, public KRInputOwner, public KRListLine {
public:
    ~KRSchemeLine() override;

    // ---- the owner and the inputs ----
    KRDependencyBase& lineNode() override { return *this; }
    // The line's inputs are used inside the line.
    void setListOwner(KRLineListOwner* owner) override;
    // The inputs become suppliers of the line.
    void finishConnections();
    // Setting none removed the links to the inputs; a document brings them back.
    void setDocument(KRDocumentLink* document) override;
    // The stored document; without one, the owner's (which is then kept).
    KRDocumentLink* document() override;
    void establishDependencyConnections() override;

    // ---- saving, as an entry of the owner's list ----
    virtual platform::PropertyList propertyList(const platform::PropertyList& context) = 0;
    virtual void fillFromPropertyList(const platform::PropertyList& value) = 0;
    VQEntryDescription propertyListForList(const platform::PropertyList& argument) override { return propertyList(argument); }
    void fillFromPropertyList(const VQEntryDescription& description) override {
        fillFromPropertyList(description.plist);
    }
    bool answersEntryOperation(VQEntryOperation operation) const override;
    void removeAllConnections() override { KRDependencyBase::removeAllConnections(); }

    // ---- undo ----
    // Undo and permissions, while the line has an owner.
    bool answers(KROwnerQuestion question) const override;
    void recordUndoFor(KRDependencyBase& target, const std::string& operation, const platform::PropertyList& argument) override;
    // Performs a recorded step on the input it names.
    virtual void undoForTarget(const platform::PropertyList& record);
    // The name a step of the target is kept under ("" for none of the
    // line's), and the target of a name (none for an unknown name).
    virtual std::string nameForTarget(const KRDependencyBase& target) const { return ""; }
    virtual KRDependencyBase* targetForName(const std::string& name) const { return nullptr; }
    bool hasStartedAnUndoStream() override;
    void startingAnUndoStream() override;
    void endingAnUndoStream() override;
    bool isUndoing() override;
    platform::UndoManager* undoManager() override;
    bool allowInteractiveChange() override;
    // "undoForTarget:".
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

protected:
    // A line whose document is found only through its owner says so (a bare
    // report) when asked to.
    explicit KRSchemeLine(bool reportDocumentFromOwner = false);
    // The inputs the line owns, in the order they are linked.
    virtual std::vector<KRInputController*> lineInputs() const = 0;
    // One of the line's colours set; the earlier one is kept for undo under
    // the colour's name with "setColor:". The owner drops its cache when no
    // client hears of the change.
    void changeColor(VQColor& slot, const char* name, const VQColor& color, bool recordUndo);
    // Whether the plus and minus buttons may act: not without an owner nor in
    // a read-only document; while `locked`, the alert "Locked" shows instead.
    bool buttonMayAct(bool locked);
    // The owner's record of one of the line's steps.
    void recordLineStep(const std::string& target, const platform::PropertyList& argument, const std::string& selector);

private:
    bool reportDocumentFromOwner_;
};
