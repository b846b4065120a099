// An expression column of the data table, sin(x)*y+2, over two number
// columns of 10 million rows: each run drops the column's values and asks
// for them again (numbers and row mask), the way the table recomputes it
// after an input changed. Making the input columns is outside the time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/Computed/KRDataColumnExpression.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "platform/Undo/UndoManager.h"

namespace {

constexpr int64_t kRows = 10'000'000;

// A document that holds nothing but its table.
class BenchDocument : public KRDocumentLink {
public:
    // The table is handed the document's address before the document is fully built, so table_ has
    // to be the member this constructor fills in.
    BenchDocument() : table_(this) {}
    // Detaches the table first: this body runs before table_ is destroyed, so the table goes
    // through its own destruction with no document set, not with a pointer to one half gone.
    ~BenchDocument() override { table_.setDocument(nullptr); }
    bool hasStartedAnUndoStream() const override { return false; }
    void startingAnUndoStream() override {}
    void endingAnUndoStream() override {}
    // Both undo managers are null, so building the columns and setting the expression has no undo
    // stack to record into.
    platform::UndoManager* documentUndoManager() override { return nullptr; }
    platform::UndoManager* undoManager() override { return nullptr; }
    bool isUndoing() const override { return false; }
    bool isReadOnly() const override { return false; }
    bool beingRead() const override { return false; }
    void objectDidBeginEditing(KRDependencyBase&) override {}
    void objectDidEndEditing(KRDependencyBase&) override {}
    void presentExceptionMessage(const std::exception&, const std::optional<std::string>&) override {}
    void addListenerForSelector(KRDocumentListener*, KRDocumentNotice) override {}
    void removeListenerForSelector(KRDocumentListener*, KRDocumentNotice) override {}
    KRVariableLink* parameterWithNameRelativeTo(const std::string&, const KRVariableLink*) override {
        return nullptr;
    }
    std::vector<std::string> listOfNumericalParameters() override { return {}; }
    std::optional<double> valueForParameter(const std::string&) override { return std::nullopt; }
    std::optional<std::string> stringForParameter(const std::string&) override { return std::nullopt; }
    bool valueParameterIsValid(const std::string&) override { return false; }
    KRVariableLink* valueParameterForName(const std::string&) override { return nullptr; }
    KRGraphLink* currentGraph() override { return nullptr; }
    KRDataTableLink* table() override { return &table_; }
    void updateAllOutOfDateMenus() override {}
    void updateGraphicNowIfNeeded() override {}
    void updateNonGeometricCommands() override {}
    void forceViewReset() override {}
    void recalculateKeyViewLoop() override {}
    DataDocumentTable& dataTable() { return table_; }

private:
    DataDocumentTable table_;
};

// Makes a column of kRows numbers drawn from [-1, 1), with a mask of ones so that every row counts
// as included. The seed fixes the sequence, so a rerun of the same build computes on the same
// values.
std::shared_ptr<KRDataColumnBinary> column(const char* name, uint32_t seed, KRDocumentLink* document) {
    auto numbers = krcol::makeNumbers(kRows);
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> uniform(-1, 1);
    double* p = numbers->mutableDoublePointer();
    for (int64_t i = 0; i < kRows; ++i) p[i] = uniform(rng);
    auto c = KRDataColumnBinary::createWithNumbersMaskLength(numbers, krcol::makeMask(kRows, 1), kRows, document);
    c->setName(name);
    return c;
}

void BM_ExpressionColumn(benchmark::State& state) {
    // Built on the first call and kept for the later repetitions, so the 20 million random draws
    // happen once. It is never deleted, and it must come before `e`, whose initializer uses it.
    static BenchDocument* document = [] {
        auto* d = new BenchDocument;
        d->dataTable().addDataColumnAtLocation(column("x", 1, d), 1);
        d->dataTable().addDataColumnAtLocation(column("y", 2, d), 2);
        return d;
    }();
    // The expression goes in after x and y are in the table, because its text refers to them by
    // name. The update of the table's expressions comes last, once the new column has its place at
    // 3.
    static auto e = [] {
        auto c = KRDataColumnExpression::createEmptyFor(document);
        c->setName("e");
        c->setExpressionStringDuringCreation("sin(x)*y+2");
        document->dataTable().addDataColumnAtLocation(c, 3);
        document->dataTable().performUpdateColumnExpressions();
        return c;
    }();
    for (auto _ : state) {
        // `e` outlives each repetition, so without this call a later one could be handed the
        // values of the run before and time almost nothing.
        e->recomputeAll();
        auto numbers = e->numberVersion();
        auto mask = e->whichAreIncluded();
        if (e->howManyEntries() != kRows) state.SkipWithError("wrong row count");
        // Marks both results as used, so the compiler can't treat the reads as dead code.
        benchmark::DoNotOptimize(numbers->constDoublePointer());
        benchmark::DoNotOptimize(mask->constCharPointer());
    }
    // Counts rows as items, so the report gives rows per second: one iteration is 10,000,000
    // items.
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

// Seven repetitions of one iteration give seven separate timings, from which the library also
// reports the mean, median and deviation.
BENCHMARK(BM_ExpressionColumn)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK_MAIN();
