// The connector's request: its options read in order, then, under the queue
// lock, the open of its file, the block it opens and its command lines.
#include "app/Services/Streaming/KRStreamingCommunication.h"
#include "platform/PropertyList/PropertyList.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Reads a connector request into a plain record of options first, which touches no shared state,
// and then turns that record into entries on the shared command stack. sendInfoOver holds
// accessToCommandStack_ for all its work on the reader and the stack, so the entries of one
// request stay together. Their order is fixed: the file open, then the block, then the lines,
// because later entries may depend on the file opened before them.
struct Request {
    bool stream = false;
    std::optional<std::string> file;
    std::string append, overwrite;
    std::vector<std::string> lines;
};

// A column list after "-append" or "-overwrite", without one pair of surrounding quotes.
std::string columnList(const std::string& item) {
    if (item.size() >= 2 && item.front() == '"' && item.back() == '"') return item.substr(1, item.size() - 2);
    return item;
}

Request readRequest(const platform::PropertyList& request) {
    const platform::PropertyList* arguments = request.isDictionary() ? request.get("Arguments") : nullptr;
    Request r;
    if (arguments && !arguments->isArray()) VQMessageCenter::addMessage("CWD does not have the correct type");
    if (!arguments || !arguments->isArray()) return r;
    const auto& items = arguments->asArray();
    // Gives null past the end of the array and for an item that is not a string, so an option in
    // last place simply has no value.
    auto stringAt = [&](size_t i) -> const std::string* {
        return i < items.size() && items[i].isString() ? &items[i].asString() : nullptr;
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string* item = stringAt(i);
        if (!item) continue;
        if (*item == "-stream") {
            r.stream = true;
        } else if (*item == "-file") {
            if (const std::string* path = stringAt(i + 1)) {
                r.file = *path;
                ++i;
            }
        } else if (*item == "-append" || *item == "-overwrite") {
            const std::string* next = stringAt(i + 1);
            // A following item that starts with a dash is left for the next pass: in "-append",
            // "-stream" the second is still read as an option. An empty list is accepted.
            if (!next || (!next->empty() && (*next)[0] == '-')) continue;
            (*item == "-append" ? r.append : r.overwrite) = columnList(*next);
            ++i;
        } else if (*item == "-atomic") {
            // Takes all remaining strings as lines, so "-stream" after this point is text and not
            // an option.
            for (size_t j = i + 1; j < items.size(); ++j)
                if (const std::string* line = stringAt(j)) r.lines.push_back(*line);
            break;
        }
    }
    return r;
}

}  // namespace

void KRStreamingCommunication::sendInfoOver(const platform::PropertyList& request, ResultReport reportOpen,
                                            Owner owner) {
    const Request r = readRequest(request);
    bool grew = false;
    {
        std::lock_guard<std::mutex> guard(accessToCommandStack_);
        if (r.stream) reader_.setDataIsStreamed();
        if (r.file) {
            KRStreamingEntry open;
            open.command = "open";
            open.file = *r.file;
            open.data = std::string();
            open.fromConnector = true;
            open.reportResult = std::move(reportOpen);
            commandStack_.push_back(std::move(open));
            grew = true;
        }
        // Index of the first entry this request adds. With 3 entries waiting and an open pushed,
        // the size is 4 and this gives 3, so the open gets its owner too.
        const size_t before = commandStack_.size() - (r.file ? 1 : 0);
        // The call stands left of the || because it must run even when grew is already true; the
        // same holds for parseLine below.
        grew = reader_.replaceBlockState(r.overwrite, r.append, commandStack_) || grew;
        if (reader_.blockOpen()) blockOwner_ = owner;
        for (const std::string& line : r.lines) grew = reader_.parseLine(line, commandStack_) || grew;
        for (size_t i = before; i < commandStack_.size(); ++i) commandStack_[i].owner = owner;
    }
    // Runs after the guard's scope has ended, so this method no longer holds the lock during the
    // call.
    if (grew) addedSomethingToCommandStackInThread();
}
