/*
 * Joins a member's entries from the time steps into one long entry of the storage written to.
 * combine picks the route by type name; both routes first let tooManyRows judge the row counts,
 * and after a refusal nothing is written. Values land in zeroed arrays sized beforehand, while
 * texts grow in one packed string. The counts in rows set the layout, and sources is matched to
 * them by index.
 */
#include "app/Model/Columns/GroupFromFile/KRFileGroupStacking.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "app/Model/Columns/GroupFromFile/KRFileGroupEntries.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/Misc/Container/VQUCharArrayContainer.h"

namespace {

// Row counts come from the file: a damaged or hostile count must not make
// the copy ask for more memory than any real table needs.
constexpr int64_t kMostStackedRows = int64_t{1} << 28;

// Compares each count with the room left instead of adding first, so a huge count cannot overflow
// the sum. With room for 10 more rows, a count of 10 passes and 11 is refused; a negative count is
// refused too.
bool tooManyRows(const std::vector<int64_t>& rows, const std::string& target) {
    int64_t total = 0;
    for (int64_t g : rows) {
        if (g < 0 || g > kMostStackedRows - total) {
            VQMessageCenter::addMessage("The time steps of " + target + " hold too many rows to be combined.");
            return true;
        }
        total += g;
    }
    return false;
}

}  // namespace

void KRFileGroupStacking::combine(const std::string& typeName, const std::vector<std::string>& sources,
                                  const std::vector<int64_t>& rows, VQDataStorage& from, VQDataStorage& into,
                                  const std::string& target) {
    if (typeName == "Number" || typeName == "Date") combineValues(typeName, sources, rows, from, into, target);
    else if (typeName == "Text") combineTexts(sources, rows, from, into, target);
}

void KRFileGroupStacking::combineValues(const std::string& typeText, const std::vector<std::string>& sources,
                                        const std::vector<int64_t>& rows, VQDataStorage& from, VQDataStorage& into,
                                        const std::string& target) {
    if (rows.empty() || tooManyRows(rows, target)) return;
    const int64_t total = std::accumulate(rows.begin(), rows.end(), int64_t{0});
    auto values = VQDoubleArrayContainer::createArrayOfLength(total);
    auto mask = VQUCharArrayContainer::createArrayOfLength(total);
    double* v = values->mutableDoublePointer();
    unsigned char* m = mask->mutableUCharPointer();
    std::fill(v, v + total, 0.0);
    std::fill(m, m + total, 0);
    bool someInvalid = false;
    // Start of the current step's block. It advances by the step's row count even when fewer
    // values were read, which keeps later steps aligned: for rows 3 and 2, with two unmasked
    // values in the first step and no entry for the second, the mask ends as 1, 1, 0, 0, 0.
    int64_t p = 0;
    for (size_t t = 0; t < rows.size(); ++t) {
        const int64_t g = rows[t];
        const std::string source = t < sources.size() ? sources[t] : std::string();
        const auto read = file_group_entries::valuesOf(from, source, typeText, true);
        const std::shared_ptr<VQDoubleArrayContainer> stepValues = read ? read->values : nullptr;
        const std::shared_ptr<VQUCharArrayContainer> stepMask = read ? read->mask : nullptr;
        const int64_t n = stepValues ? std::min(stepValues->length(), g) : 0;
        if (n > 0) std::memcpy(v + p, stepValues->constDoublePointer(), size_t(n) * sizeof(double));
        if (stepMask) {
            if (n > 0) std::memcpy(m + p, stepMask->constUCharPointer(), size_t(n));
            someInvalid = true;
        } else {
            std::fill(m + p, m + p + n, 1);
        }
        // Rows the step does not hold stay masked zeros.
        if (n < g) someInvalid = true;
        p += g;
    }
    into.writeString(typeText, target + "_T");
    // For an empty range min_element answers the end, which must not be read, so total is tested
    // first. The scan also leaves out a mask in which every row turned out valid.
    if (someInvalid && total > 0 && *std::min_element(m, m + total) == 0) into.writeUCharArray(*mask, target + "_mask");
    into.writeDoubleArray(*values, target);
}

void KRFileGroupStacking::combineTexts(const std::vector<std::string>& sources, const std::vector<int64_t>& rows,
                                       VQDataStorage& from, VQDataStorage& into, const std::string& target) {
    if (rows.empty() || tooManyRows(rows, target)) return;
    std::string packed;
    for (size_t t = 0; t < rows.size(); ++t) {
        std::vector<std::string> step;
        if (t < sources.size()) step = file_group_entries::textRowsOf(from, sources[t], "", true).value_or(step);
        step.resize(size_t(std::max<int64_t>(rows[t], 0)));
        // Each row gets a closing NUL byte, even for an empty text. Row counts 2 and 1, with the
        // step texts a and then b, c, give a, NUL, NUL, b, NUL.
        for (const auto& text : step) {
            packed += text;
            packed.push_back('\0');
        }
    }
    auto bytes = VQCharacterArrayContainer::createArrayOfLength(int64_t(packed.size()));
    if (!packed.empty()) std::memcpy(bytes->mutableCharPointer(), packed.data(), packed.size());
    into.writeString("UTF8", target + "_T");
    into.writeCharacterArray(*bytes, target);
}
