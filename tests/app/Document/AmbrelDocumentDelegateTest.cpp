// The embedding delegate: vetoes of interactive changes, its undo manager
// and the change reports of drawing-command settings delivered when a
// bracket ends.
#include <set>

#include "app/Document/AmbrelDocumentDelegate.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "tests/app/Document/DocumentTestSupport.h"

using document_test::Fixture;
using Op = AmbrelDocumentDelegateOperation;

namespace {

// Plays the program that embeds a document: it can refuse changes, lend its own undo manager, and
// record the change reports it receives. The document asks answersDelegateOperation first, so the
// set of answered operations decides which of the other methods count. Reports gather while an
// undo stream or change event is open and arrive when it ends. Each test detaches the delegate at
// its end, because the embedder is destroyed before the document.
struct Embedder : AmbrelDocumentDelegate {
    std::set<Op> answered;
    bool vetoCommands = false;
    std::vector<std::string> reports;
    // Runs in the middle of a report, which lets a test call back into the document at that
    // moment.
    std::function<void(KRCommandLink&)> whileTold;
    platform::UndoManager undo;

    bool answersDelegateOperation(Op op) const override { return answered.count(op) > 0; }
    platform::UndoManager* undoManager() override { return &undo; }
    bool allowInteractiveChangeInControllerForCommandInfo(AmbrelDocument&, KRCommandLink&,
                                                          const platform::PropertyList&) override {
        return !vetoCommands;
    }
    bool shouldReportChangeInControllerForCommand(AmbrelDocument&, KRCommandLink&) override { return true; }
    void reportChangeInControllerForCommandInfo(AmbrelDocument&, KRCommandLink& command,
                                                const platform::PropertyList& info) override {
        // The entry "Change" holds the name of the changed setting. A report without it is
        // recorded as "(none)", so it still counts.
        const platform::PropertyList* change = info.get("Change");
        reports.push_back(change && change->isString() ? change->asString() : "(none)");
        if (whileTold) whileTold(command);
    }
};

KRNumberInputController* setting(AmbrelDocument& doc, const char* name) {
    // The cast is unchecked: the third command of the graph must have a setting of this name, and
    // it must be a number setting.
    return static_cast<KRNumberInputController*>(doc.currentGraph()->commandList()[2]->objectWithName(name));
}

}  // namespace

TEST_F(Fixture, SettingChangesReachTheDelegateInOrderWhenTheStreamEnds) {
    auto doc = AmbrelDocument::makeEmpty(false);
    Embedder embedder;
    embedder.answered = {Op::ReportChange, Op::ShouldReportChange};
    doc->setDelegate(&embedder);
    doc->startingAnUndoStream();
    setting(*doc, "Y Label Width Exactly")->setNumberStringRecordUndo("50", true);
    setting(*doc, "X Label Height Exactly")->setNumberStringRecordUndo("40", true);
    // Both settings have changed by now, but nothing may reach the delegate while the stream is
    // open.
    EXPECT_TRUE(embedder.reports.empty());
    doc->endingAnUndoStream();
    EXPECT_EQ(embedder.reports, (std::vector<std::string>{"Y Label Width Exactly", "X Label Height Exactly"}));
    // A report made while the delegate is told is dropped, and the queue is empty afterwards.
    embedder.reports.clear();
    // Sends a new report while one is being delivered. If it were queued, each delivery would
    // cause another and the list would grow past one entry.
    embedder.whileTold = [&](KRCommandLink& command) { doc->reportChangeInInfo(&command, platform::PropertyList()); };
    doc->startingAChangeEvent();
    doc->reportChangeInInfo(doc->currentGraph()->commandList()[2].get(), platform::PropertyList());
    doc->endingAChangeEvent();
    EXPECT_EQ(embedder.reports, (std::vector<std::string>{"(none)"}));
    embedder.whileTold = nullptr;
    // Another chance for a leftover report to come out; the count of 1 shows that none was
    // waiting.
    doc->changeOutsideUndo();
    EXPECT_EQ(embedder.reports.size(), 1u);
    doc->setDelegate(nullptr);
}

TEST_F(Fixture, WithoutShouldReportNoChangeIsEverReported) {
    auto doc = AmbrelDocument::makeEmpty(false);
    Embedder embedder;
    // The embedder's own shouldReport method returns true, but it is not asked because the
    // operation is missing from this set.
    embedder.answered = {Op::ReportChange};
    doc->setDelegate(&embedder);
    EXPECT_FALSE(doc->shouldReportChangeInDrawingCommand(doc->currentGraph()->commandList()[2].get()));
    doc->startingAnUndoStream();
    setting(*doc, "Y Label Width Exactly")->setNumberStringRecordUndo("50", true);
    doc->endingAnUndoStream();
    EXPECT_TRUE(embedder.reports.empty());
    doc->setDelegate(nullptr);
}

TEST_F(Fixture, TheDelegateVetoesCommandsOnlyAndItsUndoManagerTakesEveryChange) {
    auto doc = AmbrelDocument::makeEmpty(false);
    Embedder embedder;
    embedder.vetoCommands = true;
    embedder.answered = {Op::AllowInteractiveChangeForCommand, Op::UndoManager};
    doc->setDelegate(&embedder);
    DataDrawingCommand* axis = doc->currentGraph()->commandList()[2].get();
    EXPECT_FALSE(doc->allowInteractiveChangeFor(axis, platform::PropertyList::dictionary()));
    auto variable = KRParameterValue::createValueFor(doc.get());
    // A variable is not a drawing command, so the veto set above does not touch it.
    EXPECT_TRUE(doc->allowInteractiveChangeFor(variable.get(), platform::PropertyList::dictionary()));
    EXPECT_TRUE(doc->allowInteractiveChangeForVariable(*variable));
    EXPECT_EQ(doc->undoManager(), &embedder.undo);
    // A change to the document's structure, not to a setting, must land in the lent undo manager
    // as well.
    doc->addNewGraph();
    EXPECT_TRUE(embedder.undo.canUndo());
    // Not answered: the fixed answers.
    embedder.answered.clear();
    // vetoCommands is still true here; the change is allowed because the delegate no longer
    // answers for the operation.
    EXPECT_TRUE(doc->allowInteractiveChangeFor(axis, platform::PropertyList::dictionary()));
    EXPECT_NE(doc->undoManager(), &embedder.undo);
    EXPECT_FALSE(doc->shouldDisplayLoop());
    // The document must let go of the embedder and its undo manager before they are destroyed.
    doc->setDelegate(nullptr);
}
