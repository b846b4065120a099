/*
 * Reads and writes the small number fields of stored solids, and turns colours and points into the
 * four-float form handed to the GPU. A malformed triple reads as none and a malformed number as 0,
 * so the caller decides what a missing field means.
 */
#include "shared/VQGL/VQGLSolidFields.h"

#include <algorithm>

#include "platform/Gpu/GpuRenderPass.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/VQGL/VQGLDrawingInformation.h"

using platform::PropertyList;

PropertyList VQGLTriple(double a, double b, double c) {
    return PropertyList::array({PropertyList::real(a), PropertyList::real(b), PropertyList::real(c)});
}

std::optional<std::array<double, 3>> VQGLReadTriple(const PropertyList& dict, const char* key) {
    const PropertyList* list = dict.get(key);
    if (!list || !list->isArray() || list->size() != 3) return std::nullopt;
    std::array<double, 3> values{};
    // One entry that is not a number discards the whole triple, so no half-read values get out.
    for (size_t i = 0; i < 3; ++i) {
        const PropertyList* item = list->at(i);
        if (!item || !item->isNumber()) return std::nullopt;
        values[i] = item->asReal();
    }
    return values;
}

double VQGLReadNumber(const PropertyList& dict, const char* key) {
    const PropertyList* value = dict.get(key);
    return value && value->isNumber() ? value->asReal() : 0.0;
}

std::array<float, 3> VQGLDrawColor(const std::array<float, 3>& own, const VQGLDrawingInformation& information) {
    if (information.defaultColor()) {
        double r = 0, g = 0, b = 0, a = 1;
        information.defaultColor()->getColorComponents(r, g, b, a);
        return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)};
    }
    // Only red is tested: a negative red means no colour, whatever green and blue hold.
    if (own[0] < 0) return {0, 0, 0};
    return own;
}

std::vector<float> VQGLPaddedTriples(const VQFloatArrayContainer* array, float w) {
    // Only whole triples count: 7 floats give 2 triples and a result of 8 floats, the seventh
    // being left out. A null array gives an empty result.
    const int64_t count = array ? array->length() / 3 : 0;
    // Filling with w first leaves it in each fourth slot, since the copy touches only the first
    // three.
    std::vector<float> floats(static_cast<size_t>(4 * count), w);
    for (int64_t i = 0; i < count; ++i) std::copy_n(array->constFloatPointer() + 3 * i, 3, floats.data() + 4 * i);
    return floats;
}

void VQGLSendDrawColor(platform::GpuRenderEncoder& encoder, const std::array<float, 3>& own,
                       const VQGLDrawingInformation& information) {
    const std::array<float, 3> rgb = VQGLDrawColor(own, information);
    const float color[4] = {rgb[0], rgb[1], rgb[2], 1};
    encoder.setFragmentBytes(color, sizeof color, 1);
}
