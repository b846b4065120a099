// The fit wrapper's parameters of an arbitrary expression: their names,
// starting values and optimise switches set by name (and from another
// thread after a sync), and the fitted values read back.
#include <gtest/gtest.h>

#include <thread>

#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Graphs/Commands/Fit/KRFitSingleConstant.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Services/MBSources/Columns/MBDataColumn.h"
#include "app/Services/MBSources/Commands/MBFitCommand.h"
#include "app/Services/MBSources/MBController.h"
#include "platform/RunLoop/RunLoop.h"
#include "tests/app/Services/MBSources/Commands/MBWrapperTestSupport.h"

namespace {

struct MBFitCommandTest : mb_wrapper_test::Fixture {
    std::shared_ptr<MBFitCommand> fit;
    MBFitCommandTest() {
        auto x = controller->addStandardColumnWithName("x");
        x->setDataFromArrayRecordUndo({"0", "1", "2", "3", "4"}, false);
        auto y = controller->addStandardColumnWithName("y");
        y->setDataFromArrayRecordUndo({"1", "3", "5", "7", "9"}, false);  // 2x + 1
        fit = as<MBFitCommand>(controller->createFitCommand());
        fit->selectXColumnYColumn(x, y);
        fit->setFunctionType(KRFitCommand::kArbitrary);
        fit->setArbitraryExpression("a*x+b");
    }
    KRFitSingleConstant* constant(const std::string& name) {
        for (const auto& c : dynamic_cast<KRFitCommand&>(*fit->command()).constants())
            if (c->name() == name) return c.get();
        return nullptr;
    }
};

TEST_F(MBFitCommandTest, ParametersByName) {
    EXPECT_EQ(fit->arbitraryParameterNames(), (std::vector<std::string>{"a", "b"}));
    ASSERT_NE(constant("a"), nullptr);
    ASSERT_NE(constant("b"), nullptr);
    ASSERT_TRUE(fit->valueForParameter("a").has_value());
    EXPECT_NEAR(*fit->valueForParameter("a"), 2, 1e-6);
    EXPECT_NEAR(*fit->valueForParameter("b"), 1, 1e-6);
    EXPECT_EQ(fit->valueForParameter("c"), std::nullopt);

    // b held at 0: a alone fits the points.
    fit->setOptimizeForParameter(false, "b");
    fit->setInitialGuessForParameter("0", "b");
    EXPECT_FALSE(constant("b")->optimized());
    EXPECT_EQ(constant("b")->numberField().stringValue(), "0");
    EXPECT_NEAR(*fit->valueForParameter("b"), 0, 1e-12);
    EXPECT_NEAR(*fit->valueForParameter("a"), 2 + 10.0 / 30, 1e-6);  // sum(x y) / sum(x x) = 40 / 30

    // The switch and a number as the value, then a name that is none of them.
    fit->setArbitraryParameterInitialValueOptimize("a", platform::PropertyList::real(2.5), false);
    EXPECT_FALSE(constant("a")->optimized());
    EXPECT_EQ(constant("a")->numberField().stringValue(), "2.5");
    EXPECT_NEAR(*fit->valueForParameter("a"), 2.5, 1e-12);
    fit->setInitialGuessForParameter("7", "nothing");
    fit->setOptimizeForParameter(true, "nothing");
    EXPECT_EQ(fit->arbitraryParameterNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(reports().empty());
}

TEST_F(MBFitCommandTest, ATextValueIsNone) {
    fit->setFunctionType(KRFitCommand::kQuadratic);
    fit->setArbitraryExpression("");
    // A straight line has no extreme: the fit says so in words.
    EXPECT_EQ(fit->valueForParameter("X at Minima"), std::nullopt);
    auto& command = dynamic_cast<KRFitCommand&>(*fit->command());
    const auto published = command.publishedValue("X at Minima");
    ASSERT_TRUE(published.has_value());
    EXPECT_TRUE(std::holds_alternative<std::string>(*published));
}

TEST_F(MBFitCommandTest, AnotherThreadRecordsChangesAndIsRefusedReads) {
    std::optional<std::vector<std::string>> names{{"unread"}};
    std::optional<double> value = 1;
    std::thread([&] {
        fit->setInitialGuessForParameter("4", "a");
        fit->setOptimizeForParameter(false, "a");
        names = fit->arbitraryParameterNames();
        value = fit->valueForParameter("a");
    }).join();
    EXPECT_EQ(names, std::nullopt);
    EXPECT_EQ(value, std::nullopt);
    EXPECT_EQ(reports(), (std::vector<std::string>{"Can not call arbitraryParameterNames from a second thread.",
                                                   "valueForParameter: can not be called outside the main thread"}));
    EXPECT_TRUE(constant("a")->optimized());  // not yet: waiting for the host's sync
    std::thread([&] { controller->sync(); }).join();
    platform::RunLoop::main().drain();
    EXPECT_FALSE(constant("a")->optimized());
    EXPECT_EQ(constant("a")->numberField().stringValue(), "4");
}

}  // namespace
