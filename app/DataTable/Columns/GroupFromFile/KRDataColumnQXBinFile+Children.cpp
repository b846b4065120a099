// The columns, subgroups and parameters a data-file group makes for the
// variables of its file. Each way of making them accepts its own type
// names: making all of them takes the list types (and, outside a table
// file, "NumberList"); a pick from the gear menu takes the list types of a
// plain file or the single-row types of a table file, and also the single
// values, which become parameters.
#include <any>

#include "app/DataTable/Columns/GroupFromFile/KRDataColumnQXBinDate.h"
#include "app/DataTable/Columns/GroupFromFile/KRDataColumnQXBinFile.h"
#include "app/DataTable/Columns/GroupFromFile/KRDataColumnQXBinMesh2D.h"
#include "app/DataTable/Columns/GroupFromFile/KRQXBinTypeNames.h"
#include "app/DataTable/Columns/GroupFromFile/KRDataColumnQXBinNumber.h"
#include "app/DataTable/Columns/GroupFromFile/KRDataColumnQXBinTable.h"
#include "app/DataTable/Columns/GroupFromFile/KRDataColumnQXBinText.h"
#include "app/DataTable/Columns/KRColumnInsertion.h"
#include "platform/UI/Menu.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/VariableClasses/VQVariableStructure.h"

namespace {

// The same type name can be accepted one way and refused another. "Number" makes a number column
// in both AllIn ways and in TablePick but nothing in Pick, while "NumberList" works in
// AllInPlainFile and Pick only.
enum class Way { AllInTableFile, AllInPlainFile, Pick, TablePick };
// None stands for a type the chosen way does not accept; make() then returns without touching the
// table, so callers need no test of their own.
enum class Kind { None, Table, Number, Date, Text, Mesh, Parameter };

Kind kindOf(const std::string& type, Way way) {
    // Tested ahead of the switch because a table becomes a subgroup whichever way it was asked
    // for.
    if (type == "Table") return Kind::Table;
    switch (way) {
    case Way::AllInTableFile:
    case Way::AllInPlainFile:
        if (KRQXBinTypeIsOneOf(type, {"Number", "List of Numbers"}) || (way == Way::AllInPlainFile && type == "NumberList"))
            return Kind::Number;
        if (KRQXBinTypeIsOneOf(type, {"Date", "List of Dates"})) return Kind::Date;
        if (KRQXBinTypeIsOneOf(type, {"Text", "List of Strings"})) return Kind::Text;
        return Kind::None;
    case Way::Pick:
        if (KRQXBinTypeIsOneOf(type, {"NumberList", "List of Numbers"})) return Kind::Number;
        if (type == "List of Dates") return Kind::Date;
        if (type == "List of Strings") return Kind::Text;
        if (KRQXBinTypeIsOneOf(type, {"Real Number", "String"})) return Kind::Parameter;
        if (KRQXBinTypeIsOneOf(type, {"Mesh2D", "TriangularMesh2D", "StructuredMesh2D"})) return Kind::Mesh;
        return Kind::None;
    case Way::TablePick:
        if (type == "Number") return Kind::Number;
        if (type == "Date") return Kind::Date;
        if (type == "Text") return Kind::Text;
        // Single values become parameters only in the two pick ways. Both AllIn ways end in None
        // for them, so making everything adds no parameters.
        if (KRQXBinTypeIsOneOf(type, {"Single Number", "Single Date", "Single Text"})) return Kind::Parameter;
        return Kind::None;
    }
    return Kind::None;
}

// One maker is shared by all groups. Being a function-local static, it is built at first use, and
// it is empty until setParameterMaker fills it.
KRDataColumnQXBinFile::ParameterMaker& parameterMaker() {
    static KRDataColumnQXBinFile::ParameterMaker maker;
    return maker;
}

// Inserting children one after the other from a position of the table.
class Creation {
public:
    // The insert position is read once, here, and from then on only counted forward. Other changes
    // to the table's columns during the life of a Creation would leave it pointing at the wrong
    // place.
    Creation(KRDataColumnQXBinFile& group, KRDataTableLink& table, VQDataFile& file)
        : group_(group), table_(table), file_(file), position_(group.endOfGroupContent()) {}

    void make(Kind kind, const std::string& name, const VQVariableStructure* structure, bool fillTables) {
        switch (kind) {
        case Kind::Number: return column<KRDataColumnQXBinNumber>(name);
        case Kind::Date: return column<KRDataColumnQXBinDate>(name);
        case Kind::Text: return column<KRDataColumnQXBinText>(name);
        case Kind::Mesh: return mesh(name);
        case Kind::Parameter:
            // With no maker set, a parameter is skipped quietly. Either way position_ stays as it
            // is, since nothing is inserted here.
            if (parameterMaker()) parameterMaker()(group_, name);
            return;
        // Without a structure the subgroup is made empty. That is the case for picks, and for a
        // table file, whose caller passes no structure even though it asks for filling.
        case Kind::Table: return table(name, fillTables ? structure : nullptr);
        case Kind::None: return;
        }
    }

private:
    template <class T>
    void column(const std::string& name) {
        auto c = T::createEmptyFor(group_.document());
        c->setNameRecordUndo(name, false);
        // The column is bound to its variable before the read below, because a number column looks
        // its values up by variable name.
        c->setColumnNamePartOfCreation(name);
        c->readValuesFrom(file_);
        // The position moves on only after a successful insert, so a refused column leaves no gap
        // and the next one takes its place. A column whose read found nothing is still inserted.
        if (KRColumnInsertion::insert(table_, c, position_)) ++position_;
    }

    // A mesh is read when the table brings its columns up to date.
    void mesh(const std::string& name) {
        auto c = KRDataColumnQXBinMesh2D::createEmptyFor(group_.document());
        c->setNameRecordUndo(name, false);
        c->setColumnNamePartOfCreation(name);
        if (KRColumnInsertion::insert(table_, c, position_)) ++position_;
    }

    // A subgroup and its end; given its structure, its columns inside it.
    void table(const std::string& name, const VQVariableStructure* structure) {
        auto start = KRDataColumnQXBinTable::createEmptyFor(group_.document());
        start->setNameRecordUndo(name, false);
        start->setTableNamePartOfCreation(name);
        // If the start is refused, the end must not be inserted either, or it would close a group
        // that was never opened.
        if (!KRColumnInsertion::insert(table_, start, position_)) return;
        KRColumnInsertion::insert(table_, KRDataColumnCollapserClose::createEmptyFor(group_.document()), position_ + 1);
        // From here position_ is the place of the subgroup's end, and each column inserted there
        // pushes the end down. With the start at 5 the end is at 6; two columns go in at 6 and 7,
        // the end moves to 8, and the last step leaves position_ at 9.
        ++position_;
        const auto names = structure ? structure->tableNames() : std::nullopt;
        const auto types = structure ? structure->tableTypes() : std::nullopt;
        // Names and types are parallel lists that may differ in length, so the loop stops at the
        // shorter one. If either is missing, the subgroup stays empty.
        for (size_t i = 0; names && types && i < names->size() && i < types->size(); ++i) {
            const Kind kind = (*types)[i] ? kindOf((*types)[i]->type(), Way::AllInTableFile) : Kind::None;
            // A table inside a table is left out, as the subgroup's own list leaves it.
            if (kind != Kind::Table && kind != Kind::Parameter) make(kind, (*names)[i], nullptr, false);
        }
        ++position_;  // past the subgroup's end
    }

    // The three references are borrowed. The public methods keep the file alive with a local
    // shared_ptr declared before the Creation, so it outlives its use here.
    KRDataColumnQXBinFile& group_;
    KRDataTableLink& table_;
    VQDataFile& file_;
    int64_t position_;
};

}  // namespace

void KRDataColumnQXBinFile::setParameterMaker(ParameterMaker maker) { parameterMaker() = std::move(maker); }

// Adds columns for whatever the file holds at the end of the group, without looking for columns
// already made: a second call adds them again.
void KRDataColumnQXBinFile::createAllSubEntries() {
    KRDocumentLink* doc = document();
    KRDataTableLink* t = table();
    std::shared_ptr<VQDataFile> file = dataFile();
    // These returns come before the undo stream is opened, so that each start is matched by an
    // end.
    if (!doc || doc->isReadOnly() || !t || !file) return;
    const KRQXBinFileContents& c = contents();
    doc->startingAnUndoStream();
    Creation creation(*this, *t, *file);
    if (c.isATable()) {
        const std::vector<std::string> names = c.tableNames();
        for (size_t i = 0; i < names.size(); ++i)
            creation.make(kindOf(c.tableType(i), Way::AllInTableFile), names[i], nullptr, true);
    } else {
        // A variable without a structure has no type to judge by and is left out. The structure is
        // passed on so that a table's columns can be made with it.
        for (const auto& v : c.variables())
            if (v.structure) creation.make(kindOf(v.structure->type(), Way::AllInPlainFile), v.name, v.structure.get(), true);
    }
    doc->endingAnUndoStream();
}

// Works on variable names and so serves plain files only; createTableEntry is its counterpart for
// table files. Names the file does not have are passed over, and the others are still made.
void KRDataColumnQXBinFile::createEntry(const std::vector<std::string>& names) {
    KRDocumentLink* doc = document();
    KRDataTableLink* t = table();
    std::shared_ptr<VQDataFile> file = dataFile();
    if (!doc || doc->isReadOnly() || !t || !file || names.empty() || contents().isATable()) return;
    doc->startingAnUndoStream();
    Creation creation(*this, *t, *file);
    for (const std::string& name : names)
        if (const KRQXBinFileContents::Variable* v = contents().variable(name); v && v->structure)
            creation.make(kindOf(v->structure->type(), Way::Pick), name, nullptr, false);
    doc->endingAnUndoStream();
}

// Takes zero-based positions in the table's list of names, which keeps two entries of the same
// name apart. Positions outside the list are skipped.
void KRDataColumnQXBinFile::createTableEntry(const std::vector<int64_t>& positions) {
    KRDocumentLink* doc = document();
    KRDataTableLink* t = table();
    std::shared_ptr<VQDataFile> file = dataFile();
    if (!doc || doc->isReadOnly() || !t || !file || positions.empty() || !contents().isATable()) return;
    const std::vector<std::string> names = contents().tableNames();
    doc->startingAnUndoStream();
    Creation creation(*this, *t, *file);
    for (int64_t p : positions)
        if (p >= 0 && size_t(p) < names.size())
            creation.make(kindOf(contents().tableType(size_t(p)), Way::TablePick), names[size_t(p)], nullptr, false);
    doc->endingAnUndoStream();
}

std::shared_ptr<platform::Menu> KRDataColumnQXBinFile::gearMenuFor() {
    auto menu = std::make_shared<platform::Menu>();
    menu->setAutoenablesItems(false);
    if (contents().isATable()) {
        const std::vector<std::string> names = contents().tableNames();
        // The types are not looked at here, so the menu may offer an entry that kindOf turns into
        // None; choosing it adds nothing.
        for (size_t i = 0; i < names.size(); ++i) {
            auto item = platform::MenuItem::createWithAction(names[i], this, "createTableEntry:");
            // performAction recovers this by its exact type, so the vector type here and the cast
            // there have to change together.
            item->setRepresentedObject(std::vector<int64_t>{int64_t(i)});
            menu->addItem(item);
        }
    } else {
        for (const auto& v : contents().variables()) {
            auto item = platform::MenuItem::createWithAction(v.name, this, "createEntry:");
            item->setRepresentedObject(std::vector<std::string>{v.name});
            menu->addItem(item);
        }
    }
    // The separator is added only below at least one entry; with nothing to list, the menu holds
    // Help alone.
    if (menu->numberOfItems() > 0) menu->addItem(platform::MenuItem::separatorItem());
    menu->addItem(platform::MenuItem::createWithAction("Help", this, "showHelp:"));
    return menu;
}

// Reads the choice from the menu item itself. A sender that is not a menu item goes to the base
// class, even for the two create actions.
void KRDataColumnQXBinFile::performAction(const std::string& action, platform::ActionSender& sender) {
    const auto* item = dynamic_cast<const platform::MenuItem*>(&sender);
    if (action == "createEntry:" && item) {
        // The pointer form of any_cast gives null on another type instead of throwing, so an item
        // with a different object does nothing.
        if (const auto* names = std::any_cast<std::vector<std::string>>(&item->representedObject())) createEntry(*names);
    } else if (action == "createTableEntry:" && item) {
        if (const auto* positions = std::any_cast<std::vector<int64_t>>(&item->representedObject()))
            createTableEntry(*positions);
    } else {
        KRDataColumnCollapserOpen::performAction(action, sender);
    }
}
