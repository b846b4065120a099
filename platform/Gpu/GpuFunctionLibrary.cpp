/*
 * Keeps shader sources by function name and puts the shared opening lines before them on request.
 */
#include "platform/Gpu/GpuFunctionLibrary.h"

namespace platform {

// Adding a name again replaces its source.
void GpuFunctionLibrary::add(const std::string& name, GpuStage stage, std::string source) {
    functions_[name] = Function{stage, std::move(source)};
}

// Null for an unknown name. The pointer survives later additions, as map entries do not move.
const GpuFunctionLibrary::Function* GpuFunctionLibrary::function(const std::string& name) const {
    const auto found = functions_.find(name);
    return found == functions_.end() ? nullptr : &found->second;
}

std::string GpuFunctionLibrary::completeSource(const Function& function) {
    // GLSL wants the version line first.
    std::string text = "#version 320 es\nprecision highp float;\nprecision highp int;\n";
    if (function.stage == GpuStage::Vertex)
        // GL's clip depth runs from -w to w, the scene's from 0 to w.
        text += "vec4 vqglClipPosition(vec4 p) { return vec4(p.x, p.y, 2.0 * p.z - p.w, p.w); }\n";
    return text + function.source;
}

}  // namespace platform
