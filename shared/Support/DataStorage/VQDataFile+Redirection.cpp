// Name redirection: a text entry whose text is the name of another entry
// stands for that entry. Files written through the saving caches hold many
// such entries, often in long chains; every name found on a walk is
// remembered with the chain's end, so that resolving all names of a file
// reads each text once instead of walking each chain again from its start.
#include <mutex>
#include <unordered_set>

#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"

void VQDataFile::forgetResolvedNamesIfChanged() {
    uint64_t count = 0, length = 0;
    {
        std::lock_guard<std::mutex> guard(accessLock_);
        count = fastLookup_ ? uint64_t(fastLookup_->howManyEntries()) : uint64_t(theContent_.size());
        length = currentLengthOfFile_;
    }
    if (count == resolved_.entryCount && length == resolved_.fileLength) return;
    resolved_.names.clear();
    resolved_.entryCount = count;
    resolved_.fileLength = length;
}

std::optional<std::string> VQDataFile::resolveName(const std::string& name) {
    if (name.empty()) return std::nullopt;
    std::lock_guard<std::mutex> guard(resolvedLock_);
    forgetResolvedNamesIfChanged();
    // The text entries walked from the name, in order; each leads where the
    // last one does.
    std::vector<std::string> walked;
    std::unordered_set<std::string> onWalk;
    std::string current = name;
    std::optional<std::string> end;
    bool remember = true;
    for (;;) {
        if (auto known = resolved_.names.find(current); known != resolved_.names.end()) {
            end = known->second;
            break;
        }
        if (!isAString(current)) {  // the first name that is no text entry (it need not exist)
            end = current;
            break;
        }
        if (!onWalk.insert(current).second) {  // back at a name already walked
            end = std::nullopt;
            break;
        }
        walked.push_back(current);
        ++resolved_.reads;
        auto text = readRawString(current);
        if (!text) {  // the last name reached; not remembered, a later read may succeed
            end = current;
            remember = false;
            break;
        }
        current = std::move(*text);
    }
    if (remember)
        for (auto& step : walked) resolved_.names.emplace(std::move(step), end);
    if (!end) VQMessageCenter::addMessage("Circular reference inside datafile.");
    return end;
}

std::string VQDataFile::resolveNameAllowingRedirection(const std::string& name) {
    return resolveName(name).value_or(std::string());
}

uint64_t VQDataFile::redirectionReadsForTesting() {
    std::lock_guard<std::mutex> guard(resolvedLock_);
    return resolved_.reads;
}
