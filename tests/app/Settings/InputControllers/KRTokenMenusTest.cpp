// The menus of token texts: the add menu with labels, variables, columns
// and other commands' labels, the token menu with number, date and text
// formats and the commands a label token can switch to, and their actions.
#include <gtest/gtest.h>

#include "tests/app/Settings/InputControllers/TokenTestSupport.h"

using namespace token_test;
using app_test::received;

namespace {

// Separators come out as "-", so one comparison with a list of strings checks the titles, their
// order and where the sections are divided.
std::vector<std::string> titles(const platform::Menu& menu) {
    std::vector<std::string> out;
    for (const auto& i : menu.items()) out.push_back(i->isSeparator() ? "-" : i->title());
    return out;
}

// Returns the first item whose title begins with the given text, case sensitive, because format
// items carry a sample after their name, as in "4 digits - 1235". Where two items share a
// beginning, the upper one wins. It returns null when nothing matches, so a test that goes
// straight on to use the result relies on the item being there.
std::shared_ptr<platform::MenuItem> find(const platform::Menu& menu, const std::string& title) {
    for (const auto& i : menu.items())
        if (!i->isSeparator() && i->title().rfind(title, 0) == 0) return i;
    return nullptr;
}

// A list entry that marks the start (type 1) or the end (type 2) of a group of variables. The
// entries between the two marks belong in the submenu named after the start mark.
class Group : public KRParameterController {
public:
    explicit Group(int type) : type_(type) {}
    int collapserType() const override { return type_; }

private:
    int type_;
};

// The list holds plot at position 0, fit at 1 and bare at 2. Positions appear in tokens as
// "Command Number", and the serial numbers expected below are 101 for plot and 102 for fit. The
// input belongs to plot, so labels of plot are its own and labels of fit are foreign.
struct Menus : GraphFixture {
    Menus() {
        plot = command("Plot", "Speed");
        // The slope tells the formats apart: 1235 with four digits, 1234.57 with two decimals, 1
        // in thousands.
        plot->values = {{"Legend", text("speed")}, {"Slope", platform::PropertyList::real(1234.5678)}};
        // The empty name between the two labels shows up as a separator in the add menu.
        plot->labelNames = {"Legend", "", "Slope"};
        fit = command("Fit", "");
        fit->values = {{"Slope", platform::PropertyList::real(2)}};
        fit->labelNames = {"Slope"};
        // This command has no label names, so the add menu does not list it.
        bare = command("Axis", "Axis");
        setList({plot, fit, bare});
        input = tokens(plot, "T");
        field = std::make_shared<platform::TokenField>();
        input->connectField(field);
    }
    // Replaces the whole content of the field with one token and asks for the menu of that token.
    // The token is then in the field; tests that go on to read it from the input call
    // commitEditing first.
    std::shared_ptr<platform::Menu> tokenMenu(const platform::PropertyList& t) {
        field->setObjectValue({t});
        return field->menuForObjectAtIndex(0);
    }
    std::shared_ptr<TestCommand> plot, fit, bare;
    std::shared_ptr<KRTokenInputController> input;
    std::shared_ptr<platform::TokenField> field;
};

}  // namespace

TEST_F(Menus, TheAddMenuListsLabelsVariablesCommandsAndCodes) {
    auto speed = doc.addNumber("speed", 2);
    auto note = doc.addText("note", "n");
    auto start = std::make_shared<Group>(1), end = std::make_shared<Group>(2);
    start->setName("Group 1");
    auto inner = doc.addNumber("inner", 1);
    // The list holds plain pointers, so the shared pointers above must live as long as the menus
    // are used. "inner" lies between the two group marks and therefore belongs in the submenu of
    // "Group 1", not at the top level.
    doc.list = {speed.get(), start.get(), inner.get(), end.get(), note.get()};
    // The animation variable is listed a second time, in a section of its own after the other
    // variables.
    doc.animation = speed.get();

    auto button = std::make_shared<KRAddTokenButton>();
    input->setTokenMenu(button);
    auto menu = button->mouseDown();
    ASSERT_TRUE(menu);
    EXPECT_EQ(titles(*menu), (std::vector<std::string>{"Legend", "-", "Slope", "-", "speed", "Group 1", "note", "-", "speed",
                                                       "-", "Fit", "-", "Formatting", "Special Characters", "Help"}));
    EXPECT_EQ(find(*menu, "note")->imageName(), "Parameter - Text small");
    // A variable group's submenu is filled when it opens.
    auto groupMenu = find(*menu, "Group 1")->submenu();
    groupMenu->open();
    EXPECT_EQ(titles(*groupMenu), std::vector<std::string>{"inner"});
    // So is a command's: its labels, tagged by position and index.
    auto fitMenu = find(*menu, "Fit")->submenu();
    // The submenu's title is the position of its command in the list, here 1 for fit.
    EXPECT_EQ(fitMenu->title(), "1");
    fitMenu->open();
    ASSERT_EQ(fitMenu->numberOfItems(), 1);
    // Position 1 and label index 0 give 1 * 10000 + 0 = 10000.
    EXPECT_EQ(fitMenu->itemAtIndex(0)->tag(), 10000);
    auto formatting = find(*menu, "Formatting")->submenu();
    EXPECT_EQ(formatting->itemAtIndex(10)->title(), "Red");
    EXPECT_EQ(formatting->itemAtIndex(10)->tag(), 10);
    // Each press builds the menu afresh.
    EXPECT_EQ(button->mouseDown()->numberOfItems(), 15);
}

// The input starts with the text piece "T", so the three choices below bring its list to four
// elements, in the order in which they were chosen.
TEST_F(Menus, ChoosingInsertsTokens) {
    auto speed = doc.addNumber("speed", 2);
    doc.list = {speed.get()};
    auto menu = input->addTokensMenu();
    menu->open();
    find(*menu, "Slope")->choose();
    auto fitMenu = find(*menu, "Fit")->submenu();
    fitMenu->open();
    fitMenu->itemAtIndex(0)->choose();
    find(*menu, "speed")->choose();
    EXPECT_EQ(doc.undo.undoActionName(), "Select Parameter");
    const auto& list = input->tokensToReturn();
    ASSERT_EQ(list.size(), 4u);
    // A label of the input's own command gets the "Inside the command" mark, along with the
    // position and serial number of that command.
    EXPECT_EQ(list[1], token({{"Label", text("Slope")}, {"Command Number", integer(0)}, {"Digits", integer(4)},
                              {"Serial Number", integer(101)}, {"Inside the command", text("YES")}}));
    // The same label taken from fit names position 1 and serial number 102 and has no inside mark.
    EXPECT_EQ(list[2], token({{"Label", text("Slope")}, {"Command Number", integer(1)}, {"Digits", integer(4)},
                              {"Serial Number", integer(102)}}));
    EXPECT_EQ(list[3], token({{"Parameter", text("speed")}, {"Digits", integer(4)}, {"Label", text("speed")}}));
    // The rendered pieces are "T", 1235 for 1234.5678 at four digits, 2 for the slope of fit and 2
    // for the variable, which join to "T123522".
    EXPECT_EQ(input->stringValue(), "T1235" "2" "2");

    // An item made by hand stands for a menu left over from before the variable was taken out of
    // the list. The variable itself is still held by the local pointer, so only its absence from
    // the list is tested: the choice must report this and insert nothing.
    auto stray = platform::MenuItem::create("gone");
    stray->setRepresentedObject(static_cast<KRVariable*>(speed.get()));
    doc.list.clear();
    stray->setTarget(input.get());
    stray->setAction("selectParameterVariable:");
    stray->choose();
    EXPECT_TRUE(received("Could not find a parameter"));
    EXPECT_EQ(input->tokensToReturn().size(), 4u);
}

TEST_F(Menus, ATextColumnOffersTheTableColumns) {
    ColumnTable& table = doc.columns;
    // Positions count every entry, group marks included: Row 0, Name 1, Set 2, Inside 3, the end
    // mark 4, Day 5, Mass 6. The numbers expected below follow from this order.
    table.add("Row", 1);
    table.add("Name", 11, TestColumn::Kind::Text);
    table.add("Set", 20, TestColumn::Kind::GroupStart);
    table.add("Inside", 21);
    // The end mark closes the group, which brings Mass back to the top level of the menu.
    table.add("", 22, TestColumn::Kind::GroupEnd);
    table.add("Day", 13, TestColumn::Kind::Date);
    table.add("Mass", 12);
    app_test::TestOwner owner;
    // An owner that is itself a column, with a serial number that no column of the table has.
    struct ColumnOwner : app_test::TestOwner, KRColumnLink {
        std::string name() const override { return "Text"; }
        int64_t columnSerialNumber() const override { return 500; }
    };
    auto column = std::make_shared<ColumnOwner>();
    column->setDocument(&doc);
    doc.current = nullptr;
    auto text_input = std::make_shared<KRTokenInputController>();
    column->connectWithName(text_input, "Expression");
    auto menu = text_input->addTokensMenu();
    menu->open();
    // Row and Day are not offered, and Inside appears only in the submenu of its group.
    EXPECT_EQ(titles(*menu), (std::vector<std::string>{"Name", "Set", "Mass", "-", "Formatting", "Special Characters",
                                                       "Help"}));
    auto set = find(*menu, "Set")->submenu();
    // "Col" is followed by the position of the group's start mark, 2.
    EXPECT_EQ(set->title(), "Col2");
    set->open();
    EXPECT_EQ(titles(*set), std::vector<std::string>{"Inside"});
    set->itemAtIndex(0)->choose();
    // The token keeps the column's name, its position 3 and its serial number 21, and gets four
    // digits like the number labels.
    EXPECT_EQ(text_input->tokensToReturn(), platform::PropertyList::Array{token({{"Column Name", text("Inside")},
                                                                       {"Column", integer(3)},
                                                                       {"Column Serial", integer(21)},
                                                                       {"Digits", integer(4)}})});
    EXPECT_EQ(doc.undo.undoActionName(), "Select Column");
    text_input->setDocument(nullptr);
    column->setDocument(nullptr);
}

TEST_F(Menus, NumberFormatsOfAToken) {
    auto menu = tokenMenu(token({{"Label", text("Slope")}, {"Command Number", integer(0)}, {"Digits", integer(4)}}));
    ASSERT_TRUE(menu);
    EXPECT_EQ(find(*menu, "Use function...")->action(), "changeNumberMapping:");
    EXPECT_EQ(find(*menu, "4 digits")->title(), "4 digits - 1235");
    EXPECT_EQ(find(*menu, "4 digits")->state(), platform::MenuItem::kOn);
    EXPECT_EQ(find(*menu, "2 decimals")->title(), "2 decimals - 1234.57");
    EXPECT_EQ(find(*menu, "Separate thousands & fraction")->title(), "Separate thousands & fraction - 1,234.57");
    // 1234.5678 / 1000 is about 1.23, shown without a fraction as 1.
    EXPECT_EQ(find(*menu, "In thousands")->title(), "In thousands - 1");
    EXPECT_TRUE(find(*menu, "Coming from \"Speed\""));
    EXPECT_TRUE(find(*menu, "Switch Command"));

    // Scientific 3 digits replaces a fixed format and the skipped leading zero.
    menu = tokenMenu(token({{"Label", text("Slope")}, {"Command Number", integer(0)}, {"Digits", integer(2)},
                            {"Fixed", yes()}, {"Skip Leading Zero", yes()}}));
    // "Fixed" makes "Digits" count decimals, so the checked item is "2 decimals" and not a
    // two-digit format.
    EXPECT_EQ(find(*menu, "2 decimals")->state(), platform::MenuItem::kOn);
    // The token already skips the leading zero, so this item now carries the action that brings
    // the zero back.
    EXPECT_EQ(find(*menu, "No Leading Zero")->action(), "includeLeadingZero:");
    find(*menu, "Scientific 3 digits")->choose();
    // The choice changed the token in the field; committing hands it to the input. On the way the
    // token also gains the inside mark and serial number 101, which the one made above did not
    // have.
    input->commitEditing();
    EXPECT_EQ(input->tokensToReturn(),
              platform::PropertyList::Array{token({{"Label", text("Slope")}, {"Command Number", integer(0)}, {"Digits", integer(3)},
                                         {"Scientific", yes()}, {"Inside the command", text("YES")},
                                         {"Serial Number", integer(101)}})});
    EXPECT_EQ(input->stringValue(), "1.23\u00D710^{3}");

    // "In thousands" leaves only its own currency key.
    menu = tokenMenu(token({{"Label", text("Slope")}, {"Command Number", integer(0)}, {"Currency", yes()},
                            {"Thousands", yes()}, {"Cents", yes()}}));
    EXPECT_EQ(find(*menu, "Separate thousands & fraction")->state(), platform::MenuItem::kOn);
    find(*menu, "In thousands")->choose();
    // Read from the field because nothing is committed here, so the keys are seen just as the menu
    // action left them.
    const platform::PropertyList& changed = field->objectValue()[0];
    EXPECT_TRUE(changed.contains("Currency"));
    EXPECT_TRUE(changed.contains("Only Thousands"));
    for (const char* gone : {"Thousands", "Cents", "Only Millions", "Digits"}) EXPECT_FALSE(changed.contains(gone)) << gone;
}

TEST_F(Menus, DateFormatsOfATokenAndOfAColumn) {
    // The value counts seconds from the start of 1970: this one is 13:05:09 UTC on Sunday, 1 April
    // 2007.
    plot->values["When"] = platform::PropertyList::real(1175432709.25);
    // Being named in this set makes the label a date, so its token menu offers date formats.
    plot->dates.insert("When");
    auto menu = tokenMenu(token({{"Label", text("When")}, {"Command Number", integer(0)}}));
    // The search text runs up to the " - " before the sample, so a longer format that begins with
    // the same letters would not match.
    EXPECT_EQ(find(*menu, "yyyy/M/d - ")->title(), "yyyy/M/d - 2007/4/1");
    EXPECT_EQ(find(*menu, "yyyy/M/d - ")->state(), platform::MenuItem::kOn);  // no "Date Format": tag 2
    EXPECT_EQ(find(*menu, "Long day name")->title(), "Long day name - Sunday");
    find(*menu, "Mon d")->choose();
    EXPECT_EQ(KRTokens::integer(field->objectValue()[0], "Date Format"), 19);

    ColumnTable& table = doc.columns;
    auto day = table.add("Day", 13, TestColumn::Kind::Date);
    // The first row has no value, so the sample has to come from the second, where 0 seconds is
    // 1970/1/1.
    day->values = {std::nullopt, 0.0};
    day->texts = {"", "1970"};
    // This owner answers the question for a column by serial number, which is how the input gets
    // from "Column Serial" 13 in the token to the Day column.
    struct ColumnOwner : app_test::TestOwner, KRColumnLink {
        explicit ColumnOwner(ColumnTable& t) : table(t) {}
        std::string name() const override { return "Text"; }
        int64_t columnSerialNumber() const override { return 500; }
        bool answers(KROwnerQuestion q) const override { return q == KROwnerQuestion::ColumnForSerialNumber; }
        KRColumnLink* columnForSerialNumber(int64_t s) override { return table.columnWithSerialNumber(s); }
        ColumnTable& table;
    };
    auto column = std::make_shared<ColumnOwner>(table);
    column->setDocument(&doc);
    auto text_input = std::make_shared<KRTokenInputController>();
    column->connectWithName(text_input, "Expression");
    auto columnField = std::make_shared<platform::TokenField>();
    text_input->connectField(columnField);
    columnField->setObjectValue({token({{"Column", integer(0)}, {"Column Serial", integer(13)}, {"Column Name", text("Day")}})});
    menu = columnField->menuForObjectAtIndex(0);
    EXPECT_EQ(find(*menu, "String from Column")->state(), platform::MenuItem::kOn);
    EXPECT_EQ(find(*menu, "yyyy/M/d - ")->title(), "yyyy/M/d - 1970/1/1");  // the first row with a value
    // A column token without "Date Format" shows the column's own text, so no date format may be
    // checked. A label token without that key counts as tag 2 instead, as seen above.
    for (const auto& i : menu->items()) {
        if (i->action() == "setDateFormat:") {
            EXPECT_EQ(i->state(), platform::MenuItem::kOff) << i->title();
        }
    }
    EXPECT_TRUE(find(*menu, "Select column in list"));
    find(*menu, "Select column in list")->choose();
    EXPECT_EQ(table.selected, day.get());
    text_input->setDocument(nullptr);
    column->setDocument(nullptr);
}

TEST_F(Menus, SwitchCommandOffersCommandsWithTheSameLabel) {
    auto a = command("Plot", "A"), start = command("Group", "Set"), b = command("Plot", "B"),
         stop = command("Group", ""), c = command("Plot", std::string(120, 'c'));
    // Here the group marks are commands: type 1 opens the group "Set" and type 2 closes it. The
    // positions are A 0, the start mark 1, B 2, the end mark 3 and the long name 4.
    start->collapser = 1;
    stop->collapser = 2;
    for (auto& p : {a, b}) p->labelNames = {"X"};
    setList({a, start, b, stop, c});
    auto in_a = tokens(a, "<Label>X</Label>");
    in_a->setTokens({token({{"Label", text("X")}, {"Command Number", integer(0)}})});
    auto a_field = std::make_shared<platform::TokenField>();
    in_a->connectField(a_field);
    // Asks for the menu anew at each call, so a change to the label names or to the token shows in
    // the next submenu.
    auto switching = [&] { return find(*a_field->menuForObjectAtIndex(0), "Switch Command")->submenu(); };
    auto sub = switching();
    ASSERT_EQ(titles(*sub), (std::vector<std::string>{"A", "Set"}));
    // The input's own command is tagged -2, not with its position 0, and is checked although the
    // token names it by number.
    EXPECT_EQ(sub->itemAtIndex(0)->tag(), -2);
    EXPECT_EQ(sub->itemAtIndex(0)->state(), platform::MenuItem::kOn);
    EXPECT_EQ(titles(*sub->itemAtIndex(1)->submenu()), std::vector<std::string>{"B"});
    // Until now the last command had no label "X" and was left out; with it the command appears,
    // its name uncut in this menu.
    c->labelNames = {"X"};
    EXPECT_EQ(titles(*switching()), (std::vector<std::string>{"A", "Set", std::string(120, 'c')}));

    // Switching names the other command at once.
    switching()->itemAtIndex(1)->submenu()->itemAtIndex(0)->choose();
    // B is at position 2 because the start mark of the group takes position 1.
    EXPECT_EQ(KRTokens::integer(in_a->tokensToReturn()[0], "Command Number"), 2);
    EXPECT_EQ(doc.undo.undoActionName(), "String Change");

    // Long names are cut in the add menu.
    auto menu = in_a->addTokensMenu();
    menu->open();
    // After 90 letters the search text demands dots, so the uncut name of 120 letters would not be
    // found.
    EXPECT_TRUE(find(*menu, std::string(90, 'c') + "..."));
}

TEST_F(Menus, TheMappingWindowSetsAndClearsTheMap) {
    auto menu = tokenMenu(token({{"Label", text("Slope")}, {"Command Number", integer(0)}, {"Digits", integer(4)}}));
    // The input must hold the token before the window changes its map, since the results below are
    // read from the input. The menu is then requested again for the committed token.
    input->commitEditing();
    menu = tokenMenu(input->tokensToReturn()[0]);
    find(*menu, "Use function...")->choose();
    ASSERT_TRUE(input->mappingWindowIsOpen());
    platform::TextField* expression = input->mappingExpressionField();
    // A token without a "Map" shows the identity, x.
    EXPECT_EQ(expression->stringValue(), "x");
    size_t steps = doc.undo.undoCount();
    expression->enter("x/1000");
    // 1234.5678 / 1000 = 1.2345678, which four digits round to 1.235: the map is applied before
    // the number format.
    EXPECT_EQ(input->stringValue(), "1.235");
    EXPECT_EQ(doc.undo.undoCount(), steps + 1);
    expression->enter("x/1000");  // the same map: nothing recorded
    EXPECT_EQ(doc.undo.undoCount(), steps + 1);
    expression->enter("");  // empty means x: the map goes
    EXPECT_FALSE(input->tokensToReturn()[0].contains("Map"));
    EXPECT_EQ(input->stringValue(), "1235");
    // Losing the keyboard focus closes the mapping window.
    input->windowDidResignKey();
    EXPECT_FALSE(input->mappingWindowIsOpen());
}
