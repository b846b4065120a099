#pragma once
// The shader functions pipelines are made from: GLSL ES 3.20 sources keyed
// by function name, each a complete vertex or fragment shader.
//
// Bindings follow the render encoder's indices: vertex buffer or bytes i is
// binding point i, fragment buffer or bytes i is binding point 8 + i (uniform
// blocks for bytes, storage buffers for buffers), fragment texture i is
// texture unit i. Clip coordinates come in the scene's convention (depth 0
// at the near plane, 1 at the far plane): vertex functions hand them to
// vqglClipPosition, which every vertex source gets prepended.
#include <map>
#include <optional>
#include <string>

namespace platform {

enum class GpuStage { Vertex, Fragment };

class GpuFunctionLibrary {
public:
    struct Function {
        GpuStage stage;
        std::string source;  // without the version line and the shared prelude
    };
    void add(const std::string& name, GpuStage stage, std::string source);
    const Function* function(const std::string& name) const;
    // The complete text the compiler sees.
    static std::string completeSource(const Function& function);
    const std::map<std::string, Function>& functions() const { return functions_; }

private:
    std::map<std::string, Function> functions_;
};

}  // namespace platform
