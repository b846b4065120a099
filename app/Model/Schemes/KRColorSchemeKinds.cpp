/*
 * Ties saved property lists and the colour-map setting to the classes that make schemes and ramps.
 * Each key is paired with a maker that takes the document and the property list, and two more
 * callbacks give KRColorMapInputController its ramps and their pictures. The callbacks capture
 * nothing, so they depend on no object's lifetime.
 */
#include "app/Model/Schemes/KRColorSchemeKinds.h"

#include "app/Settings/InputControllers/KRColorMapInputController.h"
#include "app/Model/Schemes/KRColorMapDiscrete.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "app/Model/Schemes/KRMarkerScheme.h"
#include "app/Model/Variables/KRVariableRegistry.h"

void KRColorSchemeKinds::registerKinds() {
    KRVariableRegistry& registry = KRVariableRegistry::shared();
    // KRColorScheme::propertyList() writes its lines under this key, which is how a saved scheme
    // finds its way back to createFor().
    registry.registerVariableKey(
        "Lines", [](KRDocumentLink* d, const platform::PropertyList& p) { return KRColorScheme::createFor(d, p); });
    registry.registerVariableKey(
        "Intervals", [](KRDocumentLink* d, const platform::PropertyList& p) { return KRColorRampVariable::createFor(d, p); });
    registry.registerVariableKey(
        "Markers", [](KRDocumentLink* d, const platform::PropertyList& p) { return KRMarkerScheme::createFor(d, p); });
    registry.registerVariableKey(
        "First Line", [](KRDocumentLink* d, const platform::PropertyList& p) { return KRColorMapDiscrete::createFor(d, p); });
    // The colour-map setting's ramps: grey and rainbow either way, or the chosen map's.
    KRColorMapInputController::setRampMaker(
        [](int32_t tag, KRVariableLink* map, const VQBoundingRange& range) -> KRColorRamp::Ptr {
            // A chosen map wins over the tag. If it is not a KRColorMap the result is null, with
            // no falling back to the tag's ramp.
            if (map) {
                auto* colorMap = dynamic_cast<KRColorMap*>(map);
                return colorMap ? colorMap->colorRamp() : nullptr;
            }
            switch (tag) {
                case KRColorMapInputController::kGray: return KRColorRampGray::createMinMax(range.minR, range.maxR);
                // Reversing only swaps the ends: a range of 0 to 10 becomes createMinMax(10, 0).
                case KRColorMapInputController::kGrayReversed: return KRColorRampGray::createMinMax(range.maxR, range.minR);
                case KRColorMapInputController::kRainbow: return KRColorRampHot::createMinMax(range.minR, range.maxR);
                case KRColorMapInputController::kRainbowReversed:
                    return KRColorRampHot::createMinMax(range.maxR, range.minR);
                // A tag not listed here gives no ramp, so the caller has to expect null.
                default: return nullptr;
            }
        });
    KRColorMapInputController::setRampPictureMaker(
        [](const KRColorRamp& ramp, const VQRect& frame) -> VQDrawingGroup::Ptr { return ramp.swatch(frame); });
}
