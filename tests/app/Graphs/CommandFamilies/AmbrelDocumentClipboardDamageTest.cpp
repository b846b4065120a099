// A clipboard that holds one of the program's own kinds (commands,
// definitions, a graph) whose data is damaged: the paste changes nothing in
// the document, leaves it unchanged and no undo step, and says why.
#include <string>
#include <vector>

#include "app/Document/AmbrelDocument.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Application.h"
#include "tests/app/Document/DocumentTestSupport.h"

using document_test::Fixture;
using platform::Pasteboard;
using platform::PropertyList;

namespace {

// The clipboard and the application state are shared by the whole process, so both are reset
// before the test body runs; otherwise data or beeps left by another test could reach this one.
struct DamagedPaste : Fixture {
    DamagedPaste() {
        Pasteboard::resetForTesting();
        platform::Application::resetForTesting();
    }
    // What the document holds that a paste could change.
    static std::vector<size_t> contents(AmbrelDocument& doc) {
        // Only counts are compared: graphs, commands of the current graph, definitions and
        // columns. The current graph is dereferenced unchecked, so the document must have one. A
        // change that keeps all four counts has to show in the edited flag or the undo stack
        // instead.
        return {size_t(doc.numberOfGraphs()), doc.currentGraph()->commandList().size(), doc.definitions().size(),
                size_t(doc.dataTable().allColumns().size())};
    }
    static std::vector<uint8_t> binary(const PropertyList& list) { return platform::PropertyListCodec::toBinary(list); }
};

// Begins with the header of a binary property list, but its 11 bytes are fewer than the 32-byte
// trailer that format ends with, so looking at the header alone is not enough to refuse it.
const std::vector<uint8_t> kNoPropertyList = {'b', 'p', 'l', 'i', 's', 't', '0', '0', 1, 2, 3};

}  // namespace

TEST_F(DamagedPaste, ADamagedPayloadOfOurOwnKindChangesNothingAndSaysWhy) {
    // Well formed as a property list and placed inside an array below, so the paste has to refuse
    // it for its kind and not for its form.
    PropertyList unknownKind = PropertyList::dictionary({{"Type", PropertyList::string("No Such Kind")}});
    struct Case {
        const char* what;
        std::vector<std::string> types;
        // Stored under each entry of types, except the command type when a case lists more than
        // one.
        std::vector<uint8_t> bytes;
        bool intoGraphList;
        const char* message;
    };
    // For each clipboard kind the damage moves inward: first bytes that cannot be parsed, then a
    // readable value of the wrong shape or with unusable contents.
    const Case cases[] = {
        {"commands that are no property list",
         {AmbrelDocument::kCommandClipboardType},
         kNoPropertyList,
         false,
         "The copied commands could not be read"},
        {"commands that are no list",
         {AmbrelDocument::kCommandClipboardType},
         binary(PropertyList::string("x")),
         false,
         "The copied commands could not be read"},
        {"commands without one command",
         {AmbrelDocument::kCommandClipboardType},
         binary(PropertyList::array({PropertyList::integer(3), PropertyList::string("x")})),
         false,
         "The copied commands could not be read"},
        {"a damaged axis beside good commands",
         {"MBCommandClipboard-X Axis", AmbrelDocument::kCommandClipboardType},
         kNoPropertyList,
         false,
         "The copied commands could not be read"},
        {"definitions that are no property list",
         {AmbrelDocument::kParameterClipboardType},
         kNoPropertyList,
         false,
         "The copied definitions could not be read"},
        {"definitions that are no list",
         {AmbrelDocument::kParameterClipboardType},
         binary(PropertyList::string("x")),
         false,
         "The copied definitions could not be read"},
        {"definitions of no known kind",
         {AmbrelDocument::kParameterClipboardType},
         binary(PropertyList::array({unknownKind})),
         false,
         "The copied definitions could not be read"},
        {"a graph that is no property list",
         {AmbrelDocument::kGraphClipboardType},
         kNoPropertyList,
         true,
         "The copied graph could not be read"},
        {"a graph form without its graph",
         {AmbrelDocument::kGraphClipboardType},
         binary(PropertyList::dictionary({{"Graph", PropertyList::string("no graph")}})),
         true,
         "The copied graph could not be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Several cases expect the same text, so a message kept from the round before would let a
        // silent paste pass.
        app_test::clearMessages();
        // Each round expects a beep count of exactly 1, so the count must start again from zero.
        platform::Application::resetForTesting();
        auto doc = AmbrelDocument::makeEmpty(false);
        numbers(*doc, "x", {"1", "2"});
        // Filling the columns may have registered undo steps; with the stack emptied here,
        // canUndo() at the end can only report a step made by the paste.
        doc->undoManager()->removeAllActions();
        std::string error;
        // Saving comes after the columns are filled, so the document counts as unedited when the
        // paste begins.
        ASSERT_TRUE(doc->writeToPathOfType((folder / "saved.ambrl").string(), "Ambrel Document",
                                           AmbrelDocument::SaveOperation::SaveAs, &error))
            << error;
        ASSERT_FALSE(doc->isDocumentEdited());
        const std::vector<size_t> before = contents(*doc);
        auto pasteboard = Pasteboard::generalPasteboard();
        pasteboard->declareTypes(c.types);
        for (const std::string& type : c.types) {
            // Beside the damaged form, a good list of commands where the case has one.
            const bool good = c.types.size() > 1 && type == AmbrelDocument::kCommandClipboardType;
            // In the axis case the axis type gets the 11 damaged bytes and the command type an
            // empty array; a case with a single type stores c.bytes.
            pasteboard->setDataForType(good ? binary(PropertyList::array()) : c.bytes, type);
        }
        doc->paste(c.intoGraphList);
        EXPECT_EQ(contents(*doc), before);
        EXPECT_FALSE(doc->isDocumentEdited());
        EXPECT_FALSE(doc->undoManager()->canUndo());
        EXPECT_TRUE(app_test::received(c.message)) << ::testing::PrintToString(app_test::messages());
        // One beep for the whole paste, even where the clipboard offers two forms.
        EXPECT_EQ(platform::Application::beepCount(), 1);
    }
}
