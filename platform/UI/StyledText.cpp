/*
 * Edits the style runs that lie over a text, without ever seeing the text itself: positions and
 * lengths are plain character counts. The functions build new runs rather than change those passed
 * in; setTrait alone writes to its argument. An edit cuts runs at the ends of its range, drops,
 * adds or restyles whole runs, and passes the result through fitted, which restores the common
 * form: no empty runs, no equal neighbours, and exactly the expected total length.
 */
#include "platform/UI/StyledText.h"

#include <algorithm>

namespace platform {

namespace {

using Runs = StyledText::Runs;

// The runs with a boundary at the position (within the runs' length).
Runs splitAt(Runs runs, size_t position) {
    size_t start = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        const size_t end = start + runs[i].length;
        // Strictly inside the run: a position on an existing boundary, or past the end, needs no
        // cut, and cutting there would make an empty run.
        if (position > start && position < end) {
            // The tail takes its length and style before the insert, which may move the runs in
            // memory. One run at most contains the position, so the search ends here.
            TextRun tail{end - position, runs[i].style};
            runs[i].length = position - start;
            runs.insert(runs.begin() + std::ptrdiff_t(i) + 1, tail);
            return runs;
        }
        start = end;
    }
    return runs;
}

}  // namespace

bool StyledText::hasTrait(const TextStyle& style, TextTrait trait) {
    switch (trait) {
        case TextTrait::Bold: return style.bold;
        case TextTrait::Italic: return style.italic;
        case TextTrait::Underline: return style.underline;
    }
    return false;
}

void StyledText::setTrait(TextStyle& style, TextTrait trait, bool on) {
    switch (trait) {
        case TextTrait::Bold: style.bold = on; break;
        case TextTrait::Italic: style.italic = on; break;
        case TextTrait::Underline: style.underline = on; break;
    }
}

size_t StyledText::lengthOf(const Runs& runs) {
    size_t n = 0;
    for (const TextRun& run : runs) n += run.length;
    return n;
}

// Walks the runs with a budget of `length` characters. Bold 2, bold 3, plain 4 fitted to 7 gives
// bold 5, plain 2: the bold runs join, and the plain one is cut to what is left.
Runs StyledText::fitted(Runs runs, size_t length) {
    Runs out;
    size_t total = 0;
    for (TextRun& run : runs) {
        if (total >= length) break;
        // The break above keeps total below length, so this unsigned subtraction cannot wrap.
        run.length = std::min(run.length, length - total);
        if (run.length == 0) continue;
        total += run.length;
        if (!out.empty() && out.back().style == run.style) out.back().length += run.length;
        else out.push_back(std::move(run));
    }
    if (total < length) {
        // An empty `out` means no run was moved from, so the last run still has its style. An
        // emptied text thus hands its style on to the characters that fill it.
        if (out.empty()) out.push_back({0, runs.empty() ? TextStyle{} : runs.back().style});
        out.back().length += length - total;
    }
    return out;
}

TextStyle StyledText::styleAt(const Runs& runs, size_t position) {
    size_t start = 0;
    for (const TextRun& run : runs) {
        // A position on a boundary belongs to the run that starts there: with lengths 3 and 2,
        // position 3 is in the second run. Empty runs can never match.
        if (position < start + run.length) return run.style;
        start += run.length;
    }
    return runs.empty() ? TextStyle{} : runs.back().style;
}

Runs StyledText::replaced(const Runs& runs, size_t from, size_t removed, size_t inserted, const TextStyle& style) {
    const size_t total = lengthOf(runs);
    from = std::min(from, total);
    // Clamped against what follows `from`, so a huge count means "to the end" and from + removed
    // cannot overflow.
    removed = std::min(removed, total - from);
    // After both cuts each run lies wholly inside or wholly outside the removed range, so the loop
    // can keep or drop it by its start alone. Plain 5, bold 3 with 4 removed at 2 becomes plain 2,
    // plain 3, bold 1, bold 2; the middle two go.
    Runs split = splitAt(splitAt(runs, from), from + removed);
    Runs out;
    size_t start = 0;
    bool placed = false;
    for (const TextRun& run : split) {
        if (!placed && start >= from) {
            out.push_back({inserted, style});
            placed = true;
        }
        if (start < from || start >= from + removed) out.push_back(run);
        start += run.length;
    }
    // No run starts at `from` when inserting at the very end or into no runs, so the loop never
    // placed the new one.
    if (!placed) out.push_back({inserted, style});
    return fitted(std::move(out), total - removed + inserted);
}

Runs StyledText::slice(const Runs& runs, size_t from, size_t count) {
    const size_t total = lengthOf(runs);
    from = std::min(from, total);
    count = std::min(count, total - from);
    Runs out;
    size_t start = 0;
    for (const TextRun& run : runs) {
        const size_t end = start + run.length;
        // The overlap of the run with the range; a run outside gives a >= b and is skipped.
        const size_t a = std::max(start, from), b = std::min(end, from + count);
        if (a < b) out.push_back({b - a, run.style});
        start = end;
    }
    return fitted(std::move(out), count);
}

Runs StyledText::spliced(const Runs& runs, size_t from, size_t removed, const Runs& inserted) {
    const size_t total = lengthOf(runs);
    from = std::min(from, total);
    removed = std::min(removed, total - from);
    Runs out = slice(runs, 0, from);
    out.insert(out.end(), inserted.begin(), inserted.end());
    const Runs tail = slice(runs, from + removed, total - from - removed);
    out.insert(out.end(), tail.begin(), tail.end());
    // Joins the seams where the inserted runs meet a neighbour of the same style.
    return fitted(std::move(out), total - removed + lengthOf(inserted));
}

bool StyledText::allMatch(const Runs& runs, size_t from, size_t count,
                          const std::function<bool(const TextStyle&)>& test) {
    if (count == 0) return false;
    size_t start = 0;
    for (const TextRun& run : runs) {
        const size_t end = start + run.length;
        // Tests a run that merely overlaps the range, so no cutting is needed.
        if (end > from && start < from + count && !test(run.style)) return false;
        start = end;
    }
    // `start` is now the total length. A range that runs past the end fails even if its existing
    // characters pass: [3, 7) of 5 characters gives false.
    return from + count <= start;
}

bool StyledText::allHave(const Runs& runs, size_t from, size_t count, TextTrait trait) {
    return allMatch(runs, from, count, [trait](const TextStyle& style) { return hasTrait(style, trait); });
}

Runs StyledText::withChange(const Runs& runs, size_t from, size_t count, const std::function<void(TextStyle&)>& change) {
    const size_t total = lengthOf(runs);
    // Cuts at both ends first, so that `change` cannot reach characters outside the range. A
    // `from` past the end leaves the styles as they were.
    Runs split = splitAt(splitAt(runs, from), std::min(total, from + count));
    size_t start = 0;
    for (TextRun& run : split) {
        if (start >= from && start < from + count) change(run.style);
        start += run.length;
    }
    // Rejoins neighbours the change made alike: clearing bold on the middle 2 of plain 2, bold 2,
    // plain 2 gives one plain run of 6.
    return fitted(std::move(split), total);
}

Runs StyledText::withTrait(const Runs& runs, size_t from, size_t count, TextTrait trait, bool on) {
    return withChange(runs, from, count, [trait, on](TextStyle& style) { setTrait(style, trait, on); });
}

bool StyledText::isStyled(const Runs& runs) {
    return std::any_of(runs.begin(), runs.end(), [](const TextRun& run) { return !(run.style == TextStyle{}); });
}

TextStyle StyledText::withoutPicture(TextStyle style) {
    style.picture.reset();
    return style;
}

bool StyledText::hasPictures(const Runs& runs) {
    return std::any_of(runs.begin(), runs.end(), [](const TextRun& run) { return run.style.picture != nullptr; });
}

}  // namespace platform
