// The converter table of the Import Special sheet: the global list and
// trash, the document's local list and trash, filtered by the search text;
// choosing, adding, copying and deleting converters; and the notifications
// that keep every open document's sheet in step with the global list.
#include <algorithm>
#include <cctype>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportItemRegistry.h"
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetConvertersTable.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Application.h"
#include "platform/UI/Dragging.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using ConverterPtr = std::shared_ptr<DataDocumentTable_SingleConverter>;
using List = DataDocumentTable_Converters::List;

constexpr const char* kCurrentNotInSearch = "Current entry (does not fit search)";

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool holds(const List& list, const ConverterPtr& c) { return c && std::find(list.begin(), list.end(), c) != list.end(); }

int32_t indexIn(const List& list, const ConverterPtr& c) {
    auto it = std::find(list.begin(), list.end(), c);
    return it == list.end() ? -1 : int32_t(it - list.begin());
}

void moveTo(List& from, List& to, const ConverterPtr& c) {
    from.erase(std::remove(from.begin(), from.end(), c), from.end());
    to.push_back(c);
}

ConverterPtr copyNamedAfter(const DataDocumentTable_SingleConverter& original) {
    auto copy = original.mutableCopy();
    copy->setName("Copy of " + original.name());
    return copy;
}

}  // namespace

List DataDocumentTable_Import::selectSubSet(const List& list, const std::string& search) {
    List out;
    for (const auto& c : list)
        if (c && lowered(c->name()).find(search) != std::string::npos) out.push_back(c);
    return out;
}

void DataDocumentTable_Import::updateConvertList() {
    auto& global = DataDocumentTable_Converters::globalConverters();
    auto& globalTrash = DataDocumentTable_Converters::globalTrashConverters();
    auto& local = documentConverter_.localConverters();
    auto& localTrash = documentConverter_.localTrashConverters();
    const std::string search = lowered(searchBasedOn_);
    entriesFromGlobalList_ = selectSubSet(global, search);
    entriesForTrashList_ = selectSubSet(globalTrash, search);
    entriesForLocalList_ = selectSubSet(local, search);
    entriesForLocalTrashList_ = selectSubSet(localTrash, search);
    converterThatDoesNotFitSearch_.reset();
    if (currentConverter_ && !holds(entriesFromGlobalList_, currentConverter_) &&
        !holds(entriesForTrashList_, currentConverter_) && !holds(entriesForLocalList_, currentConverter_) &&
        !holds(entriesForLocalTrashList_, currentConverter_)) {
        converterThatDoesNotFitSearch_ = currentConverter_;
        currentNotInSearchIsGlobal_ = currentConverterIsGlobal_;
    }
    Layout l;
    const auto G = int32_t(entriesFromGlobalList_.size()), T = int32_t(entriesForTrashList_.size()),
               L = int32_t(entriesForLocalList_.size()), LT = int32_t(entriesForLocalTrashList_.size());
    l.endOfGlobalList = G + 1;
    int32_t next = l.endOfGlobalList;
    if (converterThatDoesNotFitSearch_ && currentNotInSearchIsGlobal_) {
        l.startForCurrentNotInSearch = next;
        next += 2;
    }
    if (T > 0) {
        l.startForTrashEntries = next;
        l.endForTrashEntries = next + T + 1;
        next = l.endForTrashEntries;
    }
    l.startForLocalList = next;
    l.endForLocalList = next + L + 1;
    next = l.endForLocalList;
    if (converterThatDoesNotFitSearch_ && !currentNotInSearchIsGlobal_) {
        l.startForCurrentNotInSearch = next;
        next += 2;
    }
    if (LT > 0) {
        l.startForLocalTrash = next;
        l.endForLocalTrash = next + LT + 1;
        next = l.endForLocalTrash;
    }
    l.total = next;
    layout_ = l;
    // The selection the reload makes is the current converter's, not a choice.
    currentlyUpdatingConverterList_ = true;
    if (converterList_) {
        converterList_->reloadData();
        if (const int32_t row = currentConverter_ ? reselectConverter() : -1; row >= 0)
            converterList_->selectRowIndexes({row}, false);
    }
    currentlyUpdatingConverterList_ = false;
}

bool DataDocumentTable_Import::isGroupRow(int32_t r) const {
    return r == 0 || (r > 0 && (r == layout_.startForTrashEntries || r == layout_.startForLocalList ||
                                r == layout_.startForLocalTrash || r == layout_.startForCurrentNotInSearch));
}

std::shared_ptr<DataDocumentTable_SingleConverter> DataDocumentTable_Import::converterAtRow(int32_t r, bool* global) const {
    const Layout& l = layout_;
    auto pick = [&](const List& list, int32_t start, bool isGlobal) -> ConverterPtr {
        *global = isGlobal;
        const int32_t i = r - start - 1;
        return i >= 0 && i < int32_t(list.size()) ? list[size_t(i)] : nullptr;
    };
    if (r > 0 && r < l.endOfGlobalList) return pick(entriesFromGlobalList_, 0, true);
    if (l.startForTrashEntries > 0 && r > l.startForTrashEntries && r < l.endForTrashEntries)
        return pick(entriesForTrashList_, l.startForTrashEntries, true);
    if (r > l.startForLocalList && r < l.endForLocalList) return pick(entriesForLocalList_, l.startForLocalList, false);
    if (l.startForLocalTrash > 0 && r > l.startForLocalTrash && r < l.endForLocalTrash)
        return pick(entriesForLocalTrashList_, l.startForLocalTrash, false);
    if (l.startForCurrentNotInSearch >= 1 && r == l.startForCurrentNotInSearch + 1) {
        *global = currentNotInSearchIsGlobal_;
        return converterThatDoesNotFitSearch_;
    }
    return nullptr;
}

DataDocumentTable_Import::ConverterRow DataDocumentTable_Import::rowAt(int32_t r) const {
    if (r == 0) return {"Global", "", true};
    if (r == layout_.startForCurrentNotInSearch && r > 0) return {kCurrentNotInSearch, "", true};
    if (r == layout_.startForTrashEntries && r > 0) return {"Global trash (removed when you quit Ambrel)", "", true};
    if (r == layout_.startForLocalList) return {"Local", "", true};
    if (r == layout_.startForLocalTrash && r > 0) return {"Local trash (removed when you close the file)", "", true};
    bool global = false;
    if (auto c = converterAtRow(r, &global)) return {c->name(), c->extension(), false};
    return {};
}

int32_t DataDocumentTable_Import::reselectConverter() const {
    if (!currentConverter_) return -1;
    if (converterThatDoesNotFitSearch_) return layout_.startForCurrentNotInSearch + 1;
    int32_t i = -1;
    if (currentConverterIsGlobal_) {
        if ((i = indexIn(entriesForTrashList_, currentConverter_)) >= 0) return layout_.startForTrashEntries + 1 + i;
        if ((i = indexIn(entriesFromGlobalList_, currentConverter_)) >= 0) return i + 1;
    } else {
        if ((i = indexIn(entriesForLocalTrashList_, currentConverter_)) >= 0) return layout_.startForLocalTrash + 1 + i;
        if ((i = indexIn(entriesForLocalList_, currentConverter_)) >= 0) return layout_.startForLocalList + 1 + i;
    }
    VQMessageCenter::addMessage("");
    return -1;
}

void DataDocumentTable_Import::searchFieldChanged(const std::string& text) {
    if (text == searchBasedOn_) return;
    searchBasedOn_ = text;
    updateConvertList();
}

void DataDocumentTable_Import::storeEntries() {
    if (!currentConverter_) return;
    currentConverter_->setEntries(entriesPropertyList());
    currentConverter_->setRowName(rowColumnName_);
    currentConverter_->setRowIncluded(rowColumnIncluded_);
}

void DataDocumentTable_Import::refresh() {
    setCurrentConverter(currentConverter_, currentConverterIsGlobal_);
    computeParsing();
}

void DataDocumentTable_Import::selectRow(int32_t r) {
    bool global = false;
    auto chosen = isGroupRow(r) ? nullptr : converterAtRow(r, &global);
    if (!chosen) {
        VQMessageCenter::addMessage("");
        return;
    }
    if (chosen == currentConverter_) return;
    undoManager_.removeAllActions();
    // A global converter takes no edits: only a local one stores the list.
    if (currentConverter_ && !currentConverterIsGlobal_) storeEntries();
    currentConverter_ = chosen;
    currentConverterIsGlobal_ = global;
    refresh();
    updateConvertList();
}

void DataDocumentTable_Import::listChanged() {
    if (!currentConverter_) return;
    auto& local = documentConverter_.localConverters();
    if (currentConverterIsGlobal_) {
        // The edit stays in the entry list; it is the local copy's from now on.
        auto copy = copyNamedAfter(*currentConverter_);
        copy->setEntries(entriesPropertyList());
        local.push_back(copy);
        currentConverter_ = copy;
        currentConverterIsGlobal_ = false;
        updateConvertList();
    } else if (holds(documentConverter_.localTrashConverters(), currentConverter_)) {
        moveTo(documentConverter_.localTrashConverters(), local, currentConverter_);
        updateConvertList();
    }
}

void DataDocumentTable_Import::changeCurrentField(const std::string& text,
                                                  std::string (DataDocumentTable_SingleConverter::*get)() const,
                                                  void (DataDocumentTable_SingleConverter::*set)(std::string)) {
    if (!currentConverter_ || ((*currentConverter_).*get)() == text) return;
    ((*currentConverter_).*set)(text);
    if (currentConverterIsGlobal_) {
        DataDocumentTable_Converters::saveGlobalConverters();
        postNotification(kInfoChangedNotification, currentConverter_.get(), true);
    }
    updateConvertList();
}

void DataDocumentTable_Import::nameChanged(const std::string& text) {
    changeCurrentField(text, &DataDocumentTable_SingleConverter::name, &DataDocumentTable_SingleConverter::setName);
}
void DataDocumentTable_Import::endingChanged(const std::string& text) {
    changeCurrentField(text, &DataDocumentTable_SingleConverter::extension, &DataDocumentTable_SingleConverter::setExtension);
}
void DataDocumentTable_Import::matchChanged(const std::string& text) {
    changeCurrentField(text, &DataDocumentTable_SingleConverter::match, &DataDocumentTable_SingleConverter::setMatch);
}

void DataDocumentTable_Import::addNewConverter() {
    if (currentConverter_ && !currentConverterIsGlobal_) storeEntries();
    auto fresh = std::make_shared<DataDocumentTable_SingleConverter>();
    documentConverter_.localConverters().push_back(fresh);
    currentConverter_ = fresh;
    currentConverterIsGlobal_ = false;
    updateConvertList();
    refresh();
}

void DataDocumentTable_Import::duplicateEntry() {
    if (!currentConverter_) return;
    auto& global = DataDocumentTable_Converters::globalConverters();
    auto& local = documentConverter_.localConverters();
    const bool inGlobal = currentConverterIsGlobal_ && holds(global, currentConverter_);
    const bool inLocal = !currentConverterIsGlobal_ && holds(local, currentConverter_);
    if (!inGlobal && !inLocal) return;  // nothing in a trash is duplicated
    if (inLocal) storeEntries();
    auto copy = currentConverter_->mutableCopy();
    (inGlobal ? global : local).push_back(copy);
    currentConverter_ = copy;
    if (inGlobal) {
        postNotification(kUpdateListNotification, copy.get(), true);
        DataDocumentTable_Converters::saveGlobalConverters();
    }
    updateConvertList();
}

void DataDocumentTable_Import::copyToGlobal() {
    if (!currentConverter_ || currentConverterIsGlobal_) return;
    storeEntries();
    DataDocumentTable_Converters::globalConverters().push_back(currentConverter_->mutableCopy());
    postNotification(kUpdateListNotification, currentConverter_.get(), true);
    DataDocumentTable_Converters::saveGlobalConverters();
    updateConvertList();
}

void DataDocumentTable_Import::makeGlobal() {
    if (currentConverterIsGlobal_) return;
    auto& global = DataDocumentTable_Converters::globalConverters();
    if (!currentConverter_ || holds(global, currentConverter_)) {
        VQMessageCenter::addMessage("");
        return;
    }
    storeEntries();
    auto copy = currentConverter_->mutableCopy();
    global.push_back(copy);
    currentConverter_ = copy;
    currentConverterIsGlobal_ = true;
    DataDocumentTable_Converters::saveGlobalConverters();
    updateConvertList();
    postNotification(kGlobalChangedNotification, copy.get(), true);
}

void DataDocumentTable_Import::deleteConverter() {
    if (!currentConverter_) return;
    if (currentConverterIsGlobal_) {
        auto& global = DataDocumentTable_Converters::globalConverters();
        if (!holds(global, currentConverter_)) return platform::Application::beep();
        moveTo(global, DataDocumentTable_Converters::globalTrashConverters(), currentConverter_);
        DataDocumentTable_Converters::saveGlobalConverters();
        postNotification(kUpdateListNotification, nullptr, false);
        return;
    }
    auto& local = documentConverter_.localConverters();
    if (!holds(local, currentConverter_) || local.size() < 2) return platform::Application::beep();
    moveTo(local, documentConverter_.localTrashConverters(), currentConverter_);
    updateConvertList();
}

void DataDocumentTable_Import::deleteConverterOld() {
    if (!currentConverter_) return;
    auto& global = DataDocumentTable_Converters::globalConverters();
    auto& local = documentConverter_.localConverters();
    List& list = currentConverterIsGlobal_ ? global : local;
    const int32_t at = indexIn(list, currentConverter_);
    // One in a trash has no place to take the next from: it stays.
    if (at < 0 || (!currentConverterIsGlobal_ && local.size() < 2)) return platform::Application::beep();
    if (currentConverterIsGlobal_) {
        // Every other sheet showing it keeps a local copy of it.
        postNotification(kWillRemoveNotification, currentConverter_.get(), true);
        global.erase(global.begin() + at);
        DataDocumentTable_Converters::saveGlobalConverters();
        if (global.empty()) {
            if (local.empty()) local.push_back(std::make_shared<DataDocumentTable_SingleConverter>());
            currentConverter_ = local.front();
            currentConverterIsGlobal_ = false;
        } else {
            currentConverter_ = global[size_t(std::min<int32_t>(at, int32_t(global.size()) - 1))];
        }
        postNotification(kGlobalChangedNotification, currentConverter_.get(), true);
    } else {
        local.erase(local.begin() + at);
        currentConverter_ = local[size_t(std::min<int32_t>(at, int32_t(local.size()) - 1))];
    }
    undoManager_.removeAllActions();
    setCurrentConverter(currentConverter_, currentConverterIsGlobal_);
    updateConvertList();
    computeParsing();
}

// ---- notifications -----------------------------------------------------------------------------

void DataDocumentTable_Import::postNotification(const char* name, const void* object, bool withParent) {
    platform::NotificationCenter::defaultCenter().post(
        name, object, withParent ? std::any(static_cast<const void*>(this)) : std::any());
}

namespace {
const void* posterOf(const platform::Notification& n) {
    const auto* parent = std::any_cast<const void*>(&n.userInfo);
    return parent ? *parent : nullptr;
}
}  // namespace

void DataDocumentTable_Import::observeNotifications() {
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, kInfoChangedNotification, nullptr, [this](const auto& n) { importInfoChanged(n); });
    center.addObserver(this, kGlobalChangedNotification, nullptr, [this](const auto& n) { globalInfoChanged(n); });
    center.addObserver(this, kWillRemoveNotification, nullptr, [this](const auto& n) { globalInfoWillRemove(n); });
    center.addObserver(this, kUpdateListNotification, nullptr, [this](const auto& n) { globalInfoUpdateList(n); });
}

void DataDocumentTable_Import::globalInfoUpdateList(const platform::Notification&) {
    // Whoever posted: the global list or its trash changed.
    updateConvertList();
}

void DataDocumentTable_Import::importInfoChanged(const platform::Notification&) {
    // The fields show the converter's own values, so the table is all there is to redo.
    updateConvertList();
}

void DataDocumentTable_Import::globalInfoChanged(const platform::Notification& n) {
    if (posterOf(n) == this) return;
    if (currentConverter_ && n.object == currentConverter_.get()) {
        undoManager_.removeAllActions();
        setCurrentConverter(currentConverter_, currentConverterIsGlobal_);
    }
    updateConvertList();
}

void DataDocumentTable_Import::globalInfoWillRemove(const platform::Notification& n) {
    if (posterOf(n) == this || !currentConverter_ || n.object != currentConverter_.get()) return;
    auto copy = copyNamedAfter(*currentConverter_);
    copy->setEntries(entriesPropertyList());
    documentConverter_.localConverters().push_back(copy);
    currentConverter_ = copy;
    currentConverterIsGlobal_ = false;
    updateConvertList();
}

// ---- dragging converter rows -------------------------------------------------------------------

namespace {

constexpr const char* kIndexKeys[] = {"", "Global Entry", "Global Trash", "Local Entry", "Local Trash"};
enum Kind { None = 0, Global = 1, GlobalTrash = 2, Local = 3, LocalTrash = 4 };

struct Dragged {
    int kind = None;
    int64_t index = 0;
    int64_t serial = 0;
};

std::optional<Dragged> draggedFrom(const platform::Pasteboard& board) {
    auto bytes = board.dataForType(DataDocumentTable_Import::kConverterDragType);
    auto value = bytes ? platform::PropertyListCodec::fromBinary(*bytes) : std::nullopt;
    if (!value || !value->isDictionary()) return std::nullopt;
    Dragged d;
    if (const auto* type = value->get("Type"); type && type->isNumber()) d.kind = int(type->asInteger());
    if (d.kind < Global || d.kind > LocalTrash) {
        VQMessageCenter::addMessage("");
        return std::nullopt;
    }
    if (const auto* index = value->get(kIndexKeys[d.kind]); index && index->isNumber()) d.index = index->asInteger();
    if (const auto* serial = value->get("Serial"); serial && serial->isNumber()) d.serial = serial->asInteger();
    return d;
}

void insertAt(List& list, int64_t p, const ConverterPtr& c) {
    list.insert(list.begin() + std::clamp<int64_t>(p, 0, int64_t(list.size())), c);
}

}  // namespace

int64_t DataDocumentTable_Import::documentSerial() const {
    // Each table's controller numbers its drags, so a row from another document's sheet is told apart.
    return serial_;
}

List* DataDocumentTable_Import::listOfKind(int kind) {
    switch (kind) {
        case Global: return &DataDocumentTable_Converters::globalConverters();
        case GlobalTrash: return &DataDocumentTable_Converters::globalTrashConverters();
        case Local: return &documentConverter_.localConverters();
        case LocalTrash: return &documentConverter_.localTrashConverters();
        default: return nullptr;
    }
}

int DataDocumentTable_Import::sectionForDrop(int32_t r, int64_t* p) const {
    const Layout& l = layout_;
    if (r >= 1 && r <= l.endOfGlobalList) return *p = r - 1, Global;
    if (l.startForTrashEntries > 0 && r > l.startForTrashEntries && r <= l.endForTrashEntries)
        return *p = r - l.startForTrashEntries - 1, GlobalTrash;
    if (r > l.startForLocalList && r <= l.endForLocalList) return *p = r - l.startForLocalList - 1, Local;
    if (l.startForLocalTrash > 0 && r > l.startForLocalTrash && r <= l.endForLocalTrash)
        return *p = r - l.startForLocalTrash - 1, LocalTrash;
    return None;
}

bool DataDocumentTable_Import::writeRowsWithIndexes(const std::vector<int32_t>& rows, platform::Pasteboard& board) const {
    // Converters are dragged one at a time.
    if (rows.size() > 1) VQMessageCenter::addMessage("");
    const int32_t row = rows.size() == 1 ? rows.front() : 0;
    bool global = false;
    auto c = rows.size() == 1 && searchBasedOn_.empty() && !isGroupRow(row) ? converterAtRow(row, &global) : nullptr;
    if (!c) {
        platform::Application::beep();
        return false;
    }
    const Layout& l = layout_;
    int kind = Global;
    int64_t index = row - 1;
    if (l.startForTrashEntries > 0 && row > l.startForTrashEntries && row < l.endForTrashEntries)
        kind = GlobalTrash, index = row - l.startForTrashEntries - 1;
    else if (row > l.startForLocalList && row < l.endForLocalList)
        kind = Local, index = row - l.startForLocalList - 1;
    else if (l.startForLocalTrash > 0 && row > l.startForLocalTrash && row < l.endForLocalTrash)
        kind = LocalTrash, index = row - l.startForLocalTrash - 1;
    board.declareTypes({kConverterDragType});
    return board.setPropertyListForType(
        platform::PropertyList::dictionary({{"Row", platform::PropertyList::integer(row)},
                                            {"Serial", platform::PropertyList::integer(documentSerial())},
                                            {kIndexKeys[kind], platform::PropertyList::integer(index)},
                                            {"Type", platform::PropertyList::integer(kind)}}),
        kConverterDragType);
}

unsigned DataDocumentTable_Import::draggingEntered() {
    VQMessageCenter::addMessage("");
    return platform::DragOperation::kCopy | platform::DragOperation::kMove;
}

unsigned DataDocumentTable_Import::validateDropOperation(int32_t row, const platform::Pasteboard& board, bool onRow,
                                                         bool option) const {
    using Op = platform::DragOperation;
    if (!searchBasedOn_.empty() || onRow) return Op::kNone;
    auto dragged = draggedFrom(board);
    if (!dragged || dragged->serial != documentSerial()) return Op::kNone;
    const unsigned copyOrEvery = option ? Op::kCopy : Op::kEvery;
    const bool fromGlobal = dragged->kind == Global || dragged->kind == GlobalTrash;
    int64_t p = 0;
    switch (sectionForDrop(row, &p)) {
        case Global:
            if (dragged->kind == LocalTrash) return Op::kEvery;
            if (dragged->kind == Local)
                return option || documentConverter_.localConverters().size() == 1 ? Op::kCopy : Op::kEvery;
            return copyOrEvery;
        case GlobalTrash: return fromGlobal ? copyOrEvery : Op::kNone;
        case Local:
            if (fromGlobal) return Op::kCopy;
            if (dragged->kind == LocalTrash) return copyOrEvery;
            return Op::kCopy | Op::kLink | Op::kGeneric | Op::kPrivate;
        case LocalTrash: return fromGlobal ? Op::kNone : copyOrEvery;
        default: return Op::kNone;
    }
}

bool DataDocumentTable_Import::acceptDrop(int32_t row, const platform::Pasteboard& board, bool copy) {
    auto dragged = validateDrop(row, board, false) ? draggedFrom(board) : std::nullopt;
    int64_t p = 0;
    const int target = dragged ? sectionForDrop(row, &p) : None;
    List* from = dragged ? listOfKind(dragged->kind) : nullptr;
    List* to = listOfKind(target);
    if (!from || !to || dragged->index < 0 || dragged->index >= int64_t(from->size())) return false;
    const ConverterPtr c = (*from)[size_t(dragged->index)];
    const bool fromGlobal = dragged->kind == Global || dragged->kind == GlobalTrash;
    const bool intoGlobal = target == Global || target == GlobalTrash;
    if (target == LocalTrash && dragged->kind == Local && from->size() < 2) {
        platform::Application::beep();
        return false;
    }
    // A global converter reaches the local list only as a copy, and the
    // last local converter never leaves its list.
    if ((target == Local && fromGlobal) || (dragged->kind == Local && target == Global && from->size() < 2)) copy = true;
    if (c == currentConverter_ && ((target == Global && !fromGlobal) || (copy && target == Local))) storeEntries();
    if (copy) {
        insertAt(*to, p, c->mutableCopy());
    } else if (from == to) {
        if (p == dragged->index || p == dragged->index + 1) return false;
        from->erase(from->begin() + dragged->index);
        insertAt(*to, p > dragged->index ? p - 1 : p, c);
    } else {
        insertAt(*to, p, c);
        from->erase(std::find(from->begin(), from->end(), c));
        if (c == currentConverter_) currentConverterIsGlobal_ = intoGlobal;
    }
    if (intoGlobal || fromGlobal) {
        postNotification(kUpdateListNotification, currentConverter_.get(), true);
        DataDocumentTable_Converters::saveGlobalConverters();
    }
    updateConvertList();
    return true;
}
