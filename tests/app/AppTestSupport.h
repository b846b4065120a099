/*
 * Lets tests run inputs against an in-memory document and owner, and observe what they ask for.
 * The fixture clears the process-wide state, then attaches the owner to the document; connecting
 * an input wires it to both. A recorded change becomes a step in the document's undo manager,
 * which looks the input up by name when it runs. Calls with no real effect here leave a trace in a
 * log or a counter that tests can compare.
 */
#pragma once
// Stand-ins for the document, the owners and the variables that the graph
// and input tests need: a document with a real undo manager, undo streams,
// listeners and numeric or text variables; an owner that connects inputs by
// name and records their undo steps the way columns and commands do; and the
// messages the message centre received.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Model/Variables/KRVariable.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/Menu.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace app_test {

// The message centre is shared by the whole process, so messages from an earlier test would
// otherwise show up in the next one.
inline void clearMessages() { VQMessageCenter::resetForTesting(); }

// The titles of a menu's items, "-" for a separator.
inline std::vector<std::string> menuTitles(const platform::Menu& menu) {
    std::vector<std::string> out;
    for (const auto& item : menu.items()) out.push_back(item->isSeparator() ? "-" : item->title());
    return out;
}

// Both the messages on show and those still waiting are included, so a test need not dismiss one
// to see the next.
inline std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        texts.push_back(e.shortDescription());
    return texts;
}

// The whole text must match; part of a message is not enough.
inline bool received(const std::string& text) {
    auto m = messages();
    return std::find(m.begin(), m.end(), text) != m.end();
}

// A variable whose answers all follow from plain fields that a test sets directly. Setting a field
// announces nothing; a test that needs listeners to hear of it must call the document's announce
// functions itself.
class TestParameter : public KRParameterController {
public:
    std::string className() const override { return "TestParameter"; }
    // A date counts as a number too, so it is listed among the numerical parameters and its value
    // can be read.
    bool isNumber() const override { return kind == Kind::Number || kind == Kind::Date; }
    bool isString() const override { return kind == Kind::Text; }
    bool isDate() const override { return kind == Kind::Date; }
    bool isValid() const override { return valid; }
    // A text or other variable answers NaN, whatever is left in number.
    double valueOfVariable() const override { return isNumber() ? number : std::numeric_limits<double>::quiet_NaN(); }
    std::string valueOfString() const override { return text; }

    enum class Kind { Number, Date, Text, Other } kind = Kind::Number;
    double number = 0;
    std::string text;
    bool valid = true;
};

// Records the name of each call in a log it does not own. The reference must stay valid as long as
// the table, which holds because the log belongs to the document that contains the table.
class TestTable : public KRDataTableLink {
public:
    explicit TestTable(std::vector<std::string>& log) : log_(log) {}
    void performUpdateColumnExpressions() override { log_.push_back("performUpdateColumnExpressions"); }
    void performDataTableSync() override { log_.push_back("performDataTableSync"); }
    void applySearchIfNeeded() override { log_.push_back("applySearchIfNeeded"); }

private:
    std::vector<std::string>& log_;
};

// Keeps variables by name and listeners by notice in public maps, so tests can inspect or alter
// them. Parameter lookups go to the variables map, while requests to refresh views, menus or
// commands are only logged or counted.
class TestDocument : public KRDocumentLink {
public:
    // The log is declared before the table and so already exists when the table takes its
    // reference.
    TestDocument() : table_(log) {}
    // Undo steps may hold the last reference to commands and inputs, which
    // unregister from the listeners as they go: those steps go first.
    ~TestDocument() override { undo.removeAllActions(); }

    bool hasStartedAnUndoStream() const override { return streamOpen; }
    // Opening a stream also opens an undo group, so all steps recorded until the stream ends are
    // undone together. Each start needs its matching end, or the group stays open. The count of
    // opened streams is never lowered, which lets a test check how many there were.
    void startingAnUndoStream() override {
        ++streamsOpened;
        streamOpen = true;
        undo.beginUndoGrouping();
    }
    void endingAnUndoStream() override {
        streamOpen = false;
        undo.endUndoGrouping();
    }
    platform::UndoManager* documentUndoManager() override { return &undo; }
    platform::UndoManager* undoManager() override { return &undo; }
    // Redoing counts as undoing, so code that asks sees no difference between the two directions.
    bool isUndoing() const override { return undo.isUndoing() || undo.isRedoing(); }
    bool isReadOnly() const override { return readOnly; }
    bool beingRead() const override { return reading; }
    void objectDidBeginEditing(KRDependencyBase& editor) override { editing.push_back(&editor); }
    // Removes every entry of this editor, even if it began editing more than once.
    void objectDidEndEditing(KRDependencyBase& editor) override { std::erase(editing, &editor); }
    void presentExceptionMessage(const std::exception& e, const std::optional<std::string>& m) override {
        // An exception without a message of its own is filed under "unnamed".
        VQMessageCenter::addMessageForException(m ? *m : std::string("unnamed"), e);
    }
    void addListenerForSelector(KRDocumentListener* l, KRDocumentNotice n) override {
        auto& list = listeners[n];
        // A null listener is ignored and a repeated one is kept once, so each listener hears a
        // notice a single time per announcement.
        if (l && std::find(list.begin(), list.end(), l) == list.end()) list.push_back(l);
    }
    void removeListenerForSelector(KRDocumentListener* l, KRDocumentNotice n) override { std::erase(listeners[n], l); }
    size_t listenerCount(KRDocumentNotice n) { return listeners[n].size(); }

    // Only the name decides; the variable it is meant to be relative to is ignored.
    KRParameterController* parameterWithNameRelativeTo(const std::string& name, const KRVariableLink*) override {
        auto it = variables.find(name);
        return it == variables.end() ? nullptr : it->second.get();
    }
    // The map is sorted, so the names come out in ascending order, not in the order they were
    // added.
    std::vector<std::string> listOfNumericalParameters() override {
        std::vector<std::string> names;
        for (auto& [n, v] : variables)
            if (v->isNumber()) names.push_back(n);
        return names;
    }
    std::optional<double> valueForParameter(const std::string& name) override {
        // The check comes before the lookup and so runs even for a name that does not exist. The
        // other lookups here do without it.
        KRDependencyBase::complainIfBroadcasting();
        auto it = variables.find(name);
        if (it == variables.end() || !it->second->isNumber()) return std::nullopt;
        return it->second->valueOfVariable();
    }
    std::optional<std::string> stringForParameter(const std::string& name) override {
        auto it = variables.find(name);
        if (it == variables.end() || !it->second->isString()) return std::nullopt;
        return it->second->valueOfString();
    }
    // An unknown name, a text variable and a number marked invalid all give false.
    bool valueParameterIsValid(const std::string& name) override {
        auto it = variables.find(name);
        return it != variables.end() && it->second->isNumber() && it->second->isValid();
    }
    KRParameterController* valueParameterForName(const std::string& name) override {
        auto it = variables.find(name);
        return it != variables.end() && it->second->isNumber() ? it->second.get() : nullptr;
    }
    KRGraphLink* currentGraph() override { return nullptr; }
    KRDataTableLink* table() override { return &table_; }
    void updateAllOutOfDateMenus() override { log.push_back("updateAllOutOfDateMenus"); }
    void updateGraphicNowIfNeeded() override { log.push_back("updateGraphicNowIfNeeded"); }
    void updateNonGeometricCommands() override { log.push_back("updateNonGeometricCommands"); }
    void forceViewReset() override { log.push_back("forceViewReset"); }
    void recalculateKeyViewLoop() override { ++keyViewLoops; }
    void fireAnimationTimerIfNeeded(KRDependencyBase*) override { ++animationSteps; }

    // Variables: adding or removing one announces the change of names.
    std::shared_ptr<TestParameter> addNumber(const std::string& name, double value) {
        auto p = std::make_shared<TestParameter>();
        p->setName(name);
        p->number = value;
        p->setDocument(this);
        // The variable is stored before the announcement, so a listener that looks the name up at
        // once finds it.
        variables[name] = p;
        announce({{name}, {}});
        return p;
    }
    std::shared_ptr<TestParameter> addText(const std::string& name, const std::string& text) {
        // The announcement is made inside addNumber, when the variable is still a number with
        // value 0; kind and text are set afterwards without a second one.
        auto p = addNumber(name, 0);
        p->kind = TestParameter::Kind::Text;
        p->text = text;
        return p;
    }
    void removeVariable(const std::string& name) {
        auto it = variables.find(name);
        if (it == variables.end()) return;
        // This copy keeps the variable alive after the erase, so it can still be detached from the
        // document. The erase comes before the announcement, so listeners no longer find the name.
        auto p = it->second;
        variables.erase(it);
        p->setDocument(nullptr);
        announce({{}, {name}});
    }
    void announce(const KRParameterListChange& change) {
        // The loop runs over a copy because a listener may register or unregister while it is
        // being told, which would invalidate iterators into the original list.
        auto list = listeners[KRDocumentNotice::ParameterListChanged];
        for (auto* l : list) l->parameterListChanged(change);
    }
    void announceUpdateView() {
        auto list = listeners[KRDocumentNotice::UpdateViewIfNeeded];
        for (auto* l : list) l->updateViewIfNeeded();
    }

    platform::UndoManager undo;
    bool streamOpen = false;
    int streamsOpened = 0;
    bool readOnly = false;
    bool reading = false;
    int keyViewLoops = 0;
    int animationSteps = 0;
    std::vector<KRDependencyBase*> editing;
    std::vector<std::string> log;
    std::map<KRDocumentNotice, std::vector<KRDocumentListener*>> listeners;
    std::map<std::string, std::shared_ptr<TestParameter>> variables;

private:
    TestTable table_;
};

// An owner (a column, a variable or a command as the inputs see it): it
// connects inputs by name, refuses changes while locked, and records undo
// steps with its document's undo manager that find the input again by name.
class TestOwner : public KRDependencyBase, public KRInputOwner {
public:
    std::string className() const override { return "TestOwner"; }
    bool answers(KROwnerQuestion q) const override {
        // Undo recording is always answered with yes; any other question only when a test has put
        // it into extraAnswers.
        return q == KROwnerQuestion::RecordUndo || extraAnswers.count(q) > 0;
    }

    void connectWithName(const KRInputController::Ptr& input, const std::string& name) {
        // The input gets its supplier link, document and owner and is entered by name before
        // finishConnections runs, so whatever that call does finds the wiring in place. A second
        // input under the same name replaces the first in the map.
        connectAsSupplier(input.get());
        input->setDocument(document());
        input->setUsedInside(this);
        inputs[name] = input;
        input->finishConnections();
    }
    KRInputController* input(const std::string& name) {
        auto it = inputs.find(name);
        return it == inputs.end() ? nullptr : it->second.get();
    }
    std::string nameOf(const KRDependencyBase& target) const {
        for (auto& [n, i] : inputs)
            if (i.get() == &target) return n;
        return {};
    }

    void recordUndoFor(KRDependencyBase& target, const std::string& operation, const platform::PropertyList& argument) override {
        KRDocumentLink* doc = document();
        // Without a document nothing is recorded, and the counter stays as it was.
        if (!doc) return;
        ++recorded;
        // A weak reference, because the undo manager belongs to the document and a strong one
        // would let a stored step keep the owner alive.
        std::weak_ptr<KRDependencyBase> self = weak_from_this();
        // An empty name stands for the owner itself; the step resolves it again when it runs.
        std::string name = &target == this ? std::string() : nameOf(target);
        // The step holds copies of the name, operation and argument but no pointer to the input.
        // It therefore reaches whichever input bears the name at that time, and does nothing if
        // the owner or the input is gone.
        doc->documentUndoManager()->registerUndo([self, name, operation, argument] {
            auto owner = std::static_pointer_cast<TestOwner>(self.lock());
            if (!owner) return;
            KRDependencyBase* t = name.empty() ? static_cast<KRDependencyBase*>(owner.get()) : owner->input(name);
            if (t) t->performOperation(operation, argument);
        });
    }
    bool allowChangeToUIAlreadySentFor(KRDependencyBase*, KRVisitedSet&) override { return !locked; }
    void entryChangedAlreadySentFor(KRDependencyBase* s, KRVisitedSet& v) override {
        // The visited set is tested before it is handed to the base class, so a pass that has
        // already been through this owner is not counted again.
        if (!v.contains(this)) ++changes;
        KRDependencyBase::entryChangedAlreadySentFor(s, v);
    }

    // Optional answers.
    std::set<KROwnerQuestion> extraAnswers;
    std::function<void(platform::ActionSender*, KRMenuInputController&, int32_t)> onValidateMenu;
    void validateMenuForInputTagWasSelected(platform::ActionSender* s, KRMenuInputController& i, int32_t t) override {
        // Without a hook the menu is left as it is.
        if (onValidateMenu) onValidateMenu(s, i, t);
    }
    std::function<bool(const std::string&, std::string&)> onInputText;
    bool inputTextAllowStringReason(KRInputController&, const std::string& text, std::string& reason) override {
        // Without a hook every text is accepted and the reason is left untouched.
        return onInputText ? onInputText(text, reason) : true;
    }
    std::map<std::string, double> functionValues;
    bool functionInputAllowVariable(KRFunctionInputController&, const std::string& name) override {
        // A name is allowed if it has a value or is listed in allowedWithoutValue; in the second
        // case the value lookup answers nullopt. This lets a test have a formula accepted whose
        // variable has no value yet.
        return functionValues.count(name) > 0 || allowedWithoutValue.count(name) > 0;
    }
    std::optional<double> functionInputValueFor(KRFunctionInputController&, const std::string& name) override {
        auto it = functionValues.find(name);
        return it == functionValues.end() ? std::nullopt : std::optional<double>(it->second);
    }
    std::set<std::string> allowedWithoutValue;
    std::string defaultRange;
    std::string defaultStringForRange(KRRangeInputController&) override { return defaultRange; }
    int userChangedNumber = 0;
    void userChangedStringInNumber(KRNumberInputController&) override { ++userChangedNumber; }

    std::map<std::string, KRInputController::Ptr> inputs;
    bool locked = false;
    int recorded = 0;
    int changes = 0;
};

// A document and an owner whose inputs are connected to both.
struct Fixture : ::testing::Test {
    Fixture() {
        // The three resets clear state shared by the process and come before the owner is created,
        // so it starts from a clean slate.
        clearMessages();
        KRFloatingAlert::resetForTesting();
        KRDependencyBase::resetForTesting();
        // The owner must be held by a shared pointer, because recordUndoFor calls weak_from_this,
        // which gives an empty reference otherwise.
        owner = std::make_shared<TestOwner>();
        owner->setDocument(&doc);
    }
    ~Fixture() {
        // Tests may hold shared pointers to inputs and variables that outlive the fixture, so each
        // one drops its pointer to the document while the document still exists.
        for (auto& [n, i] : owner->inputs) i->setDocument(nullptr);
        owner->setDocument(nullptr);
        for (auto& [n, v] : doc.variables) v->setDocument(nullptr);
    }
    template <class T>
    std::shared_ptr<T> connect(std::shared_ptr<T> input, const std::string& name = "Setting") {
        // Inputs connected without a name all use "Setting", so a test with several must name them
        // to keep each one reachable.
        owner->connectWithName(input, name);
        return input;
    }

    // Declared before the owner and therefore destroyed after it.
    TestDocument doc;
    std::shared_ptr<TestOwner> owner;
};

}  // namespace app_test
