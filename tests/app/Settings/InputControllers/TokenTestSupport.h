/*
 * Supplies a table, commands, a graph and a document whose answers come from plain public fields
 * that a test fills in. GraphFixture ties them together: command makes a command and remembers it
 * for teardown, setList puts chosen ones into the graph behind the style settings, and tokens
 * connects a token text to one of them. Lookups then run from the document to its first graph for
 * commands, or to its own column table. Inputs record undo through their command, which finds them
 * again by name.
 */
#pragma once
// Stand-ins for what token texts and label formats name: columns of a
// table, drawing commands with labels in a graph whose first entry is the
// style settings, and a document that knows its graphs, its variable list
// and its table.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRAddTokenButton.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Application.h"
#include "tests/app/AppTestSupport.h"

// Property lists in failure messages: their XML text.
inline void PrintTo(const platform::PropertyList& value, std::ostream* os) {
    // A property list that holds nothing has no XML to show, so a fixed word stands for it.
    std::string xml = value.isNone() ? std::string("(none)") : platform::PropertyListCodec::toXML(value);
    // The XML prologue before the plist element is cut off to keep failure messages short; if the
    // element is not found, the whole text is printed.
    size_t body = xml.find("<plist");
    *os << (body == std::string::npos ? xml : xml.substr(body));
}

namespace token_test {

// A column whose numbers and texts are two separate lists, which need not have the same length.
// The row count comes from texts alone: with three values and no texts, howManyEntries is 0
// although valueAtRow(2) still answers.
class TestColumn : public KRColumnLink {
public:
    enum class Kind { Number, Text, Date, GroupStart, GroupEnd };
    TestColumn(std::string name, int64_t serial, Kind kind = Kind::Number)
        : name_(std::move(name)), serial_(serial), kind_(kind) {}
    std::string name() const override { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int64_t columnSerialNumber() const override { return serial_; }
    // Group markers give 1 for a start and 2 for an end; 0 means an ordinary column, which is what
    // the table's list by name goes by.
    int collapserType() const override { return kind_ == Kind::GroupStart ? 1 : kind_ == Kind::GroupEnd ? 2 : 0; }
    bool isNumberColumn() const override { return kind_ == Kind::Number; }
    bool isDateColumn() const override { return kind_ == Kind::Date; }
    bool isStringColumn() const override { return kind_ == Kind::Text; }
    int64_t howManyEntries() const override { return static_cast<int64_t>(texts.size()); }
    // No value comes back both for a row outside the list and for a row whose entry is empty, so a
    // caller cannot tell the two apart.
    std::optional<double> valueAtRow(int64_t row) const override {
        if (row < 0 || row >= static_cast<int64_t>(values.size())) return std::nullopt;
        return values[static_cast<size_t>(row)];
    }
    // Unlike valueAtRow, a row outside the list gives an empty text and not a missing one.
    std::optional<std::string> stringVersionForRow(int64_t row) const override {
        return row >= 0 && row < static_cast<int64_t>(texts.size()) ? texts[static_cast<size_t>(row)] : std::string();
    }

    std::vector<std::optional<double>> values;
    std::vector<std::string> texts;

private:
    std::string name_;
    int64_t serial_;
    Kind kind_;
};

// A table that does no updating: the four update calls just add their names to log, where a test
// can check which were made and in what order.
class ColumnTable : public KRDataTableLink {
public:
    void performUpdateColumnExpressions() override { log.push_back("performUpdateColumnExpressions"); }
    void performDataTableSync() override { log.push_back("performDataTableSync"); }
    void applySearchIfNeeded() override { log.push_back("applySearchIfNeeded"); }
    void updateDataTableIfNeeded() override { log.push_back("updateDataTableIfNeeded"); }
    int64_t numberOfColumns() override { return static_cast<int64_t>(columns.size()); }
    // Positions count from 0, and one outside the table gives null.
    KRColumnLink* columnNumber(int64_t p) override {
        return p >= 0 && p < numberOfColumns() ? columns[static_cast<size_t>(p)].get() : nullptr;
    }
    // Columns are compared by address, so another column with the same name or serial number is
    // not found.
    std::optional<int64_t> locationOfColumn(const KRColumnLink* c) override {
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].get() == c) return static_cast<int64_t>(i);
        return std::nullopt;
    }
    // The first match in table order wins if two columns share a serial number.
    KRColumnLink* columnWithSerialNumber(int64_t serial) override {
        for (auto& c : columns)
            if (c->columnSerialNumber() == serial) return c.get();
        return nullptr;
    }
    // Keeps table order, leaves out group markers, and takes text columns only when strings is
    // true. With a number column A, a text column B and a group start, strings false gives A alone
    // and true gives A and B. The asking object makes no difference here.
    std::vector<std::pair<std::string, KRColumnLink*>> columnsByNameVisibleFromAllowStrings(const KRDependencyBase*,
                                                                                         bool strings) override {
        std::vector<std::pair<std::string, KRColumnLink*>> out;
        for (auto& c : columns)
            if (c->collapserType() == 0 && (strings || !c->isStringColumn())) out.emplace_back(c->name(), c.get());
        return out;
    }
    // Only remembers the column, so that a test can see which one was asked for.
    void selectColumnInList(KRColumnLink* c) override { selected = c; }
    // The table and the caller share the column, so a test can fill in values and texts or rename
    // it after adding.
    std::shared_ptr<TestColumn> add(const std::string& name, int64_t serial,
                                    TestColumn::Kind kind = TestColumn::Kind::Number) {
        auto c = std::make_shared<TestColumn>(name, serial, kind);
        columns.push_back(c);
        return c;
    }

    std::vector<std::shared_ptr<TestColumn>> columns;
    KRColumnLink* selected = nullptr;
    std::vector<std::string> log;
};

// A drawing command with labels; it connects inputs by name and records
// their undo steps the way commands do.
class TestCommand : public DataDrawingCommand {
public:
    TestCommand(std::string type, int64_t serial, std::string name = {}) {
        setType(std::move(type));
        setSerialNumber(serial);
        setName(std::move(name));
    }
    std::string className() const override { return "TestCommand"; }
    int collapserType() const override { return collapser; }
    DataDocumentDrawing* insideDrawing() override { return DataDrawingCommand::insideDrawing(); }
    bool answers(KROwnerQuestion q) const override {
        return q == KROwnerQuestion::RecordUndo || q == KROwnerQuestion::InsideDrawing;
    }
    // A label missing from values gives a default property list, not an error. The labels offered
    // by labelsFor come from labelNames, a separate list, so a test can offer a label that has no
    // value, or the reverse.
    platform::PropertyList labelForTokenName(const std::string& label) override {
        auto it = values.find(label);
        return it == values.end() ? platform::PropertyList() : it->second;
    }
    std::vector<std::string> labelsFor(const KRDependencyBase&) override { return labelNames; }
    // Number and text are judged by the kind of value stored under the label, so an unknown label
    // is neither.
    bool propertyIsANumber(const std::string& label) override {
        auto it = values.find(label);
        return it != values.end() && it->second.isNumber();
    }
    // Dates are named in a set of their own and not read from the value; a label stored as a
    // number and listed in dates answers yes to both questions.
    bool propertyIsADate(const std::string& label) override { return dates.count(label) > 0; }
    bool propertyIsAText(const std::string& label) override {
        auto it = values.find(label);
        return it != values.end() && it->second.isString();
    }
    // A label without an entry in renamed keeps its name.
    std::string changeParameterName(const std::string& label) override {
        auto it = renamed.find(label);
        return it == renamed.end() ? label : it->second;
    }

    // The document and the user are set before finishConnections, which therefore runs on a fully
    // linked input. The command must already have its document, because the input is given
    // whatever document() returns now.
    void connectWithName(const KRInputController::Ptr& input, const std::string& name) {
        connectAsSupplier(input.get());
        input->setDocument(document());
        input->setUsedInside(this);
        inputs[name] = input;
        input->finishConnections();
    }
    void recordUndoFor(KRDependencyBase& target, const std::string& operation, const platform::PropertyList& argument) override {
        KRDocumentLink* doc = document();
        if (!doc) return;
        std::string name;
        // The input is found by address and remembered by name. A target that was not connected
        // here leaves the name empty, and the undo step then finds nothing to act on unless an
        // input was connected under an empty name.
        for (auto& [n, i] : inputs)
            if (i.get() == &target) name = n;
        // The undo stack must not keep the command alive, so it holds a weak pointer, and a step
        // that outlives the command does nothing.
        std::weak_ptr<KRDependencyBase> self = weak_from_this();
        doc->documentUndoManager()->registerUndo([self, name, operation, argument] {
            auto command = std::static_pointer_cast<TestCommand>(self.lock());
            if (!command) return;
            auto it = command->inputs.find(name);
            if (it != command->inputs.end()) it->second->performOperation(operation, argument);
        });
    }
    void entryChangedAlreadySentFor(KRDependencyBase* s, KRVisitedSet& v) override {
        // Counts a change only if this command is not yet in the visited set. The check stands
        // before the base call, which is handed the same set.
        if (!v.contains(this)) ++changes;
        KRDependencyBase::entryChangedAlreadySentFor(s, v);
    }

    int collapser = 0;
    std::map<std::string, platform::PropertyList> values;
    std::vector<std::string> labelNames;
    std::set<std::string> dates;
    std::map<std::string, std::string> renamed;
    std::map<std::string, KRInputController::Ptr> inputs;
    // Tests compare this with a value saved earlier, since connecting and setting up may already
    // have raised it.
    int changes = 0;
};

// A graph whose drawing commands start after the style settings.
class TestGraph : public DataDocumentDrawing {
public:
    std::string className() const override { return "TestGraph"; }
    // Index 0 is the style settings, so in a list of style and one command the command is at 1.
    // GraphFixture's setList keeps to this order.
    std::optional<int64_t> whereDrawingCommandsStart() const override { return 1; }
};

// A document that holds its graphs and variables by bare pointer; whoever made them must keep them
// alive while they are entered here. The column table is its own.
class TokenDocument : public app_test::TestDocument {
public:
    DataDocumentDrawing* currentGraph() override { return current; }
    DataDocumentDrawing* firstGraph() override { return first; }
    KRDataTableLink* table() override { return &columns; }
    DataDrawingCommand* commandWithSerialNumber(int64_t serial) override {
        // Only the first graph is searched, even when current points to another; without a first
        // graph the answer is null.
        return first ? first->commandWithSerialNumber(serial) : nullptr;
    }
    std::vector<KRVariableLink*> definedObjects() override { return {list.begin(), list.end()}; }
    KRVariable* animationController() override { return animation; }
    // A variable has a name here only if it is in list, compared by address; null or a variable
    // from elsewhere gives no name.
    std::optional<std::string> fullNameOfVariable(const KRVariableLink* v) override {
        if (!v) return std::nullopt;
        for (auto* e : list)
            if (e == v) return v->name();
        return std::nullopt;
    }
    // Sends a notice to the listeners registered for it.
    template <class Call>
    void send(KRDocumentNotice notice, Call call) {
        // The loop runs over a copy, so a listener may register or remove listeners during the
        // call without upsetting the iteration. Such a change takes effect with the next send.
        auto copy = listeners[notice];
        for (auto* l : copy) call(*l);
    }

    DataDocumentDrawing* current = nullptr;
    DataDocumentDrawing* first = nullptr;
    ColumnTable columns;
    std::vector<KRVariable*> list;
    KRVariable* animation = nullptr;
};

// A document with one graph: the style settings, then drawing commands.
struct GraphFixture : ::testing::Test {
    GraphFixture() {
        // These resets clear state that outlives a single test, such as messages, the pasteboard
        // and the token map cache, so they come before anything is built.
        app_test::clearMessages();
        KRFloatingAlert::resetForTesting();
        KRDependencyBase::resetForTesting();
        platform::Pasteboard::resetForTesting();
        platform::Application::resetForTesting();
        KRTokenInputController::clearMapCacheForTesting();
        style = std::make_shared<KRStyleSettings>();
        style->setSerialNumber(1);
        graph = std::make_shared<TestGraph>();
        // The graph has no command list yet; a test calls setList once its commands exist.
        doc.first = doc.current = graph.get();
    }
    ~GraphFixture() override {
        // Inputs lose their document before their command does. This reaches commands made through
        // command and the inputs still entered in their maps; one replaced under the same name is
        // not visited.
        for (auto& c : commands) {
            for (auto& [n, i] : c->inputs) i->setDocument(nullptr);
            c->setDocument(nullptr);
        }
        for (auto& [n, v] : doc.variables) v->setDocument(nullptr);
    }
    // Commands are given identities 101, 102, … in the order they are made.
    std::shared_ptr<TestCommand> command(const std::string& type, const std::string& name = {}) {
        // The command is kept for teardown but is not in the graph until setList is given it,
        // which lets a test have a command outside any graph.
        auto c = std::make_shared<TestCommand>(type, 101 + static_cast<int64_t>(commands.size()), name);
        c->setDocument(&doc);
        commands.push_back(c);
        return c;
    }
    void setList(const std::vector<std::shared_ptr<TestCommand>>& list) {
        // The style settings always go in front, so list[0] lands at index 1. Each call sets the
        // whole list anew: a command left out is no longer listed in the graph but stays in
        // commands.
        DataDocumentDrawing::CommandList entries{style};
        entries.insert(entries.end(), list.begin(), list.end());
        graph->setCommandList(entries);
    }
    std::shared_ptr<KRTokenInputController> tokens(const std::shared_ptr<TestCommand>& owner, const std::string& text,
                                                   const std::string& name = "Title") {
        // The owner is given twice: on creation, so the text is read with its user known, and then
        // by connecting, which adds the document and the name used for undo.
        auto input = KRTokenInputController::initWithStringUsedInside(text, owner.get());
        owner->connectWithName(input, name);
        return input;
    }

    // Destroyed last because it is declared first; the graph, the commands and their inputs go
    // before it.
    TokenDocument doc;
    std::shared_ptr<KRStyleSettings> style;
    std::shared_ptr<TestGraph> graph;
    std::vector<std::shared_ptr<TestCommand>> commands;
};

// Builds a dictionary from pairs written in place, with the short helpers below for the values, as
// in token({{"Serial", integer(101)}}). Without pairs it gives an empty dictionary, which is not
// the same as a property list holding nothing.
inline platform::PropertyList token(std::initializer_list<std::pair<const char*, platform::PropertyList>> entries) {
    platform::PropertyList t = platform::PropertyList::dictionary();
    for (const auto& [k, v] : entries) t.set(k, v);
    return t;
}
inline platform::PropertyList text(const std::string& s) { return platform::PropertyList::string(s); }
inline platform::PropertyList integer(int64_t v) { return platform::PropertyList::integer(v); }
inline platform::PropertyList yes() { return platform::PropertyList::boolean(true); }

}  // namespace token_test
