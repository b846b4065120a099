// The actions on one graph of the Graph menu and a card's menu: each one
// undoable step (undone whole, redone), refused where it cannot act, and
// the list it leaves saved and read back as it was.
#include <cctype>
#include <filesystem>

#include "app/Document/KRGraphListActions.h"
#include "tests/app/Document/DocumentTestSupport.h"

using document_test::Fixture;

namespace {

struct ActionsFixture : Fixture {
    static std::string shape(AmbrelDocument& doc) { return document_test::graphListShape(doc); }
    // Graphs named by the letters; "[" ... "]" puts a group around those
    // between (groups side by side, not nested), "{" ... "}" a closed one.
    static std::unique_ptr<AmbrelDocument> withList(const std::string& layout) {
        auto doc = AmbrelDocument::makeEmpty(false);
        std::string names;
        for (char c : layout)
            if (std::isalpha(static_cast<unsigned char>(c))) names += c;
        while (doc->numberOfGraphs() < int64_t(names.size())) doc->addNewGraph(false, true);
        for (size_t i = 0; i < names.size(); ++i) doc->setGraphName(int64_t(i), std::string(1, names[i]));
        // The place of the n-th graph, past the markers made so far.
        const auto place = [&doc](int64_t n) {
            for (int64_t i = 0; i < doc->numberOfGraphs(); ++i)
                if (doc->graphNumber(i)->drawsInCanvas() && n-- == 0) return i;
            return int64_t(-1);
        };
        int64_t graphs = 0, first = 0;
        for (char c : layout) {
            if (c == '[' || c == '{') first = graphs;
            if (c == ']' || c == '}') {
                KRGraphGroupOpen* made = doc->groupGraphs(place(first), place(graphs - 1), "G");
                EXPECT_NE(made, nullptr) << layout;
                if (made && c == '}') made->setOpen(false);
            }
            if (std::isalpha(static_cast<unsigned char>(c))) ++graphs;
        }
        doc->undoManager()->removeAllActions();
        return doc;
    }
    static DataDocumentDrawingProtocol* named(AmbrelDocument& doc, const std::string& name) {
        for (const auto& e : doc.listOfAllGraphs())
            if (auto* g = dynamic_cast<KRGraphEntry*>(e.get()); g && g->name() == name) return g;
        return nullptr;
    }
    std::unique_ptr<AmbrelDocument> savedAndRead(AmbrelDocument& doc, const std::string& file) {
        const std::string path = (folder / file).string();
        std::string error;
        EXPECT_TRUE(doc.writeToPath(path, &error)) << error;
        auto reopened = AmbrelDocument::makeEmpty(false);
        EXPECT_TRUE(reopened->readFromPath(path, &error)) << error;
        return reopened;
    }
};

struct Case {
    const char* list;
    const char* graph;
    const char* action;
    const char* after;  // none: refused
    const char* undoName;
};

}  // namespace

TEST_F(ActionsFixture, EachActionIsOneUndoableStepAndRefusedWhereItCannotAct) {
    const Case cases[] = {
        {"A B C", "B", "moveGraphLeft:", "B A C", "Move Graph"},
        {"A B C", "B", "moveGraphRight:", "A C B", "Move Graph"},
        {"A B C", "A", "moveGraphLeft:", nullptr, nullptr},
        {"A B C", "C", "moveGraphRight:", nullptr, nullptr},
        // Across a marker into and out of an open group.
        {"A [B] C", "A", "moveGraphRight:", "[ A B ] C", "Move Graph"},
        {"A [B] C", "C", "moveGraphLeft:", "A [ B C ]", "Move Graph"},
        {"A [B] C", "B", "moveGraphLeft:", "A B [ ] C", "Move Graph"},
        // Past a closed group whole.
        {"A {B} C", "A", "moveGraphRight:", "[ B ] A C", "Move Graph"},
        {"A {B} C", "C", "moveGraphLeft:", "A C [ B ]", "Move Graph"},
        {"A B", "A", "cloneGraph:", "A A B", "Clone Graph"},
        {"A B C", "B", "deleteGraph:", "A C", "Remove Graph"},
        {"[A] B", "A", "deleteGraph:", "[ ] B", "Remove Graph"},
        {"A", "A", "deleteGraph:", nullptr, nullptr},
        {"A B", "B", "createGraphGroup:", "A [ B ]", nullptr},
        {"A", "A", "noSuchAction:", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + c.graph + " " + c.action);
        auto doc = withList(c.list);
        const std::string before = shape(*doc);
        DataDocumentDrawingProtocol* graph = named(*doc, c.graph);
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(KRGraphListActions::canPerform(*doc, c.action, graph), c.after != nullptr);
        EXPECT_EQ(KRGraphListActions::perform(*doc, c.action, graph), c.after != nullptr);
        if (!c.after) {
            EXPECT_EQ(shape(*doc), before);
            EXPECT_FALSE(doc->undoManager()->canUndo());
            continue;
        }
        const std::string after = shape(*doc);
        EXPECT_EQ(after, c.after);
        EXPECT_TRUE(doc->groupsAreBalanced());
        if (c.undoName) EXPECT_EQ(doc->undoManager()->undoActionName(), c.undoName);
        // One step: a single undo takes the whole action back.
        EXPECT_EQ(doc->undoManager()->undoCount(), 1u);
        doc->undo();
        EXPECT_EQ(shape(*doc), before);
        doc->redo();
        EXPECT_EQ(shape(*doc), after);
    }
}

TEST_F(ActionsFixture, DeletingTheLastGraphSaysWhyAndAReadOnlyDocumentRefusesEveryAction) {
    auto one = withList("A");
    app_test::clearMessages();
    EXPECT_FALSE(KRGraphListActions::perform(*one, "deleteGraph:", named(*one, "A")));
    EXPECT_TRUE(app_test::received("Can't delete the last graph"));
    EXPECT_EQ(shape(*one), "A");

    auto doc = withList("A B C");
    doc->banChanges();
    for (const char* action : {"cloneGraph:", "deleteGraph:", "moveGraphLeft:", "moveGraphRight:", "createGraphGroup:"}) {
        EXPECT_FALSE(KRGraphListActions::canPerform(*doc, action, named(*doc, "B"))) << action;
        EXPECT_FALSE(KRGraphListActions::perform(*doc, action, named(*doc, "B"))) << action;
    }
    EXPECT_EQ(shape(*doc), "A B C");
    // A group marker is no graph to act on.
    auto grouped = withList("[A] B");
    EXPECT_FALSE(KRGraphListActions::canPerform(*grouped, "cloneGraph:", grouped->graphNumber(0)));
}

TEST_F(ActionsFixture, TheListTheActionsLeaveIsSavedAndReadBack) {
    auto doc = withList("A B C");
    KRGraphListActions::perform(*doc, "cloneGraph:", named(*doc, "A"));        // A A B C, the copy current
    doc->changeNameFor(doc->currentEntry(), "D");                               // A D B C
    KRGraphListActions::perform(*doc, "moveGraphRight:", named(*doc, "D"));    // A B D C
    KRGraphListActions::perform(*doc, "deleteGraph:", named(*doc, "C"));       // A B D
    KRGraphListActions::perform(*doc, "createGraphGroup:", named(*doc, "D"));  // A B [ D ]
    ASSERT_EQ(shape(*doc), "A B [ D ]");
    auto reopened = savedAndRead(*doc, "actions.ambrl");
    EXPECT_EQ(shape(*reopened), "A B [ D ]");
    EXPECT_TRUE(reopened->groupsAreBalanced());
    // The duplicate holds the commands of the graph it was copied from.
    auto* copy = dynamic_cast<KRGraphEntry*>(named(*reopened, "D"));
    auto* source = dynamic_cast<KRGraphEntry*>(named(*reopened, "A"));
    ASSERT_TRUE(copy && source && copy->drawing() && source->drawing());
    EXPECT_EQ(copy->drawing()->commandList().size(), source->drawing()->commandList().size());
    EXPECT_NE(copy->drawing()->serialNumber(), source->drawing()->serialNumber());

    // Every step undone, the document saved is the one the actions began with.
    while (doc->undoManager()->canUndo()) doc->undo();
    EXPECT_EQ(shape(*doc), "A B C");
    EXPECT_EQ(shape(*savedAndRead(*doc, "undone.ambrl")), "A B C");
}
