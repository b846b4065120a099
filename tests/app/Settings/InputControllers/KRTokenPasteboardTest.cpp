// Tokens on the pasteboard: what copying and dragging write (checked with
// Python's plistlib), how a paste or drop adapts label tokens to the
// receiving command, and the strict reading of "KRTokenInputPboard" data,
// which may come from any program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/Settings/InputControllers/KRTokenPasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Dragging.h"
#include "tests/app/Settings/InputControllers/TokenTestSupport.h"

using namespace token_test;

namespace {

// Python's reading of a binary property list, as sorted JSON; a test fails
// (never skips) when Python is missing, since the test command installs it.
std::string plistlibReading(const std::vector<uint8_t>& bytes) {
    // The check below is an EXPECT because gtest's ASSERT macros need a function that returns
    // void. Without Python the function goes on, and its empty result fails the caller's
    // comparison too.
    const char* python = "/usr/bin/python3";
    EXPECT_EQ(::access(python, X_OK), 0) << "Python (python3) is needed by this test";
    // The process id keeps test programs that run at the same time from sharing one file.
    auto path = std::filesystem::temp_directory_path() / ("ambrel-tokens-" + std::to_string(::getpid()) + ".plist");
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before Python opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Sorted keys give each dictionary one fixed spelling, so callers can compare the whole output
    // as a string.
    std::string command = std::string(python) +
                          " -c 'import plistlib, json, sys; print(json.dumps(plistlib.load(open(sys.argv[1], \"rb\")),"
                          " sort_keys=True))' " +
                          path.string();
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        ::pclose(pipe);
    }
    std::filesystem::remove(path);
    // Python's print ends with a line feed, which is not part of the JSON.
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// Positions in the list are First 0, Second 1 and Note 2. First and Second share the type "Plot"
// while Note is a "Label", and this difference decides how a dropped token is adapted. Both plots
// have a "Legend" with different text, so the rendered string shows which of them a token reads.
struct Pasting : GraphFixture {
    Pasting() {
        first = command("Plot", "First");
        second = command("Plot", "Second");
        label = command("Label", "Note");
        setList({first, second, label});
        first->values["Legend"] = text("Speed");
        second->values["Legend"] = text("Mass");
        source = tokens(first, "Legend: <Label>Legend</Label> and <Label>Legend</Label>");
        // The second token names the second plot.
        auto list = source->tokensToReturn();
        // The markup gives four elements: "Legend: " at 0, a token at 1, " and " at 2 and a token
        // at 3. Element 3 now points to position 1, so the source renders as "Legend: Speed and
        // Mass".
        list[3] = token({{"Label", text("Legend")}, {"Command Number", integer(1)}});
        source->setTokens(list);
        sourceField = std::make_shared<platform::TokenField>();
        source->connectField(sourceField);
    }
    // Makes an empty input with a field of its own. The list keeps the field alive, and
    // fields.back() is the one made last; the counter gives each input a different name.
    std::shared_ptr<KRTokenInputController> receiver(const std::shared_ptr<TestCommand>& owner) {
        auto input = tokens(owner, "", "Receiver" + std::to_string(++made));
        auto field = std::make_shared<platform::TokenField>();
        input->connectField(field);
        fields.push_back(field);
        return input;
    }
    std::shared_ptr<TestCommand> first, second, label;
    std::shared_ptr<KRTokenInputController> source;
    std::shared_ptr<platform::TokenField> sourceField;
    std::vector<std::shared_ptr<platform::TokenField>> fields;
    int made = 0;
};

}  // namespace

TEST_F(Pasting, CopyWritesTheRenderedTextAndTheTokens) {
    auto board = platform::Pasteboard::generalPasteboard();
    sourceField->selectAll();
    ASSERT_TRUE(sourceField->copySelection(*board));
    // The plain string is declared beside the tokens, so a program that does not know the token
    // type can still paste the text.
    EXPECT_EQ(board->types(), (std::vector<std::string>{platform::Pasteboard::kStringType, "KRTokenInputPboard"}));
    EXPECT_EQ(board->stringForType(platform::Pasteboard::kStringType), "Legend: Speed and Mass");
    auto payload = board->dataForType("KRTokenInputPboard");
    ASSERT_TRUE(payload);
    // The own label carries the type and position of the command it was copied from. The other
    // token already names its command, so it keeps its position and serial number 102 and gets no
    // such marks.
    EXPECT_EQ(plistlibReading(*payload),
              "[\"Legend: \", {\"Coming from Command Number\": 0, \"Coming from Command Type\": \"Plot\", "
              "\"Label\": \"Legend\"}, \" and \", {\"Command Number\": 1, \"Label\": \"Legend\", \"Serial Number\": 102}]");
}

TEST_F(Pasting, DraggingMarksWhereOwnLabelsCameFrom) {
    auto board = platform::Pasteboard::dragPasteboard();
    // A text counts by its characters and a token as one place: "Legend: " fills places 0 to 7, so
    // this range holds just the first token.
    sourceField->setSelectedRange({8, 1});
    ASSERT_TRUE(sourceField->copySelection(*board));
    // Compared with the general pasteboard, the drag pasteboard adds the serial number of the
    // source command.
    EXPECT_EQ(plistlibReading(*board->dataForType("KRTokenInputPboard")),
              "[{\"Coming from Command Number\": 0, \"Coming from Command Type\": \"Plot\", \"Coming from Serial "
              "Number\": 101, \"Label\": \"Legend\"}]");
}

TEST_F(Pasting, ADroppedOwnLabelStaysOwnInAPlotAndNamesTheSourceElsewhere) {
    auto board = platform::Pasteboard::dragPasteboard();
    sourceField->setSelectedRange({8, 1});
    sourceField->copySelection(*board);

    auto inPlot = receiver(second);
    // The paste is made inside an editing session, and ending the session hands the content of the
    // field to the input.
    fields.back()->beginEditing();
    ASSERT_TRUE(fields.back()->paste(*board));
    fields.back()->endEditing();
    // Source and receiver are both of type "Plot", so the marks are dropped and the label stays an
    // own one. It now reads the legend of Second, "Mass", not that of the plot it came from.
    EXPECT_EQ(inPlot->tokensToReturn(), platform::PropertyList::Array{token({{"Label", text("Legend")}})});
    EXPECT_EQ(inPlot->stringValue(), "Mass");

    auto inLabel = receiver(label);
    fields.back()->beginEditing();
    ASSERT_TRUE(fields.back()->paste(*board));
    fields.back()->endEditing();
    ASSERT_EQ(inLabel->tokensToReturn().size(), 1u);
    // A "Label" command is of another type, so the marks turn into a reference to the source,
    // position 0 and serial number 101, and the text is still "Speed".
    EXPECT_EQ(KRTokens::integer(inLabel->tokensToReturn()[0], "Command Number"), 0);
    EXPECT_EQ(KRTokens::integer(inLabel->tokensToReturn()[0], "Serial Number"), 101);
    EXPECT_EQ(inLabel->stringValue(), "Speed");
    // The supplier chain runs from the first plot to the input and from the input to the label
    // command, so the reference is also recorded as a dependency.
    EXPECT_TRUE(label->suppliers()->contains(inLabel.get()));
    EXPECT_TRUE(inLabel->suppliers()->contains(first.get()));
}

// A real drag of the plot's own label token, dropped on a field: the drop
// reads the drag pasteboard as a paste does, inserts at the place the field
// finds under the pointer, commits one "String Change" and leaves the source
// as it was.
TEST_F(Pasting, ADraggedTokenIsInsertedWhereItIsDroppedAsOneUndoStep) {
    auto inLabel = tokens(label, "Note: ", "Dropped");
    auto field = std::make_shared<platform::TokenField>();
    inLabel->connectField(field);
    // Whatever the pointer's position, the field reports place 4, which is between "Note" and ":
    // ".
    field->setPositionFinder([](platform::GraphicsPoint) { return size_t(4); });
    // A copy taken before the drag, compared afterwards to show that dropping copies the token and
    // does not move it.
    const platform::PropertyList::Array sourceBefore = sourceField->objectValue();

    sourceField->setSelectedRange({8, 1});
    // The script must be set before the drag starts; it leads the next drag over the field and
    // lets go there.
    platform::DragSession::scriptNextDrag({{field.get(), {30, 5}}}, platform::DragEnding::Drop);
    ASSERT_TRUE(sourceField->dragSelection({10, 5}));
    const auto& list = inLabel->tokensToReturn();
    // The insertion splits the single text "Note: " in two, with the token between the halves.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], text("Note"));
    EXPECT_EQ(KRTokens::integer(list[1], "Command Number"), 0);  // names the source plot by position
    // The marks serve the transfer alone and are gone once the token names its source.
    EXPECT_FALSE(KRTokens::has(list[1], "Coming from Command Type"));
    EXPECT_EQ(list[2], text(": "));
    EXPECT_EQ(inLabel->stringValue(), "NoteSpeed: ");
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(sourceField->objectValue(), sourceBefore);
    EXPECT_EQ(source->stringValue(), "Legend: Speed and Mass");
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    EXPECT_EQ(doc.undo.undoActionName(), "String Change");
    doc.undo.undo();
    // Undoing restores the one text piece, not the two halves left by the split.
    EXPECT_EQ(inLabel->tokensToReturn(), platform::PropertyList::Array{text("Note: ")});

    // Let go with Escape on the way: nothing dropped, nothing to undo.
    sourceField->setSelectedRange({8, 1});
    platform::DragSession::scriptNextDrag({{field.get(), {30, 5}}}, platform::DragEnding::Cancel);
    sourceField->dragSelection({10, 5});
    EXPECT_EQ(inLabel->tokensToReturn(), platform::PropertyList::Array{text("Note: ")});
    // The only step was undone above, so a cancelled drag that recorded anything would show here.
    EXPECT_FALSE(doc.undo.canUndo());
}

// Pasted text is not parsed for markup, unlike the text the fixture builds its source from: the
// label pair stays as typed.
TEST_F(Pasting, TextFromAnotherProgramIsOnePiece) {
    auto board = platform::Pasteboard::generalPasteboard();
    board->declareTypes({platform::Pasteboard::kStringType});
    board->setStringForType("<Label>Legend</Label> typed elsewhere", platform::Pasteboard::kStringType);
    auto input = receiver(second);
    fields.back()->beginEditing();
    fields.back()->paste(*board);
    fields.back()->endEditing();
    EXPECT_EQ(input->tokensToReturn(), platform::PropertyList::Array{text("<Label>Legend</Label> typed elsewhere")});
}

TEST_F(Pasting, RefusedTokenDataInsertsNothing) {
    auto board = platform::Pasteboard::generalPasteboard();
    board->declareTypes({platform::Pasteboard::kStringType, "KRTokenInputPboard"});
    board->setStringForType("plain", platform::Pasteboard::kStringType);
    // One unknown key makes the reader refuse the whole payload. The plain string on the same
    // pasteboard is not used in its place, so the field stays empty.
    board->setPropertyListForType(platform::PropertyList::array({token({{"Label", text("L")}, {"Script", text("rm -rf")}})}),
                                  "KRTokenInputPboard");
    auto input = receiver(second);
    EXPECT_FALSE(fields.back()->paste(*board));
    EXPECT_TRUE(fields.back()->objectValue().empty());
    EXPECT_TRUE(input->tokensToReturn().empty());
}

TEST(TokenPasteboardReader, AcceptsOnlyTheFormat) {
    auto binary = [](const platform::PropertyList& value) { return platform::PropertyListCodec::toBinary(value); };
    // This text and the list below are each one over their limit, the smallest sizes that have to
    // be refused.
    std::string longText(KRTokenPasteboard::kMaxTextBytes + 1, 'a');
    platform::PropertyList::Array many(KRTokenPasteboard::kMaxElements + 1, text("a"));
    // The accepted list shows the leeway of the format: a "Command Number" of -1, "Cents" as the
    // integer 1, "Column" as a text and a "Column Serial" stored as a real. The refused cases each
    // break one rule.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool accepted;
    } cases[] = {
        {"a list of pieces and tokens",
         binary(platform::PropertyList::array({text("a"),
                                     token({{"Label", text("L")}, {"Command Number", integer(-1)}, {"Digits", integer(4)},
                                            {"Scientific", yes()}, {"Cents", integer(1)}, {"Map", text("2*x")}}),
                                     token({{"Column", text("old name")}, {"Column Serial", platform::PropertyList::real(3)}}),
                                     token({{"Parameter", text("p")}, {"Label", text("p")}})})),
         true},
        {"an empty list", binary(platform::PropertyList::array()), true},
        {"XML", [] {
             // This is a valid property list in its XML form; the reader takes the binary form
             // alone.
             std::string x = platform::PropertyListCodec::toXML(platform::PropertyList::array({text("a")}));
             return std::vector<uint8_t>(x.begin(), x.end());
         }(), false},
        {"a dictionary", binary(token({{"Label", text("L")}})), false},
        {"an unknown key", binary(platform::PropertyList::array({token({{"Label", text("L")}, {"Script", text("x")}})})), false},
        {"a position as text", binary(platform::PropertyList::array({token({{"Command Number", text("1")}})})), false},
        {"a position beyond 32 bits", binary(platform::PropertyList::array({token({{"Command Number", integer(int64_t(1) << 40)}})})), false},
        {"a real digit count", binary(platform::PropertyList::array({token({{"Digits", platform::PropertyList::real(4.5)}})})), false},
        {"a nested list", binary(platform::PropertyList::array({token({{"Label", platform::PropertyList::array({text("x")})}})})), false},
        {"a number as a piece", binary(platform::PropertyList::array({integer(3)})), false},
        {"a list inside the list", binary(platform::PropertyList::array({platform::PropertyList::array()})), false},
        {"a data block", binary(platform::PropertyList::array({platform::PropertyList::data("ab", 2)})), false},
        {"a long text piece", binary(platform::PropertyList::array({text(longText)})), false},
        {"a long label", binary(platform::PropertyList::array({token({{"Label", text(longText)}})})), false},
        {"too many elements", binary(platform::PropertyList::array(many)), false},
        {"a truncated list", [&] {
             auto b = binary(platform::PropertyList::array({text("abc")}));
             // A binary property list ends in a fixed-size trailer that locates its objects, so
             // losing three bytes makes the whole list unreadable.
             b.resize(b.size() - 3);
             return b;
         }(), false},
        {"a text that is not UTF-8", [&] {
             auto b = binary(platform::PropertyList::array({text("ok"), token({{"Label", text("zz")}})}));
             std::string bytes(b.begin(), b.end());
             // The label's two letters occur nowhere else in this list, so the search finds the
             // stored string itself.
             size_t at = bytes.find("zz");
             // The byte 0xFF cannot occur in UTF-8.
             b[at] = 0xFF;  // the string object keeps its kind and length
             return b;
         }(), false},
        {"nothing", {}, false},
    };
    for (const auto& c : cases) {
        std::string why;
        auto list = KRTokenPasteboard::read(c.bytes, &why);
        EXPECT_EQ(list.has_value(), c.accepted) << c.what << ": " << why;
        // Each refusal must also give a reason, which the message of a failed case then shows.
        if (!c.accepted) {
            EXPECT_FALSE(why.empty()) << c.what;
        }
    }
    std::vector<uint8_t> huge(KRTokenPasteboard::kMaxBytes + 1, 0);
    // The header is genuine, so the payload cannot be turned away for its first bytes; the exact
    // reason checked below shows that its size was what counted.
    std::memcpy(huge.data(), "bplist00", 8);
    std::string why;
    EXPECT_FALSE(KRTokenPasteboard::read(huge, &why));
    EXPECT_EQ(why, "payload too large");
}

// The list mixes a text piece, the marks of a copied label and a yes value, so the reader must
// accept every key and kind that the writer produces here.
TEST(TokenPasteboardReader, WhatIsWrittenReadsBack) {
    platform::PropertyList::Array list = {text("x = "), token({{"Label", text("L")}, {"Coming from Command Type", text("Plot")},
                                                     {"Coming from Command Number", integer(2)}, {"Fixed", yes()}})};
    auto bytes = KRTokenPasteboard::write(list);
    // The result is an optional: a refused read is empty and never equals the list, so this one
    // comparison checks both acceptance and content.
    EXPECT_EQ(KRTokenPasteboard::read(bytes), list);
}
