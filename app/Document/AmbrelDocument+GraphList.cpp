// Editing the graph list: adding, cloning, removing, moving, grouping,
// naming and flagging graphs. Each edit is one undo step that puts the
// previous list back (and redo the edited one).
#include <algorithm>
#include <unordered_set>

#include "app/Document/AmbrelDocument.h"
#include "shared/Support/Errors/VQMessageCenter.h"

void AmbrelDocument::setGraphList(std::vector<KRGraphEntryPtr> list, int64_t current) {
    std::vector<KRGraphEntryPtr> before = graphs_;
    auto at = locationOfGraphOrGroup(current_);
    int64_t beforeCurrent = at ? *at : 0;
    graphs_ = std::move(list);
    rememberGraphs();
    current_ = graphs_.empty() ? nullptr : graphs_[size_t(std::clamp<int64_t>(current, 0, numberOfGraphs() - 1))].get();
    if (platform::UndoManager* m = documentUndoManager())
        m->registerUndoWithTarget(this, [this, before, beforeCurrent] { setGraphList(before, beforeCurrent); });
    updateGraphicWhenPossible();
}

void AmbrelDocument::rememberGraphs() {
    std::erase_if(madeGraphs_, [](const auto& made) { return made.expired(); });
    // Looked up by address, so that a list of many graphs and groups is
    // remembered in time that grows with its length, not with its square.
    std::unordered_set<const DataDocumentDrawingProtocol*> known;
    for (const auto& made : madeGraphs_) known.insert(made.lock().get());
    for (const KRGraphEntryPtr& entry : graphs_)
        if (known.insert(entry.get()).second) madeGraphs_.push_back(entry);
}

template <class Step>
void AmbrelDocument::recordGraphListUndo(const std::string& actionName, Step&& step) {
    if (isReadOnly()) return;
    const bool own = !startedAnUndoStream_;
    if (own) startingAnUndoStream();
    step();
    if (platform::UndoManager* m = documentUndoManager(); m && !actionName.empty()) m->setActionName(actionName);
    if (own) endingAnUndoStream();
}

KRGraphEntry* AmbrelDocument::addNewGraph() {
    auto graph = KRGraphEntry::createForDocument(this);
    recordGraphListUndo("New Graph", [&] {
        auto list = graphs_;
        auto at = locationOfGraphOrGroup(current_);
        int64_t place = at ? *at + 1 : numberOfGraphs();
        list.insert(list.begin() + place, graph);
        setGraphList(std::move(list), place);
    });
    return isReadOnly() ? nullptr : graph.get();
}

KRGraphEntry* AmbrelDocument::cloneGraph(int64_t index) {
    auto* source = dynamic_cast<KRGraphEntry*>(index >= 0 && index < numberOfGraphs() ? graphs_[size_t(index)].get()
                                                                                          : nullptr);
    if (!source || isReadOnly()) return nullptr;
    auto copy = source->clone();
    recordGraphListUndo("Duplicate Graph", [&] {
        auto list = graphs_;
        list.insert(list.begin() + index + 1, copy);
        setGraphList(std::move(list), index + 1);
    });
    return static_cast<KRGraphEntry*>(copy.get());
}

void AmbrelDocument::removeGraphs(const std::vector<int64_t>& indexes) {
    std::vector<int64_t> sorted = indexes;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    recordGraphListUndo(sorted.size() == 1 ? "Delete Graph" : "Delete Graphs", [&] {
        std::vector<KRGraphEntryPtr> list;
        for (int64_t i = 0; i < numberOfGraphs(); ++i)
            if (!std::binary_search(sorted.begin(), sorted.end(), i)) list.push_back(graphs_[size_t(i)]);
        // A document keeps at least one graph.
        if (std::none_of(list.begin(), list.end(), [](auto& g) { return g->drawsInCanvas(); }))
            list.push_back(KRGraphEntry::createForDocument(this));
        int64_t current = sorted.empty() ? 0 : std::min<int64_t>(sorted.front(), int64_t(list.size()) - 1);
        setGraphList(std::move(list), current);
    });
}

void AmbrelDocument::moveGraph(int64_t from, int64_t to) {
    if (from < 0 || from >= numberOfGraphs() || to < 0 || to >= numberOfGraphs() || from == to) return;
    recordGraphListUndo("Move Graph", [&] {
        auto list = graphs_;
        auto entry = list[size_t(from)];
        list.erase(list.begin() + from);
        list.insert(list.begin() + to, entry);
        setGraphList(std::move(list), to);
    });
}

KRGraphGroupOpen* AmbrelDocument::groupGraphs(int64_t from, int64_t to, const std::string& name) {
    if (from < 0 || to < from || to >= numberOfGraphs()) return nullptr;
    // Only a balanced stretch can be wrapped: the markers must nest.
    int depth = 0;
    for (int64_t i = from; i <= to; ++i) {
        const std::string t = graphs_[size_t(i)]->entryType();
        if (t == "Group Open") ++depth;
        if (t == "Group Close" && --depth < 0) return nullptr;
    }
    if (depth != 0 || isReadOnly()) return nullptr;
    auto open = std::make_shared<KRGraphGroupOpen>();
    open->setName(name);
    recordGraphListUndo("Group Graphs", [&] {
        auto list = graphs_;
        list.insert(list.begin() + to + 1, std::make_shared<KRGraphGroupClose>());
        list.insert(list.begin() + from, open);
        auto at = locationOfGraphOrGroup(current_);
        int64_t current = at ? *at + (*at >= from ? 1 : 0) : 0;
        setGraphList(std::move(list), current);
    });
    return open.get();
}

void AmbrelDocument::setGraphName(int64_t index, const std::string& name) {
    if (index < 0 || index >= numberOfGraphs()) return;
    KRGraphEntryPtr entry = graphs_[size_t(index)];
    recordGraphListUndo("Rename Graph", [&] {
        auto list = graphs_;
        KRGraphEntryPtr renamed = entry->clone();
        // The copy keeps the entry's identity for lookups by serial number.
        if (auto* g = dynamic_cast<KRGraphEntry*>(entry.get())) {
            auto same = std::make_shared<KRGraphEntry>(*g);
            same->setName(name);
            renamed = same;
        } else if (auto* o = dynamic_cast<KRGraphGroupOpen*>(entry.get())) {
            auto same = std::make_shared<KRGraphGroupOpen>(*o);
            same->setName(name);
            renamed = same;
        }
        list[size_t(index)] = renamed;
        auto at = locationOfGraphOrGroup(current_);
        setGraphList(std::move(list), at ? *at : index);
    });
}

void AmbrelDocument::setGraphFlagged(int64_t index, bool flagged) {
    if (index < 0 || index >= numberOfGraphs()) return;
    auto* g = dynamic_cast<KRGraphEntry*>(graphs_[size_t(index)].get());
    if (!g || g->flagged() == flagged) return;
    recordGraphListUndo(flagged ? "Flag Graph" : "Unflag Graph", [&] {
        auto list = graphs_;
        auto same = std::make_shared<KRGraphEntry>(*g);
        same->setFlagged(flagged);
        list[size_t(index)] = same;
        auto at = locationOfGraphOrGroup(current_);
        setGraphList(std::move(list), at ? *at : index);
    });
}

std::vector<int64_t> AmbrelDocument::graphsInsideGroup(int64_t index) const {
    std::vector<int64_t> inside;
    if (index < 0 || index >= numberOfGraphs() || graphs_[size_t(index)]->entryType() != "Group Open") return inside;
    int depth = 0;
    for (int64_t i = index; i < numberOfGraphs(); ++i) {
        const std::string t = graphs_[size_t(i)]->entryType();
        if (t == "Group Open") ++depth;
        if (t == "Group Close" && --depth == 0) break;
        if (graphs_[size_t(i)]->drawsInCanvas()) inside.push_back(i);
    }
    return inside;
}

bool AmbrelDocument::groupsAreBalanced() const {
    int depth = 0;
    for (auto& g : graphs_) {
        const std::string t = g->entryType();
        if (t == "Group Open") ++depth;
        if (t == "Group Close" && --depth < 0) return false;
    }
    return depth == 0;
}
