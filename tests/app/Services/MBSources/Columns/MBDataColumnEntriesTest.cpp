/*
 * Checks how a host reads, sets and binds a column's settings by name through its MBDataColumn
 * wrapper. The fixture keeps both the document's columns and their wrappers, so a change made
 * through the wrapper can be checked on the setting itself. Refused calls are recognised by their
 * neutral answer and by the line they leave in the system log, which is shared state and is
 * therefore cleared before exact comparisons. Calls from a second thread are either refused with a
 * report or recorded until controller->sync() and a drain of the main run loop.
 */
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "app/Model/Columns/Computed/KRDataColumnStringExpression.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Settings/InputControllers/KRAddTokenButton.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Services/MBSources/Columns/MBDataColumn.h"
#include "app/Services/MBSources/MBController.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/SystemLog/SystemLog.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TokenField.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

struct MBDataColumnEntriesTest : document_test::Fixture {
    // Declared before the columns because their initialisers ask it for its document; members are
    // initialised in the order of declaration.
    std::shared_ptr<MBController> controller = MBController::createEmpty();
    std::shared_ptr<KRDataColumnBinary> binaryColumn = KRDataColumnBinary::createEmptyFor(&controller->document());
    std::shared_ptr<KRDataColumnString> textColumn = KRDataColumnString::createEmptyFor(&controller->document());
    std::shared_ptr<MBDataColumn> binary, text;
    MBDataColumnEntriesTest() {
        // The log outlives a single test, so lines left by an earlier one are dropped before the
        // columns are made.
        platform::SystemLog::clearForTesting();
        binary = add(binaryColumn, "b");
        text = add(textColumn, "t");
    }
    // Names the column, puts it in the document's table and then asks the controller for the
    // wrapper of that same column. The caller keeps the column pointer when it needs to look
    // behind the wrapper.
    template <class Column>
    std::shared_ptr<MBDataColumn> add(const std::shared_ptr<Column>& column, const char* name) {
        column->setName(name);
        controller->document().dataTable().appendColumnRecordUndo(column, false);
        return controller->columnFrom(column.get());
    }
    std::vector<std::string> reports() { return platform::SystemLog::recentLines(); }
    // An empty log gives an empty string, so a missing report shows up as a failed comparison
    // instead of a call to back() on an empty vector.
    std::string lastReport() {
        auto lines = reports();
        return lines.empty() ? std::string() : lines.back();
    }
};

TEST_F(MBDataColumnEntriesTest, SettingsByNameReportTheirOwnTexts) {
    // The cases below rest on these three names being present. A name that is absent leads to the
    // "Could not find the entry" report, which would hide the check of the setting's kind.
    ASSERT_NE(textColumn->objectWithName("Display"), nullptr) << "a check box of text columns";
    ASSERT_NE(binaryColumn->objectWithName("Return Type"), nullptr) << "a menu of number columns";
    ASSERT_NE(binaryColumn->objectWithName("ICU Output"), nullptr) << "a text setting";
    struct Case {
        const char* what;
        // True when the call gave its expected neutral answer. Calls made just for their report
        // use the comma operator to yield true, so their case rests on the report alone.
        std::function<bool()> answer;
        const char* report;
    };
    const Case cases[] = {
        {"number of a text", [&] { return !binary->getNumberForEntry("ICU Output"); },
         "getNumberForEntry:  \"ICU Output\" needs to be a number input input"},
        {"text of a menu", [&] { return !binary->getStringForEntry("Return Type"); },
         "getStringForEntry:  \"Return Type\" needs to be one of {token, number list, number, point, range, function, text}"},
        {"tag of a text", [&] { return binary->selectedTagForEntry("ICU Output") == -1; },
         "selectedTagForEntry:  \"ICU Output\" needs to be a menu or segmented input"},
        {"tag of nothing", [&] { return binary->selectedTagForEntry("Nothing") == -1; },
         "selectedTagForEntry:  Could not find the entry \"Nothing\""},
        {"select on a text", [&] { return binary->selectTagForEntry(2, "ICU Output"), true; },
         "selectTag:forEntry:  \"ICU Output\" needs to be a menu or a segmented input"},
        {"check box state of a menu", [&] { return !binary->getButtonStateForEntry("Return Type"); },
         "getButtonStateForEntry:  \"Return Type\" needs to be a button input"},
        {"check a menu", [&] { return binary->selectButtonForEntry(true, "Return Type"), true; },
         "selectButton:forEntry:  \"Return Type\" needs to be a check box"},
        {"tokens of a text", [&] { return !binary->getTokensForEntry("ICU Output"); },
         "getTokensForEntry:  Doesn't work for \"ICU Output\""},
        {"tokens into a text", [&] { return binary->setTokensForEntry({MBToken::tokenWithString("a")}, "ICU Output"), true; },
         "setTokens:forEntry:  Doesn't work for \"ICU Output\""},
        {"tokens into nothing", [&] { return binary->setTokensForEntry({}, "Nothing"), true; },
         "setTokens:forEntry:  Could not find the entry \"Nothing\""},
    };
    for (const Case& c : cases) {
        platform::SystemLog::clearForTesting();
        EXPECT_TRUE(c.answer()) << c.what;
        // The whole log is compared, so a second line, or none, fails as well as a wrong text.
        EXPECT_EQ(reports(), std::vector<std::string>{c.report}) << c.what;
    }
    // A missing number entry is silent; the check box and menu work.
    platform::SystemLog::clearForTesting();
    binary->setNumberForEntry(3, "Nothing");
    EXPECT_TRUE(reports().empty());
    const bool shown = text->getButtonStateForEntry("Display");
    // The state is flipped from whatever it was at the start, so the check doesn't depend on the
    // default of the setting.
    text->selectButtonForEntry(!shown, "Display");
    EXPECT_EQ(text->getButtonStateForEntry("Display"), !shown);

    // Off the main thread reads answer their neutral values; the tag read 0, not -1.
    std::thread([&] {
        EXPECT_EQ(binary->selectedTagForEntry("Return Type"), 0);
        EXPECT_EQ(lastReport(), "can not call selectedTagForEntry: from a second thread");
        EXPECT_FALSE(text->getButtonStateForEntry("Display"));
        EXPECT_EQ(lastReport(), "can not call getButtonStateForEntry: from a second thread");
        EXPECT_EQ(binary->getStringForEntry("ICU Output"), std::nullopt);
        EXPECT_EQ(lastReport(), "can not call getStringForEntry: from a second thread");
        // Unlike the reads above, this write from a second thread is not refused: it is recorded,
        // and the check box keeps its state for now.
        text->selectButtonForEntry(shown, "Display");
    }).join();
    EXPECT_EQ(text->getButtonStateForEntry("Display"), !shown) << "recorded until the host's sync";
    // The sync comes from a thread other than the main one, as a host would call it, and the drain
    // then runs the recorded write on the main thread. Without both steps the state would still be
    // !shown.
    std::thread([&] { controller->sync(); }).join();
    platform::RunLoop::main().drain();
    EXPECT_EQ(text->getButtonStateForEntry("Display"), shown);

    // A detached wrapper reports nothing.
    controller->removeDataColumn(binary);
    // Cleared after the removal, so the check below covers just the two reads. The tag now reads
    // -1, not the 0 given off the main thread, and the missing column is not reported.
    platform::SystemLog::clearForTesting();
    EXPECT_EQ(binary->selectedTagForEntry("Return Type"), -1);
    EXPECT_FALSE(binary->getStringForEntry("ICU Output"));
    EXPECT_TRUE(reports().empty());
}

TEST_F(MBDataColumnEntriesTest, TheTokenTextOfAStringExpressionColumn) {
    auto tokensColumn = KRDataColumnStringExpression::createEmptyFor(&controller->document());
    auto labels = add(tokensColumn, "labels");
    ASSERT_NE(labels, nullptr);
    const std::vector<MBToken> tokens{MBToken::tokenWithString("n = "), MBToken::tokenWithParameter("p")};
    labels->setStringExpression(tokens);
    auto back = labels->stringExpression();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[0].description(), "Token string    = \"n = \"");
    EXPECT_EQ((*back)[1].description(), "Token parameter = \"p\"");
    // The entry "Tokens" and stringExpression reach the same tokens: two are read here after being
    // set through the other call, and the single token set next by entry is read back through
    // stringExpression.
    auto byEntry = labels->getTokensForEntry("Tokens");
    ASSERT_TRUE(byEntry);
    EXPECT_EQ(byEntry->size(), 2u);
    labels->setTokensForEntry({MBToken::tokenWithString("only")}, "Tokens");
    ASSERT_EQ(labels->stringExpression()->size(), 1u);

    std::thread([&] {
        // This set is refused outright, whereas selectButtonForEntry from a second thread is
        // recorded for later.
        labels->setStringExpression(tokens);
        EXPECT_EQ(lastReport(),
                  "setStringExpression: Can not be called from outside the main thread (but can be requested).");
        EXPECT_EQ(labels->stringExpression(), std::nullopt);
        EXPECT_EQ(lastReport(), "stringExpression: Can not be called from outside the main thread.");
    }).join();
    // A full sync and drain would bring in a set that had been recorded, making the size 2; it
    // stays 1, so the refusal left nothing behind.
    std::thread([&] { controller->sync(); }).join();
    platform::RunLoop::main().drain();
    EXPECT_EQ(labels->stringExpression()->size(), 1u) << "the set was not recorded";

    // Other kinds of column: the kind check comes first.
    std::thread([&] {
        // Called from a second thread on a text column, both refusals would apply. The report
        // names the kind of column, which shows that this check precedes the thread check.
        EXPECT_EQ(text->stringExpression(), std::nullopt);
        EXPECT_EQ(lastReport(), "[MBDataColumn stringExpression] only works for a string expression column.");
    }).join();
    text->setStringExpression(tokens);
    EXPECT_EQ(lastReport(), "[MBDataColumn setStringExpression:] only works for a string expression column.");
}

TEST_F(MBDataColumnEntriesTest, HostControlsBindToSettingsAndShowInTheDescription) {
    auto menu = std::make_shared<platform::PopUpButton>();
    auto field = std::make_shared<platform::TextField>();
    auto box = std::make_shared<platform::Button>();
    EXPECT_TRUE(binary->connectMenuToEntry(menu, "Return Type"));
    EXPECT_TRUE(binary->connectFieldToEntry(field, "ICU Output"));
    EXPECT_TRUE(text->connectButtonToEntry(box, "Display"));
    // The binding is checked from the setting's side: the controller found by name must hold the
    // very control the host passed in.
    auto* icu = dynamic_cast<KRTextInputController*>(binaryColumn->objectWithName("ICU Output"));
    ASSERT_NE(icu, nullptr);
    EXPECT_EQ(icu->field(), field);
    auto* display = dynamic_cast<KRButtonInputController*>(textColumn->objectWithName("Display"));
    EXPECT_EQ(display->button(), box);

    // A field that another setting serves is let go by it first.
    auto other = add(KRDataColumnBinary::createEmptyFor(&controller->document()), "c");
    // Both columns have a setting called "ICU Output", and a field serves one setting at a time,
    // so connecting it here must clear it from the first column's controller.
    EXPECT_TRUE(other->connectFieldToEntry(field, "ICU Output"));
    EXPECT_EQ(icu->field(), nullptr);
    // Read after the new binding, which may itself have changed the text. Writing to the first
    // column's setting must then leave the field as it is.
    const std::string shown = field->stringValue();
    binary->setStringForEntry("yyyy", "ICU Output");
    EXPECT_EQ(field->stringValue(), shown) << "the old setting no longer writes into the field";

    struct Refusal {
        std::function<bool()> connect;
        const char* report;
    };
    // The first four name an entry that exists but is of the wrong kind, and the last one names no
    // entry. The token field case passes null controls, and its report is still about the kind of
    // the entry.
    const Refusal refusals[] = {
        {[&] { return binary->connectMenuToEntry(menu, "ICU Output"); },
         "connectMenu:toEntry:  \"ICU Output\" needs to be a menu input"},
        {[&] { return binary->connectFieldToEntry(field, "Return Type"); },
         "connectField:toEntry:  \"Return Type\" needs to be a text, number or function input"},
        {[&] { return binary->connectButtonToEntry(box, "Return Type"); },
         "connectButton:toEntry:  \"Return Type\" needs to be a check box"},
        {[&] { return binary->connectTokenFieldTokenButtonToEntry(nullptr, nullptr, "ICU Output"); },
         "connectTokenField:tokenButton:toEntry:  \"ICU Output\" needs to be a token field"},
        {[&] { return binary->connectFieldToEntry(field, "Nothing"); },
         "connectField:toEntry:  Could not find the entry \"Nothing\""},
    };
    for (const Refusal& r : refusals) {
        platform::SystemLog::clearForTesting();
        EXPECT_FALSE(r.connect()) << r.report;
        EXPECT_EQ(reports(), std::vector<std::string>{r.report});
    }

    auto tokensColumn = KRDataColumnStringExpression::createEmptyFor(&controller->document());
    auto labels = add(tokensColumn, "labels");
    auto tokenField = std::make_shared<platform::TokenField>();
    auto addToken = std::make_shared<KRAddTokenButton>();
    EXPECT_TRUE(labels->connectTokenFieldTokenButtonToEntry(tokenField, addToken, "Tokens"));
    auto* tokenInput = dynamic_cast<KRTokenInputController*>(tokensColumn->objectWithName("Tokens"));
    EXPECT_EQ(tokenInput->field(), tokenField);
    // Connecting also ties the add button to the same controller, so that field and button work on
    // one setting.
    EXPECT_EQ(addToken->tokenController(), tokenInput);

    // One line per setting, in name order: padded name, kind, control, text.
    binary->setStringForEntry("yyyy", "ICU Output");
    const std::string description = binary->description();
    char address[32];
    // The line of a bound setting shows the address of its control, so the expected text is built
    // from the menu's pointer in hexadecimal. The 32 characters leave room for the 16 digits of a
    // 64-bit address.
    std::snprintf(address, sizeof address, "%" PRIxPTR, reinterpret_cast<uintptr_t>(menu.get()));
    EXPECT_NE(description.find(std::string("Return Type                 - Menu                 (0x") + address + ")\n"),
              std::string::npos)
        << description;
    // No address stands in this line, as the field went over to the other column above. The text
    // "yyyy" comes from the setting, which still takes values without a control.
    EXPECT_NE(description.find("ICU Output                  - Text field           : yyyy\n"), std::string::npos)
        << description;
    // If "Date Format" were absent, find would give npos, the largest value, and the comparison
    // would fail, so this checks presence as well as order.
    EXPECT_LT(description.find("Date Format"), description.find("ICU Output"));
    controller->removeDataColumn(binary);
    // The test's own pointer keeps the wrapper alive after the removal, and it must still answer
    // with a fixed text.
    EXPECT_EQ(binary->description(), "No data column");
}

}  // namespace
