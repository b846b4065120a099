/*
 * Draws a pass into a 4-sample target and turns the result into a plain texture or pixels in
 * memory. An encoder holds the device's scope from construction to destruction, so other threads
 * wait and its calls go straight to GL. It binds and clears the target, takes state and draws, and
 * on ending resolves the samples if the store action asks for it. Reading back uses the resolved
 * texture, so it shows what the latest resolve left there.
 */
#include "platform/Gpu/GpuRenderPass.h"

#include <GLES3/gl32.h>

#include <cstring>
#include <utility>

#include "platform/Gpu/GpuLibrary.h"
#include "platform/ImageIO/BitmapImage.h"

namespace platform {

namespace {
// Fragment indices share the binding points with the vertex ones from here on.
constexpr unsigned kFragmentBindingBase = 8;

GLenum glCompare(GpuCompare compare) {
    switch (compare) {
    case GpuCompare::Never: return GL_NEVER;
    case GpuCompare::Less: return GL_LESS;
    case GpuCompare::LessEqual: return GL_LEQUAL;
    case GpuCompare::Equal: return GL_EQUAL;
    case GpuCompare::Greater: return GL_GREATER;
    case GpuCompare::GreaterEqual: return GL_GEQUAL;
    case GpuCompare::NotEqual: return GL_NOTEQUAL;
    case GpuCompare::Always: return GL_ALWAYS;
    }
    // Reached only by a value outside the enumeration.
    return GL_LESS;
}

GLenum glPrimitive(GpuPrimitive primitive) {
    switch (primitive) {
    case GpuPrimitive::Point: return GL_POINTS;
    case GpuPrimitive::Line: return GL_LINES;
    case GpuPrimitive::LineStrip: return GL_LINE_STRIP;
    case GpuPrimitive::Triangle: return GL_TRIANGLES;
    case GpuPrimitive::TriangleStrip: return GL_TRIANGLE_STRIP;
    }
    return GL_TRIANGLES;
}
}  // namespace

GpuRenderTarget::GpuRenderTarget(std::shared_ptr<GpuDevice> device, int width, int height)
    : GpuResource(std::move(device)), width_(width), height_(height) {}

// Makes the multisample colour and depth buffers, then the single-sample texture that colour is
// resolved into, each with a framebuffer. Names go into members as they are created, so after a
// failure the destructor can delete what exists; GL ignores the name 0.
bool GpuRenderTarget::build(std::string* error) {
    GpuDevice::Scope scope(device());
    GLES(glGenRenderbuffers)(1, &colorBuffer_);
    GLES(glBindRenderbuffer)(GL_RENDERBUFFER, colorBuffer_);
    GLES(glRenderbufferStorageMultisample)(GL_RENDERBUFFER, kSampleCount, GL_RGBA8, width_, height_);
    GLES(glGenRenderbuffers)(1, &depthBuffer_);
    GLES(glBindRenderbuffer)(GL_RENDERBUFFER, depthBuffer_);
    // The sample count must equal that of the colour buffer, or the framebuffer is not complete.
    GLES(glRenderbufferStorageMultisample)(GL_RENDERBUFFER, kSampleCount, GL_DEPTH_COMPONENT32F, width_, height_);
    GLES(glGenFramebuffers)(1, &multisampleFramebuffer_);
    GLES(glBindFramebuffer)(GL_FRAMEBUFFER, multisampleFramebuffer_);
    GLES(glFramebufferRenderbuffer)(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    GLES(glFramebufferRenderbuffer)(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    const bool multisampleComplete = GLES(glCheckFramebufferStatus)(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    GLuint texture = 0;
    GLES(glGenTextures)(1, &texture);
    GLES(glBindTexture)(GL_TEXTURE_2D, texture);
    GLES(glTexStorage2D)(GL_TEXTURE_2D, 1, GL_RGBA8, width_, height_);
    GLES(glBindTexture)(GL_TEXTURE_2D, 0);
    // The texture object takes ownership at once, so the name is released even if a check below
    // fails.
    resolved_ = std::make_shared<GpuTexture>(device_, texture, width_, height_);
    GLES(glGenFramebuffers)(1, &resolveFramebuffer_);
    GLES(glBindFramebuffer)(GL_FRAMEBUFFER, resolveFramebuffer_);
    GLES(glFramebufferTexture2D)(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool resolveComplete = GLES(glCheckFramebufferStatus)(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    GLES(glBindFramebuffer)(GL_FRAMEBUFFER, 0);
    // The error check also catches storage that could not be allocated.
    if (multisampleComplete && resolveComplete && GLES(glGetError)() == GL_NO_ERROR) return true;
    if (error) *error = "The render target's framebuffers are not complete";
    return false;
}

GpuRenderTarget::~GpuRenderTarget() {
    GpuDevice::Scope scope(device());
    GLES(glDeleteFramebuffers)(1, &multisampleFramebuffer_);
    GLES(glDeleteFramebuffers)(1, &resolveFramebuffer_);
    // Stays 0 unless resolveDepth has run.
    if (depthResolveFramebuffer_) GLES(glDeleteFramebuffers)(1, &depthResolveFramebuffer_);
    GLES(glDeleteRenderbuffers)(1, &colorBuffer_);
    GLES(glDeleteRenderbuffers)(1, &depthBuffer_);
    // Drops only the target's share: a texture someone else still holds lives on, and keeps the
    // device alive too. The nested scope of a texture destroyed here is harmless, as the lock is
    // recursive.
    resolved_.reset();
    resolvedDepth_.reset();
}

// Copies the multisample depth into a single-sample texture, which is made on the first call and
// reused afterwards. It leaves no framebuffer bound, and an encoder binds its target only once, so
// call it outside a pass.
void GpuRenderTarget::resolveDepth() {
    GpuDevice::Scope scope(device());
    if (!resolvedDepth_) {
        GLuint texture = 0;
        GLES(glGenTextures)(1, &texture);
        GLES(glBindTexture)(GL_TEXTURE_2D, texture);
        // The format has to match the multisample depth buffer, since GL refuses a depth blit
        // between different formats.
        GLES(glTexStorage2D)(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT32F, width_, height_);
        // Depth textures of this kind cannot be filtered linearly in OpenGL ES.
        GLES(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        GLES(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        GLES(glBindTexture)(GL_TEXTURE_2D, 0);
        resolvedDepth_ = std::make_shared<GpuTexture>(device_, texture, width_, height_);
        GLES(glGenFramebuffers)(1, &depthResolveFramebuffer_);
        GLES(glBindFramebuffer)(GL_FRAMEBUFFER, depthResolveFramebuffer_);
        GLES(glFramebufferTexture2D)(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    }
    GLES(glBindFramebuffer)(GL_READ_FRAMEBUFFER, multisampleFramebuffer_);
    GLES(glBindFramebuffer)(GL_DRAW_FRAMEBUFFER, depthResolveFramebuffer_);
    // Depth may only be blitted with GL_NEAREST, and a multisample source needs rectangles of
    // equal size.
    GLES(glBlitFramebuffer)(0, 0, width_, height_, 0, 0, width_, height_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    GLES(glBindFramebuffer)(GL_FRAMEBUFFER, 0);
}

// Opens no scope of its own: the caller must hold one, as endEncoding does through its encoder. It
// also unbinds the framebuffer, so nothing can be drawn to the target afterwards without binding
// it again.
void GpuRenderTarget::resolve() {
    GLES(glBindFramebuffer)(GL_READ_FRAMEBUFFER, multisampleFramebuffer_);
    GLES(glBindFramebuffer)(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
    GLES(glBlitFramebuffer)(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    GLES(glBindFramebuffer)(GL_FRAMEBUFFER, 0);
}

// Reads the resolved colour and returns it without row padding, top row first. The scope covers
// only the GL calls, so other threads can use the device while the rows are reordered.
std::vector<uint8_t> GpuRenderTarget::readTopRowFirst(bool blueFirst) {
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> rgba(row * static_cast<size_t>(height_));
    {
        GpuDevice::Scope scope(device());
        GLES(glBindFramebuffer)(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
        GLES(glPixelStorei)(GL_PACK_ALIGNMENT, 1);
        GLES(glReadPixels)(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        GLES(glBindFramebuffer)(GL_READ_FRAMEBUFFER, 0);
    }
    // GL's rows start at the bottom.
    std::vector<uint8_t> pixels(rgba.size());
    // With a height of 3, output row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < height_; ++y) {
        const uint8_t* from = rgba.data() + static_cast<size_t>(height_ - 1 - y) * row;
        uint8_t* to = pixels.data() + static_cast<size_t>(y) * row;
        std::memcpy(to, from, row);
        // Exchanges bytes 0 and 2 of each pixel, turning RGBA into BGRA; green and alpha stay.
        if (blueFirst)
            for (size_t x = 0; x < row; x += 4) std::swap(to[x], to[x + 2]);
    }
    return pixels;
}

std::vector<uint8_t> GpuRenderTarget::readBGRA() { return readTopRowFirst(true); }

std::shared_ptr<BitmapImage> GpuRenderTarget::readBitmap() {
    auto image = BitmapImage::createRGBA(width_, height_);
    if (!image) return nullptr;
    const std::vector<uint8_t> rgba = readTopRowFirst(false);
    const size_t row = static_cast<size_t>(width_) * 4;
    // Goes through the image's own row addresses, so its rows may be spaced differently from the
    // packed ones here.
    for (int y = 0; y < height_; ++y) std::memcpy(image->mutableRow(y), rgba.data() + y * row, row);
    return image;
}

// The context keeps its state from one encoder to the next, so whatever a pass relies on is set
// again here and nothing carries over from the pass before.
GpuRenderEncoder::GpuRenderEncoder(GpuDevice& device, const GpuRenderPassDescriptor& pass)
    : scope_(device), pass_(pass) {
    if (!pass_.target) return;
    GLES(glBindFramebuffer)(GL_FRAMEBUFFER, pass_.target->multisampleFramebuffer_);
    GLES(glViewport)(0, 0, pass_.target->width(), pass_.target->height());
    // Comes before the clear, because glClear is confined by the scissor rectangle.
    GLES(glDisable)(GL_SCISSOR_TEST);
    GLES(glDisable)(GL_BLEND);
    GLES(glDisable)(GL_CULL_FACE);
    GLES(glFrontFace)(GL_CW);
    GLbitfield clear = 0;
    if (pass_.colorLoadAction == GpuLoadAction::Clear) {
        const auto& c = pass_.clearColor;
        // A clear obeys the write masks as well. If the last pass ended with depth writes off, the
        // depth clear below would do nothing without glDepthMask.
        GLES(glColorMask)(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        GLES(glClearColor)(c[0], c[1], c[2], c[3]);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (pass_.depthLoadAction == GpuLoadAction::Clear) {
        GLES(glDepthMask)(GL_TRUE);
        GLES(glClearDepthf)(static_cast<float>(pass_.clearDepth));
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (clear) GLES(glClear)(clear);
    // An index of all ones ends one strip and starts the next.
    GLES(glEnable)(GL_PRIMITIVE_RESTART_FIXED_INDEX);
    // Metal-like defaults: no depth test until a state is set.
    GLES(glDisable)(GL_DEPTH_TEST);
    GLES(glDepthMask)(GL_TRUE);
}

// Ends the pass if the caller has not; a second end does nothing.
GpuRenderEncoder::~GpuRenderEncoder() { endEncoding(); }

void GpuRenderEncoder::setRenderPipelineState(const GpuPipeline& pipeline) {
    GLES(glUseProgram)(pipeline.glProgram());
    // Source alpha weighs the new colour against the old: 0.8 at alpha 0.25 over 0.4 gives 0.2 +
    // 0.3 = 0.5. The alpha channel uses the same factors.
    if (pipeline.descriptor().blending == GpuBlending::SourceAlpha) {
        GLES(glEnable)(GL_BLEND);
        GLES(glBlendEquationSeparate)(GL_FUNC_ADD, GL_FUNC_ADD);
        GLES(glBlendFuncSeparate)(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        // An earlier pipeline in the same pass may have switched blending on.
        GLES(glDisable)(GL_BLEND);
    }
}

void GpuRenderEncoder::setDepthStencilState(const GpuDepthStencilState& state) {
    // GL writes depth only while the test is enabled, so a state that always passes but writes
    // depth still needs it on.
    GLES(glEnable)(GL_DEPTH_TEST);
    GLES(glDepthFunc)(glCompare(state.compare));
    GLES(glDepthMask)(state.depthWrite ? GL_TRUE : GL_FALSE);
}

void GpuRenderEncoder::setCullMode(GpuCullMode mode) {
    if (mode == GpuCullMode::None) {
        GLES(glDisable)(GL_CULL_FACE);
        return;
    }
    GLES(glEnable)(GL_CULL_FACE);
    // Which side counts as front follows setFrontFacingWinding; until that is called it is
    // clockwise.
    GLES(glCullFace)(mode == GpuCullMode::Front ? GL_FRONT : GL_BACK);
}

void GpuRenderEncoder::setFrontFacingWinding(GpuWinding winding) {
    GLES(glFrontFace)(winding == GpuWinding::Clockwise ? GL_CW : GL_CCW);
}

void GpuRenderEncoder::setVertexBuffer(const GpuBuffer& buffer, int index) {
    GLES(glBindBufferBase)(GL_SHADER_STORAGE_BUFFER, static_cast<GLuint>(index), buffer.glName());
}

void GpuRenderEncoder::setFragmentBuffer(const GpuBuffer& buffer, int index) {
    // Fragment index 2 lands on binding 10, so it cannot displace a vertex buffer while vertex
    // indices stay below 8.
    GLES(glBindBufferBase)(GL_SHADER_STORAGE_BUFFER, kFragmentBindingBase + static_cast<GLuint>(index), buffer.glName());
}

// Copies the bytes into a new uniform buffer, so the caller's memory is free again on return and
// earlier draws keep the values they were issued with. The names are collected in scratchBuffers_
// and deleted by endEncoding. Uniform and storage bindings are numbered separately, so bytes and a
// buffer may share an index.
void GpuRenderEncoder::bindBytes(const void* bytes, size_t length, unsigned binding) {
    GLuint name = 0;
    GLES(glGenBuffers)(1, &name);
    GLES(glBindBuffer)(GL_UNIFORM_BUFFER, name);
    GLES(glBufferData)(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(length), bytes, GL_STREAM_DRAW);
    GLES(glBindBufferBase)(GL_UNIFORM_BUFFER, binding, name);
    scratchBuffers_.push_back(name);
}

void GpuRenderEncoder::setVertexBytes(const void* bytes, size_t length, int index) {
    bindBytes(bytes, length, static_cast<unsigned>(index));
}

void GpuRenderEncoder::setFragmentBytes(const void* bytes, size_t length, int index) {
    bindBytes(bytes, length, kFragmentBindingBase + static_cast<unsigned>(index));
}

void GpuRenderEncoder::setFragmentTexture(const GpuTexture& texture, int index) {
    GLES(glActiveTexture)(GL_TEXTURE0 + static_cast<GLenum>(index));
    // A texel view must be bound to the buffer target, and only such views have a buffer.
    GLES(glBindTexture)(texture.buffer() ? GL_TEXTURE_BUFFER : GL_TEXTURE_2D, texture.glName());
    // Unit 0 becomes active again, so the index chosen here does not carry over to later texture
    // binds.
    GLES(glActiveTexture)(GL_TEXTURE0);
}

void GpuRenderEncoder::drawPrimitives(GpuPrimitive primitive, int vertexStart, int vertexCount, int instanceCount) {
    // After the end of the pass the target is no longer bound, so late draws are dropped, as are
    // empty ones.
    if (ended_ || vertexCount <= 0 || instanceCount <= 0) return;
    GLES(glDrawArraysInstanced)(glPrimitive(primitive), vertexStart, vertexCount, instanceCount);
}

void GpuRenderEncoder::drawIndexedPrimitives(GpuPrimitive primitive, int indexCount, const GpuBuffer& indexBuffer) {
    // Indices take 4 bytes each: a 24-byte buffer holds 6, so a count of 7 needs 28 and the whole
    // draw is skipped. Widening before multiplying avoids an int overflow.
    if (ended_ || indexCount <= 0 || size_t(indexCount) * 4 > indexBuffer.length()) return;
    GLES(glBindBuffer)(GL_ELEMENT_ARRAY_BUFFER, indexBuffer.glName());
    // With an index buffer bound, the null pointer means offset 0 in it.
    GLES(glDrawElements)(glPrimitive(primitive), indexCount, GL_UNSIGNED_INT, nullptr);
    GLES(glBindBuffer)(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void GpuRenderEncoder::endEncoding() {
    if (ended_) return;
    // Set first, so that the destructor's call finds the pass already ended.
    ended_ = true;
    // The resolve runs before the framebuffer is unbound below and is skipped for other store
    // actions, which leave the resolved texture as it was.
    if (pass_.target && (pass_.colorStoreAction == GpuStoreAction::MultisampleResolve ||
                         pass_.colorStoreAction == GpuStoreAction::StoreAndMultisampleResolve))
        pass_.target->resolve();
    GLES(glBindFramebuffer)(GL_FRAMEBUFFER, 0);
    // Draws already issued still complete with their data; GL frees the storage when they no
    // longer need it.
    if (!scratchBuffers_.empty())
        GLES(glDeleteBuffers)(static_cast<GLsizei>(scratchBuffers_.size()), scratchBuffers_.data());
    scratchBuffers_.clear();
    // A program left current would outlive its deletion until another replaced it. The device's
    // scope is not released here but when the encoder is destroyed.
    GLES(glUseProgram)(0);
}

}  // namespace platform
