// Rendering token texts: label values of the owner and of other commands,
// document variables, columns of a text-expression column's row, number,
// currency and date formats, maps, and the marked texts of what cannot be
// found.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Settings/InputControllers/KRTokenNames.h"
#include "tests/app/Settings/InputControllers/TokenTestSupport.h"

using namespace token_test;

namespace {

// A text-expression column as the token input sees it: it owns the input,
// renders rows and finds the columns of its table by identity.
class ExpressionColumn : public KRDependencyBase, public KRInputOwner, public KRColumnLink {
public:
    explicit ExpressionColumn(ColumnTable& table) : table_(table) {}
    std::string className() const override { return "ExpressionColumn"; }
    std::string name() const override { return "Joined"; }
    int64_t columnSerialNumber() const override { return 900; }
    bool isStringColumn() const override { return true; }
    bool isNumberColumn() const override { return false; }
    // RecordUndo is answered along with the column lookup. This class derives from the plain
    // dependency base and not from the test owner, so it names each question it supports itself.
    bool answers(KROwnerQuestion q) const override {
        return q == KROwnerQuestion::ColumnForSerialNumber || q == KROwnerQuestion::RecordUndo;
    }
    KRColumnLink* columnForSerialNumber(int64_t serial) override { return table_.columnWithSerialNumber(serial); }

private:
    ColumnTable& table_;
};

// Two commands that both have a "Slope", 3.14159 and 0.5, so the result shows which of them a
// token read. The plot at position 0 owns the inputs made by render(), and the fit is at position
// 1.
struct Rendering : GraphFixture {
    Rendering() {
        plot = command("Plot", "Speed");
        other = command("Fit", "Line fit");
        setList({plot, other});
        plot->values = {{"Slope", platform::PropertyList::real(3.14159)}, {"Name", text("x_1^2")}, {"Big", platform::PropertyList::real(-12345.678)}};
        other->values = {{"Slope", platform::PropertyList::real(0.5)}};
    }
    // Sends the tokens through a fresh input owned by the plot and returns its text. The counter
    // gives the inputs the names T1, T2 and so on, so no two calls connect under the same name.
    std::string render(const platform::PropertyList::Array& list) {
        auto input = std::make_shared<KRTokenInputController>();
        plot->connectWithName(input, "T" + std::to_string(++made));
        input->setTokens(list);
        return input->stringValue();
    }
    std::shared_ptr<TestCommand> plot, other;
    int made = 0;
};

}  // namespace

TEST_F(Rendering, LabelValuesOfTheOwnerAndOfOtherCommands) {
    // Some of the results, worked out: "2*x" maps 3.14159 to 6.28318, which is 6.28 at 3 digits.
    // "x+y" and "y" are refused because x is the only variable a map may use, while "sqrt(x-10)"
    // is a valid map whose value is not a number. -12345.678 in thousands is -12.3, shown as -12.
    // Command Number -1 marks a lost reference and gives "?", but 7 lies past the two commands and
    // gives the red "Unknown". Currency keeps the plain hyphen where the scientific form has a
    // true minus sign.
    struct Case {
        platform::PropertyList token;
        const char* rendered;
    } cases[] = {
        {token({{"Label", text("Slope")}}), "3.142"},  // no "Digits": 4 significant digits
        {token({{"Label", text("Slope")}, {"Digits", integer(2)}, {"Fixed", yes()}}), "3.14"},
        {token({{"Label", text("Big")}, {"Digits", integer(3)}, {"Scientific", yes()}}), "\u22121.23\u00D710^{4}"},
        {token({{"Label", text("Slope")}, {"Map", text("2*x")}, {"Digits", integer(3)}}), "6.28"},
        {token({{"Label", text("Slope")}, {"Map", text("x+y")}}), "{\\red invalid map (x+y)}"},
        {token({{"Label", text("Slope")}, {"Map", text("y")}}), "{\\red invalid map (y)}"},
        {token({{"Label", text("Slope")}, {"Map", text("sqrt(x-10)")}}), "NaN"},
        {token({{"Label", text("Big")}, {"Currency", yes()}, {"Thousands", yes()}}), "-12,346"},
        {token({{"Label", text("Big")}, {"Currency", yes()}, {"Thousands", yes()}, {"Cents", yes()}}), "-12,345.68"},
        {token({{"Label", text("Big")}, {"Currency", yes()}, {"Only Thousands", yes()}}), "-12"},
        {token({{"Label", text("Name")}}), "x_1^2"},
        {token({{"Label", text("Name")}, {"Text Expression", text("Ignore _ and ^")}}), "x\\_1\\^2"},
        {token({{"Label", text("Missing")}}), "{\\red Unknown}"},
        {token({{"Label", text("Slope")}, {"Command Number", integer(1)}}), "0.5"},
        {token({{"Label", text("Slope")}, {"Command Number", integer(-1)}}), "?"},
        {token({{"Label", text("Slope")}, {"Command Number", integer(7)}}), "{\\red Unknown}"},
    };
    // The text is rendered a second time only when the comparison fails, to put it in the message.
    for (const auto& c : cases) EXPECT_EQ(render({c.token}), c.rendered) << render({c.token});
}

TEST_F(Rendering, StyleSeparatorsReachEveryFormat) {
    style->setDecimalTag(2);  // decimal comma, "." between thousands
    // The same value as "3.14" above. Only the style has changed, so the separator comes from the
    // graph and not from the token.
    EXPECT_EQ(render({token({{"Label", text("Slope")}, {"Digits", integer(2)}, {"Fixed", yes()}})}), "3,14");
    EXPECT_EQ(render({text("a = "), token({{"Label", text("Slope")}, {"Digits", integer(2)}, {"Fixed", yes()}}), text(" m")}),
              "a = 3,14 m");
    // Both separators trade places: "." now groups the thousands and "," starts the cents.
    EXPECT_EQ(render({token({{"Label", text("Big")}, {"Currency", yes()}, {"Thousands", yes()}, {"Cents", yes()}})}),
              "-12.345,68");
    // Without "Thousands" no grouping appears, so the comma here is the decimal one alone. The
    // minus is the typographic sign, unlike in the currency form above.
    EXPECT_EQ(render({token({{"Label", text("Big")}, {"Digits", integer(2)}, {"Fixed", yes()}})}), "\u221212345,68");
}

TEST_F(Rendering, DocumentVariables) {
    doc.addNumber("speed", 2.5);
    doc.addText("title", "Run_1");
    // Seconds since 1970 in GMT, with a quarter second at the end. The number becomes a date only
    // through the kind set on the next line.
    auto when = doc.addNumber("when", 1175432709.25);
    when->kind = app_test::TestParameter::Kind::Date;
    doc.addNumber("other", 0)->kind = app_test::TestParameter::Kind::Other;
    // Builds the token for a variable with 4 digits. The extra entries are set last, so they would
    // replace a basic entry of the same name.
    auto parameter = [](const char* name, std::initializer_list<std::pair<const char*, platform::PropertyList>> more = {}) {
        platform::PropertyList t = token({{"Parameter", text(name)}, {"Label", text(name)}, {"Digits", integer(4)}});
        for (const auto& [k, v] : more) t.set(k, v);
        return t;
    };
    // The kind of the variable decides which entries count: "Map" and "Digits" for a number, "Text
    // Expression" for a text, "Date Format" for a date. A kind outside these gives a plain message
    // in place of a value.
    EXPECT_EQ(render({parameter("speed")}), "2.5");
    EXPECT_EQ(render({parameter("speed", {{"Map", text("x*4")}})}), "10");
    EXPECT_EQ(render({parameter("title")}), "Run_1");
    EXPECT_EQ(render({parameter("title", {{"Text Expression", text("Ignore _ and ^")}})}), "Run\\_1");
    EXPECT_EQ(render({parameter("when", {{"Date Format", integer(27)}})}), "2007-04-01");
    EXPECT_EQ(render({parameter("other")}), "Unsupported type");
    // A variable that does not exist gives "(Missing)" without red markup, and the typed text
    // before it is kept.
    EXPECT_EQ(render({text("v="), parameter("gone")}), "v=(Missing)");
}

TEST_F(Rendering, DateLabelsInTwoLanguages) {
    plot->values["When"] = platform::PropertyList::real(1175432709.25);  // 2007-04-01 13:05:09.25 GMT, a Sunday
    // Marks the label as a date. The stored value stays a plain number of seconds, and the plot
    // tells the input to treat it as a point in time.
    plot->dates.insert("When");
    // One row holds a format tag and the text expected in English and in German. Only tags that
    // write a short month name or a weekday differ, 18 to 20 and 28 to 29, since "April" is
    // spelled alike in both languages.
    struct Case {
        int tag;
        const char* english;
        const char* german;
    } cases[] = {
        {2, "2007/4/1", "2007/4/1"},          {3, "2007/4", "2007/4"},
        {4, "4/1", "4/1"},                    {5, "1/4", "1/4"},
        {6, "2007/4/1 13:05", "2007/4/1 13:05"}, {7, "2007/4/1 13:05:09", "2007/4/1 13:05:09"},
        {8, "4/1 13:05:09", "4/1 13:05:09"},  {9, "1/4 13:05:09", "1/4 13:05:09"},
        {10, "13:05", "13:05"},               {11, "13:05:09", "13:05:09"},
        {12, "4/1 2007", "4/1 2007"},         {13, "1/4 2007", "1/4 2007"},
        {14, "2007", "2007"},                 {15, "07", "07"},
        {16, "4", "4"},                       {17, "1", "1"},
        {18, "Apr", "Apr."},                  {19, "Apr 1", "Apr. 1"},
        {20, "1 Apr", "1 Apr."},              {21, "April 1", "April 1"},
        {22, "1 April", "1 April"},           {23, "April", "April"},
        {24, "13:05:09.250", "13:05:09.250"}, {25, "04", "04"},
        {26, "01", "01"},                     {27, "2007-04-01", "2007-04-01"},
        {28, "Sun", "So."},                   {29, "Sunday", "Sonntag"},
        // No tag, or one outside 2 to 29: the first pattern.
        {1, "2007/4/1", "2007/4/1"},          {99, "2007/4/1", "2007/4/1"},
    };
    // 1 is compared with the English texts and 2 with the German ones. The language belongs to the
    // graph's style, so the same tokens are used for both passes.
    for (int language : {1, 2}) {
        style->setLanguage(language);
        for (const auto& c : cases)
            EXPECT_EQ(render({token({{"Label", text("When")}, {"Date Format", integer(c.tag)}})}),
                      language == 1 ? c.english : c.german)
                << "tag " << c.tag << " language " << language;
        // A date token without "Date Format" falls back to the first pattern in both languages.
        EXPECT_EQ(render({token({{"Label", text("When")}})}), "2007/4/1");
    }
}

TEST_F(Rendering, ColumnsOfATextExpressionRow) {
    ColumnTable& table = doc.columns;
    // Positions 0 to 3, with serial numbers 1, 11, 12 and 13. The tokens below carry both a
    // position and a serial number, and the row values are found by the serial number.
    table.add("Row", 1);
    table.add("Name", 11, TestColumn::Kind::Text);
    table.add("Weight", 12);
    table.add("Day", 13, TestColumn::Kind::Date);
    auto column = std::make_shared<ExpressionColumn>(table);
    column->setDocument(&doc);
    // The name "c" matches no column in the table, so a correct result can't have come from the
    // name. Leaving the serial number out makes a token that refers to nothing.
    auto column_token = [](int64_t position, std::optional<int64_t> serial,
                           std::initializer_list<std::pair<const char*, platform::PropertyList>> more = {}) {
        platform::PropertyList t = token({{"Column", integer(position)}, {"Column Name", text("c")}});
        if (serial) t.set("Column Serial", integer(*serial));
        for (const auto& [k, v] : more) t.set(k, v);
        return t;
    };
    // Weight and Day each appear twice, once with a format and once to be shown as typed. The last
    // token has position -1 and no serial number, which must give the red question mark.
    platform::PropertyList::Array list = {column_token(1, 11), text(": "), column_token(2, 12, {{"Digits", integer(3)}}),
                                text(" kg on "), column_token(3, 13, {{"Date Format", integer(4)}}), text(" / "),
                                column_token(3, 13), text(" / "), column_token(2, 12, {{"No Format", text("YES")}}),
                                text(" "), column_token(-1, std::nullopt)};
    platform::PropertyList constants = platform::PropertyList::dictionary(), strings = platform::PropertyList::dictionary();
    // Columns 12 and 13 have both a number and a typed string, and the token picks between them.
    // With "Digits" 3 the weight becomes 71.3 from the number, and with "No Format" it is the
    // string "71.256 (typed)". The day is formatted only where a "Date Format" is given, and
    // otherwise appears as "1 Apr 07".
    constants.set("12", platform::PropertyList::real(71.256));
    constants.set("13", platform::PropertyList::real(1175432709.25));
    strings.set("11", text("Ann"));
    strings.set("12", text("71.256 (typed)"));
    strings.set("13", text("1 Apr 07"));
    EXPECT_EQ(KRTokenInputController::computeStringWithTokens(list, &constants, &strings, nullptr, column.get(), &doc),
              "Ann: 71.3 kg on 4/1 / 1 Apr 07 / 71.256 (typed) {\\red ?}");
    // Without a graph of its own a column renders with the first graph's style.
    style->setDecimalTag(2);
    // list[2] is the weight with 3 digits, so 71.256 gives "71,3" with the decimal comma.
    EXPECT_EQ(KRTokenInputController::computeStringWithTokens({list[2]}, &constants, &strings, nullptr, column.get(), &doc),
              "71,3");
    column->setDocument(nullptr);
}

TEST_F(Rendering, PlainTextFormForTheStreamedSet) {
    doc.addNumber("speed", 2.5);
    // Set before the input is made, so the two forms compared below differ by their own rules and
    // not by a change of style between them.
    style->setDecimalTag(2);
    auto input = tokens(plot, "v <Label>Slope</Label> of <Parameter>speed</Parameter> <Label>Nope</Label>");
    // Label values keep the formatter's own separators; a parameter gives its name.
    EXPECT_EQ(input->xmlForm(), "v 3.142 of speed {\\red Unknown}");
    // The displayed text follows the style for both numbers and shows the variable's value, where
    // the plain form has 3.142 and the name "speed". A label that is not found looks the same in
    // both forms.
    EXPECT_EQ(input->stringValue(), "v 3,142 of 2,5 {\\red Unknown}");
    // The rendered text is kept by the input, here the one that stringValue() has just returned.
    EXPECT_EQ(*input->lastString(), "v 3,142 of 2,5 {\\red Unknown}");
}

TEST(TokenFormats, FixedSeparatorsByCommaFlag) {
    // These calls need no input, graph or document. The separators depend on the flag alone, and
    // the token holds only format entries.
    platform::PropertyList money = token({{"Currency", yes()}, {"Thousands", yes()}, {"Cents", yes()}});
    EXPECT_EQ(KRTokenInputController::formatNumberBasedOnDecimalSeparatorIsComma(1234.5, money, true), "1.234,50");
    EXPECT_EQ(KRTokenInputController::formatNumberBasedOnDecimalSeparatorIsComma(1234.5, money, false), "1,234.50");
    platform::PropertyList fixed = token({{"Digits", integer(1)}, {"Fixed", yes()}, {"Skip Leading Zero", yes()}});
    // 0.25 lies exactly halfway between 0.2 and 0.3 and is rounded away from zero, where rounding
    // to even would give ".2". The zero before the separator is then left out.
    EXPECT_EQ(KRTokenInputController::formatNumberBasedOnDecimalSeparatorIsComma(0.25, fixed, true), ",3");
    EXPECT_EQ(KRTokenInputController::formatNumberBasedOnDecimalSeparatorIsComma(0.25, fixed, false), ".3");
}

TEST(TokenFormats, MapsAreExpressionsInXAlone) {
    // A token without a map returns the value unchanged.
    EXPECT_EQ(KRTokenInputController::mapValueBasedOn(3, token({})), 3.0);
    EXPECT_EQ(KRTokenInputController::mapValueBasedOn(3, token({{"Map", text("x^2+1")}})), 10.0);
    // The constant pi may be used, as long as x appears as well.
    EXPECT_EQ(KRTokenInputController::mapValueBasedOn(3, token({{"Map", text("pi*0+x")}})), 3.0);
    // No value comes back for a map that can't be used: one without x, one with another name in
    // it, one that does not parse, and one that calls an unknown function.
    for (const char* bad : {"2", "x*y", "a", "(", "f(x)"})
        EXPECT_EQ(KRTokenInputController::mapValueBasedOn(3, token({{"Map", text(bad)}})), std::nullopt) << bad;
    // A usable map outside its domain does return a value, and that value is NaN. Callers
    // therefore have two cases to tell apart, no value and not a number.
    EXPECT_TRUE(std::isnan(*KRTokenInputController::mapValueBasedOn(-1, token({{"Map", text("log(x)")}}))));
}

// A label that names a column is drawn as typed: the token made for it from
// markup or from the menu carries "Ignore _ and ^", so the name's "_" and
// "^" reach the typesetter escaped; a label that is not a name (a fit's
// formula) keeps its markup, and so does the user's own text around it.
TEST_F(Rendering, NamesOfColumnsAreDrawnAsTypedAndOtherLabelsKeepTheirMarkup) {
    // The first two labels name columns or groups and hold "_" or "^" as part of the name.
    // "Display" holds a formula, where "^" has to stay markup for the raised 2.
    plot->values["Y Label"] = text("od600_wt");
    plot->values["X Group"] = text("coal^2");
    plot->values["Display"] = text("y = x^2");
    struct Case {
        const char* markup;
        const char* rendered;
    } cases[] = {
        {"<Label>Y Label</Label>", "od600\\_wt"},
        {"<Label>X Group</Label>", "coal\\^2"},
        {"<Label>Display</Label>", "y = x^2"},
        {"x_1 of <Label>Y Label</Label>", "x_1 of od600\\_wt"},
    };
    for (const auto& c : cases) {
        // The tokens are made from the markup first and rendered separately afterwards, because
        // the flag that escapes the name is added when the token is made.
        const auto list = KRTokenInputController::tokenizeUsedInsideInInit(c.markup, plot.get(), true);
        EXPECT_EQ(render(list), c.rendered) << c.markup;
    }
    // The user may untick it: a stored token without it is typeset.
    EXPECT_EQ(render({token({{"Label", text("Y Label")}})}), "od600_wt");
}

TEST(TokenNames, TheLabelsThatNameColumns) {
    for (const char* name : {"X Label", "Theta Label", "Y Group", "Values Group", "Y Group Parent", "Values", "Labels",
                             "Column Name", "Date", "X1"})
        EXPECT_TRUE(KRTokenNames::labelIsAName(name)) << name;
    // The words "Label" and "Group" alone do not count, nor does an empty label. They need
    // something in front of them, as in "X Label" or "Y Group".
    for (const char* other : {"Display", "Function", "X String", "Slope", "Label", "Group", ""})
        EXPECT_FALSE(KRTokenNames::labelIsAName(other)) << other;
}
