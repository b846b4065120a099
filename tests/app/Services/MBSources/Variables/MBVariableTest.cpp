/*
 * Checks the wrappers a controller gives out for the variables of its document: which class each
 * kind gets, how values pass through, and what is left when the document is replaced. Tests create
 * a variable for the document, add it, and work with the wrapper the controller returns. Calls
 * that do not suit the variable's kind, or that use a bad line index, leave a line in the shared
 * system log, which is compared in full and in order. Text set on another thread is held back
 * until the controller is synced and the main run loop has run. Colour scheme lines are addressed
 * by zero-based index.
 */
#include "app/Services/MBSources/Variables/MBVariable.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include <thread>

#include "app/Document/AmbrelDocument.h"
#include "app/Services/MBSources/MBController.h"
#include "app/Model/Variables/Kinds/KRParameterDate.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "app/Model/Variables/Kinds/KRParameterString.h"
#include "app/Model/Variables/Kinds/KRParameterValue.h"
#include "app/Model/Variables/Kinds/KRVariableTextBlock.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/SystemLog/SystemLog.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

// The log is shared by all tests in the process, so it is emptied once the controller exists;
// reports() then holds only what the test itself caused.
struct MBVariableTest : document_test::Fixture {
    std::shared_ptr<MBController> controller = MBController::createEmpty();
    MBVariableTest() { platform::SystemLog::clearForTesting(); }

    template <class T>
    std::shared_ptr<MBVariable> add(std::shared_ptr<T> variable, const std::string& name) {
        // The name is set on the variable, not through the wrapper, so reading it from the wrapper
        // shows that the two are connected. The result stays a plain MBVariable, leaving the
        // factory's choice of class open to inspection.
        variable->setNameField(name);
        controller->document().addVariableAfterSelection(variable);
        return controller->variableFrom(variable.get());
    }
    AmbrelDocument& doc() { return controller->document(); }
    std::vector<std::string> reports() { return platform::SystemLog::recentLines(); }
};

TEST_F(MBVariableTest, FactoryChoosesTheWrapperByType) {
    auto slider = add(KRParameterSlider::createSliderFor(&doc()), "s");
    auto value = add(KRParameterValue::createValueFor(&doc()), "v");
    auto date = add(KRParameterDate::createDateFor(&doc()), "d");
    auto text = add(KRParameterString::createStringFor(&doc()), "t");
    auto block = add(KRVariableTextBlock::createEmptyFor(&doc()), "b");
    ASSERT_TRUE(slider && value && date && text && block);
    // The dynamic type of the wrapper, not of a more general one.
    auto kind = [](const MBVariable& wrapper) -> const std::type_info& { return typeid(wrapper); };
    EXPECT_EQ(kind(*slider), typeid(MBParameter));
    // A cast to MBParameter succeeds for number and string wrappers too, as other tests here use
    // it, so only comparing the exact type tells these classes apart.
    EXPECT_EQ(kind(*value), typeid(MBConstantNumberVariable));
    EXPECT_EQ(kind(*date), typeid(MBParameter));
    EXPECT_EQ(kind(*text), typeid(MBStringParameter));
    EXPECT_EQ(kind(*block), typeid(MBVariable));
    EXPECT_EQ(slider->type(), "Slider");
    EXPECT_EQ(date->type(), "Date");
    EXPECT_EQ(text->type(), "String");
    EXPECT_EQ(slider->name(), "s");
    // A kind without a wrapper of its own answers the empty defaults.
    EXPECT_EQ(block->name(), "");
    // The block was named "b" when it was added, yet its wrapper reports neither that name nor a
    // type.
    EXPECT_EQ(block->type(), "");
    // Asking by variable and asking by index must lead to the same wrapper object, since shared
    // pointers compare by address.
    EXPECT_EQ(controller->variableFrom(doc().variableNumber(0)), controller->variableNumber(0));
    // Another document's variable gets no wrapper here.
    auto other = MBController::createEmpty();
    // The variable is created for the other document and added there, so belonging to a different
    // document is what sets it apart from the ones above.
    auto foreign = KRParameterValue::createValueFor(&other->document());
    other->document().addVariableAfterSelection(foreign);
    EXPECT_EQ(controller->variableFrom(foreign.get()), nullptr);
}

TEST_F(MBVariableTest, ValuesRangesAndWrongKinds) {
    auto slider = std::dynamic_pointer_cast<MBParameter>(add(KRParameterSlider::createSliderFor(&doc()), "s"));
    auto text = std::dynamic_pointer_cast<MBParameter>(add(KRParameterString::createStringFor(&doc()), "t"));
    ASSERT_TRUE(slider && text);
    // The range comes back exactly as it was written, here with a space between the ends.
    slider->setRange("0 10");
    EXPECT_EQ(slider->getRangeForParameter(), "0 10");
    // The text is evaluated, so "2*3" reads back as 6. Setting the plain number 4 afterwards
    // replaces that result.
    slider->setValue("2*3");
    EXPECT_EQ(slider->getNumberForParameter(), 6);
    slider->setDoubleValue(4);
    EXPECT_EQ(slider->getNumberForParameter(), 4);
    // Shows that the valid calls so far were silent, so the reports compared below belong to the
    // wrong-kind calls alone.
    EXPECT_TRUE(reports().empty());

    // A string parameter refuses numbers and ranges: the getters answer nullopt, and each of the
    // three calls leaves one report naming the method and the parameter.
    text->setDoubleValue(1);
    EXPECT_EQ(text->getNumberForParameter(), std::nullopt);
    EXPECT_EQ(text->getRangeForParameter(), std::nullopt);
    EXPECT_EQ(reports(), (std::vector<std::string>{"setDoubleValue: \"t\" needs to be a slider, value or date",
                                                   "getNumberForParameter: \"t\" needs to be a slider, value or date",
                                                   "getRangeForParameter: \"t\" needs to be a slider"}));
    auto value = std::dynamic_pointer_cast<MBParameter>(add(KRParameterValue::createValueFor(&doc()), "v"));
    value->setDoubleValue(2.5);
    EXPECT_EQ(value->getNumberForParameter(), 2.5);
    slider->setName("speed");
    EXPECT_EQ(slider->name(), "speed");
    // rfind with position 0 looks only at the very start, so this is a test for the beginning of
    // the text; what follows the range is left open.
    EXPECT_EQ(slider->description().rfind("Parameter Name = \"speed\"\nrange   : 0 10", 0), 0u);
}

TEST_F(MBVariableTest, TextFromAnotherThreadWaitsForSync) {
    auto text = std::dynamic_pointer_cast<MBParameter>(add(KRParameterString::createStringFor(&doc()), "t"));
    ASSERT_NE(text, nullptr);
    text->setString("now");
    EXPECT_EQ(text->valueDescription(), "now");
    // The thread is joined before the run loop is drained, so the call has finished and anything
    // it queued has had its chance to run. The old text must remain even then.
    std::thread([&] { text->setString("later"); }).join();
    platform::RunLoop::main().drain();
    EXPECT_EQ(text->valueDescription(), "now");
    // The test's thread is blocked in join(), so sync() has to return without waiting for it to
    // run the loop. The drain that follows brings in the held text.
    std::thread([&] { controller->sync(); }).join();
    platform::RunLoop::main().drain();
    EXPECT_EQ(text->valueDescription(), "later");
}

TEST_F(MBVariableTest, ReplacingTheDocumentDetaches) {
    // The shared pointer keeps the wrapper alive after the document it came from has been
    // replaced. It must then answer with fixed texts instead of reaching for its variable.
    auto slider = add(KRParameterSlider::createSliderFor(&doc()), "s");
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(controller->replaceWithFile(std::nullopt));
    EXPECT_TRUE(slider->isDisconnected());
    EXPECT_EQ(slider->type(), "Unknown");
    EXPECT_EQ(std::dynamic_pointer_cast<MBParameter>(slider)->description(), "Empty parameter");
}

}  // namespace

#include "app/Services/MBSources/Variables/MBColorScheme.h"

namespace {

// Works from however many lines a new scheme has. That count, kept in first, is also the index an
// appended line gets: with n lines the last index is n - 1, so the new one is n.
TEST_F(MBVariableTest, ColorSchemeLinesByIndex) {
    auto scheme = std::dynamic_pointer_cast<MBColorScheme>(controller->variableFrom(doc().addNewColorSchemeToEnd()));
    ASSERT_NE(scheme, nullptr);
    EXPECT_EQ(scheme->type(), "Color Scheme");
    const int32_t first = scheme->numberOfLines();
    // Tag 7 is refused before the missing arguments are looked at.
    scheme->appendLineWithTypeValueColorTitle(7, std::nullopt, std::nullopt, std::nullopt);
    // Tag 3 passes the type check, so this refusal is about the arguments, as the second report
    // shows. Neither call may leave a half-filled line behind, hence the unchanged count below.
    scheme->appendLineWithTypeValueColorTitle(3, std::nullopt, VQColor(), "x");
    EXPECT_EQ(reports(), (std::vector<std::string>{"appendLineWithType:value:color:title: Invalid type",
                                                   "appendLineWithType:value:color:title: Invalid argument"}));
    EXPECT_EQ(scheme->numberOfLines(), first);

    // Read before the append, for comparison with the new line. For type 3 the text "2,5" goes to
    // the range input, so the new line's value input must still match this one.
    const std::string valueBefore = scheme->valueStringForEntry(0).value_or("?");
    scheme->appendLineWithTypeValueColorTitle(3, "2,5", VQColor::rgb(1, 0, 0), "warm");
    ASSERT_EQ(scheme->numberOfLines(), first + 1);
    const int32_t added = first;
    EXPECT_EQ(scheme->matchTypeForEntry(added), 3);
    EXPECT_EQ(scheme->rangeStringForEntry(added), "2,5");
    EXPECT_EQ(scheme->valueStringForEntry(added), valueBefore);  // the value input is untouched
    EXPECT_EQ(scheme->titleStringForEntry(added), "warm");
    EXPECT_EQ(scheme->colorForEntry(added), VQColor::rgb(1, 0, 0));

    // The match string is set while the line is still of type 3 and is there after the switch to
    // 6: a line keeps its inputs whatever its type.
    scheme->setMatchStringForEntry("Sun*", added);
    scheme->setMatchTypeForEntry(6, added);
    EXPECT_EQ(scheme->matchStringForEntry(added), "Sun*");
    EXPECT_EQ(scheme->matchTypeForEntry(added), 6);

    platform::SystemLog::clearForTesting();
    scheme->moveLineFromTo(added, added);  // nothing, no report
    // A bad index gives 0 for a match type but nullopt for a text, each with a report. Since added
    // is the last index, added + 1 is the first one out of range.
    EXPECT_EQ(scheme->matchTypeForEntry(-1), 0);
    EXPECT_EQ(scheme->titleStringForEntry(added + 1), std::nullopt);
    scheme->removeLine(added + 1);
    EXPECT_EQ(reports(), (std::vector<std::string>{"matchTypeForEntry: index out of bounds",
                                                   "titleStringForEntry: index out of bounds",
                                                   "removeLine: Index out of range"}));
    // Takes the last line to the front, so the former first line moves to index 1. Removing index
    // 0 then has to take out "warm" and restore the original count.
    scheme->moveLineFromTo(added, 0);
    EXPECT_EQ(scheme->titleStringForEntry(0), "warm");
    scheme->removeLine(0);
    EXPECT_EQ(scheme->numberOfLines(), first);
    EXPECT_NE(scheme->titleStringForEntry(0), "warm");
}

}  // namespace
