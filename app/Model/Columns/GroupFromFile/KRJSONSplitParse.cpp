#include "app/Model/Columns/GroupFromFile/KRJSONSplitParse.h"

#include <sched.h>

#include <algorithm>
#include <exception>
#include <string>
#include <thread>
#include <utility>

#include "platform/PropertyList/PropertyListJSON.h"
#include "platform/Threads/Thread.h"

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

size_t processors() {
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return size_t(CPU_COUNT(&set));
    return std::max<size_t>(1, std::thread::hardware_concurrency());
}

// The offset of the "{" of the next record boundary at or after `from`, or npos.
size_t nextBoundary(std::string_view text, size_t from, size_t end) {
    for (size_t at = text.find('}', from); at != std::string_view::npos && at < end; at = text.find('}', at + 1)) {
        size_t k = at + 1;
        while (k < end && isSpace(text[k])) ++k;
        if (k >= end || text[k] != ',') continue;
        ++k;
        while (k < end && isSpace(text[k])) ++k;
        if (k < end && text[k] == '{') return k;
    }
    return std::string_view::npos;
}
}  // namespace

std::vector<size_t> json_split::cutPoints(std::string_view text, size_t pieces) {
    size_t first = 0, last = text.size();
    while (first < last && isSpace(text[first])) ++first;
    while (last > first && isSpace(text[last - 1])) --last;
    if (pieces < 2 || last - first < 2 || text[first] != '[' || text[last - 1] != ']') return {};
    // The plain reader ends the text at a NUL byte outside a string (and
    // refuses one inside): the pieces after it would add records it never reads.
    if (text.find('\0') != std::string_view::npos) return {};
    std::vector<size_t> cuts;
    const size_t span = last - first;
    for (size_t k = 1; k < pieces; ++k) {
        const size_t target = first + span / pieces * k;
        if (!cuts.empty() && target <= cuts.back()) continue;
        const size_t at = nextBoundary(text, target, last - 1);
        if (at == std::string_view::npos) break;
        if (cuts.empty() || at > cuts.back()) cuts.push_back(at);
    }
    return cuts;
}

std::optional<platform::PropertyList> json_split::parse(std::string_view text, size_t pieces, size_t smallest) {
    if (pieces == 0) pieces = processors();
    const std::vector<size_t> cuts = text.size() < smallest ? std::vector<size_t>() : cutPoints(text, pieces);
    if (cuts.empty()) return platform::PropertyListJSON::fromJSON(text);
    // Each piece between the array's "[" and "]": the records from one cut to
    // the "}" before the next, wrapped as an array of its own.
    const size_t open = text.find('['), close = text.rfind(']');
    std::vector<std::pair<size_t, size_t>> ranges;
    size_t start = open + 1;
    for (size_t cut : cuts) {
        size_t end = text.rfind(',', cut);
        ranges.emplace_back(start, end);
        start = cut;
    }
    ranges.emplace_back(start, close);
    std::vector<std::optional<platform::PropertyList>> parsed(ranges.size());
    std::vector<std::thread> workers;
    auto work = [&](size_t i) {
        std::string piece;
        piece.reserve(ranges[i].second - ranges[i].first + 2);
        piece.push_back('[');
        piece.append(text.substr(ranges[i].first, ranges[i].second - ranges[i].first));
        piece.push_back(']');
        parsed[i] = platform::PropertyListJSON::fromJSON(piece);
    };
    try {
        for (size_t i = 1; i < ranges.size(); ++i) workers.push_back(platform::Thread::start([&work, i] { work(i); }));
    } catch (const std::exception&) {
        // No thread to be had: the pieces not started are parsed here.
    }
    for (size_t i = workers.size() + 1; i < ranges.size(); ++i) work(i);
    work(0);
    for (auto& w : workers) w.join();
    for (const auto& p : parsed)
        if (!p || !p->isArray()) return platform::PropertyListJSON::fromJSON(text);
    platform::PropertyList joined = std::move(*parsed[0]);
    platform::PropertyList::Array* all = joined.mutableArray();
    size_t total = all->size();
    for (size_t i = 1; i < parsed.size(); ++i) total += parsed[i]->asArray().size();
    all->reserve(total);
    for (size_t i = 1; i < parsed.size(); ++i)
        for (auto& element : *parsed[i]->mutableArray()) all->push_back(std::move(element));
    return joined;
}
