#pragma once
// Render targets, render passes and the encoder that records draws into
// them. A target holds 4-sample RGBA8 colour and 32-bit float depth; its
// colour is resolved into a single-sample texture by a blit when a pass
// stores it that way, and read back from there top row first in BGRA order.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Gpu/GpuDevice.h"

namespace platform {

class BitmapImage;

class GpuRenderTarget : public GpuResource {
public:
    static constexpr int kSampleCount = 4;
    GpuRenderTarget(std::shared_ptr<GpuDevice> device, int width, int height);
    ~GpuRenderTarget() override;
    int width() const { return width_; }
    int height() const { return height_; }
    // The resolved colour as width x height BGRA pixels, top row first.
    std::vector<uint8_t> readBGRA();
    // The same as an RGBA bitmap (what images are written from).
    std::shared_ptr<BitmapImage> readBitmap();
    const GpuTexture& resolvedTexture() const { return *resolved_; }
    // Copies the depth of what was drawn into a single-sample 32-bit float
    // depth texture (made on first use), which later passes may read.
    void resolveDepth();
    const GpuTexture* resolvedDepthTexture() const { return resolvedDepth_.get(); }

private:
    friend class GpuRenderEncoder;
    bool build(std::string* error);
    void resolve();
    std::vector<uint8_t> readTopRowFirst(bool blueFirst);

    int width_, height_;
    unsigned multisampleFramebuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
    unsigned resolveFramebuffer_ = 0, depthResolveFramebuffer_ = 0;
    std::shared_ptr<GpuTexture> resolved_, resolvedDepth_;
    friend class GpuDevice;
};

enum class GpuLoadAction { DontCare, Load, Clear };
enum class GpuStoreAction { DontCare, Store, MultisampleResolve, StoreAndMultisampleResolve };

struct GpuRenderPassDescriptor {
    GpuRenderTarget* target = nullptr;
    GpuLoadAction colorLoadAction = GpuLoadAction::Clear;
    GpuStoreAction colorStoreAction = GpuStoreAction::MultisampleResolve;
    std::array<float, 4> clearColor{0, 0, 0, 1};
    GpuLoadAction depthLoadAction = GpuLoadAction::Clear;
    double clearDepth = 1;
};

enum class GpuCompare { Never, Less, LessEqual, Equal, Greater, GreaterEqual, NotEqual, Always };
struct GpuDepthStencilState {
    GpuCompare compare = GpuCompare::Less;
    bool depthWrite = true;
};
enum class GpuCullMode { None, Front, Back };
// The turn of a primitive's corners as the picture shows it (y up). A new
// encoder takes clockwise primitives as front-facing.
enum class GpuWinding { Clockwise, CounterClockwise };
enum class GpuPrimitive { Point, Line, LineStrip, Triangle, TriangleStrip };

// Records one pass: the target is bound and its load actions applied when
// the encoder is made, draws go straight to the GPU, endEncoding applies the
// store action. The device's scope is held for the encoder's whole life.
class GpuRenderEncoder {
public:
    GpuRenderEncoder(GpuDevice& device, const GpuRenderPassDescriptor& pass);
    ~GpuRenderEncoder();
    GpuRenderEncoder(const GpuRenderEncoder&) = delete;
    GpuRenderEncoder& operator=(const GpuRenderEncoder&) = delete;

    void setLabel(std::string label) { label_ = std::move(label); }
    const std::string& label() const { return label_; }
    void setRenderPipelineState(const GpuPipeline& pipeline);
    void setDepthStencilState(const GpuDepthStencilState& state);
    void setCullMode(GpuCullMode mode);
    void setFrontFacingWinding(GpuWinding winding);
    void setVertexBuffer(const GpuBuffer& buffer, int index);
    void setVertexBytes(const void* bytes, size_t length, int index);
    void setFragmentBuffer(const GpuBuffer& buffer, int index);
    void setFragmentBytes(const void* bytes, size_t length, int index);
    void setFragmentTexture(const GpuTexture& texture, int index);
    void drawPrimitives(GpuPrimitive primitive, int vertexStart, int vertexCount, int instanceCount = 1);
    // Vertices numbered by the 32-bit unsigned entries of the index buffer;
    // vertex functions see each entry as their vertex number.
    void drawIndexedPrimitives(GpuPrimitive primitive, int indexCount, const GpuBuffer& indexBuffer);
    // The target's resolved depth, once resolveDepth made it; none before.
    const GpuTexture* resolvedDepthTexture() const { return pass_.target ? pass_.target->resolvedDepthTexture() : nullptr; }
    void endEncoding();

private:
    void bindBytes(const void* bytes, size_t length, unsigned binding);

    GpuDevice::Scope scope_;
    GpuRenderPassDescriptor pass_;
    std::string label_;
    std::vector<unsigned> scratchBuffers_;
    bool ended_ = false;
};

}  // namespace platform
