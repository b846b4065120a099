// The name table: full names through groups, the verdicts on names, the
// look-ups of expressions, and values set by name reaching every reader.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Model/Variables/Kinds/KRParameterValue.h"
#include "tests/app/Model/Variables/Kinds/VariableTestSupport.h"

using namespace variables_test;

namespace {
// A group marker of the tests (the real ones are kinds of their own).
class Marker : public KRVariable {
public:
    // The tests pass 1 for a marker that opens a group and 2 for one that closes it; type() reads
    // any kind other than 1 as closing.
    explicit Marker(int32_t kind) : kind_(kind) {}
    int32_t collapserType() const override { return kind_; }
    std::string type() const override { return kind_ == 1 ? "Open Collapser" : "Close Collapser"; }
    int32_t kind_;
};

// The helpers append straight to the document's list and rebuild nothing, so a test lays out its
// whole list first and then calls parameterListChanged() once. Until then the name table knows
// none of these entries.
struct ParameterLookupTest : VariableFixture {
    std::shared_ptr<KRParameterValue> value(const std::string& name, const std::string& text) {
        auto v = KRParameterValue::createValueFor(&doc);
        v->setVariableName(name);
        v->setValue(text);
        doc.list.push_back(v);
        return v;
    }
    // Opens a group at the current end of the list. Membership comes from position alone: what is
    // appended before the matching end() belongs to the group, and groups nest when a second one
    // is opened first.
    void group(const std::string& name) {
        auto m = std::make_shared<Marker>(1);
        m->setVariableName(name);
        doc.list.push_back(m);
    }
    void end() { doc.list.push_back(std::make_shared<Marker>(2)); }
};
}  // namespace

TEST_F(ParameterLookupTest, FullNamesAndVerdicts) {
    auto top = value("x", "1");
    group("g");
    // Shares its short name with the parameter outside the group. The two do not clash, because
    // the full names compared are "x" and "g:x".
    auto inner = value("x", "2");
    group("h");
    auto deep = value("y", "3");
    end();
    end();
    // A group without a name still adds its separator, so "z" inside it becomes ":z" and not plain
    // "z".
    group("");
    auto unnamedGroup = value("z", "4");
    end();
    auto pi = value("pi", "5");
    auto twice1 = value("d", "6");
    auto twice2 = value("d", "7");
    auto empty = value("", "8");
    doc.parameterListChanged();

    EXPECT_EQ(doc.valueForParameter("x"), 1);
    EXPECT_EQ(doc.valueForParameter("g:x"), 2);
    EXPECT_EQ(doc.valueForParameter("g:h:y"), 3);
    EXPECT_EQ(doc.valueForParameter(":z"), 4);
    EXPECT_EQ(doc.table.fullNameOfVariable(deep.get()), std::optional<std::string>("g:h:y"));
    EXPECT_EQ(pi->reasonWhyNameInvalid(), std::optional<std::string>("A reserved name"));
    EXPECT_FALSE(doc.valueForParameter("pi").has_value());
    // Neither holder of a repeated name wins: both turn invalid, and list order gives the first no
    // preference.
    for (auto& d : {twice1, twice2}) {
        EXPECT_FALSE(d->isValid());
        EXPECT_EQ(d->reasonWhyNameInvalid(), std::optional<std::string>("Name used for more than one parameter"));
    }
    EXPECT_EQ(empty->reasonWhyNameInvalid(), std::optional<std::string>("No name specified"));
    // The names come sorted by character: ":" precedes the letters, and "g:h:y" precedes "g:x"
    // because "h" is before "x". The refused "pi", both "d" and the unnamed parameter are absent.
    EXPECT_EQ(doc.listOfNumericalParameters(), (std::vector<std::string>{":z", "g:h:y", "g:x", "x"}));
    // A reserved name inside a group is a different full name.
    pi->setNameField("e");
    EXPECT_FALSE(pi->isValid());
    // With its twin gone and the list rebuilt, the remaining "d" becomes valid by itself. The
    // recorded change names just "d", since the other valid names were in the table before.
    std::erase_if(doc.list, [&](auto& v) { return v == twice2; });
    doc.parameterListChanged();
    EXPECT_TRUE(twice1->isValid());
    EXPECT_EQ(doc.lastChange.added, std::vector<std::string>{"d"});
}

TEST_F(ParameterLookupTest, EveryReservedNameIsRefusedAndItsNearMissesAreNot) {
    const std::vector<std::string> reserved{"pi",  "\u03C0", "e",   "Inf",      "inf",
                                            "\u221E", "nan",  "NaN", "\u02DA", "\u00B0"};
    // The comparison with the reserved names is exact: another letter case, a trailing blank, a
    // doubled symbol or an added digit makes an ordinary name.
    const std::vector<std::string> allowed{"Pi", "PI", "E", "INF", "nan2", "pi ", "\u03C0\u03C0", "o", "NAN"};
    std::vector<std::shared_ptr<KRParameterValue>> refused, kept;
    for (const auto& name : reserved) refused.push_back(value(name, "1"));
    // The allowed names get 2 and the reserved ones 1, so a look-up that answers 2 must have found
    // the parameter and not some other number.
    for (const auto& name : allowed) kept.push_back(value(name, "2"));
    doc.parameterListChanged();
    for (const auto& v : refused) {
        EXPECT_FALSE(v->isValid()) << v->name();
        EXPECT_EQ(v->reasonWhyNameInvalid(), std::optional<std::string>("A reserved name")) << v->name();
        EXPECT_FALSE(doc.valueForParameter(v->name()).has_value()) << v->name();
    }
    for (const auto& v : kept) {
        EXPECT_TRUE(v->isValid()) << v->name();
        EXPECT_EQ(doc.valueForParameter(v->name()), 2) << v->name();
    }
}

TEST_F(ParameterLookupTest, TextAndValuelessParameters) {
    // The text refers to something that is no known constant, so it cannot be evaluated and the
    // parameter is invalid although its name is fine.
    auto broken = value("b", "nonsense+1");
    doc.parameterListChanged();
    // An invalid parameter is not in the table.
    EXPECT_FALSE(doc.valueForParameter("b").has_value());
    EXPECT_FALSE(doc.stringForParameter("b").has_value());
    EXPECT_EQ(doc.table.parameterWithName("b"), nullptr);
}

TEST_F(ParameterLookupTest, SetByNameReachesEveryReader) {
    auto x = value("x", "1");
    group("g");
    auto gx = value("x", "1");
    end();
    doc.parameterListChanged();
    auto reader = readerOf(*x);
    auto innerReader = readerOf(*gx);
    KRDependencyBase::setShouldExpectChanges(true);
    // The match is on the short name, so "x" reaches both the outer parameter and "g:x", and the
    // result 2 counts the parameters changed. The text is an expression: "2*3" is stored and both
    // then evaluate to 6.
    EXPECT_EQ(doc.table.changeParameterWithValue("x", "2*3"), 2);
    // The switch belongs to the class and not to one object, so it is turned off again as soon as
    // the change is made.
    KRDependencyBase::setShouldExpectChanges(false);
    EXPECT_EQ(doc.valueForParameter("x"), 6);
    EXPECT_EQ(doc.valueForParameter("g:x"), 6);
    EXPECT_EQ(reader->changes, 1);
    EXPECT_EQ(innerReader->changes, 1);
    // An unknown name is no error; it just changes zero parameters.
    EXPECT_EQ(doc.table.changeParameterWithValue("missing", "1"), 0);
}

TEST_F(ParameterLookupTest, ATableDoesNotKeepParametersAlive) {
    {
        auto v = value("gone", "1");
        doc.parameterListChanged();
        // The list is emptied without a call to parameterListChanged(), so the table is not told.
        // Once v leaves the scope its last owner here is gone, and the look-ups below must yield
        // null and not a dangling pointer.
        doc.list.clear();
        v->setDocument(nullptr);
    }
    EXPECT_EQ(doc.table.parameterForFullName("gone"), nullptr);
    EXPECT_EQ(doc.table.changeParameterWithValue("gone", "2"), 0);
}
