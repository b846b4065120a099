#include "shared/VQGL/VQGLShaderLibrary.h"

#include <mutex>

#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// The lighting block of every lit object (fragment bytes 0) in its std140
// form, which matches the 96 bytes the objects send.
const char* const kLighting = R"(
layout(std140, binding = 8) uniform Lighting {
    vec3 cameraPosition;
    vec4 ambientTerm;
    vec4 lightDirection;
    vec4 diffuseTerm;
    vec4 specularTerm;
    int lightingFlags;
};
// Both sides lit alike: the surfaces of a scene are seen from either side.
vec3 litColor(vec3 color, vec3 normal, vec3 position) {
    vec3 n = normalize(normal);
    vec3 l = normalize(lightDirection.xyz);
    float diffuse = abs(dot(n, l));
    vec3 toCamera = normalize(cameraPosition - position);
    vec3 reflected = reflect(-l, dot(n, toCamera) < 0.0 ? -n : n);
    float shine = pow(max(dot(reflected, toCamera), 0.0), 24.0);
    return color * (ambientTerm.rgb + diffuseTerm.rgb * diffuse) + 0.25 * specularTerm.rgb * shine;
}
)";

platform::GpuFunctionLibrary makeLibrary() {
    platform::GpuFunctionLibrary library;
    // Transparent triangles: 10 floats a vertex in one storage buffer, drawn
    // in the order of the 8-byte records of the second.
    library.add("vertexShaderTransparency", platform::GpuStage::Vertex, R"(
layout(std430, binding = 0) readonly buffer Combined { float vertexData[]; };
struct Record { float key; int triangle; };
layout(std430, binding = 1) readonly buffer Order { Record records[]; };
layout(std140, binding = 2) uniform Camera { mat4 transform; };
out vec3 worldPosition;
out vec3 worldNormal;
out vec4 vertexColor;
void main() {
    int record = gl_VertexID / 3;
    int base = (records[record].triangle * 3 + (gl_VertexID - record * 3)) * 10;
    worldPosition = vec3(vertexData[base], vertexData[base + 1], vertexData[base + 2]);
    worldNormal = vec3(vertexData[base + 3], vertexData[base + 4], vertexData[base + 5]);
    vertexColor = vec4(vertexData[base + 6], vertexData[base + 7], vertexData[base + 8], vertexData[base + 9]);
    gl_Position = vqglClipPosition(transform * vec4(worldPosition, 1.0));
}
)");
    library.add("fragmentShaderColoredSurfaceWithTransparency", platform::GpuStage::Fragment, std::string(kLighting) + R"(
in vec3 worldPosition;
in vec3 worldNormal;
in vec4 vertexColor;
out vec4 result;
void main() { result = vec4(litColor(vertexColor.rgb, worldNormal, worldPosition), vertexColor.a); }
)");
    return library;
}

}  // namespace

const platform::GpuFunctionLibrary& VQGLShaderLibrary() {
    static const platform::GpuFunctionLibrary library = makeLibrary();
    return library;
}

std::shared_ptr<platform::GpuDevice> VQGLDefaultDevice() {
    static std::once_flag once;
    static std::shared_ptr<platform::GpuDevice> device;
    std::call_once(once, [] {
        std::string error;
        device = platform::GpuDevice::create(VQGLShaderLibrary(), &error);
        if (!device) VQMessageCenter::seriousErrorMessage("No GPU device for 3D scenes: " + error);
    });
    return device;
}

std::shared_ptr<platform::GpuPipeline> VQGLPipeline(platform::GpuDevice& device, const std::string& label,
                                                    const std::string& vertexFunction,
                                                    const std::string& fragmentFunction,
                                                    platform::GpuBlending blending) {
    std::string error;
    auto pipeline = device.pipeline({label, vertexFunction, fragmentFunction, blending}, &error);
    if (!pipeline) VQMessageCenter::seriousErrorMessage("Could not make the pipeline \"" + label + "\": " + error);
    return pipeline;
}
