/*
 * Supplies the document, the dependency counter and the fixture that the variable tests are built
 * on. A test puts variables in with add(), which rebuilds the name table, and look-ups are
 * answered from that table. The fixture clears state shared between tests before each one and
 * detaches readers and listed variables afterwards. An object given the document but not put in
 * its list has to be detached by the test that made it.
 */
#pragma once
// A document with a variable list, an animation slider and the name table,
// the way the real document wires them: the list in order, the table rebuilt
// whenever a name, a validity or the list changes, value look-ups through the
// table, and the notices of changed values counted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Model/Variables/KRParameterNameTable.h"
#include "app/Model/Variables/KRVariable.h"
#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "app/Model/Variables/KRVariableRegistry.h"
#include "tests/app/AppTestSupport.h"

namespace variables_test {

class VariableDocument : public app_test::TestDocument {
public:
    // Hands out plain pointers in list order; the list keeps the ownership.
    std::vector<KRVariableLink*> definedObjects() override {
        std::vector<KRVariableLink*> out;
        for (auto& v : list) out.push_back(v.get());
        return out;
    }
    KRVariable* animationController() override { return animation.get(); }
    void parameterListChanged() override {
        ++rebuilds;
        // Each rebuild overwrites lastChange, so it describes the latest one.
        lastChange = table.rebuild(KRVariable::allFrom(definedObjects()), animation.get());
    }
    // Every notice adds an entry, repeats included, so a test can count them.
    void parameterValueChanged(KRVariableLink* p) override { valueNotices.push_back(KRParameterController::from(p)); }
    // The second argument is ignored: names are looked up in the one table, whoever asks.
    KRParameterController* parameterWithNameRelativeTo(const std::string& name, const KRVariableLink*) override {
        return table.parameterWithName(name);
    }
    std::vector<std::string> listOfNumericalParameters() override { return table.listOfNumericalParameters(); }
    std::optional<double> valueForParameter(const std::string& name) override { return table.valueForParameter(name); }
    std::optional<std::string> stringForParameter(const std::string& name) override {
        return table.stringForParameter(name);
    }
    bool valueParameterIsValid(const std::string& name) override { return table.valueParameterIsValid(name); }
    KRParameterController* valueParameterForName(const std::string& name) override {
        return table.valueParameterForName(name);
    }
    std::optional<std::string> fullNameOfVariable(const KRVariableLink* v) override {
        return table.fullNameOfVariable(KRVariable::from(v));
    }

    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> variable) {
        list.push_back(variable);
        parameterListChanged();
        return variable;
    }
    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> variable, const std::string& name) {
        // Named before it is listed, so that the rebuild in add() already sees the name.
        variable->setVariableName(name);
        return add(variable);
    }
    void remove(KRVariable* variable) {
        // Matches by address. A pointer that is not in the list removes nothing, though the table
        // is still rebuilt. The variable is not detached, and detachAll no longer reaches it.
        std::erase_if(list, [&](const auto& v) { return v.get() == variable; });
        parameterListChanged();
    }
    void detachAll() {
        for (auto& v : list) v->setDocument(nullptr);
        if (animation) animation->setDocument(nullptr);
    }

    std::vector<std::shared_ptr<KRVariable>> list;
    std::shared_ptr<KRParameterController> animation;
    KRParameterNameTable table;
    KRParameterListChange lastChange;
    std::vector<KRParameterController*> valueNotices;
    int rebuilds = 0;
};

// A node that reads a variable and counts the changes it hears of.
class Reader : public KRDependencyBase {
public:
    void entryChangedAlreadySentFor(KRDependencyBase* s, KRVisitedSet& v) override {
        // Checked before the base class is handed the same set, so a reader already visited in
        // this round is not counted twice.
        if (!v.contains(this)) ++changes;
        KRDependencyBase::entryChangedAlreadySentFor(s, v);
    }
    int changes = 0;
};

struct VariableFixture : ::testing::Test {
    VariableFixture() {
        app_test::clearMessages();
        KRFloatingAlert::resetForTesting();
        KRDependencyBase::resetForTesting();
        KRVariableKinds::registerBuiltIn();
    }
    ~VariableFixture() override {
        // Readers are detached first, then the variables, while doc still exists: members are
        // destroyed after this body, readers before doc.
        for (auto& r : readers) r->setDocument(nullptr);
        doc.detachAll();
    }
    std::shared_ptr<Reader> readerOf(KRDependencyBase& supplier) {
        auto r = std::make_shared<Reader>();
        r->setDocument(&doc);
        r->connectAsSupplier(&supplier);
        // Kept here so that the reader lives until teardown even if the test drops its pointer.
        readers.push_back(r);
        return r;
    }
    // Saved and read back through the document's variable-list reader.
    std::shared_ptr<KRVariable> roundTrip(KRVariable& variable) {
        // The result has the document set but is not listed, so the caller must end with
        // setDocument(nullptr).
        return KRVariableRegistry::controllerForPropertyList(&doc, variable.propertyList(platform::PropertyList()));
    }

    VariableDocument doc;
    std::vector<std::shared_ptr<Reader>> readers;
};

}  // namespace variables_test
