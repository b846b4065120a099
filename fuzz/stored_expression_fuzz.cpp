// Expressions stored in data files come from outside (documents, data files
// other programs wrote): the input is decoded into the entries of a stored
// expression (the node matrix, its names, lists and one body) in a storage,
// which is then read. Properties that must hold whatever the entries: no
// crash, no hang (a matrix whose columns name each other in a loop, or one
// column many times over, included), no tree deeper than the limit, and an
// expression that was read is stored and read again to the same text.
//
// Layout of an input: 4 header bytes (names 0-3, lists 0-3, columns 1-64,
// flags), for each list a length byte and that many column bytes, then 8
// bytes per column (cells), then the body's 8 bytes per column (up to 4
// columns). A cell byte below 32 is that number; 32 to 41 stand for values a
// matrix should not hold or that are codes of their own (NaN, infinities, a
// half, -1, huge, the new function codes 63 and 72, pi, e); others are the
// byte minus 100.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/VQExpression/Expression/VQExpression.h"
#include "tests/shared/Support/DataStorage/VQMemoryStorage.h"

namespace {

double cell(uint8_t b) {
    static const double kSpecial[10] = {NAN, INFINITY, -INFINITY, 0.5, -1, 1e300, 63, 72,
                                        3.141592653589793, 2.718281828459045};
    if (b < 32) return b;
    if (b < 42) return kSpecial[b - 32];
    return static_cast<double>(b) - 100;
}

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t next() { return at < size ? data[at++] : 0; }
};

void writeMatrix(VQMemoryStorage& s, const std::string& name, Input& in, uint64_t columns, uint64_t rows) {
    auto m = VQDoubleArrayContainer::createArrayOfSizeMN(rows, columns);
    double* p = m->mutableDoublePointer();
    for (uint64_t i = 0; i < rows * columns; ++i) p[i] = cell(in.next());
    s.writeDoubleArray(*m, name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    Input in{data, size};
    const uint8_t names = in.next() % 4, lists = in.next() % 4, columns = in.next() % 64 + 1, flags = in.next();
    VQMemoryStorage s;
    if (!(flags & 1)) s.writeNumber(double(names), "E_uC");
    const char* kNames[3] = {"a", "b", "c"};
    for (uint8_t i = 0; i < names && i < 3; ++i) s.writeString(kNames[i], "E_u" + std::to_string(i + 1));
    s.writeNumber(double(lists), "E_lC");
    for (uint8_t i = 0; i < lists; ++i) {
        const uint8_t length = in.next() % 6;
        auto list = VQIntArrayContainer::createArrayOfLength(length);
        for (uint8_t k = 0; k < length; ++k) list->mutableIntPointer()[k] = static_cast<int8_t>(in.next());
        s.writeIntArray(*list, "E_l" + std::to_string(i + 1));
    }
    const bool body = flags & 2;
    s.writeNumber(body ? 1.0 : 0.0, "E_fC");
    writeMatrix(s, "E", in, columns, (flags & 4) ? 7 : 8);
    if (body) {
        s.writeNumber(1.0, "E_f1_uC");
        s.writeString("t", "E_f1_u1");
        s.writeNumber(0.0, "E_f1_lC");
        s.writeNumber(0.0, "E_f1_fC");
        writeMatrix(s, "E_f1", in, (flags >> 4) % 4 + 1, 8);
    }

    auto e = VQExpression::readFromFileWithName(s, "E");
    if (!e) return 0;
    if (!e->isEmpty() && e->theUnderlyingEntry()->depth() > VQExpressionManipulation::kMaximumDepth) std::abort();
    const std::string text = e->description();
    (void)e->fullDescription("f");
    (void)e->typesetDescription();
    (void)e->evaluateWithArguments({{"a", 1.5}, {"b", -2.0}, {"c", 0.0}});
    (void)e->partial("a");
    VQMemoryStorage again;
    if (e->saveIntoFileWithName(again, "E")) {
        auto back = VQExpression::readFromFileWithName(again, "E");
        if (!back || back->description() != text) std::abort();
    }
    return 0;
}
