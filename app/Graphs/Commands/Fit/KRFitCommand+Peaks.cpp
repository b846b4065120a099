// The bell-curve models, fitted by the nonlinear least-squares fit from
// guesses read off the data: one Gaussian with an optional offset, and a sum
// of Gaussian or Lorentzian peaks found one at a time (each from what the
// peaks before it leave over), the whole sum refitted after every new peak.
// Weights enter as √w per point, so that the fit minimises Σ w·r². The
// shapes are fitted as code with their closed-form derivatives (the fitted
// expressions are kept for the result), and one peak search keeps one room
// for the Jacobian across its fits.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Graphs/Commands/Fit/KRFitNonlinearSupport.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQValue.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/1D/Plot1D/VQLeastSquaresModel.h"
#include "shared/Variables/1D/Plot1D/VQLevenbergMarquardt.h"

namespace {

using ArrayPtr = KRFitCommand::ArrayPtr;
using ResultPtr = KRFitCommand::ResultPtr;
using Dictionary = VQContainerPlot1D::Dictionary;
using fit_nonlinear::containerOf;
using fit_nonlinear::displayOf;
using fit_nonlinear::numberIn;
using fit_nonlinear::withValues;

// Fits peak shapes to point arrays in three stages: the points are split into rows, start values
// are read off them, and a model with analytic derivatives goes to the least-squares routine. The
// fit hands back a dictionary, from which the parameters are picked by name. Those names tie
// everything together: the guess, the model's name list and the expression text must spell them
// alike. The single Gaussian is one such pass. The peak sum repeats it on what is left over,
// carrying its parameters in one map that is also the start of each joint refit and the source of
// the final result.
constexpr const char* kNoClosestFunction = "Could not find the closest function";

// The fit points split into their rows; √w when they are weighted.
struct FitData {
    std::vector<double> x, y;
    ArrayPtr xValues, yValues, rootWeights;
    // One point takes m consecutive values: x, y and, from three rows on, a weight. With m = 3 the
    // third point starts at index 6. For null or empty points, or fewer than two rows, the vectors
    // stay empty and the containers null, so later code has to cope with both.
    explicit FitData(const ArrayPtr& points) {
        if (!points || points->length() == 0) return;
        const int64_t m = points->doubleArray().m();
        if (m < 2) return;
        const int64_t n = points->length() / m;
        const double* p = points->constDoublePointer();
        x.resize(n), y.resize(n);
        std::vector<double> w(m >= 3 ? n : 0);
        for (int64_t j = 0; j < n; ++j) {
            x[j] = p[j * m], y[j] = p[j * m + 1];
            if (m >= 3) w[j] = std::sqrt(p[j * m + 2]);
        }
        xValues = containerOf(x), yValues = containerOf(y);
        if (m >= 3) rootWeights = containerOf(w);
    }
};

// The centre (the x of the first largest value), the extremes and the
// half-width: the largest distance from the centre of a value above the
// threshold, 1 when there is none.
struct PeakGuess {
    double center = 0, low = 0, high = 0, halfWidth = 1;
};
// The threshold lies at the given fraction of the way from base to the highest value. For x =
// 0..4, v = 0, 7, 10, 7, 0, fraction 0.6 and base 0 it is 6, so the centre is 2 and the half-width
// 1.
PeakGuess guessPeak(const std::vector<double>& x, const std::vector<double>& v, double fraction, double base) {
    PeakGuess g;
    if (v.empty()) return g;
    const auto top = std::max_element(v.begin(), v.end());
    g.center = x[top - v.begin()];
    g.high = *top;
    g.low = *std::min_element(v.begin(), v.end());
    const double threshold = (g.high - base) * fraction + base;
    // Minus infinity marks "nothing found yet". That happens when the highest value lies below
    // base: with high = -5, base 0 and fraction 0.6 the threshold is -3, which no value exceeds.
    double h = -INFINITY;
    for (size_t j = 0; j < v.size(); ++j)
        if (v[j] > threshold) h = std::max(h, std::abs(x[j] - g.center));
    g.halfWidth = std::isfinite(h) ? h : 1;
    return g;
}

// Offset + A·exp(−(x − Center)²/B), the offset left out when not fitted;
// the parameters in the order A, B, Center, Offset.
VQLeastSquaresModel bellModel(bool withOffset) {
    VQLeastSquaresModel model;
    model.names = {"A", "B", "Center"};
    // Offset goes last, so A, B and Center keep positions 0 to 2 in both variants and the
    // functions below can index them directly.
    if (withOffset) model.names.push_back("Offset");
    model.values = [withOffset](const double* p, const double* x, int64_t n, double* f) {
        const double a = p[0], b = p[1], c = p[2], offset = withOffset ? p[3] : 0;
        for (int64_t i = 0; i < n; ++i) {
            const double u = x[i] - c;
            f[i] = offset + a * std::exp(-u * u / b);
        }
    };
    // Row d[k] belongs to names[k]; changing the order of the names means changing these rows as
    // well.
    model.derivatives = [withOffset](const double* p, const double* x, int64_t n, double* const* d) {
        const double a = p[0], b = p[1], c = p[2];
        for (int64_t i = 0; i < n; ++i) {
            const double u = x[i] - c, e = std::exp(-u * u / b);
            d[0][i] = e;
            // The derivative of a·exp(-u²/b) by b. For a = 2, b = 4, u = 2 the exponential is
            // 0.368 and this gives 2·0.368·4/16 = 0.184.
            d[1][i] = a * e * u * u / (b * b);
            d[2][i] = 2 * a * e * u / b;
        }
        // The fourth row exists only when Offset was added to the names, so it must not be touched
        // otherwise.
        if (withOffset) std::fill(d[3], d[3] + n, 1.0);
    };
    return model;
}

// Offset + Σ A_k²·exp(−((x − C_k)/B_k)²) (Gaussian) or Σ A_k²/((x − C_k)² + B_k²)
// (Lorentzian). The parameters are named as given, in their sorted order
// (as the fit of the same expression orders them); each peak's A, B and C
// and the offset are found through their positions.
struct PeakNames {
    // The three lists run in parallel: index k in each belongs to the same peak, so they must have
    // equal length.
    std::vector<std::string> a, b, c;
    std::string offset;
};
VQLeastSquaresModel peakModel(const PeakNames& peaks, bool gaussian) {
    VQLeastSquaresModel model;
    model.names = peaks.a;
    model.names.insert(model.names.end(), peaks.b.begin(), peaks.b.end());
    model.names.insert(model.names.end(), peaks.c.begin(), peaks.c.end());
    model.names.push_back(peaks.offset);
    // The order is by characters, so "A10" comes before "A2". A parameter's position therefore
    // cannot be computed from its peak number and has to be looked up after sorting.
    std::sort(model.names.begin(), model.names.end());
    // An absent name would give an index one past the end; each name looked up here was put into
    // the list just above.
    const auto at = [&](const std::string& name) {
        return static_cast<size_t>(std::find(model.names.begin(), model.names.end(), name) - model.names.begin());
    };
    struct Peak {
        size_t a, b, c;
    };
    std::vector<Peak> shape;
    for (size_t k = 0; k < peaks.a.size(); ++k) shape.push_back({at(peaks.a[k]), at(peaks.b[k]), at(peaks.c[k])});
    const size_t offset = at(peaks.offset);
    // The positions are captured by value, since the locals are gone by the time the fit calls
    // this.
    model.values = [shape, offset, gaussian](const double* p, const double* x, int64_t n, double* f) {
        std::fill(f, f + n, p[offset]);
        for (const Peak& k : shape) {
            // A enters squared, so a peak never points downwards, and B is squared in both shapes,
            // so its sign does not matter. A fit may therefore return a negative A or B for a
            // perfectly ordinary peak.
            const double a2 = p[k.a] * p[k.a], b = p[k.b], c = p[k.c];
            if (gaussian) {
                for (int64_t i = 0; i < n; ++i) {
                    const double u = (x[i] - c) / b;
                    f[i] += a2 * std::exp(-u * u);
                }
            } else {
                for (int64_t i = 0; i < n; ++i) {
                    const double u = x[i] - c;
                    f[i] += a2 / (u * u + b * b);
                }
            }
        }
    };
    model.derivatives = [shape, offset, gaussian](const double* p, const double* x, int64_t n, double* const* d) {
        std::fill(d[offset], d[offset] + n, 1.0);
        for (const Peak& k : shape) {
            const double a = p[k.a], a2 = a * a, b = p[k.b], c = p[k.c];
            double *da = d[k.a], *db = d[k.b], *dc = d[k.c];
            if (gaussian) {
                for (int64_t i = 0; i < n; ++i) {
                    const double u = (x[i] - c) / b, e = std::exp(-u * u);
                    // The factor 2·a comes from the squared amplitude. At a = 0 all three
                    // derivatives of the peak vanish, which is why a start value of zero would
                    // give the fit no direction for it.
                    da[i] = 2 * a * e;
                    db[i] = 2 * a2 * e * u * u / b;
                    dc[i] = 2 * a2 * e * u / b;
                }
            } else {
                for (int64_t i = 0; i < n; ++i) {
                    // For a = 2, b = 1, u = 1: D = 2 and q = 1, so the derivatives by A, B and C
                    // are 2, -2 and 2.
                    const double u = x[i] - c, D = u * u + b * b, q = a2 / (D * D);
                    da[i] = 2 * a / D;
                    db[i] = -2 * b * q;
                    dc[i] = 2 * u * q;
                }
            }
        }
    };
    return model;
}

Dictionary dictionaryOf(std::initializer_list<std::pair<const char*, double>> values) {
    Dictionary d = VQDictionary::create();
    for (const auto& [name, value] : values) d->set(name, VQNumber::real(value));
    return d;
}
// Puts the same number in place of each %d, unlike printf, which would want one argument per
// place. "C%d)/B%d" with i = 2 becomes "C2)/B2".
std::string indexed(const char* format, int i) {
    std::string s(format);
    for (size_t at = s.find("%d"); at != std::string::npos; at = s.find("%d", at)) s.replace(at, 2, std::to_string(i));
    return s;
}

}  // namespace

// Returns null when the points make no plot, which is the plot's sole use here. A fit without
// usable parameters still returns a result, holding just the message to display.
ResultPtr KRFitCommand::fitGaussian(const ArrayPtr& points) {
    const FitData data(points);
    VQContainerPlot1D::Ptr plot = VQContainerPlot1D::createWithDomainAndValues(data.xValues, data.yValues);
    if (!plot) return nullptr;
    auto result = std::make_shared<KRFitResult>();
    const bool withOffset = gaussianOffset_->selected();
    const double yMin = data.y.empty() ? 0 : *std::min_element(data.y.begin(), data.y.end());
    const double offset0 = withOffset ? yMin : 0;
    // A Gaussian falls to exp(-1/2), about 0.61 of its height, at one standard deviation. The
    // half-width at 0.6 thus estimates the deviation s, and B starts at 2·s²: a half-width of 3
    // gives 18.
    const PeakGuess g = guessPeak(data.x, data.y, 0.6, offset0);
    const Dictionary guess = dictionaryOf({{"Center", g.center},
                                           {"B", 2 * g.halfWidth * g.halfWidth},
                                           {"A", g.high - g.low},
                                           {"Offset", offset0}});
    // This text must describe the same function as bellModel: the fit runs the code, while the
    // result shows this expression with the fitted numbers put in.
    const VQExpression::Ptr model =
        VQExpression::createFromString(withOffset ? "Offset + A*exp(-(x-Center)^2/B)  " : "A*exp(-(x-Center)^2/B)  ");
    const Dictionary fit =
        VQFitLeastSquaresModel(bellModel(withOffset), data.xValues, data.yValues, guess, data.rootWeights, nullptr, nullptr);
    const std::optional<double> center = numberIn(fit, "Center"), A = numberIn(fit, "A"), B = numberIn(fit, "B");
    if (!center || !A || !B) {
        result->display = kNoClosestFunction;
        return result;
    }
    std::map<std::string, double> values{{"Center", *center}, {"A", *A}, {"B", *B}};
    result->setParameter("Center", *center);
    // B stands for twice the squared deviation, so B = 18 gives 3. The scale below is the area
    // under the bell without its offset, A·√(πB): about 15.04 for A = 2.
    result->setParameter("Deviation", std::sqrt(0.5 * *B));
    result->setParameter("Scale", *A * std::sqrt(*B * std::numbers::pi));
    if (withOffset) {
        const double offset = numberIn(fit, "Offset").value_or(0);
        values["Offset"] = offset;
        result->setParameter("Offset", offset);
    }
    result->expression = withValues(model, values);
    result->display = displayOf(result->expression);
    result->numberOfParameters = withOffset ? 4 : 3;
    return result;
}

// A missing, non-finite or smaller number counts as 1 and fractions are cut off, so 3.9 gives 3.
// The limit of 100 is applied before the cast, which keeps a huge entry from overflowing int.
int KRFitCommand::numberOfPeaksForFit() const {
    const std::optional<double> n = numberOfPeaks_->number();
    if (!n || !std::isfinite(*n) || *n < 1) return 1;
    return static_cast<int>(std::min(*n, 100.0));
}

// Each round fits one peak to the remainder, adds it to the sum and refits the sum to the original
// data. A failure ends the search but keeps the peaks found before it, so a result comes back in
// either case.
ResultPtr KRFitCommand::fitPeaks(const ArrayPtr& points) {
    const int N = numberOfPeaksForFit();
    const bool gaussian = peakType_->whichTagSelected() == 1;
    auto result = std::make_shared<KRFitResult>();
    const FitData data(points);
    // Points that make no plot are not fitted.
    const VQContainerPlot1D::Ptr whole = VQContainerPlot1D::createWithDomainAndValues(data.xValues, data.yValues);
    // These texts have to match the two shapes in peakModel, including the squared amplitude.
    const char* term = gaussian ? "A%d^2*exp(-((x-C%d)/B%d)^2)" : "A%d^2/((x-C%d)^2 + B%d^2)";

    // Keys are numbered from zero, as in "A0", "B0", "C0", beside one shared "Offset"; the peak
    // names shown to the user start at 1.
    std::map<std::string, double> P;  // every fitted parameter of the sum
    std::string M = "Offset";
    VQExpression::Ptr sumModel;
    int fitted = 0;
    // One model serves the single-peak fit of every round, as its names do not carry the peak
    // number.
    const VQLeastSquaresModel single = peakModel(PeakNames{{"A"}, {"B"}, {"Center"}, "Offset"}, gaussian);
    PeakNames sumNames{{}, {}, {}, "Offset"};
    LMWorkspace room;
    for (int i = 0; i < N && whole; ++i) {
        // What the peaks found so far leave over; their parameters are read
        // out of the map once, not at every point.
        std::vector<double> v = data.y;
        if (i > 0) {
            struct Shape {
                double a2, b, c;
            };
            std::vector<Shape> found;
            for (int j = 0; j < i; ++j) {
                const double a = P[indexed("A%d", j)];
                found.push_back({a * a, P[indexed("B%d", j)], P[indexed("C%d", j)]});
            }
            const double offset = P["Offset"];
            for (size_t k = 0; k < v.size(); ++k) {
                double sum = offset;
                for (const Shape& s : found) {
                    const double u = data.x[k] - s.c;
                    sum += gaussian ? s.a2 * std::exp(-(u / s.b) * (u / s.b)) : s.a2 / (u * u + s.b * s.b);
                }
                v[k] -= sum;
            }
        }
        // The fractions suit the shapes: a Lorentzian is at half its height at distance B from the
        // centre, a Gaussian at about 0.61 after one deviation.
        const PeakGuess g = guessPeak(data.x, v, gaussian ? 0.6 : 0.5, 0);
        const double span = g.high - g.low;
        // The Gaussian here is exp(-(u/B)²), so B is the deviation times √2, and the amplitude is
        // squared, so its root is the start. A half-width of 3 and a span of 16 give B = 4.24 and
        // A = 4.
        const Dictionary guess =
            gaussian ? dictionaryOf({{"Center", g.center}, {"Offset", g.low}, {"B", g.halfWidth * std::numbers::sqrt2},
                                     {"A", std::sqrt(std::abs(span))}})
                     : dictionaryOf({{"Center", g.center}, {"Offset", g.low}, {"B", g.halfWidth},
                                     {"A", span * g.halfWidth * g.halfWidth}});
        const Dictionary one =
            VQFitLeastSquaresModel(single, data.xValues, containerOf(v), guess, data.rootWeights, &room, nullptr);
        const std::optional<double> c = numberIn(one, "Center"), a = numberIn(one, "A"), b = numberIn(one, "B");
        // Nothing of this round has been stored yet, so leaving here keeps the map, the expression
        // and the count in agreement.
        if (!c || !a || !b) {
            VQMessageCenter::addMessage(std::string("fit failed in a peak fit"));
            break;
        }
        P[indexed("C%d", i)] = *c, P[indexed("B%d", i)] = *b, P[indexed("A%d", i)] = *a;
        // The remainder already had the earlier offset taken off, so the new one is a correction
        // to add: 2 followed by 0.3 makes 2.3.
        P["Offset"] += numberIn(one, "Offset").value_or(0);
        M += "+" + indexed(term, i);
        sumModel = VQExpression::createFromString(M);
        sumNames.a.push_back(indexed("A%d", i)), sumNames.b.push_back(indexed("B%d", i));
        sumNames.c.push_back(indexed("C%d", i));
        // Counted before the joint refit: if that fails, the new peak stays with the values of its
        // own fit.
        fitted = i + 1;
        // With one peak the fit just made already covers the whole sum.
        if (i == 0) continue;
        Dictionary start = VQDictionary::create();
        for (const auto& [name, value] : P) start->set(name, VQNumber::real(value));
        // This fits the original values, not the remainder. The model is rebuilt because its names
        // grow by three with each peak.
        const Dictionary all = VQFitLeastSquaresModel(peakModel(sumNames, gaussian), data.xValues, data.yValues,
                                                      start, data.rootWeights, &room, nullptr);
        if (!all || all->empty()) {
            VQMessageCenter::addMessage(std::string("global fit failed in a peak fit"));
            break;
        }
        // The refitted values replace the old ones, so the next remainder is taken from the
        // improved sum; a parameter missing from the answer keeps its value.
        for (auto& [name, value] : P) value = numberIn(all, name).value_or(value);
    }
    // Still null when there was no plot or the very first peak failed.
    if (sumModel) {
        result->expression = withValues(sumModel, P);
    } else {
        VQMessageCenter::seriousErrorMessage(std::string("No expression"));
    }

    KRFitResult::PeakValues peaks;
    // Sized by the number of peaks asked for, so the entries line up with the names; centres and
    // spreads past the fitted ones are zero.
    std::vector<double> centers(N, 0), spreads(N, 0), scales(N, 0);
    for (int i = 0; i < N; ++i) {
        peaks.names.push_back("Peak " + std::to_string(i + 1));
        // The fit may settle on a negative B, which means the same curve, so its absolute value
        // serves as the width.
        const double a = i < fitted ? P[indexed("A%d", i)] : 0, b = i < fitted ? std::abs(P[indexed("B%d", i)]) : 0;
        centers[i] = i < fitted ? P[indexed("C%d", i)] : 0;
        // Converts the Gaussian B back to a deviation, 4.24 to 3. The Lorentzian B is already its
        // half-width at half height.
        spreads[i] = gaussian ? b / std::numbers::sqrt2 : b;
        // The area of the peak.
        scales[i] = gaussian ? a * a * spreads[i] * std::sqrt(2 * std::numbers::pi) : a * a * std::numbers::pi / b;
    }
    if (fitted > 0) peaks.offset = P["Offset"];
    peaks.centers = containerOf(centers), peaks.scales = containerOf(scales);
    (gaussian ? peaks.deviations : peaks.widths) = containerOf(spreads);
    result->peaks = std::move(peaks);
    result->display = displayOf(result->expression);
    // Three parameters per fitted peak and the common offset.
    result->numberOfParameters = 3 * fitted + 1;
    return result;
}
