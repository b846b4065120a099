// The add menu (labels, variables, columns, commands' labels, typesetter
// codes) and the token menu (number, date and text formats, the map, the
// command a label token names), with the actions behind their items.
#include <cstdio>

#include "app/Settings/InputControllers/KRGraphLink.h"
#include "app/Settings/InputControllers/KRCommandLink.h"
#include "app/Settings/InputControllers/KRStyleInputSource.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRTokenNames.h"
#include "app/Foundation/Utilities/KRDateConverters.h"
#include "app/Settings/InputControllers/KRVariableLink.h"
#include "platform/SystemLog/SystemLog.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Inputs/VQCurrencyFormatter.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using namespace KRTokenKey;
using KRTokens::has;
using KRTokens::integer;
using KRTokens::setInteger;
using KRTokens::text;

namespace {

// Names longer than 100 characters are cut to 90 and "...".
std::string cutName(const std::string& name) {
    // The limit applies to the whole name and the cut leaves less than the limit: a name of 100
    // passes unchanged, while one of 101 comes back as 90 characters plus three dots, 93 in all.
    // Length and cut both go through TokenField, not through the size of the std::string, so the
    // two must go on using the same measure.
    if (platform::TokenField::lengthOf(platform::PropertyList::string(name)) <= 100) return name;
    return platform::TokenField::substring(name, 0, 90) + "...";
}

// An empty action leaves the item without one, which is how the items that merely carry a submenu
// are made. The tag is the number that performMenuAction later hands to the chosen action, so its
// meaning depends on the action: a position, an index, a digit count or a format number.
std::shared_ptr<platform::MenuItem> item(const std::string& title, const std::string& action, int tag,
                               KRTokenInputController* target) {
    auto i = platform::MenuItem::create(title, tag);
    if (!action.empty()) i->setAction(action);
    i->setTarget(target);
    return i;
}

// An empty menu gets no separator, so a menu can't begin with one, and a section that added
// nothing doesn't leave two in a row.
void addSeparatorUnlessLast(platform::Menu& menu) {
    if (menu.numberOfItems() > 0 && !menu.items().back()->isSeparator()) menu.addItem(platform::MenuItem::separatorItem());
}

// Takes away one separator at most. Callers that could leave two at the end have to prevent that
// with addSeparatorUnlessLast.
void removeTrailingSeparator(platform::Menu& menu) {
    if (menu.numberOfItems() > 0 && menu.items().back()->isSeparator()) menu.removeItemAtIndex(menu.numberOfItems() - 1);
}

// A whole number written with nothing else; none otherwise.
std::optional<int64_t> wholeNumber(const std::string& s) {
    // Nine digits at most keep the result within 999999999, which also fits an int. A sign, a
    // space or a tenth digit makes the text a plain title rather than a number.
    if (s.empty() || s.size() > 9) return std::nullopt;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Fills the first "%@" and no other, and puts the sample in literally. A format without the mark
// comes back unchanged.
std::string withSample(const std::string& format, const std::string& sample) {
    std::string out = format;
    size_t at = out.find("%@");
    if (at != std::string::npos) out.replace(at, 2, sample);
    return out;
}

// The position after the end marker of the group starting at `start`, walking
// positions through `typeAt` (collapser types); `count` when it has none.
template <class TypeAt>
int64_t afterGroup(int64_t start, int64_t count, TypeAt typeAt) {
    // The marker at start is not counted, so the first end marker met at depth 0 is its own. With
    // types 1, 0, 1, 2, 2 at positions 3 to 7 and start 3, position 5 raises the depth to 1,
    // position 6 brings it back to 0, and position 7 closes the group, giving 8.
    int depth = 0;
    for (int64_t p = start + 1; p < count; ++p) {
        int t = typeAt(p);
        if (t == 1) ++depth;
        if (t == 2) {
            if (depth == 0) return p + 1;
            --depth;
        }
    }
    return count;
}

}  // namespace

// ---- Style of the graph -----------------------------------------------------------

std::string KRTokenInputController::styleDecimalSeparator() {
    // Outside a drawing, or in a graph with no style source, the three style getters fall back to
    // ".", "," and language 0, so the format menus can build their samples without a graph.
    KRGraphLink* graph = insideDrawing();
    KRStyleInputSource* style = graph ? graph->styleInputSource() : nullptr;
    return style ? style->decimalSeparator() : ".";
}

std::string KRTokenInputController::styleThousandsSeparator() {
    KRGraphLink* graph = insideDrawing();
    KRStyleInputSource* style = graph ? graph->styleInputSource() : nullptr;
    return style ? style->thousandsSeparator() : ",";
}

int64_t KRTokenInputController::styleLanguage() {
    KRGraphLink* graph = insideDrawing();
    KRStyleInputSource* style = graph ? graph->styleInputSource() : nullptr;
    return style ? style->language() : 0;
}

std::string KRTokenInputController::imageForType(const std::string& type) {
    // The type is used directly as the image's file name, with "Open" as the one exception.
    return (type == "Open" ? std::string("Collapser Command Open Big") : type) + ".pdf";
}

// ---- The add menu -------------------------------------------------------------------

std::shared_ptr<platform::Menu> KRTokenInputController::newDelegatedMenu(const std::string& title) {
    // Menus made here start empty and are filled by menuNeedsUpdate, which finds out what to put
    // in them from their title or from variableGroupMenus_. The list holds weak references, so the
    // caller must keep the menu alive, normally by attaching it to an item. Dead entries are
    // dropped at each creation to keep the list from growing.
    auto menu = std::make_shared<platform::Menu>(title);
    menu->setDelegate(this);
    std::erase_if(delegatedMenus_, [](const std::weak_ptr<platform::Menu>& m) { return m.expired(); });
    delegatedMenus_.push_back(menu);
    return menu;
}

std::shared_ptr<platform::Menu> KRTokenInputController::addTokensMenu() { return newDelegatedMenu("Add"); }

// The title decides what is filled in: "Col7" lists the column group at position 7, "12" the
// command or command group at position 12 of the drawing, and other titles get the full add menu.
// Variable groups are tested first because their menus bear the variable's own name, which a user
// could have chosen to look like either of those forms.
void KRTokenInputController::menuNeedsUpdate(platform::Menu& menu) {
    const std::string& title = menu.title();
    std::optional<int64_t> column = title.rfind("Col", 0) == 0 ? wholeNumber(title.substr(3)) : std::nullopt;
    std::optional<int64_t> command = wholeNumber(title);
    std::erase_if(variableGroupMenus_, [](const auto& entry) { return entry.first.expired(); });
    std::shared_ptr<platform::MenuItem> group;
    // The menu is recognised by its address, since two variable groups may share a name. If its
    // item has died, group stays null and the title is used instead.
    for (const auto& [weakMenu, weakItem] : variableGroupMenus_)
        if (weakMenu.lock().get() == &menu) group = weakItem.lock();
    if (group) {
        // The fillers append, so without this each opening would list the same entries again. The
        // add menu is cleared by fillAddMenu itself, because it keeps its first item.
        menu.removeAllItems();
        updateVariableSubmenuForItem(menu, group.get());
    } else if (column) {
        menu.removeAllItems();
        fillColumnGroupMenu(menu, *column);
    } else if (command && isInsideDrawing()) {
        menu.removeAllItems();
        fillCommandMenu(menu, *command);
    } else {
        fillAddMenu(menu);
    }
    // Fillers may end on a separator, for example when the last label of a command is an empty
    // name or when a command group closes the list.
    removeTrailingSeparator(menu);
}

// Lists one level of columns, from the one after groupPosition to the end marker of that group.
// The add menu passes 0 for the top level, so column 0 is never listed, in agreement with
// selectColumnLabel, which refuses position 0.
void KRTokenInputController::fillColumnGroupMenu(platform::Menu& menu, int64_t groupPosition) {
    KRDocumentLink* doc = document();
    KRDataTableLink* table = doc ? doc->table() : nullptr;
    if (!table) return;
    int64_t count = table->numberOfColumns();
    auto typeAt = [&](int64_t p) {
        KRColumnLink* c = table->columnNumber(p);
        return c ? c->collapserType() : 0;
    };
    for (int64_t p = groupPosition + 1; p < count;) {
        KRColumnLink* c = table->columnNumber(p);
        int t = c ? c->collapserType() : 0;
        // Nested groups are jumped as a whole below, so an end marker met here belongs to the
        // level being listed.
        if (t == 2) break;
        if (t == 1) {
            auto entry = item(cutName(c->name()), "", 0, this);
            // The position travels in the title and is read back when the submenu opens. The
            // columns inside are therefore looked up only then, by a further call of
            // fillColumnGroupMenu.
            entry->setSubmenu(newDelegatedMenu("Col" + std::to_string(p)));
            menu.addItem(entry);
            p = afterGroup(p, count, typeAt);
            continue;
        }
        // Columns of other kinds and missing columns are passed over, but they still count as
        // positions, so the tag remains the column's true place in the table.
        if (c && (c->isNumberColumn() || c->isStringColumn()))
            menu.addItem(item(cutName(c->name()), "selectColumnLabel:", static_cast<int>(p), this));
        ++p;
    }
}

// The position comes from a menu title and may be that of a group, whose contents start one
// further on, or of a single command, whose labels are listed. A missing command or an end marker
// leaves the menu empty.
void KRTokenInputController::fillCommandMenu(platform::Menu& menu, int64_t position) {
    KRGraphLink* graph = insideDrawing();
    KRCommandLink* c = graph ? graph->drawingCommandLinkNumber(position) : nullptr;
    if (!c) return;
    if (c->collapserType() == 1) {
        addToMenuCommandDepthStartingAt(menu, position + 1);
        return;
    }
    if (c->collapserType() == 2) return;
    std::vector<std::string> names = c->labelsFor(*this);
    // Position and label index share one tag: label 3 of command 12 gets 120003, which
    // selectLabelInCommand splits again. This holds while a command has fewer than 10000 labels.
    // An empty name becomes a separator but still uses up its index, so the tags match the places
    // in labelsFor.
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty())
            menu.addItem(platform::MenuItem::separatorItem());
        else
            menu.addItem(item(names[i], "selectLabelInCommand:", static_cast<int>(position * 10000 + int64_t(i)), this));
    }
}

// Rebuilds the menu behind its first item, which is kept along with its place. The sections follow
// in a fixed order: columns or the owner's labels, variables, the animation parameter, other
// commands, then the typesetter submenus and help.
void KRTokenInputController::fillAddMenu(platform::Menu& menu) {
    while (menu.numberOfItems() > 1) menu.removeItemAtIndex(menu.numberOfItems() - 1);
    KRDocumentLink* doc = document();
    // A text owned by a column and not in a drawing offers the table's columns. Any other owner is
    // asked for its labels, if it answers that question at all.
    if (!isInsideDrawing() && ownerIsColumn()) {
        fillColumnGroupMenu(menu, 0);
        menu.addItem(platform::MenuItem::separatorItem());
    } else {
        KRTokenQuestions owner(usedInside());
        std::vector<std::string> names = owner.answersLabelsFor() ? owner.labelsFor(*this) : std::vector<std::string>();
        if (!names.empty()) {
            // The tags below are indexes into this copy, and selectLabel reads the label from it.
            // It must be stored together with the items, or a choice would pick a different label.
            // An owner without labels leaves the earlier copy in place.
            labels_ = names;
            for (size_t i = 0; i < names.size(); ++i) {
                if (names[i].empty())
                    menu.addItem(platform::MenuItem::separatorItem());
                else
                    menu.addItem(item(names[i], "selectLabel:", static_cast<int>(i), this));
            }
            // The label list may itself end with an empty name, so that separator goes first and
            // exactly one divides the labels from the variables.
            removeTrailingSeparator(menu);
            menu.addItem(platform::MenuItem::separatorItem());
        }
    }
    updateVariableSubmenuForItem(menu, nullptr);
    if (KRVariableLink* animation = doc ? doc->animationController() : nullptr) {
        const std::string& name = animation->name();
        // The token will hold the parameter's name, not the object. The animation variable is
        // therefore offered only if looking up its name from the document's top level leads back
        // to it, and not to another variable of the same name.
        if (!name.empty() && doc->parameterWithNameRelativeTo(name, nullptr) == animation) {
            addSeparatorUnlessLast(menu);
            auto entry = item(name, "selectParameterVariable:", 0, this);
            entry->setRepresentedObject(animation);
            entry->setImageName("Parameter - Number small");
            menu.addItem(entry);
        }
    }
    // The same call stands on both sides of the commands, so when there are none to list a single
    // separator remains.
    addSeparatorUnlessLast(menu);
    addToMenuCommandDepthStartingAt(menu, 0);
    addSeparatorUnlessLast(menu);

    // These submenus are complete at once and need no delegate. An empty title is a separator that
    // still takes an index, so under Formatting "Bold" has tag 3 and "Red" tag 10.
    // insertFormatting and insertSpecialCharacters receive these indexes, so adding, removing or
    // moving a title, even an empty one, changes what the later items insert.
    auto submenuOf = [&](const std::string& title, int tag, const char* action,
                         std::initializer_list<const char*> titles) {
        auto entry = item(title, "", tag, this);
        auto sub = std::make_shared<platform::Menu>(title);
        int index = 0;
        for (const char* t : titles) {
            if (*t == 0)
                sub->addItem(platform::MenuItem::separatorItem());
            else
                sub->addItem(item(t, action, index, this));
            ++index;
        }
        entry->setSubmenu(sub);
        menu.addItem(entry);
    };
    submenuOf("Formatting", -3, "insertFormatting:",
              {"Superscript", "Subscript", "", "Bold", "Italic", "Plain", "Strikethrough", "Underline",
               "Double underline", "", "Red", "", "Fraction", "Underbrace", "Overbrace"});
    submenuOf("Special Characters", -4, "insertSpecialCharacters:",
              {"alpha", "beta", "gamma", "", "Euro", "British Pound", "", "Degree", "", "{", "}", "^", "_",
               "Typographical minus"});
    menu.addItem(item("Help", "showTokenHelp:", 0, this));
}

// Lists one level of the document's variables. Without a group item it starts at the beginning of
// the list; with one it starts just after the variable that opens the group. Groups get submenus
// of their own, and what is inside them is left until those open.
void KRTokenInputController::updateVariableSubmenuForItem(platform::Menu& menu, platform::MenuItem* groupItem) {
    KRDocumentLink* doc = document();
    if (!doc) return;
    std::vector<KRVariableLink*> list = doc->definedObjects();
    size_t start = 0;
    if (groupItem) {
        auto* const* group = std::any_cast<KRVariableLink*>(&groupItem->representedObject());
        // The stored pointer is only compared with the current list, not followed, so a group that
        // has since left the document gives an empty menu. An item that holds another type of
        // object is treated in the same way.
        auto it = group ? std::find(list.begin(), list.end(), *group) : list.end();
        if (it == list.end()) return;
        start = static_cast<size_t>(it - list.begin()) + 1;
    }
    int depth = 0;
    for (size_t i = start; i < list.size(); ++i) {
        KRVariableLink* v = list[i];
        if (!v) continue;
        int t = v->collapserType();
        if (t == 2) {
            // Below zero means the end of the level being listed. Ends of nested groups merely
            // bring the depth back, so their contents stay out of this menu.
            if (--depth < 0) break;
            continue;
        }
        if (t == 1) {
            if (depth == 0) {
                auto entry = item(v->name(), "selectAVariableGroup:", 0, this);
                entry->setRepresentedObject(v);
                auto sub = newDelegatedMenu(v->name());
                sub->setAutoenablesItems(false);
                entry->setSubmenu(sub);
                // The submenu's title is a name and says nothing about which group it stands for.
                // This pair lets menuNeedsUpdate get from the menu back to the item and so to the
                // variable. Both are weak, so the table does not keep old menus alive.
                variableGroupMenus_.emplace_back(sub, entry);
                menu.addItem(entry);
            }
            ++depth;
            continue;
        }
        KRVariableLink* p = v->isParameter() ? v : nullptr;
        // Expressions and other variables that are no string or number parameter are left out, as
        // is everything at a deeper level.
        if (depth != 0 || !p || !(p->isString() || p->isNumber())) continue;
        auto entry = item(v->name(), "selectParameterVariable:", 0, this);
        entry->setRepresentedObject(v);
        entry->setImageName(p->isString() ? "Parameter - Text small" : "Parameter - Number small");
        menu.addItem(entry);
    }
}

// Lists one level of the drawing's commands, from start to the end marker of that level. It serves
// the top level of the add menu with 0 and the inside of a group with the position after its
// opening. The command that owns the text is skipped here, because fillAddMenu has already offered
// its labels directly.
void KRTokenInputController::addToMenuCommandDepthStartingAt(platform::Menu& menu, int64_t start) {
    if (!isInsideDrawing()) return;
    KRGraphLink* graph = insideDrawing();
    if (!graph) return;
    KRDependencyBase* owner = usedInside();
    int64_t count = graph->numberOfDrawingCommands();
    auto typeAt = [&](int64_t p) {
        KRCommandLink* c = graph->drawingCommandLinkNumber(p);
        return c ? c->collapserType() : 0;
    };
    bool lastGroupListed = false;
    for (int64_t p = start; p < count;) {
        KRCommandLink* c = graph->drawingCommandLinkNumber(p);
        if (!c || c == owner) {
            ++p;
            continue;
        }
        int t = c->collapserType();
        if (t == 2) break;
        if (t == 1) {
            // The scan covers every depth inside the group, so a group whose only labels sit in a
            // nested group is still listed. Markers are ruled out by their type. A group without
            // labels gets no entry but is jumped just the same, so its contents can't appear one
            // level too high.
            int64_t end = afterGroup(p, count, typeAt);
            bool hasLabels = false;
            for (int64_t q = p + 1; q < end && !hasLabels; ++q) {
                KRCommandLink* inner = graph->drawingCommandLinkNumber(q);
                hasLabels = inner && inner != owner && inner->collapserType() == 0 && !inner->labelsFor(*this).empty();
            }
            lastGroupListed = hasLabels;
            if (hasLabels) {
                auto entry = item(c->name().empty() ? std::string("Group of Commands") : cutName(c->name()), "", 0, this);
                entry->setImageName(c->imageWithHeight(14));
                // The bare position as title leads menuNeedsUpdate to fillCommandMenu. For a group
                // at 4 that call comes back here with start 5; for a single command it lists the
                // labels.
                entry->setSubmenu(newDelegatedMenu(std::to_string(p)));
                menu.addItem(entry);
            }
            p = end;
            continue;
        }
        if (!c->labelsFor(*this).empty()) {
            auto entry = item(cutName(c->name().empty() ? c->type() : c->name()), "", 0, this);
            entry->setImageName(c->imageWithHeight(14));
            entry->setSubmenu(newDelegatedMenu(std::to_string(p)));
            menu.addItem(entry);
        }
        ++p;
    }
    // The flag tells whether the latest group met at this level got an entry, and plain commands
    // after it leave it unchanged. A separator that ends up last is removed, or not doubled, by
    // the callers.
    if (lastGroupListed) menu.addItem(platform::MenuItem::separatorItem());
}

// ---- The token menu --------------------------------------------------------------------

KRCommandLink* KRTokenInputController::commandOfToken(const platform::PropertyList& token) {
    // A number in the token always decides. If it is negative, or there is no drawing to look in,
    // the result is null and the owner is not tried. A token without a number belongs to the
    // command the text is used in, and gives null when the owner is no command.
    if (std::optional<int64_t> n = integer(token, kCommandNumber)) {
        KRGraphLink* graph = isInsideDrawing() ? insideDrawing() : nullptr;
        return *n >= 0 && graph ? graph->drawingCommandLinkNumber(*n) : nullptr;
    }
    return dynamic_cast<KRCommandLink*>(usedInside());
}

std::shared_ptr<platform::Menu> KRTokenInputController::menuForRepresentedObject(platform::TokenField& field,
                                                                       const platform::PropertyList& object, size_t index) {
    // The mapping window works on the token of the previous menu, so it is closed before another
    // token takes its place.
    if (mappingWindowIsOpen()) closeMappingWindow();
    if (!object.isDictionary()) return nullptr;
    // The copy lets the menu's actions go on working if the field or its tokens have changed by
    // the time an item is chosen. Plain text returned above without a menu and leaves the earlier
    // token remembered.
    menuForToken_ = MenuToken{&field, index, object};
    miniFieldClicked_ = &field == miniField();
    return buildTokenMenu(object);
}

std::shared_ptr<platform::Menu> KRTokenInputController::buildTokenMenu(const platform::PropertyList& token) {
    auto menu = std::make_shared<platform::Menu>();
    bool formats = false;
    if (isANumber(token) || isADate(token)) {
        // The format items show a sample, so a token without a representative number gets no
        // format section at all.
        if (std::optional<double> sample = representativeNumber(token)) {
            if (isADate(token))
                addDateFormattingToMenu(*menu, *sample, token);
            else
                addNumberFormattingToMenu(*menu, *sample, token);
            formats = menu->numberOfItems() > 0;
            if (formats) menu->addItem(platform::MenuItem::separatorItem());
        }
    }
    if (KRTokens::isColumnToken(token)) {
        if (has(token, kColumnSerial)) menu->addItem(item("Select column in list", "selectColumn:", 0, this));
    } else if (KRTokens::namesACommand(token)) {
        KRCommandLink* c = commandOfToken(token);
        auto from = item(c ? "Coming from \"" + c->commandName() + "\"" : std::string("Not connected"), "selectCommand:",
                         0, this);
        if (c) from->setImageName(c->imageWithHeight(14));
        menu->addItem(from);
        // A number has its format section above, so the underscore switch is added for the other
        // command labels only.
        if (!isANumber(token)) addTextFormattingToMenu(*menu, token);
        auto switchItem = item("Switch Command", "", 0, this);
        auto sub = std::make_shared<platform::Menu>("Switch");
        KRGraphLink* graph = isInsideDrawing() ? insideDrawing() : nullptr;
        std::string label = text(token, kLabel);
        int64_t own = integer(token, kCommandNumber).value_or(-1);
        int64_t count = graph ? graph->numberOfDrawingCommands() : 0;
        for (int64_t p = 0; p < count;) {
            KRCommandLink* cmd = graph->drawingCommandLinkNumber(p);
            // A missing command is treated like an end marker, and both are simply stepped over
            // here. With no drawing the count is 0, so graph is not touched.
            int t = cmd ? cmd->collapserType() : 2;
            if (t == 1) {
                bool marked = false;
                p = addSubmenuToMenu(*sub, p, label, own, marked);
                continue;
            }
            if (t == 0) {
                std::vector<std::string> names = cmd->labelsFor(*this);
                // Only commands that offer the same label are listed, so the label stored in the
                // token still has a meaning after the switch.
                if (std::find(names.begin(), names.end(), label) != names.end()) {
                    auto entry = item(cmd->name().empty() ? cmd->type() : cmd->name(), "switchToCommand:",
                                      static_cast<int>(p), this);
                    entry->setImageName(cmd->imageWithHeight(14));
                    if (p == own) {
                        entry->setState(platform::MenuItem::kOn);
                        // The negative tag makes switchToCommand return at once, so choosing the
                        // command already in use changes nothing.
                        entry->setTag(-2);
                    }
                    sub->addItem(entry);
                }
            }
            ++p;
        }
        switchItem->setSubmenu(sub);
        menu->addItem(switchItem);
    } else if (!formats) {
        addTextFormattingToMenu(*menu, token);
    }
    return menu;
}

// Builds the submenu for one group, calling itself for nested ones, and returns the position after
// the group's end marker, or the count if there is none, so the caller can go on from there. A
// group in which no command has the label adds nothing to the menu.
int64_t KRTokenInputController::addSubmenuToMenu(platform::Menu& menu, int64_t groupStart, const std::string& label,
                                                 int64_t ownNumber, bool& marked) {
    KRGraphLink* graph = insideDrawing();
    int64_t count = graph ? graph->numberOfDrawingCommands() : 0;
    auto sub = std::make_shared<platform::Menu>();
    int64_t p = groupStart + 1;
    while (p < count) {
        KRCommandLink* c = graph->drawingCommandLinkNumber(p);
        int t = c ? c->collapserType() : 0;
        if (t == 1) {
            bool nested = false;
            int64_t after = addSubmenuToMenu(*sub, p, label, ownNumber, nested);
            // An outer group is ticked when the token's command lies in a nested one. With this
            // group at 2, a nested group ending before 9 and own number 6, 2 < 6 < 9 holds. The
            // nested call has already ticked its own entry.
            if (groupStart < ownNumber && ownNumber < after) marked = true;
            p = after;
            continue;
        }
        if (t == 2) {
            // Stepping past the marker before leaving is what makes the returned position lie
            // behind the group. Otherwise the caller would meet this marker again and take it for
            // its own end.
            ++p;
            break;
        }
        if (c) {
            std::vector<std::string> names = c->labelsFor(*this);
            if (std::find(names.begin(), names.end(), label) != names.end()) {
                auto entry = item(c->name().empty() ? c->type() : c->name(), "switchToCommand:", static_cast<int>(p), this);
                entry->setImageName(c->imageWithHeight(14));
                if (p == ownNumber) {
                    entry->setState(platform::MenuItem::kOn);
                    entry->setTag(-2);
                    marked = true;
                }
                sub->addItem(entry);
            }
        }
        ++p;
    }
    // Without a graph the loop did not run and the submenu is empty, so the use of graph below is
    // not reached.
    if (sub->numberOfItems() > 0) {
        KRCommandLink* group = graph->drawingCommandLinkNumber(groupStart);
        std::string name = group && !group->name().empty() ? group->name() : std::string("Group of Commands");
        auto entry = item(name, "", static_cast<int>(groupStart), this);
        if (group) entry->setImageName(group->imageWithHeight(14));
        entry->setSubmenu(sub);
        if (marked) entry->setState(platform::MenuItem::kOn);
        menu.addItem(entry);
    }
    return p;
}

void KRTokenInputController::addTextFormattingToMenu(platform::Menu& menu, const platform::PropertyList& token) {
    auto entry = item("Ignore _ and ^", "toggleUnderscore:", 0, this);
    // This tick is more than display: toggleUnderscore reads the item's state to decide between
    // removing and setting the key, so it has to reflect the token.
    if (text(token, kTextExpression) == kIgnoreUnderscoreAndCaret) entry->setState(platform::MenuItem::kOn);
    menu.addItem(entry);
}

void KRTokenInputController::addNumberFormattingToMenu(platform::Menu& menu, double value, const platform::PropertyList& token) {
    std::string decimal = styleDecimalSeparator(), thousands = styleThousandsSeparator();
    // The samples show the number after the token's function has been applied, and the plain value
    // when mapping gives no result.
    double sample = mapValueBasedOn(value, token).value_or(value);
    // Gives each sample the separators of the graph's style and the token's own choice about the
    // leading zero, so the titles differ only in the format they offer.
    auto formatted = [&](std::shared_ptr<VQNumberFormatter> f) {
        f->setDecimalSeparator(decimal);
        f->setThousandsSeparator(thousands);
        f->setFancyExponent(true);
        f->setUseUnicodeMinus(true);
        if (has(token, kSkipLeadingZero)) f->setSkipLeadingZero();
        return f->convertNumber(sample);
    };
    std::optional<int64_t> digits = integer(token, kDigits);
    bool scientific = has(token, kScientific), fixed = has(token, kFixed), currency = has(token, kCurrency);

    menu.addItem(item(has(token, kMap) ? "Change function (" + text(token, kMap) + ") ..." : std::string("Use function..."),
                      "changeNumberMapping:", 0, this));
    menu.addItem(platform::MenuItem::separatorItem());
    bool fromColumn = false;
    if (KRTokens::isColumnToken(token)) {
        // Testing digits and currency is enough to recognise an unformatted column. The scientific
        // and fixed formats store a digit count as well, and currency is the one format that
        // removes it.
        fromColumn = !has(token, kDigits) && !currency;
        auto entry = item("String from Column", "setNoNumberFormat:", 0, this);
        if (fromColumn) entry->setState(platform::MenuItem::kOn);
        menu.addItem(entry);
        menu.addItem(platform::MenuItem::separatorItem());
    }
    for (int d : {2, 3, 4, 8}) {
        auto entry = item(withSample(std::to_string(d) + " digits - %@", formatted(VQNumberFormatter::createWithSignificantDigits(d))),
                          "setNumberFormatStandard:", d, this);
        // A digit count alone means significant digits. The other formats may hold the same count,
        // so they must be excluded, or "2 digits" would be ticked along with "2 decimals". A token
        // without digits matches no entry.
        if (!fromColumn && digits == d && !scientific && !fixed && !currency) entry->setState(platform::MenuItem::kOn);
        menu.addItem(entry);
    }
    static const char* const kFixedTitles[] = {"Integer - %@", "1 decimal - %@", "2 decimals - %@", "3 decimals - %@"};
    // The loop variable is at once the index of the title, the number of decimals and the tag, so
    // the titles must stay in order of their decimals.
    for (int d = 0; d <= 3; ++d) {
        auto entry = item(withSample(kFixedTitles[d], formatted(VQNumberFormatter::createWithFixedDigitsAfterDecimal(d))),
                          "setNumberFormatFixed:", d, this);
        if (fixed && digits == d) entry->setState(platform::MenuItem::kOn);
        menu.addItem(entry);
    }
    if (!scientific && !currency) {
        bool skipping = has(token, kSkipLeadingZero);
        // The action's name carries the direction, so the handler has no need to look at the tick.
        // Scientific and currency formats don't offer this item, and choosing one of them removes
        // the key.
        auto entry = item("No Leading Zero", skipping ? "includeLeadingZero:" : "removeLeadingZero:", 0, this);
        if (skipping) entry->setState(platform::MenuItem::kOn);
        menu.addItem(entry);
    }
    menu.addItem(platform::MenuItem::separatorItem());
    for (int d : {2, 3, 4, 5, 8, 15}) {
        auto entry = item(withSample("Scientific " + std::to_string(d) + " digits - %@",
                                     formatted(VQNumberFormatter::createWithScientificNotationDigits(d))),
                          "setNumberFormatScientific:", d, this);
        if (scientific && digits == d) entry->setState(platform::MenuItem::kOn);
        menu.addItem(entry);
    }
    menu.addItem(platform::MenuItem::separatorItem());
    auto money = VQCurrencyFormatter::createForCurrencyType(0);
    money->setThousandsSeparator(thousands);
    money->setFractionSeparator(decimal);
    struct CurrencyEntry {
        const char* title;
        bool cents;
        double unit;
        int tag;
        bool ticked;
    };
    // The tags 1 to 4 are the ones performMenuAction turns back into keys. The first two entries
    // share the thousands key and differ only by the cents key, so each tick has to test both.
    const CurrencyEntry entries[] = {
        {"Separate thousands - %@", false, 1, 1, currency && has(token, kThousands) && !has(token, kCents)},
        {"Separate thousands & fraction - %@", true, 1, 2, currency && has(token, kThousands) && has(token, kCents)},
        {"In thousands - %@", false, 1000, 3, currency && has(token, kOnlyThousands)},
        {"In millions - %@", false, 1000000, 4, currency && has(token, kOnlyMillions)},
    };
    for (const auto& e : entries) {
        // One formatter serves all four entries and keeps its settings between them. Cents and
        // unit must therefore both be set on every pass, before converting.
        money->setDrawCents(e.cents);
        money->setUnit(e.unit);
        auto entry = item(withSample(e.title, money->convertNumber(sample)), "setNumberFormatCurrency:", e.tag, this);
        if (e.ticked) entry->setState(platform::MenuItem::kOn);
        menu.addItem(entry);
    }
}

void KRTokenInputController::addDateFormattingToMenu(platform::Menu& menu, double value, const platform::PropertyList& token) {
    int64_t language = styleLanguage();
    // A missing format has two meanings. For a column token it is the column's own string, and
    // fromColumn then prevents any pattern from being ticked. For other tokens it stands for
    // format 2, which is ticked as the default.
    std::optional<int64_t> chosen = integer(token, kDateFormat);
    int64_t current = chosen.value_or(2);
    bool fromColumn = false;
    if (KRTokens::isColumnToken(token)) {
        fromColumn = !has(token, kDateFormat);
        auto entry = item("String from Column", "setNoDateFormat:", 0, this);
        if (fromColumn) entry->setState(platform::MenuItem::kOn);
        menu.addItem(entry);
        menu.addItem(platform::MenuItem::separatorItem());
    }
    struct DateEntry {
        int tag;
        const char* title;  // none: the pattern itself
    };
    // The order here is only that of the menu. The tags are stored in tokens by setDateFormat: and
    // turned into patterns by datePatternForTag, so an entry may move but its tag must keep its
    // meaning.
    static const std::vector<std::vector<DateEntry>> kGroups = {
        {{2, nullptr}, {27, nullptr}, {12, nullptr}, {13, nullptr}, {3, nullptr}},
        {{6, nullptr}, {7, nullptr}, {8, "M/d H:mm:ss - %@"}, {9, "d/M H:mm:ss - %@"}},
        {{4, "M/d - %@"}, {5, "d/M - %@"}, {19, "Mon d - %@"}, {20, "d Mon - %@"}, {21, "Month d - %@"},
         {22, "d Month - %@"}},
        {{14, "Year only - %@"}, {15, "Year only - %@"}, {16, "Month number - %@"}, {25, "Month 2 digit number - %@"},
         {18, "Short month name - %@"}, {23, "Long month name - %@"}, {28, "Short day name - %@"},
         {29, "Long day name - %@"}, {17, "Day only - %@"}, {26, "Day only 2 digit - %@"}},
        {{10, "H:mm - %@"}, {11, "H:mm:ss - %@"}, {24, "H:mm:ss.SSS - %@"}},
    };
    for (size_t g = 0; g < kGroups.size(); ++g) {
        if (g > 0) menu.addItem(platform::MenuItem::separatorItem());
        for (const auto& e : kGroups[g]) {
            std::string pattern = datePatternForTag(e.tag);
            // Each pattern needs its own formatter, made for the style's language. If the date
            // can't be written the sample is empty and the entry still appears, with nothing after
            // the dash.
            std::string sample = KRMakeDateFormatter(pattern, language).stringFromDate(value).value_or(std::string());
            std::string title = e.title ? withSample(e.title, sample) : pattern + " - " + sample;
            auto entry = item(title, "setDateFormat:", e.tag, this);
            if (!fromColumn && e.tag == current) entry->setState(platform::MenuItem::kOn);
            menu.addItem(entry);
        }
    }
}

// ---- Actions --------------------------------------------------------------------------

platform::PropertyList* KRTokenInputController::menuTokenInField() {
    // Finds the token the menu was opened on, in the field if possible, so that changes reach the
    // text. The pointer may lead into the field's own array, so it must be used before the tokens
    // are replaced. It is null only when no menu has been opened on a token.
    if (!menuForToken_) return nullptr;
    platform::TokenField* field = menuForToken_->field;
    // A field that is no longer one of the two current ones is compared but not followed, and the
    // copy takes its place.
    if (field != field_.get() && field != miniField()) return &menuForToken_->copy;
    auto& objects = field->mutableObjectValue();
    if (menuForToken_->index < objects.size() && objects[menuForToken_->index].isDictionary())
        return &objects[menuForToken_->index];
    return &menuForToken_->copy;
}

void KRTokenInputController::changeMenuToken(const std::function<void(platform::PropertyList&)>& change) {
    if (documentIsReadOnly()) return;
    platform::PropertyList* token = menuTokenInField();
    if (!token) return;
    change(*token);
    // Later actions from the same menu, such as selectCommand: and selectColumn:, read the copy,
    // so it has to follow the change made in the field.
    if (token != &menuForToken_->copy) menuForToken_->copy = *token;
}

// Returns true for each action it knows, even if a read-only document or a missing token meant
// that nothing changed. False means that the action was not recognised.
bool KRTokenInputController::performMenuAction(const std::string& action, platform::MenuItem& menuItem) {
    int tag = menuItem.tag();
    auto removeAll = [](platform::PropertyList& t, std::initializer_list<const char*> keys) {
        for (const char* k : keys) t.remove(k);
    };
    if (action == "setNoNumberFormat:") {
        // The number formats exclude one another. Each one sets its own keys and removes those of
        // the others, because a leftover key would tick a second item or alter the samples.
        changeMenuToken([&](platform::PropertyList& t) {
            t.set(kNoFormat, platform::PropertyList::string(kYES));
            removeAll(t, {kScientific, kFixed, kDigits, kCurrency, kSkipLeadingZero});
        });
    } else if (action == "setNumberFormatStandard:") {
        changeMenuToken([&](platform::PropertyList& t) {
            removeAll(t, {kNoFormat, kScientific, kFixed, kCurrency, kSkipLeadingZero});
            setInteger(t, kDigits, tag);
        });
    } else if (action == "setNumberFormatScientific:") {
        changeMenuToken([&](platform::PropertyList& t) {
            t.set(kScientific, platform::PropertyList::boolean(true));
            removeAll(t, {kNoFormat, kFixed, kCurrency, kSkipLeadingZero});
            setInteger(t, kDigits, tag);
        });
    } else if (action == "setNumberFormatFixed:") {
        changeMenuToken([&](platform::PropertyList& t) {
            t.set(kFixed, platform::PropertyList::boolean(true));
            // Unlike the other formats, this one leaves the leading-zero choice alone, so going
            // from one decimal to two keeps a dropped zero dropped.
            removeAll(t, {kNoFormat, kScientific, kCurrency});
            setInteger(t, kDigits, tag);
        });
    } else if (action == "setNumberFormatCurrency:") {
        changeMenuToken([&](platform::PropertyList& t) {
            t.set(kCurrency, platform::PropertyList::boolean(true));
            // The four detail keys go first, so that changing from tag 2 to tag 1 also drops the
            // cents. Tag 2 then sets both thousands and cents, while the others set one key each.
            removeAll(t, {kNoFormat, kScientific, kFixed, kDigits, kSkipLeadingZero, kThousands, kCents, kOnlyThousands,
                          kOnlyMillions});
            if (tag == 1 || tag == 2) t.set(kThousands, platform::PropertyList::boolean(true));
            if (tag == 2) t.set(kCents, platform::PropertyList::boolean(true));
            if (tag == 3) t.set(kOnlyThousands, platform::PropertyList::boolean(true));
            if (tag == 4) t.set(kOnlyMillions, platform::PropertyList::boolean(true));
        });
    } else if (action == "removeLeadingZero:") {
        changeMenuToken([](platform::PropertyList& t) { t.set(kSkipLeadingZero, platform::PropertyList::boolean(true)); });
    } else if (action == "includeLeadingZero:") {
        changeMenuToken([](platform::PropertyList& t) { t.remove(kSkipLeadingZero); });
    } else if (action == "setNoDateFormat:") {
        // For a column token the absence of this key is the choice itself, namely the column's own
        // string.
        changeMenuToken([](platform::PropertyList& t) { t.remove(kDateFormat); });
    } else if (action == "setDateFormat:") {
        changeMenuToken([&](platform::PropertyList& t) { setInteger(t, kDateFormat, tag); });
    } else if (action == "toggleUnderscore:") {
        // The item still shows the state from before the click, so a tick here means that the key
        // is present and has to go.
        bool ticked = menuItem.state() == platform::MenuItem::kOn;
        changeMenuToken([&](platform::PropertyList& t) {
            if (ticked)
                t.remove(kTextExpression);
            else
                t.set(kTextExpression, platform::PropertyList::string(kIgnoreUnderscoreAndCaret));
        });
    } else if (action == "setMDY:" || action == "setHM:") {
        const char* key = action == "setMDY:" ? kMDY : kHM;
        changeMenuToken([&](platform::PropertyList& t) { t.set(key, platform::PropertyList::string(menuItem.title())); });
    } else if (action == "switchToCommand:") {
        switchToCommand(tag);
    } else if (action == "selectCommand:") {
        if (documentIsReadOnly() || !menuForToken_) return true;
        KRGraphLink* graph = isInsideDrawing() ? insideDrawing() : nullptr;
        std::optional<int64_t> n = integer(menuForToken_->copy, kCommandNumber);
        // If an undo stream is already running, the selection joins it and its owner ends it. Only
        // a stream started here is named and ended here, and the name is set before the end.
        bool opened = !hasStartedAnUndoStream();
        if (opened) startingAnUndoStream();
        if (graph) graph->selectCommandLinkWithEvent(n ? graph->drawingCommandLinkNumber(*n) : nullptr);
        if (opened) {
            if (platform::UndoManager* undo = undoManager()) undo->setActionName("Change Command");
            endingAnUndoStream();
        }
    } else if (action == "selectColumn:") {
        KRDocumentLink* doc = document();
        KRDataTableLink* table = doc ? doc->table() : nullptr;
        std::optional<int64_t> serial = menuForToken_ ? integer(menuForToken_->copy, kColumnSerial) : std::nullopt;
        if (table && serial) table->selectColumnInList(table->columnWithSerialNumber(*serial));
    } else if (action == "changeNumberMapping:") {
        openMappingWindow();
    } else if (action == "selectLabel:") {
        selectLabel(tag);
    } else if (action == "selectLabelInCommand:") {
        selectLabelInCommand(tag);
    } else if (action == "selectColumnLabel:") {
        selectColumnLabel(tag);
    } else if (action == "selectParameterVariable:") {
        selectParameterVariable(menuItem);
    } else if (action == "insertFormatting:") {
        insertFormatting(tag);
    } else if (action == "insertSpecialCharacters:") {
        insertSpecialCharacters(tag);
    } else {
        // "showTokenHelp:", "selectAVariableGroup:" and anything else: nothing to do here.
        return false;
    }
    return true;
}

// Changes the token in place, so the field has to be reported as changed explicitly before its
// entries are set again. miniFieldClicked_ remembers which of the two fields the menu was opened
// on.
void KRTokenInputController::switchToCommand(int tag) {
    if (tag < 0 || documentIsReadOnly()) return;
    changeMenuToken([&](platform::PropertyList& t) { setInteger(t, kCommandNumber, tag); });
    platform::TokenField* field = miniFieldClicked_ ? miniField() : field_.get();
    if (field) fieldChanged(*field);
    setFieldEntries();
}

void KRTokenInputController::selectLabel(int index) {
    // The index refers to the labels stored when the add menu was last filled with some, which may
    // be fewer than the tag suggests.
    if (index < 0 || static_cast<size_t>(index) >= labels_.size()) return;
    platform::PropertyList token = platform::PropertyList::dictionary();
    token.set(kLabel, platform::PropertyList::string(labels_[static_cast<size_t>(index)]));
    KRDependencyBase* owner = usedInside();
    if (auto* command = dynamic_cast<KRCommandLink*>(owner)) {
        KRGraphLink* graph = command->insideDrawing();
        // A head command of the graph (the main axis) has no place among the
        // drawing commands: its label is asked of the owner, by no number.
        if (auto at = graph ? graph->locationOfDrawingCommand(command) : std::nullopt) {
            setInteger(token, kCommandNumber, *at);
            setInteger(token, kSerialNumber, command->serialNumber());
        }
        setInteger(token, kDigits, 4);
    } else if (ownerIsColumn()) {
        // Here the column key holds the label's text, whereas selectColumnLabel stores a position
        // under the same key. Code reading the key has to expect both.
        token.set(kColumn, platform::PropertyList::string(labels_[static_cast<size_t>(index)]));
    } else if (!owner) {
        VQMessageCenter::addMessage("Unexpected error in token input controller, not used inside any controller");
        setInteger(token, kDigits, 4);
    }
    // Labels of owners that are not commands get four digits only when the owner says that they
    // are numbers. No answer counts as no, which leaves a text label without a number format.
    if (KRTokenQuestions(owner).propertyIsANumber(labels_[static_cast<size_t>(index)]).value_or(false))
        setInteger(token, kDigits, 4);
    KRTokenNames::drawNameAsTyped(token);
    insertTokenWithActionName(token, std::nullopt);
}

void KRTokenInputController::selectLabelInCommand(int tag) {
    KRGraphLink* graph = isInsideDrawing() ? insideDrawing() : nullptr;
    // Undoes the packing of fillCommandMenu: 120003 gives position 12 and index 3. A negative tag
    // is rejected in the next step, before either part is used.
    int64_t position = tag / 10000, index = tag % 10000;
    KRCommandLink* c = graph && tag >= 0 ? graph->drawingCommandLinkNumber(position) : nullptr;
    if (!c) return;
    // The command is asked again because its labels may have changed since the menu was filled.
    // The bounds check then drops an index that no longer exists.
    std::vector<std::string> names = c->labelsFor(*this);
    if (index >= static_cast<int64_t>(names.size())) return;
    platform::PropertyList token = platform::PropertyList::dictionary();
    token.set(kLabel, platform::PropertyList::string(names[static_cast<size_t>(index)]));
    setInteger(token, kCommandNumber, position);
    setInteger(token, kDigits, 4);
    setInteger(token, kSerialNumber, c->serialNumber());
    KRTokenNames::drawNameAsTyped(token);
    insertTokenWithActionName(token, std::nullopt);
}

void KRTokenInputController::selectColumnLabel(int position) {
    KRDocumentLink* doc = document();
    KRDataTableLink* table = doc ? doc->table() : nullptr;
    // Position 0 is not offered by the menu and is refused here too. The upper limit covers
    // columns removed while the menu was open.
    if (!table || position <= 0 || position >= table->numberOfColumns()) return;
    KRColumnLink* c = table->columnNumber(position);
    if (!c) return;
    platform::PropertyList token = platform::PropertyList::dictionary();
    token.set(kColumnName, platform::PropertyList::string(c->name()));
    // The token keeps the column's name, position and serial number. The serial number is what
    // selectColumn: later uses to find the column in the table.
    setInteger(token, kColumn, position);
    setInteger(token, kColumnSerial, c->columnSerialNumber());
    setInteger(token, kDigits, 4);
    insertTokenWithActionName(token, std::string("Select Column"));
}

void KRTokenInputController::selectParameterVariable(platform::MenuItem& menuItem) {
    KRDocumentLink* doc = document();
    auto* const* variable = std::any_cast<KRVariableLink*>(&menuItem.representedObject());
    // No document, an item without a variable and a variable without a full name all end in the
    // same message, with nothing inserted.
    std::optional<std::string> name = doc && variable ? doc->fullNameOfVariable(*variable) : std::nullopt;
    if (!name) {
        VQMessageCenter::seriousErrorMessage("Could not find a parameter");
        return;
    }
    platform::PropertyList token = platform::PropertyList::dictionary();
    token.set(kParameter, platform::PropertyList::string(*name));
    setInteger(token, kDigits, 4);
    token.set(kLabel, platform::PropertyList::string(*name));
    insertTokenWithActionName(token, std::string("Select Parameter"));
}

// ---- The mapping window -------------------------------------------------------------

void KRTokenInputController::openMappingWindow() {
    closeMappingWindow();
    if (!menuForToken_) return;
    // The tokens are copied along with the index because changeExpressionField edits this copy and
    // then sets it as a whole. Both stay as they are when the window closes, and the next opening
    // replaces them.
    tokensDuringMappingChange_ = tokensInField_;
    tokenChangedByMapping_ = menuForToken_->index;
    mappingExpressionField_ = std::make_shared<platform::TextField>();
    const platform::PropertyList* token = menuTokenInField();
    // "x" stands for no function, the value passed through as it is. It gives the user a starting
    // point and is not stored in the token.
    mappingExpressionField_->setStringValue(token && has(*token, kMap) ? text(*token, kMap) : std::string("x"));
    mappingExpressionField_->selectText();
    mappingExpressionField_->setTarget(this);
    mappingExpressionField_->setAction("changeExpressionField:");
}

void KRTokenInputController::closeMappingWindow() {
    if (!mappingExpressionField_) return;
    // Something else may still hold the field, and without this it could call back into the
    // controller after the window has closed.
    if (mappingExpressionField_->target() == this) mappingExpressionField_->setTarget(nullptr);
    mappingExpressionField_.reset();
}

void KRTokenInputController::windowDidResignKey() {
    // Closing by code has already released the field, so losing the focus afterwards does nothing
    // and writes no note.
    if (!mappingExpressionField_) return;
    closeMappingWindow();
    platform::SystemLog::note("closed window");
}

void KRTokenInputController::changeExpressionField(platform::TextField& field) {
    if (documentIsReadOnly() || !tokenChangedByMapping_) return;
    size_t index = *tokenChangedByMapping_;
    if (index >= tokensDuringMappingChange_.size() || !tokensDuringMappingChange_[index].isDictionary()) return;
    platform::PropertyList& token = tokensDuringMappingChange_[index];
    // Clearing the field means the same as entering "x". With "2*x" stored, an empty entry
    // therefore differs from the current function and removes it; with nothing stored it equals
    // the current one and the method returns without an undo step.
    std::string entered = field.stringValue().empty() ? std::string("x") : field.stringValue();
    std::string current = has(token, kMap) ? text(token, kMap) : std::string("x");
    if (entered == current) return;
    bool opened = !hasStartedAnUndoStream();
    if (opened) startingAnUndoStream();
    // The undo record takes the tokens as they were, so it must come before setTokens. It lies
    // within the stream, like the changes that follow.
    recordUndoWithMethodArgument("setObjectValue:", platform::PropertyList::array(tokensToReturn_));
    // Plain "x" is stored as no key at all, so the presence of the key always means a real
    // function, which is what the title of the menu item relies on.
    if (entered == "x")
        token.remove(kMap);
    else
        token.set(kMap, platform::PropertyList::string(entered));
    setTokens(tokensDuringMappingChange_);
    setFieldEntries();
    thisControllerChanged();
    if (opened) endingAnUndoStream();
}
