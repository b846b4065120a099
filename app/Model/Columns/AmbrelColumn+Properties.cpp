// Named statistics and derived lists of a number column, cached until the
// column's change serial changes; properties computed together are stored
// together.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// Marks a result that has no value, such as the mean of no rows.
const double kNaN = std::nan("");
using Prop = std::shared_ptr<const KRColumnProperty>;
Prop scalar(double v, bool integer = false) {
    auto p = std::make_shared<KRColumnProperty>();
    p->scalar = v;
    p->isInteger = integer;
    return p;
}
// Values and mask are matched by position, so both vectors must have the same length.
Prop list(std::vector<double> v, std::vector<char> m) {
    auto p = std::make_shared<KRColumnProperty>();
    p->array = krcol::numbersFrom(v);
    p->mask = krcol::bytesFrom(m.data(), int64_t(m.size()));
    return p;
}
}  // namespace

// One serial number covers the whole cache: when it differs from the stored one, all properties
// are dropped, not just the one asked for. The new serial is stored before computing, so nested
// calls made by computeProperty() find the cache valid.
std::shared_ptr<const KRColumnProperty> AmbrelColumn::columnPropertyWithName(const std::string& name) {
    int64_t serial = serialNumber();
    if (serialNumberWhenPropertyComputed_ != serial) {
        propertyByName_.clear();
        serialNumberWhenPropertyComputed_ = serial;
    }
    if (auto it = propertyByName_.find(name); it != propertyByName_.end()) return it->second;
    return computeProperty(name);
}

std::shared_ptr<const KRColumnProperty> AmbrelColumn::computeProperty(const std::string& name) {
    // This list guards the chain of branches below. Its final branch takes whatever name is left
    // as an unwrap with period 2π, so a name added here without a branch of its own would be
    // computed that way.
    static const std::vector<std::string> known = {
        "length", "min", "max", "range", "sum", "mean", "average", "sigma", "s", "sem", "median", "first", "last",
        "isum", "iprod", "rmax", "rmin", "delta", "count", "totalcount", "sortedindex", "rank", "sortwith",
        "unwrap2\xCF\x80", "unwrap1", "unwrap360"};
    if (std::find(known.begin(), known.end(), name) == known.end()) {
        emptyReport();
        return nullptr;
    }
    Numbers values = numberVersion();
    Bytes maskArray = whichAreIncluded();
    if (!values || !maskArray) return nullptr;
    int64_t n = howManyEntries();
    if (values->length() < n || maskArray->length() < n) {
        VQMessageCenter::addMessage("Severe error, please report this.");
        // Shortens the row count to what both arrays hold, because the loops below index the raw
        // pointers without further checks.
        n = std::min({n, values->length(), maskArray->length()});
    }
    const double* v = values->constDoublePointer();
    const char* m = maskArray->constCharPointer();
    auto store = [this](const std::string& key, Prop p) { propertyByName_[key] = p; };
    if (name == "length") {
        store(name, scalar(double(n), true));
    } else if (name == "min" || name == "max" || name == "range") {
        // Starting from opposite infinities lets the first included finite value replace both
        // bounds.
        double lo = INFINITY, hi = -INFINITY;
        for (int64_t i = 0; i < n; ++i)
            if (m[i] == 1 && std::isfinite(v[i])) {
                lo = std::min(lo, v[i]);
                hi = std::max(hi, v[i]);
            }
        store("min", scalar(lo));
        store("max", scalar(hi));
        store("range", scalar(hi - lo));
    } else if (name == "sum" || name == "mean" || name == "average") {
        double sum = 0;
        int64_t k = 0;
        for (int64_t i = 0; i < n; ++i)
            if (m[i] == 1 && std::isfinite(v[i])) {
                sum += v[i];
                ++k;
            }
        store("sum", scalar(sum));
        // With no usable rows the sum stays 0, but the mean is NaN, which avoids dividing by zero.
        store("mean", scalar(k ? sum / double(k) : kNaN));
        store("average", scalar(k ? sum / double(k) : kNaN));
    } else if (name == "sigma" || name == "s" || name == "sem") {
        // Fetches the mean through the cache, which computes it if needed. The mean branch asks
        // for no other property, so the nesting stops there, and it uses the same row test as the
        // loop below.
        double mean = *columnPropertyWithName("mean")->scalar, squares = 0;
        int64_t k = 0;
        for (int64_t i = 0; i < n; ++i)
            if (m[i] == 1 && std::isfinite(v[i])) {
                squares += (v[i] - mean) * (v[i] - mean);
                ++k;
            }
        double kk = double(k);
        // For 2, 4, 6 the mean is 4 and the squares add up to 8: sigma is sqrt(8/3), about 1.63, s
        // is sqrt(8/2) = 2 and sem is sqrt(8/6), about 1.15. The last two divide by k - 1 and so
        // need at least two rows.
        store("sigma", scalar(k ? std::sqrt(squares / kk) : kNaN));
        store("s", scalar(k > 1 ? std::sqrt(squares / (kk - 1)) : kNaN));
        store("sem", scalar(k > 1 ? std::sqrt(squares / (kk * (kk - 1))) : kNaN));
    } else if (name == "median") {
        std::vector<double> x;
        for (int64_t i = 0; i < n; ++i)
            if (m[i] == 1 && std::isfinite(v[i])) x.push_back(v[i]);
        std::sort(x.begin(), x.end());
        size_t k = x.size();
        // An odd count takes the middle value. An even count averages the two middle ones, so 1,
        // 3, 8, 9 gives (3 + 8) / 2 = 5.5.
        store(name, scalar(k == 0 ? kNaN : (k % 2 ? x[(k - 1) / 2] : (x[k / 2 - 1] + x[k / 2]) / 2)));
    } else if (name == "first" || name == "last") {
        // Here the mask alone decides, so an included row holding NaN or infinity can be the first
        // or last value.
        double first = kNaN, last = kNaN;
        int64_t f = -1, l = -1;
        for (int64_t i = 0; i < n; ++i)
            if (m[i] == 1) {
                if (f < 0) f = i;
                l = i;
            }
        if (f >= 0) first = v[f];
        if (l >= 0) last = v[l];
        store("first", scalar(first));
        store("last", scalar(last));
    } else if (name == "isum" || name == "iprod" || name == "rmax" || name == "rmin") {
        std::vector<double> out(size_t(n), kNaN);
        std::vector<char> mk(m, m + n);
        double acc = name == "iprod" ? 1 : 0;
        double run = name == "rmax" ? -INFINITY : INFINITY;
        bool any = false;
        for (int64_t i = 0; i < n; ++i) {
            if (m[i] != 1) {
                // An excluded row restarts the running sum or product: 1, 2, excluded, 4 gives
                // isum 1, 3, blank, 4. The running maximum and minimum keep their state across the
                // gap.
                acc = name == "iprod" ? 1 : 0;
                continue;
            }
            if (name == "isum") out[size_t(i)] = acc += v[i];
            else if (name == "iprod") out[size_t(i)] = acc *= v[i];
            else {
                run = !any ? v[i] : (name == "rmax" ? std::max(run, v[i]) : std::min(run, v[i]));
                any = true;
                out[size_t(i)] = run;
            }
        }
        store(name, list(out, mk));
    } else if (name == "delta") {
        std::vector<double> out(size_t(n), kNaN);
        std::vector<char> mk(size_t(n), 0);
        // A difference needs two adjacent included rows, so row 0 stays masked, as does the row
        // after a gap. For 5, 8, excluded, 9, 11 the results are 3 in the second row and 2 in the
        // fifth.
        for (int64_t i = 1; i < n; ++i)
            if (m[i] == 1 && m[i - 1] == 1) {
                out[size_t(i)] = v[i] - v[i - 1];
                mk[size_t(i)] = 1;
            }
        store(name, list(out, mk));
    } else if (name == "count" || name == "totalcount" || name == "sortedindex" || name == "rank" || name == "sortwith") {
        std::vector<int64_t> rows;
        // NaN is left out because it compares false with everything, which would break the
        // ordering the sort depends on.
        for (int64_t i = 0; i < n; ++i)
            if (m[i] == 1 && !std::isnan(v[i])) rows.push_back(i);
        // The stable sort keeps equal values in row order, which makes count number the repeats
        // from top to bottom.
        std::stable_sort(rows.begin(), rows.end(), [v](int64_t a, int64_t b) { return v[a] < v[b]; });
        const size_t k = rows.size();
        std::vector<char> mk(size_t(n), 0);
        for (int64_t r : rows) mk[size_t(r)] = 1;
        std::vector<double> count(size_t(n), 0), total(size_t(n), 0), sorted(size_t(n), 0), rank(size_t(n), 0), with;
        // Each pass handles one run of equal values, from j up to but not including e. For 7, 5, 7
        // the count is 1, 1, 2, totalcount is 2, 1, 2 and rank is 1, 3, 1.
        for (size_t j = 0; j < k;) {
            size_t e = j;
            while (e < k && v[rows[e]] == v[rows[j]]) ++e;
            for (size_t q = j; q < e; ++q) {
                count[size_t(rows[q])] = double(q - j + 1);
                total[size_t(rows[q])] = double(e - j);
                // Largest value rank 1; ties share a rank; the next rank skips.
                rank[size_t(rows[q])] = double(k - e + 1);
            }
            j = e;
        }
        // These two lists are inverses of each other. For 9, 5, 7 sortedindex is 3, 1, 2 (the
        // place of each row) and sortwith is 2, 3, 1 (the row at each place).
        for (size_t j = 0; j < k; ++j) {
            sorted[size_t(rows[j])] = double(j + 1);
            with.push_back(double(rows[j] + 1));
        }
        store("count", list(count, mk));
        store("totalcount", list(total, mk));
        store("sortedindex", list(sorted, mk));
        store("rank", list(rank, mk));
        // This list has one entry per sorted row, so it is shorter than the column when rows were
        // left out.
        store("sortwith", list(with, std::vector<char>(k, 1)));
    } else {
        const double period = name == "unwrap1" ? 1 : (name == "unwrap360" ? 360 : 2 * M_PI);
        std::vector<double> out(size_t(n), kNaN);
        // Not being finite marks that there is no previous value yet; the first included value
        // then becomes its own reference.
        double u = -INFINITY;
        for (int64_t i = 0; i < n; ++i) {
            if (m[i] != 1) continue;
            double w = v[i];
            if (!std::isfinite(u)) u = w;
            // A jump of more than half a period is undone by adding whole periods. With period
            // 360, 350 followed by 10 gives 10 + 360 * round(340 / 360) = 370, and a following 20
            // becomes 380, because u holds the corrected value.
            double o = std::fabs(w - u) > period / 2 ? w + period * std::round((u - w) / period) : w;
            out[size_t(i)] = o;
            u = o;
        }
        store(name, list(out, std::vector<char>(m, m + n)));
    }
    return propertyByName_[name];
}
