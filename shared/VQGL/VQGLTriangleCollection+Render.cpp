/*
 * Draws a triangle mesh with one draw call. The arrays the mesh holds decide its colouring, and
 * that together with flat or smooth shading picks a row of a table naming the shaders and the
 * buffer indices. The buffers come from the mesh's own lazily built ones, so the first drawing
 * pays for building them. A missing array, buffer or pipeline ends the drawing before anything is
 * set on the encoder.
 */
#include "platform/Gpu/GpuRenderPass.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "shared/VQGL/VQGLTriangleCollection.h"

namespace {

void sendColor(platform::GpuRenderEncoder& encoder, const std::optional<VQColor>& color, int index) {
    const std::array<uint8_t, 16> block = VQGLColorBlock(color);
    encoder.setFragmentBytes(block.data(), block.size(), index);
}

// How each colouring is drawn, smooth and flat: the pipeline and the vertex
// indices of the transform, the texture coordinates and the colours (-1:
// not bound). A flat mesh also binds its corner numbers at 2.
struct Drawing {
    // The label and both function names go to VQGLPipeline together to obtain the pipeline.
    const char* label;
    const char* vertexFunction;
    const char* fragmentFunction;  // none: the texture's, plain or nearest
    int transform, uv, colors;
};
// The order must match the columns of kDrawings, which is indexed by these values.
enum Colouring { Textured, PerPoint, TwoColours, OneColour };
// The first index is 0 for smooth and 1 for flat. Since the corner numbers take index 2 in a flat
// mesh, the later buffers move up by one there: the transform of a one-colour mesh goes from 2 to
// 3.
constexpr Drawing kDrawings[2][4] = {
    {{"Textured vertex color", "vertexShaderTexturedSurface", nullptr, 3, 2, 4},
     {"Vary vertex color", "vertexShaderColoredSurface", "fragmentShaderColoredSurface", 2, -1, 3},
     {"Constant surface two colors", "vertexShaderConstantSurface", "fragmentShaderConstantSurfaceTwoSided", 2, -1, -1},
     {"Constant surface color", "vertexShaderConstantSurface", "fragmentShaderConstantSurface", 2, -1, -1}},
    {{"Textured vertex color", "vertexShaderTexturedSurfaceFlat", nullptr, 4, 3, -1},
     {"Constant surface color flat", "vertexShaderVaryColorSurfaceFlat", "fragmentShaderColoredSurface", 3, -1, 4},
     {"Constant surface two color flat", "vertexShaderConstantSurfaceFlat", "fragmentShaderConstantSurfaceTwoSided", 3,
      -1, -1},
     {"Constant surface color flat", "vertexShaderConstantSurfaceFlat", "fragmentShaderConstantSurface", 3, -1, -1}},
};

}  // namespace

void VQGLTriangleCollection::renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                             const VQGLDrawingInformation& information) {
    if (!normals_ || !points_ || !triangles_) {
        VQMessageCenter::seriousErrorMessage("Invalid surface");
        return;
    }
    const auto points = pointBuffer(device), normals = normalBuffer(device), connections = connectionBuffer(device);
    if (!points || !normals || !connections) return;
    const auto uv = uvBuffer(device);
    // uvBuffer returns null without an image, so a non-null uv also means that texture_ can be
    // dereferenced.
    const auto texture = uv ? texture_->textureBuffer(device) : nullptr;
    // The first that applies wins: image, colours per point, back colour, single colour. If the
    // image yields no texture, the mesh falls through to its colours.
    const Colouring colouring = uv && texture ? Textured : colors_ ? PerPoint : backColor_ ? TwoColours : OneColour;
    const Drawing& drawing = kDrawings[flatTriangles_ ? 1 : 0][colouring];
    const char* fragment = drawing.fragmentFunction ? drawing.fragmentFunction
                           : nearest_                ? "fragmentShaderTexturedSurfaceNearest"
                                                     : "fragmentShaderTexturedSurface";
    const auto pipeline = VQGLPipeline(device, drawing.label, drawing.vertexFunction, fragment);
    if (!pipeline) return;
    encoder.setRenderPipelineState(*pipeline);
    encoder.setVertexBuffer(*points, 0);
    encoder.setVertexBuffer(*normals, 1);
    if (flatTriangles_) encoder.setVertexBuffer(*connections, 2);
    if (drawing.uv >= 0) encoder.setVertexBuffer(*uv, drawing.uv);
    // The smooth textured row names a colour index too, but a mesh without colours gets null from
    // colorBuffer and nothing is bound.
    if (drawing.colors >= 0)
        if (const auto colors = colorBuffer(device)) encoder.setVertexBuffer(*colors, drawing.colors);
    encoder.setVertexBytes(&information.transform(), sizeof(QXMatrix4f), drawing.transform);
    if (texture) encoder.setFragmentTexture(*texture, 0);
    setCameraInformation(encoder, information, 0);
    // A mesh with no colour of its own takes the drawing's default.
    const std::optional<VQColor> front = color_ ? color_ : information.defaultColor();
    if (colouring == TwoColours || colouring == OneColour) sendColor(encoder, front, 1);
    // The flat per-point colours pass the back colour along too.
    if (colouring == TwoColours || (colouring == PerPoint && flatTriangles_ && backColor_))
        sendColor(encoder, backColor_, 2);
    // A flat mesh has one normal a triangle, so a point shared by several triangles cannot be one
    // shared vertex. It is drawn without indices, one vertex a corner: 2 triangles give 6
    // vertices. The smooth mesh gets the same 6 from its index buffer, whose 24 bytes are divided
    // by 4 bytes an index.
    if (flatTriangles_)
        encoder.drawPrimitives(platform::GpuPrimitive::Triangle, 0, static_cast<int>(triangles_->length()));
    else
        encoder.drawIndexedPrimitives(platform::GpuPrimitive::Triangle, static_cast<int>(connections->length() / 4),
                                      *connections);
}
