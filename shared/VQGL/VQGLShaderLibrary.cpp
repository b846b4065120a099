/*
 * Holds the GLSL text of the scene's shaders and builds it into one library under the names
 * pipelines ask for. makeLibrary runs once, through VQGLShaderLibrary; VQGLDefaultDevice creates
 * the shared device from that library, and VQGLPipeline pairs a vertex with a fragment function by
 * name. Many texts are put together from shared pieces, so a binding or variable changed in one
 * piece must still fit the others. Vertex functions use buffer bindings 0 to 7 and fragment
 * functions start at 8, so fragment bytes 1 is binding 9.
 */
#include "shared/VQGL/VQGLShaderLibrary.h"

#include <mutex>
#include <string>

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

// Triangle meshes: points and normals as four floats each (storage buffers
// 0 and 1). Smooth meshes are drawn indexed, so the vertex number is the
// point number; flat ones number their corners through buffer 2 and take
// one normal per triangle.
void addSurfaceFunctions(platform::GpuFunctionLibrary& library) {
    const std::string outputs = R"(
layout(std430, binding = 0) readonly buffer Points { vec4 points[]; };
layout(std430, binding = 1) readonly buffer Normals { vec4 normals[]; };
out vec3 worldPosition;
out vec3 worldNormal;
out vec4 vertexColor;
)";
    library.add("vertexShaderConstantSurface", platform::GpuStage::Vertex, outputs + R"(
layout(std140, binding = 2) uniform Camera { mat4 transform; };
void main() {
    worldPosition = points[gl_VertexID].xyz;
    worldNormal = normals[gl_VertexID].xyz;
    vertexColor = vec4(1.0);
    gl_Position = vqglClipPosition(transform * vec4(worldPosition, 1.0));
}
)");
    library.add("vertexShaderColoredSurface", platform::GpuStage::Vertex, outputs + R"(
layout(std140, binding = 2) uniform Camera { mat4 transform; };
layout(std430, binding = 3) readonly buffer Colors { vec4 colors[]; };
void main() {
    worldPosition = points[gl_VertexID].xyz;
    worldNormal = normals[gl_VertexID].xyz;
    vertexColor = colors[gl_VertexID];
    gl_Position = vqglClipPosition(transform * vec4(worldPosition, 1.0));
}
)");
    // The corner list takes binding 2 and pushes the camera to 3, unlike the smooth functions
    // above, where the camera is at 2. A draw that switches between the two kinds must move its
    // camera block along.
    const std::string flat = outputs + R"(
layout(std430, binding = 2) readonly buffer Corners { int corners[]; };
layout(std140, binding = 3) uniform Camera { mat4 transform; };
)";
    // Vertex 7 is the second corner of triangle 2: it takes its point number from corners[7] and
    // its normal from normals[2]. All three corners get the same normal, so interpolation leaves
    // it constant over the triangle and the edges stay sharp. This needs a draw without an index
    // buffer, or gl_VertexID would no longer count corners.
    library.add("vertexShaderConstantSurfaceFlat", platform::GpuStage::Vertex, flat + R"(
void main() {
    int point = corners[gl_VertexID];
    worldPosition = points[point].xyz;
    worldNormal = normals[gl_VertexID / 3].xyz;
    vertexColor = vec4(1.0);
    gl_Position = vqglClipPosition(transform * vec4(worldPosition, 1.0));
}
)");
    library.add("vertexShaderVaryColorSurfaceFlat", platform::GpuStage::Vertex, flat + R"(
layout(std430, binding = 4) readonly buffer Colors { vec4 colors[]; };
void main() {
    int point = corners[gl_VertexID];
    worldPosition = points[point].xyz;
    worldNormal = normals[gl_VertexID / 3].xyz;
    vertexColor = colors[point];
    gl_Position = vqglClipPosition(transform * vec4(worldPosition, 1.0));
}
)");
    // std430 packs vec2 values 8 bytes apart, so the texture positions are two floats a point
    // without padding, unlike the points and normals. texturePosition is the extra output that the
    // two textured fragment functions read.
    library.add("vertexShaderTexturedSurface", platform::GpuStage::Vertex, outputs + R"(
layout(std430, binding = 2) readonly buffer UV { vec2 uv[]; };
layout(std140, binding = 3) uniform Camera { mat4 transform; };
out vec2 texturePosition;
void main() {
    worldPosition = points[gl_VertexID].xyz;
    worldNormal = normals[gl_VertexID].xyz;
    vertexColor = vec4(1.0);
    texturePosition = uv[gl_VertexID];
    gl_Position = vqglClipPosition(transform * vec4(worldPosition, 1.0));
}
)");
    library.add("vertexShaderTexturedSurfaceFlat", platform::GpuStage::Vertex, outputs + R"(
layout(std430, binding = 2) readonly buffer Corners { int corners[]; };
layout(std430, binding = 3) readonly buffer UV { vec2 uv[]; };
layout(std140, binding = 4) uniform Camera { mat4 transform; };
out vec2 texturePosition;
void main() {
    int point = corners[gl_VertexID];
    worldPosition = points[point].xyz;
    worldNormal = normals[gl_VertexID / 3].xyz;
    vertexColor = vec4(1.0);
    texturePosition = uv[point];
    gl_Position = vqglClipPosition(transform * vec4(worldPosition, 1.0));
}
)");
    // A box: the unit cube's 36 vertices moved to the minimum corner and
    // scaled by the sizes (vertex bytes 2), one normal a face.
    library.add("vertexShaderBox", platform::GpuStage::Vertex, R"(
layout(std430, binding = 0) readonly buffer Cube { vec4 cube[]; };
layout(std430, binding = 1) readonly buffer Faces { vec4 faces[]; };
layout(std140, binding = 2) uniform Placement { vec4 minimumCorner; vec4 sizes; };
layout(std140, binding = 3) uniform Camera { mat4 transform; };
out vec3 worldPosition;
out vec3 worldNormal;
out vec4 vertexColor;
void main() {
    worldPosition = minimumCorner.xyz + cube[gl_VertexID].xyz * sizes.xyz;
    worldNormal = faces[gl_VertexID / 6].xyz;
    vertexColor = vec4(1.0);
    gl_Position = vqglClipPosition(transform * vec4(worldPosition, 1.0));
}
)");
    // A sphere: the unit-sphere strip, whose points are their own normals,
    // placed by centre and radius (vertex bytes 1).
    library.add("vertexShaderSingleSphere", platform::GpuStage::Vertex, R"(
layout(std430, binding = 0) readonly buffer Strip { vec4 strip[]; };
layout(std140, binding = 1) uniform Placement { vec4 center; float radius; };
layout(std140, binding = 2) uniform Camera { mat4 transform; };
out vec3 worldPosition;
out vec3 worldNormal;
out vec4 vertexColor;
void main() {
    worldNormal = strip[gl_VertexID].xyz;
    worldPosition = center.xyz + radius * worldNormal;
    vertexColor = vec4(1.0);
    gl_Position = vqglClipPosition(transform * vec4(worldPosition, 1.0));
}
)");
    // A flat strip: one normal for every point (vertex bytes 1).
    library.add("vertexShaderTriangleInPlane", platform::GpuStage::Vertex, R"(
layout(std430, binding = 0) readonly buffer Points { vec4 points[]; };
layout(std140, binding = 1) uniform Plane { vec4 planeNormal; };
layout(std140, binding = 2) uniform Camera { mat4 transform; };
layout(std430, binding = 3) readonly buffer Colors { vec4 colors[]; };
out vec3 worldPosition;
out vec3 worldNormal;
out vec4 vertexColor;
void main() {
    worldPosition = points[gl_VertexID].xyz;
    worldNormal = planeNormal.xyz;
    vertexColor = colors[gl_VertexID];
    gl_Position = vqglClipPosition(transform * vec4(worldPosition, 1.0));
}
)");
    // The lighting text comes first because the bodies appended later call litColor, and GLSL
    // wants a function declared before its use. In std140 the camera position is padded to 16
    // bytes, four vec4 follow from 16 to 79 and the flags stand at 80; the block is then rounded
    // up to 96.
    const std::string inputs = std::string(kLighting) + R"(
in vec3 worldPosition;
in vec3 worldNormal;
in vec4 vertexColor;
out vec4 result;
)";
    library.add("fragmentShaderConstantSurface", platform::GpuStage::Fragment, inputs + R"(
layout(std140, binding = 9) uniform Front { vec4 frontColor; };
void main() { result = vec4(litColor(frontColor.rgb, worldNormal, worldPosition), frontColor.a); }
)");
    // The front is the side the corners turn anticlockwise on (where the
    // right-handed normal points). Encoders take clockwise primitives as
    // front-facing, so that side is the one GL calls back.
    library.add("fragmentShaderConstantSurfaceTwoSided", platform::GpuStage::Fragment, inputs + R"(
layout(std140, binding = 9) uniform Front { vec4 frontColor; };
layout(std140, binding = 10) uniform Back { vec4 backColor; };
void main() {
    vec4 color = gl_FrontFacing ? backColor : frontColor;
    result = vec4(litColor(color.rgb, worldNormal, worldPosition), color.a);
}
)");
    library.add("fragmentShaderTexturedSurface", platform::GpuStage::Fragment, inputs + R"(
in vec2 texturePosition;
layout(binding = 0) uniform highp sampler2D image;
void main() {
    vec4 color = texture(image, texturePosition);
    result = vec4(litColor(color.rgb, worldNormal, worldPosition), color.a);
}
)");
    // Picks the texel itself instead of leaving it to the sampler, since texelFetch does no
    // filtering. In an image 4 texels wide, 0.6 gives floor(2.4) = 2; exactly 1.0 gives 4, which
    // the clamp brings back to the last texel, 3. Positions outside 0 to 1 thus repeat the border
    // texel.
    library.add("fragmentShaderTexturedSurfaceNearest", platform::GpuStage::Fragment, inputs + R"(
in vec2 texturePosition;
layout(binding = 0) uniform highp sampler2D image;
void main() {
    ivec2 size = textureSize(image, 0);
    ivec2 texel = clamp(ivec2(floor(texturePosition * vec2(size))), ivec2(0), size - 1);
    vec4 color = texelFetch(image, texel, 0);
    result = vec4(litColor(color.rgb, worldNormal, worldPosition), color.a);
}
)");
    // The body equals that of fragmentShaderConstantSurface and does not ask which side it is on;
    // leaving a side out is a matter of the draw's cull state.
    library.add("fragmentShaderSingleSided", platform::GpuStage::Fragment, inputs + R"(
layout(std140, binding = 9) uniform Front { vec4 frontColor; };
void main() { result = vec4(litColor(frontColor.rgb, worldNormal, worldPosition), frontColor.a); }
)");
    const std::string colored = inputs + R"(
void main() { result = vec4(litColor(vertexColor.rgb, worldNormal, worldPosition), vertexColor.a); }
)";
    library.add("fragmentShaderColoredSurface", platform::GpuStage::Fragment, colored);
    library.add("fragmentShaderColoredSingleSided", platform::GpuStage::Fragment, colored);
}

// A radius and a colour per instance, or one for all: the radius from a
// storage buffer or 4 bytes, the colour from a storage buffer or the
// fragment colour. The four kinds of each instanced solid differ only there.
std::string instanceRadius(bool vary, int binding) {
    const std::string b = std::to_string(binding);
    // Both texts define instanceRadius() under the same name, so the bodies that call it do not
    // depend on where the radius comes from. The list is indexed by instance, not by vertex.
    return vary ? "layout(std430, binding = " + b + ") readonly buffer Radii { float radii[]; };\n"
                  "float instanceRadius() { return radii[gl_InstanceID]; }\n"
                : "layout(std140, binding = " + b + ") uniform Radius { float constantRadius; };\n"
                  "float instanceRadius() { return constantRadius; }\n";
}
// Without a list the binding is not used at all and the function returns white, which leaves the
// number free for another block. With a list the fourth value of each colour is replaced by 1, so
// the alpha stored there has no effect.
std::string instanceColor(bool vary, int binding) {
    return vary ? "layout(std430, binding = " + std::to_string(binding) +
                      ") readonly buffer Colors { vec4 colors[]; };\n"
                      "vec4 instanceColor() { return vec4(colors[gl_InstanceID].rgb, 1.0); }\n"
                : "vec4 instanceColor() { return vec4(1.0); }\n";
}

// Cones and cylinders run along a rotation's third axis from a start point;
// spheres are the unit-sphere strip around a point.
void addInstancedFunctions(platform::GpuFunctionLibrary& library, const std::string& outputs) {
    const std::string cone = outputs + R"(
layout(std430, binding = 0) readonly buffer Vertices { vec4 vertices[]; };
layout(std430, binding = 1) readonly buffer Normals { vec4 normals[]; };
layout(std430, binding = 2) readonly buffer Rotations { mat4 rotations[]; };
layout(std430, binding = 3) readonly buffer Centers { vec4 centers[]; };
layout(std430, binding = 5) readonly buffer Lengths { float lengths[]; };
layout(std140, binding = 6) uniform Camera { mat4 transform; };
)";
    // A cylinder needs no normal list, so its bindings differ from the cone's: rotations at 1,
    // lengths at 3, camera at 5 and colours at 6. The radius is added at 4 in both.
    const std::string cylinder = outputs + R"(
layout(std430, binding = 0) readonly buffer Vertices { vec4 vertices[]; };
layout(std430, binding = 1) readonly buffer Rotations { mat4 rotations[]; };
layout(std430, binding = 2) readonly buffer Centers { vec4 centers[]; };
layout(std430, binding = 3) readonly buffer Lengths { float lengths[]; };
layout(std140, binding = 5) uniform Camera { mat4 transform; };
)";
    // The unit solid is stretched first, x and y by the radius and z by the length, then turned
    // and moved. With no turn, start (1, 0, 0), radius 0.5 and length 4, vertex (1, 0, 1) lands at
    // (1.5, 0, 4). The order matters: stretching after the turn would follow the world's axes. An
    // instance of length 0 collapses to a flat disk at its start.
    const std::string segmentBody = R"(
void main() {
    vec4 v = vertices[gl_VertexID];
    mat3 rotation = mat3(rotations[gl_InstanceID]);
    float r = instanceRadius();
    worldPosition = centers[gl_InstanceID].xyz + rotation * vec3(r * v.x, r * v.y, lengths[gl_InstanceID] * v.z);
    worldNormal = rotation * SEGMENT_NORMAL;
    vertexColor = instanceColor();
    gl_Position = vqglClipPosition(transform * vec4(worldPosition, 1.0));
}
)";
    // Works on a copy, so the template can be used again for the next solid. 14 is the length of
    // the placeholder; a new name needs a new count. The inserted expression may use v and
    // gl_VertexID, as both are in reach where it lands.
    auto withNormal = [&](const std::string& normal) {
        std::string body = segmentBody;
        body.replace(body.find("SEGMENT_NORMAL"), 14, normal);
        return body;
    };
    const std::string sphereBody = R"(
void main() {
    worldNormal = strip[gl_VertexID].xyz;
    worldPosition = points[gl_InstanceID].xyz + instanceRadius() * worldNormal;
    vertexColor = instanceColor();
    gl_Position = vqglClipPosition(transform * vec4(worldPosition, 1.0));
}
)";
    const std::string spherePoints = outputs + R"(
layout(std430, binding = 0) readonly buffer Points { vec4 points[]; };
layout(std430, binding = 1) readonly buffer Strip { vec4 strip[]; };
)";
    const std::string cube = outputs + R"(
layout(std430, binding = 0) readonly buffer Points { vec4 points[]; };
layout(std430, binding = 1) readonly buffer Cube { vec4 cube[]; };
layout(std430, binding = 2) readonly buffer Faces { vec4 faces[]; };
)";
    // Each face is two triangles, so vertices 0 to 5 take faces[0] and 30 to 35 take faces[5]; the
    // cube's vertices must be listed face by face. No rotation is applied, so the cubes stay along
    // the world's axes. Because the cube reaches from -1 to 1, a radius of 2 gives an edge of 4.
    const std::string cubeBody = R"(
void main() {
    worldPosition = points[gl_InstanceID].xyz + instanceRadius() * cube[gl_VertexID].xyz;
    worldNormal = faces[gl_VertexID / 6].xyz;
    vertexColor = instanceColor();
    gl_Position = vqglClipPosition(transform * vec4(worldPosition, 1.0));
}
)";
    // Boxes: the same cube stretched between two corners.
    const std::string box = outputs + R"(
layout(std430, binding = 0) readonly buffer Corners { vec4 corners[]; };
layout(std430, binding = 1) readonly buffer Cube { vec4 cube[]; };
layout(std430, binding = 2) readonly buffer Faces { vec4 faces[]; };
)";
    // There are two corners an instance: instance 3 reads corners[6] and corners[7]. t turns the
    // cube's -1 to 1 into 0 to 1, so a vertex at x = -1 lands on the first corner's x and one at x
    // = 1 on the second's.
    const std::string boxBody = R"(
void main() {
    vec3 t = 0.5 * (cube[gl_VertexID].xyz + 1.0);
    worldPosition = mix(corners[2 * gl_InstanceID].xyz, corners[2 * gl_InstanceID + 1].xyz, t);
    worldNormal = faces[gl_VertexID / 6].xyz;
    vertexColor = instanceColor();
    gl_Position = vqglClipPosition(transform * vec4(worldPosition, 1.0));
}
)";
    // Passing 3 twice is no clash: instanceColor(false, 3) declares no buffer, so the camera can
    // have that binding.
    library.add("vertexShaderPointBoxNoColor", platform::GpuStage::Vertex,
                box + instanceColor(false, 3) + "layout(std140, binding = 3) uniform Camera { mat4 transform; };\n" +
                    boxBody);
    library.add("vertexShaderBoxCubeVaryColor", platform::GpuStage::Vertex,
                box + instanceColor(true, 3) + "layout(std140, binding = 4) uniform Camera { mat4 transform; };\n" +
                    boxBody);
    const std::string disk = outputs + R"(
layout(std430, binding = 0) readonly buffer Vertices { vec4 vertices[]; };
layout(std430, binding = 1) readonly buffer Rotations { mat4 rotations[]; };
layout(std430, binding = 2) readonly buffer Centers { vec4 centers[]; };
layout(std140, binding = 4) uniform Camera { mat4 transform; };
)";
    // The disk lies in the rotation's first two axes, with z forced to 0, so the third column is
    // its normal at each vertex. A scale in the rotation would change the disk's size, which is
    // the radius's job.
    const std::string diskBody = R"(
void main() {
    vec4 v = vertices[gl_VertexID];
    mat3 rotation = mat3(rotations[gl_InstanceID]);
    worldPosition = centers[gl_InstanceID].xyz + rotation * vec3(instanceRadius() * v.xy, 0.0);
    worldNormal = rotation[2];
    vertexColor = instanceColor();
    gl_Position = vqglClipPosition(transform * vec4(worldPosition, 1.0));
}
)";
    const struct {
        const char* name;
        bool varyColor, varyRadius;
    } kinds[] = {{"NoColorConstantRadius", false, false},
                 {"NoColorVaryRadius", false, true},
                 {"VaryColorVaryRadius", true, true},
                 {"VaryColorConstantRadius", true, false}};
    // Five solids in four kinds make 20 functions. The pieces joined here must not claim one
    // binding twice, so a number changed in a solid's header has to be checked against the radius
    // and colour numbers below.
    for (const auto& kind : kinds) {
        const std::string name = kind.name;
        library.add("vertexShaderConeSegment" + name, platform::GpuStage::Vertex,
                    cone + instanceRadius(kind.varyRadius, 4) + instanceColor(kind.varyColor, 7) +
                        withNormal("normals[gl_VertexID].xyz"));
        // On a cylinder around z the normal is the vertex's own x and y with no z part; it has
        // unit length as long as the strip's radius is 1.
        library.add("vertexShaderCylinderSegment" + name, platform::GpuStage::Vertex,
                    cylinder + instanceRadius(kind.varyRadius, 4) + instanceColor(kind.varyColor, 6) +
                        withNormal("vec3(v.xy, 0.0)"));
        // With a colour list the colours come before the radius.
        const int radius = kind.varyColor ? 3 : 2;
        library.add("vertexShaderDiskSegment" + name, platform::GpuStage::Vertex,
                    disk + instanceRadius(kind.varyRadius, 3) + instanceColor(kind.varyColor, 5) + diskBody);
        // Cubes: the shared [-1, 1] cube scaled by the radius around a point.
        library.add("vertexShaderPointCube" + name, platform::GpuStage::Vertex,
                    cube + instanceRadius(kind.varyRadius, 3) + instanceColor(kind.varyColor, 4) +
                        "layout(std140, binding = " + std::to_string(kind.varyColor ? 5 : 4) +
                        ") uniform Camera { mat4 transform; };\n" + cubeBody);
        // A constant colour puts the radius at 2 and the camera at 3; a colour list takes 2 itself
        // and moves them to 3 and 4.
        library.add("vertexShaderPointSphere" + name, platform::GpuStage::Vertex,
                    spherePoints + instanceColor(kind.varyColor, 2) + instanceRadius(kind.varyRadius, radius) +
                        "layout(std140, binding = " + std::to_string(radius + 1) +
                        ") uniform Camera { mat4 transform; };\n" + sphereBody);
    }
}


// Cylinders and cones: unit solids along z placed by a model matrix (or, in
// a cone collection, by per-instance rotation, centre, radius and length),
// their normals turned by the rotation alone.
void addSolidFunctions(platform::GpuFunctionLibrary& library) {
    const std::string outputs = R"(
out vec3 worldPosition;
out vec3 worldNormal;
out vec4 vertexColor;
)";
    // The normal gets its own matrix because the model matrix may also carry the stretch and the
    // move. In std140 the mat3 is three columns of 16 bytes each, 48 in all, not 36.
    library.add("vertexShaderCylinder", platform::GpuStage::Vertex, outputs + R"(
layout(std430, binding = 0) readonly buffer Strip { vec4 strip[]; };
layout(std140, binding = 1) uniform Model { mat4 model; };
layout(std140, binding = 2) uniform Normal { mat3 normalMatrix; };
layout(std140, binding = 3) uniform Camera { mat4 transform; };
void main() {
    vec4 v = strip[gl_VertexID];
    worldPosition = (model * vec4(v.xyz, 1.0)).xyz;
    worldNormal = normalMatrix * vec3(v.xy, 0.0);
    vertexColor = vec4(1.0);
    gl_Position = vqglClipPosition(transform * vec4(worldPosition, 1.0));
}
)");
    // Shaded from the start colour (z = 0) to the end colour (z = 1); a
    // colour that was never given (red -1) shows as black.
    library.add("vertexShaderGeneralCylinder", platform::GpuStage::Vertex, outputs + R"(
layout(std430, binding = 0) readonly buffer Strip { vec4 strip[]; };
layout(std140, binding = 1) uniform StartColor { vec4 startColor; };
layout(std140, binding = 2) uniform EndColor { vec4 endColor; };
layout(std140, binding = 3) uniform Model { mat4 model; };
layout(std140, binding = 4) uniform Normal { mat3 normalMatrix; };
layout(std140, binding = 5) uniform Camera { mat4 transform; };
void main() {
    vec4 v = strip[gl_VertexID];
    worldPosition = (model * vec4(v.xyz, 1.0)).xyz;
    worldNormal = normalMatrix * vec3(v.xy, 0.0);
    vertexColor = clamp(mix(startColor, endColor, v.z), 0.0, 1.0);
    gl_Position = vqglClipPosition(transform * vec4(worldPosition, 1.0));
}
)");
    // A disk: the unit fan placed by the model matrix, lit by its normal.
    library.add("vertexShaderDisk", platform::GpuStage::Vertex, outputs + R"(
layout(std430, binding = 0) readonly buffer Strip { vec4 strip[]; };
layout(std140, binding = 1) uniform Normal { vec4 diskNormal; };
layout(std140, binding = 2) uniform Model { mat4 model; };
layout(std140, binding = 3) uniform Camera { mat4 transform; };
void main() {
    worldPosition = (model * vec4(strip[gl_VertexID].xyz, 1.0)).xyz;
    worldNormal = diskNormal.xyz;
    vertexColor = vec4(1.0);
    gl_Position = vqglClipPosition(transform * vec4(worldPosition, 1.0));
}
)");
    library.add("vertexShaderCone", platform::GpuStage::Vertex, outputs + R"(
layout(std430, binding = 0) readonly buffer Vertices { vec4 vertices[]; };
layout(std430, binding = 1) readonly buffer Normals { vec4 normals[]; };
layout(std140, binding = 2) uniform Model { mat4 model; };
layout(std140, binding = 3) uniform Normal { mat3 normalMatrix; };
layout(std140, binding = 4) uniform Camera { mat4 transform; };
void main() {
    worldPosition = (model * vec4(vertices[gl_VertexID].xyz, 1.0)).xyz;
    worldNormal = normalMatrix * normals[gl_VertexID].xyz;
    vertexColor = vec4(1.0);
    gl_Position = vqglClipPosition(transform * vec4(worldPosition, 1.0));
}
)");
    addInstancedFunctions(library, outputs);
}

// Points of one size: no lighting, the colour as it is.
void addPointFunctions(platform::GpuFunctionLibrary& library) {
    const std::string points = R"(
layout(std430, binding = 0) readonly buffer Points { vec4 points[]; };
layout(std140, binding = 1) uniform Camera { mat4 transform; };
layout(std140, binding = 2) uniform Size { float pointSize; };
out vec3 worldPosition;
out vec3 worldNormal;
out vec4 vertexColor;
)";
    // gl_PointSize has to be set for each vertex, or the size of the drawn point is undefined; it
    // is in pixels, so points do not shrink with distance. The white colour goes unread when the
    // constant colour fragment function is paired with this one.
    library.add("vertexShaderPointNoColor", platform::GpuStage::Vertex, points + R"(
void main() {
    gl_PointSize = pointSize;
    worldPosition = points[gl_VertexID].xyz;
    worldNormal = vec3(0.0, 0.0, 1.0);
    vertexColor = vec4(1.0);
    gl_Position = vqglClipPosition(transform * vec4(points[gl_VertexID].xyz, 1.0));
}
)");
    library.add("vertexShaderPointVaryColor", platform::GpuStage::Vertex, points + R"(
layout(std430, binding = 3) readonly buffer Colors { vec4 colors[]; };
void main() {
    gl_PointSize = pointSize;
    worldPosition = points[gl_VertexID].xyz;
    worldNormal = vec3(0.0, 0.0, 1.0);
    vertexColor = colors[gl_VertexID];
    gl_Position = vqglClipPosition(transform * vec4(points[gl_VertexID].xyz, 1.0));
}
)");
    library.add("fragmentShaderPointConstantColor", platform::GpuStage::Fragment, R"(
layout(std140, binding = 9) uniform Front { vec4 frontColor; };
out vec4 result;
void main() { result = frontColor; }
)");
    library.add("fragmentShaderPointVaryColor", platform::GpuStage::Fragment, R"(
in vec4 vertexColor;
out vec4 result;
void main() { result = vertexColor; }
)");
}

// Lines: no lighting; a colour per vertex, per segment or one for all.
void addLineFunctions(platform::GpuFunctionLibrary& library) {
    const std::string lines = R"(
layout(std430, binding = 0) readonly buffer Points { vec4 points[]; };
layout(std140, binding = 1) uniform Camera { mat4 transform; };
out vec3 worldPosition;
out vec3 worldNormal;
out vec4 vertexColor;
)";
    const std::string colored = R"(
layout(std430, binding = 3) readonly buffer Colors { vec4 colors[]; };
)";
    const std::string body = R"(
void main() {
    worldPosition = points[gl_VertexID].xyz;
    worldNormal = vec3(0.0, 0.0, 1.0);
    vertexColor = LINE_COLOR;
    gl_Position = vqglClipPosition(transform * vec4(worldPosition, 1.0));
}
)";
    // 10 is the length of the placeholder. The body is copied first, so the later calls still find
    // LINE_COLOR in it.
    auto withColor = [&](const std::string& color) {
        std::string text = body;
        text.replace(text.find("LINE_COLOR"), 10, color);
        return text;
    };
    library.add("vertexShaderLineNoColor", platform::GpuStage::Vertex, lines + withColor("vec4(1.0)"));
    library.add("vertexShaderLineWithColor", platform::GpuStage::Vertex,
                lines + colored + withColor("colors[gl_VertexID]"));
    // Vertices 0 and 1 take colour 0, vertices 2 and 3 colour 1, so both ends agree and a segment
    // has one flat colour. This holds for separate segments of two vertices each; in a connected
    // strip the numbers would not pair up.
    library.add("vertexShaderSegmentWithColor", platform::GpuStage::Vertex,
                lines + colored + withColor("colors[gl_VertexID / 2]"));
    library.add("fragmentShaderLineConstantColor", platform::GpuStage::Fragment, R"(
layout(std140, binding = 9) uniform Front { vec4 frontColor; };
out vec4 result;
void main() { result = frontColor; }
)");
    library.add("fragmentShaderLineWithColor", platform::GpuStage::Fragment, R"(
in vec4 vertexColor;
out vec4 result;
void main() { result = vertexColor; }
)");
}

// Intensity projections: the proxy faces (up to six triangles, vertex
// bytes 0) give each fragment its line of sight, which it marches through
// the volume one voxel a step, sampling the nearest voxel.
// The intensities are fetched through texel views of their buffers (channel
// c at texture unit c, the mask at unit 4): the CPU rasteriser fetches
// texels for all lanes of a fragment batch at once, while it reads storage
// buffers lane by lane. A volume past the device's texel-view limit is read
// from its buffer as 32-bit words instead, by the "Words" functions.
// The readers of one channel's intensities, as rawVoxel<suffix>(index)
// (unsigned for the integer types, so that reductions need not convert each
// value) and as voxel<suffix>(index), a float.
std::string voxelReader(int bits, const std::string& suffix, int binding, bool words) {
    const std::string b = std::to_string(binding);
    const std::string type = bits == 32 ? "float" : "uint";
    std::string raw;
    if (!words) {
        // The channel's number is its texture unit: no suffix gives unit 1, suffix 3 gives unit 3.
        // Unit 0 belongs to sceneDepth and unit 4 to the mask. std::stoi throws on text that is
        // not a number, so the suffix must be empty or a number.
        const std::string unit = std::to_string(suffix.empty() ? 1 : std::stoi(suffix));
        raw = "layout(binding = " + unit + ") uniform highp " + (bits == 32 ? "samplerBuffer" : "usamplerBuffer") +
              " texels" + suffix + ";\n" + type + " rawVoxel" + suffix + "(int i) { return texelFetch(texels" +
              suffix + ", i).r; }\n";
    } else if (bits == 32) {
        // A float fills a whole word, so the voxel number is the array index and no shifting is
        // needed. The suffix goes into the block and array names too, since several readers can
        // stand in one shader.
        raw = "layout(std430, binding = " + b + ") readonly buffer Intensities" + suffix + " { float values" +
              suffix + "[]; };\nfloat rawVoxel" + suffix + "(int i) { return values" + suffix + "[i]; }\n";
    } else {
        // Four 8-bit or two 16-bit voxels share a word, the lowest bits first. With 8 bits, voxel
        // 6 is in word 6 >> 2 = 1 at place 6 & 3 = 2, so the word is shifted by 16 and cut with
        // 255. With 16 bits, voxel 5 is in word 2 at place 1, again shifted by 16.
        const std::string shift = bits == 8 ? "2" : "1", mask = bits == 8 ? "3" : "1";
        raw = "layout(std430, binding = " + b + ") readonly buffer Intensities" + suffix + " { uint words" + suffix +
              "[]; };\nuint rawVoxel" + suffix + "(int i) { return (words" + suffix + "[i >> " + shift + "] >> (" +
              std::to_string(bits) + "u * uint(i & " + mask + "))) & " + (bits == 8 ? "255u" : "65535u") + "; }\n";
    }
    return raw + "float voxel" + suffix + "(int i) { return float(rawVoxel" + suffix + "(i)); }\n";
}

std::string maskReader(int binding, bool words) {
    // A negative binding means no mask. kept() is defined all the same, because the reductions
    // call it, and so their text need not know whether there is a mask.
    if (binding < 0) return "bool kept(int i) { return true; }\n";
    if (!words)
        return "layout(binding = 4) uniform highp usamplerBuffer maskTexels;\n"
               "bool kept(int i) { return texelFetch(maskTexels, i).r != 0u; }\n";
    // The mask is one byte a voxel whatever the width of the intensities, so it has its own
    // unpacking. Any value but 0 keeps the voxel.
    return "layout(std430, binding = " + std::to_string(binding) +
           ") readonly buffer Mask { uint maskWords[]; };\n"
           "bool kept(int i) { return ((maskWords[i >> 2] >> (8u * uint(i & 3))) & 255u) != 0u; }\n";
}

void addProjectionFunctions(platform::GpuFunctionLibrary& library) {
    // One text goes in under three names. Six triangles have 18 corners, which sets the size of
    // the array; drawing more vertices would read past it. The projection fragment functions take
    // worldPosition alone and leave the normal and colour unread.
    for (const char* name : {"vertexShaderMaxProjection", "vertexShaderVolumetric", "vertexShaderAverageProjection"})
        library.add(name, platform::GpuStage::Vertex, R"(
layout(std140, binding = 0) uniform Proxy { vec4 proxy[18]; };
layout(std140, binding = 1) uniform Camera { mat4 transform; };
out vec3 worldPosition;
out vec3 worldNormal;
out vec4 vertexColor;
void main() {
    worldPosition = proxy[gl_VertexID].xyz;
    worldNormal = vec3(0.0, 0.0, 1.0);
    vertexColor = vec4(1.0);
    gl_Position = vqglClipPosition(transform * vec4(worldPosition, 1.0));
}
)");
    // The fragment block of one channel (fragment bytes 1) and of two and
    // three (fragment bytes 2 and 3); the forward transform follows it.
    const std::string one = R"(
layout(std140, binding = 9) uniform Volume {
    ivec4 sizes; vec4 origin; vec4 grid; vec4 camera; vec4 range; vec4 color; mat4 inverseTransform;
};
layout(std140, binding = 10) uniform Forward { mat4 forwardTransform; };
)";
    // The fields up to camera stand in the same order in all three blocks, and all have
    // inverseTransform, which is what lets one ray text serve them. The second channel puts
    // inverseTransform at byte 128 instead of 96, so the block sent must fit the number of
    // channels.
    const std::string two = R"(
layout(std140, binding = 10) uniform Volume {
    ivec4 sizes; vec4 origin; vec4 grid; vec4 camera;
    vec4 range1; vec4 color1; vec4 range2; vec4 color2; mat4 inverseTransform;
};
layout(std140, binding = 11) uniform Forward { mat4 forwardTransform; };
)";
    // Bindings 8 to 10 are left for three word buffers, so the block stands at 11, the forward
    // transform at 12 and the mask, if there is one, at 13.
    const std::string three = R"(
layout(std140, binding = 11) uniform Volume {
    ivec4 sizes; vec4 origin; vec4 grid; vec4 camera;
    vec4 range1; vec4 color1; vec4 range2; vec4 color2; vec4 range3; vec4 color3; mat4 inverseTransform;
};
layout(std140, binding = 12) uniform Forward { mat4 forwardTransform; };
)";
    // From the camera through this point of the proxy, in voxel units; the
    // voxels are the cells around their centres. The opaque pass's depth
    // ends the rays at what it drew (the flag is 1 when it is bound).
    const std::string ray = R"(
in vec3 worldPosition;
out vec4 result;
layout(binding = 0) uniform highp sampler2D sceneDepth;
struct Ray { vec3 from; vec3 dir; float tNear; float tFar; };
bool rayThroughVolume(float depthBound, out Ray r) {
    // The line of sight through this point, from the near to the far
    // plane: parallel lines for an orthographic camera.
    vec4 clip = forwardTransform * vec4(worldPosition, 1.0);
    vec2 screen = clip.xy / clip.w;
    vec4 nearPoint = inverseTransform * vec4(screen, 0.0, 1.0);
    float farDepth = depthBound > 0.5 ? texelFetch(sceneDepth, ivec2(gl_FragCoord.xy), 0).r : 1.0;
    vec4 farPoint = inverseTransform * vec4(screen, farDepth, 1.0);
    vec3 spacing = max(grid.xyz, vec3(1e-20));
    r.from = (nearPoint.xyz / nearPoint.w - origin.xyz) / spacing;
    vec3 to = (farPoint.xyz / farPoint.w - origin.xyz) / spacing;
    r.dir = to - r.from;
    float len = length(r.dir);
    if (len == 0.0) return false;
    r.dir /= len;
    vec3 lo = vec3(-0.5), hi = vec3(sizes.xyz) - 0.5;
    vec3 inv = 1.0 / r.dir;
    vec3 t0 = (lo - r.from) * inv, t1 = (hi - r.from) * inv;
    r.tNear = max(max(min(t0.x, t1.x), min(t0.y, t1.y)), max(min(t0.z, t1.z), 0.0));
    r.tFar = min(min(max(t0.x, t1.x), max(t0.y, t1.y)), max(t0.z, t1.z));
    // Where the opaque pass drew something the ray ends there; elsewhere it
    // runs through the whole box, whatever the far plane cuts.
    if (farDepth < 1.0) r.tFar = min(r.tFar, len);
    return r.tFar > r.tNear;
}
int raySteps(Ray r) { return int(ceil(r.tFar - r.tNear)); }
// The voxel around the point at t along the ray.
ivec3 cellAt(Ray r, float t) { return clamp(ivec3(floor(r.from + r.dir * t + 0.5)), ivec3(0), sizes.xyz - 1); }
// The voxel of one step of a voxel's length along the ray.
ivec3 voxelCell(Ray r, int s) { return cellAt(r, min(r.tNear + float(s) + 0.5, r.tFar)); }
int voxelIndex(ivec3 v) { return v.x + sizes.x * (v.y + sizes.y * v.z); }
int voxelAt(Ray r, int s) { return voxelIndex(voxelCell(r, s)); }
// Where the ray enters: a view whose near plane runs through a layer of
// voxel centres starts there, and its first step's middle lies on the
// border of the next layer, so the steps alone would miss that layer.
int entryVoxel(Ray r) { return voxelIndex(cellAt(r, r.tNear)); }
// A ray that keeps two of its voxel coordinates from where it enters to
// where it leaves (as every ray of a view along an axis does) passes a run
// of voxels one stride apart along the third: they are read by index
// alone, without working out each step's cell. The run holds every voxel
// the ray passes through.
bool axisRun(Ray r, out int first, out int stride, out int count) {
    ivec3 a = cellAt(r, r.tNear), b = cellAt(r, r.tFar);
    ivec3 lo = min(a, b), d = abs(b - a);
    if (d.x == 0 && d.y == 0) { stride = sizes.x * sizes.y; count = d.z + 1; }
    else if (d.x == 0 && d.z == 0) { stride = sizes.x; count = d.y + 1; }
    else if (d.y == 0 && d.z == 0) { stride = 1; count = d.x + 1; }
    else return false;
    first = voxelIndex(lo);
    return true;
}
// Where a value lies in a range; a range given high end first turns it over.
float levelIn(float value, vec4 r) { return clamp((value - r.x) / (r.y - r.x), 0.0, 1.0); }
)";
    // One channel: REDUCE keeps the maximum or the minimum.
    const std::string reduced = R"(
void main() {
    Ray r;
    if (!rayThroughVolume(range.z, r)) discard;
    bool found = false;
    // Starting from the reduction's neutral value, so that the loops need
    // not ask whether a voxel is the first.
    RAWTYPE best = START;
    int first, stride, count;
    if (axisRun(r, first, stride, count)) {
        // Four voxels a turn: the rasteriser's loops pay for each turn.
        int i = first, k = 0;
        for (; k + 4 <= count; k += 4, i += 4 * stride) {
            if (kept(i)) { best = REDUCE(best, rawVoxel(i)); found = true; }
            if (kept(i + stride)) { best = REDUCE(best, rawVoxel(i + stride)); found = true; }
            if (kept(i + 2 * stride)) { best = REDUCE(best, rawVoxel(i + 2 * stride)); found = true; }
            if (kept(i + 3 * stride)) { best = REDUCE(best, rawVoxel(i + 3 * stride)); found = true; }
        }
        for (; k < count; ++k, i += stride)
            if (kept(i)) { best = REDUCE(best, rawVoxel(i)); found = true; }
    } else {
        int e = entryVoxel(r);
        if (kept(e)) { best = REDUCE(best, rawVoxel(e)); found = true; }
        int steps = raySteps(r);
        for (int s = 0; s < steps; ++s) {
            int i = voxelAt(r, s);
            if (kept(i)) { best = REDUCE(best, rawVoxel(i)); found = true; }
        }
    }
    if (!found) discard;
    result = vec4(color.rgb, color.a * levelIn(float(best), range));
}
)";
    // A ray from tNear = 2 to tFar = 5.2 takes ceil(3.2) = 4 steps, read at 2.5, 3.5, 4.5 and,
    // held back by the end, 5.2. Each step counts the same in the mean, the short last one too.
    // The entry voxel is not read separately, as the reductions do, because it could then count
    // twice. steps is tested before the division.
    const std::string average = R"(
void main() {
    Ray r;
    if (!rayThroughVolume(range.z, r)) discard;
    float sum = 0.0;
    int steps = raySteps(r);
    for (int s = 0; s < steps; ++s) sum += voxel(voxelAt(r, s));
    if (steps == 0) discard;
    result = vec4(color.rgb, color.a * levelIn(sum / float(steps), range));
}
)";
    // Emission and absorption front to back: each voxel's level is its
    // opacity over one voxel's length, scaled so that a column of 32 fully
    // bright voxels is nearly opaque.
    const std::string volumetric = R"(
void main() {
    Ray r;
    if (!rayThroughVolume(range.z, r)) discard;
    float opacity = 0.0;
    int steps = raySteps(r);
    for (int s = 0; s < steps && opacity < 0.995; ++s) {
        float a = 0.125 * color.a * levelIn(voxel(voxelAt(r, s)), range);
        opacity += (1.0 - opacity) * a;
    }
    if (opacity <= 0.0) discard;
    result = vec4(color.rgb, opacity);
}
)";
    // Several channels: each keeps the most of its level (a channel given
    // with its range turned over keeps its minimum); the colours add up.
    auto channels = [](int count) {
        std::string text = "void main() {\n    Ray r;\n    if (!rayThroughVolume(range1.z, r)) discard;\n"
                           "    bool found = false;\n";
        for (int c = 1; c <= count; ++c) text += "    float best" + std::to_string(c) + " = 0.0;\n";
        // The same step goes into both loops below, so it relies on each of them declaring i and
        // on the continue having a loop to act on. In the stepping loop s = -1 stands for the
        // entry voxel.
        std::string step = "        if (!kept(i)) continue;\n        found = true;\n";
        for (int c = 1; c <= count; ++c) {
            const std::string k = std::to_string(c);
            // Levels, not raw values, are compared. With a range turned over from 200 to 100,
            // value 100 has level (100 - 200) / (100 - 200) = 1 and value 200 level 0, so the
            // greatest level belongs to the smallest value.
            step += "        best" + k + " = max(best" + k + ", levelIn(voxel" + k + "(i), range" + k + "));\n";
        }
        // A ray along an axis reads its run of voxels by index, as one channel does.
        text += "    int first, stride, count;\n    if (axisRun(r, first, stride, count)) {\n"
                "      for (int k = 0; k < count; ++k) {\n        int i = first + k * stride;\n" +
                step + "      }\n    } else {\n      int steps = raySteps(r);\n"
                "      for (int s = -1; s < steps; ++s) {\n        int i = s < 0 ? entryVoxel(r) : voxelAt(r, s);\n" + step +
                "      }\n    }\n";
        text += "    if (!found) discard;\n    vec3 rgb = vec3(0.0);\n    float alpha = 0.0;\n";
        for (int c = 1; c <= count; ++c) {
            const std::string k = std::to_string(c);
            // Each channel weighs in with its level times its own alpha, so a dim channel tints
            // the sum less. Alpha takes the strongest weight instead of the sum and so stays
            // within what one channel can give.
            text += "    rgb += best" + k + " * color" + k + ".a * color" + k + ".rgb;\n";
            text += "    alpha = max(alpha, best" + k + " * color" + k + ".a);\n";
        }
        // Red at weight 0.8 and green at 0.4 sum to (0.8, 0.4, 0) with alpha 0.8; dividing gives
        // (1, 0.5, 0), so blending by alpha brings back the sum. Two channels sharing a component
        // can pass 1, hence the min. The discard has to come before the division, which needs an
        // alpha above 0.
        text += "    if (alpha <= 0.0) discard;\n    result = vec4(min(rgb / alpha, vec3(1.0)), alpha);\n}\n";
        return text;
    };
    // The reduction over the raw values from its neutral start: for floats
    // -infinity for a maximum and +infinity for a minimum, for unsigned
    // values 0 and the largest.
    auto body = [&](const std::string& reduce, int bits) {
        // Fills the placeholders in a copy of the reduction text. In that text a run of 10 voxels
        // along an axis takes two turns of four and then two single ones; other rays go step by
        // step. found is kept apart from best, because in an unsigned maximum a best of 0 may be a
        // true voxel value as well as the untouched start.
        std::string text = reduced;
        const bool most = reduce == "max";
        // The infinities are written as bit patterns because GLSL has no literal for them. The u
        // keeps the integer starts unsigned, like the result of rawVoxel.
        const char* start = bits == 32 ? (most ? "uintBitsToFloat(0xff800000u)" : "uintBitsToFloat(0x7f800000u)")
                                       : (most ? "0u" : "0xffffffffu");
        text.replace(text.find("RAWTYPE"), 7, bits == 32 ? "float" : "uint");
        text.replace(text.find("START"), 5, start);
        // REDUCE occurs several times, so the search runs until none is left. It ends because
        // neither max nor min contains the placeholder.
        for (size_t at; (at = text.find("REDUCE")) != std::string::npos;) text.replace(at, 6, reduce);
        return text;
    };
    // Two ways of reading, three widths and nine functions each make 54 entries. Whoever asks for
    // one has to join the parts of its name in the same order, as in
    // fragmentShaderMaxProjectionMask16TwoWords.
    for (const bool words : {false, true})
        for (int bits : {8, 16, 32}) {
            const std::string b = std::to_string(bits), w = words ? "Words" : "";
            auto add = [&](const std::string& name, const std::string& source) {
                library.add(name + w, platform::GpuStage::Fragment, source);
            };
            // The order is needed: the ray text uses the fields of the block, and the body uses
            // both. Voxel centres lie on whole numbers, so a volume 4 voxels wide reaches from
            // -0.5 to 3.5. Voxels are numbered x first: with sizes 4 x 3 x 2, voxel (1, 2, 1) is 1
            // + 4 * (2 + 3 * 1) = 21.
            const std::string read = one + ray + voxelReader(bits, "", 8, words);
            add("fragmentShaderMaxProjection" + b, read + maskReader(-1, words) + body("max", bits));
            add("fragmentShaderMinProjection" + b, read + maskReader(-1, words) + body("min", bits));
            add("fragmentShaderMaxProjectionMask" + b, read + maskReader(11, words) + body("max", bits));
            // No mask reader goes in: neither the volumetric nor the average text calls kept(). At
            // full level and alpha 1 each step takes 0.125 of what is left, so 32 steps reach 1 -
            // 0.875^32, about 0.986, and the ray stops after 40, when the opacity passes 0.995.
            add("fragmentShaderVolumetric" + b, read + volumetric);
            add("fragmentShaderAverageProjection" + b, read + average);
            // As words, two channels read their intensities at 0 and 1 and
            // the mask at 4; three at 0, 1 and 2 and the mask at 5.
            const std::string two2 =
                two + ray + voxelReader(bits, "1", 8, words) + voxelReader(bits, "2", 9, words);
            const std::string three3 = three + ray + voxelReader(bits, "1", 8, words) +
                                       voxelReader(bits, "2", 9, words) + voxelReader(bits, "3", 10, words);
            add("fragmentShaderMaxProjection" + b + "Two", two2 + maskReader(-1, words) + channels(2));
            add("fragmentShaderMaxProjectionMask" + b + "Two", two2 + maskReader(12, words) + channels(2));
            add("fragmentShaderMaxProjection" + b + "Three", three3 + maskReader(-1, words) + channels(3));
            add("fragmentShaderMaxProjectionMask" + b + "Three", three3 + maskReader(13, words) + channels(3));
        }
}

// 2D drawings in the scene and over the frame: textured rectangles, the
// scene's one through the camera, the overlay's in device coordinates.
void addGraphicFunctions(platform::GpuFunctionLibrary& library) {
    // Six texture positions are packed two to a vec4, since std140 would space a vec2 array 16
    // bytes apart. Vertex 2 reads the xy half of uvPairs[1]; vertex 3, being odd, reads its zw
    // half.
    library.add("vertexShaderGraphic", platform::GpuStage::Vertex, R"(
layout(std140, binding = 0) uniform Corners { vec4 corners[6]; };
layout(std140, binding = 1) uniform UV { vec4 uvPairs[3]; };
layout(std140, binding = 2) uniform Camera { mat4 transform; };
out vec2 texturePosition;
void main() {
    vec4 pair = uvPairs[gl_VertexID / 2];
    texturePosition = gl_VertexID % 2 == 0 ? pair.xy : pair.zw;
    gl_Position = vqglClipPosition(transform * vec4(corners[gl_VertexID].xyz, 1.0));
}
)");
    // Without a background the drawing's own transparent parts leave the
    // scene behind them visible: they are not drawn at all.
    library.add("fragmentShaderGraphic", platform::GpuStage::Fragment, R"(
in vec2 texturePosition;
layout(binding = 0) uniform highp sampler2D image;
out vec4 result;
void main() {
    ivec2 size = textureSize(image, 0);
    ivec2 texel = clamp(ivec2(floor(texturePosition * vec2(size))), ivec2(0), size - 1);
    vec4 color = texelFetch(image, texel, 0);
    if (color.a < 0.5) discard;
    result = vec4(color.rgb, 1.0);
}
)");
    // The filtered alpha decides whether a fragment is drawn, not how strongly: above 0 it comes
    // out fully opaque. The unfiltered version cuts at 0.5 instead.
    library.add("fragmentShaderGraphicSmooth", platform::GpuStage::Fragment, R"(
in vec2 texturePosition;
layout(binding = 0) uniform highp sampler2D image;
out vec4 result;
void main() {
    vec4 color = texture(image, texturePosition);
    if (color.a <= 0.0) discard;
    result = vec4(color.rgb, 1.0);
}
)");
    library.add("vertexShaderGraphicOverlay", platform::GpuStage::Vertex, R"(
layout(std140, binding = 0) uniform Corners { vec4 corners[6]; };
layout(std140, binding = 1) uniform UV { vec4 uvPairs[3]; };
out vec2 texturePosition;
void main() {
    vec4 pair = uvPairs[gl_VertexID / 2];
    texturePosition = gl_VertexID % 2 == 0 ? pair.xy : pair.zw;
    gl_Position = vqglClipPosition(vec4(corners[gl_VertexID].xy, 0.0, 1.0));
}
)");
    // The alpha is kept here and nothing is discarded, so how the overlay mixes with the frame is
    // up to the pipeline's blending.
    library.add("fragmentShaderGraphicOverlay", platform::GpuStage::Fragment, R"(
in vec2 texturePosition;
layout(binding = 0) uniform highp sampler2D image;
out vec4 result;
void main() { result = texture(image, texturePosition); }
)");
}

platform::GpuFunctionLibrary makeLibrary() {
    // In the transparency function below, vertex 7 belongs to record 2, corner 1. If that record
    // names triangle 5, its floats begin at (5 * 3 + 1) * 10 = 160: three for the position, three
    // for the normal, four for the colour. The key is not read, but it has to stay in the record
    // to keep the 8-byte spacing. Sorting the records alone changes the drawing order, so the
    // vertex data can stay put.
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
    addSurfaceFunctions(library);
    addSolidFunctions(library);
    addPointFunctions(library);
    addLineFunctions(library);
    addProjectionFunctions(library);
    addGraphicFunctions(library);
    return library;
}

}  // namespace

const platform::GpuFunctionLibrary& VQGLShaderLibrary() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good. C++ makes other threads wait while the first one builds it.
    static const platform::GpuFunctionLibrary library = makeLibrary();
    return library;
}

std::shared_ptr<platform::GpuDevice> VQGLDefaultDevice() {
    // The flag is set even when no device came out: the error is reported once, and later calls
    // return null without a new attempt.
    static std::once_flag once;
    static std::shared_ptr<platform::GpuDevice> device;
    std::call_once(once, [] {
        std::string error;
        device = platform::GpuDevice::create(VQGLShaderLibrary(), &error);
        if (!device) VQMessageCenter::seriousErrorMessage("No GPU device for 3D scenes: " + error);
    });
    // No lock is needed to read the pointer, as it is written inside call_once alone and that has
    // finished by now.
    return device;
}

// The names have to be ones makeLibrary added, suffixes included. A failure is reported under the
// label and gives null, so callers have to test the result before drawing with it.
std::shared_ptr<platform::GpuPipeline> VQGLPipeline(platform::GpuDevice& device, const std::string& label,
                                                    const std::string& vertexFunction,
                                                    const std::string& fragmentFunction,
                                                    platform::GpuBlending blending) {
    std::string error;
    auto pipeline = device.pipeline({label, vertexFunction, fragmentFunction, blending}, &error);
    if (!pipeline) VQMessageCenter::seriousErrorMessage("Could not make the pipeline \"" + label + "\": " + error);
    return pipeline;
}
