#pragma once
// A GPU device: one OpenGL ES 3.2 context over EGL on Mesa's surfaceless
// platform (no display, no window: everything is drawn into framebuffer
// objects). All GL work on a device runs inside a Scope, which holds the
// device's lock and keeps its context current on the calling thread, so a
// device can be used from any thread, one at a time.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Gpu/GpuFunctionLibrary.h"

namespace platform {

class GpuBuffer;
class GpuPipeline;
class GpuRenderTarget;
class GpuTexture;

// How a pipeline blends its colour with what the target holds.
enum class GpuBlending { Off, SourceAlpha };

struct GpuPipelineDescriptor {
    std::string label;
    std::string vertexFunction;
    std::string fragmentFunction;
    GpuBlending blending = GpuBlending::Off;
};

class GpuDevice : public std::enable_shared_from_this<GpuDevice> {
public:
    // None, with the reason in error, when no EGL display or ES 3.2 context
    // can be had.
    static std::shared_ptr<GpuDevice> create(const GpuFunctionLibrary& library, std::string* error = nullptr);
    ~GpuDevice();
    GpuDevice(const GpuDevice&) = delete;
    GpuDevice& operator=(const GpuDevice&) = delete;

    class Scope {
    public:
        explicit Scope(GpuDevice& device);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        GpuDevice& device_;
        std::unique_lock<std::recursive_mutex> lock_;
    };

    // GL_RENDERER of the context ("llvmpipe ...").
    const std::string& rendererName() const { return renderer_; }

    // A buffer holding a copy of the bytes (none for no bytes).
    std::shared_ptr<GpuBuffer> newBuffer(const void* bytes, size_t length);
    // An 8-bit texture from rows of the given length (rows top first, so
    // texture coordinate v = 0 is the top row), in either byte order.
    enum class PixelOrder { RGBA, BGRA };
    std::shared_ptr<GpuTexture> newTexture(int width, int height, const uint8_t* pixels, int64_t bytesPerRow,
                                           PixelOrder order = PixelOrder::RGBA);
    // A view of a buffer as a row of single-channel texels that fragment
    // functions fetch by index (a texture buffer); the view keeps the buffer.
    // None when the buffer holds more texels than the device's limit.
    enum class TexelFormat { UInt8, UInt16, Float32 };
    std::shared_ptr<GpuTexture> newTexelView(std::shared_ptr<GpuBuffer> buffer, TexelFormat format);
    // 4-sample colour and depth with a resolved colour texture.
    std::unique_ptr<GpuRenderTarget> newRenderTarget(int width, int height, std::string* error = nullptr);
    // The pipeline of the descriptor, compiled and linked on first request and
    // kept for the device's life; none with the compiler's log in error.
    std::shared_ptr<GpuPipeline> pipeline(const GpuPipelineDescriptor& descriptor, std::string* error = nullptr);

    // Runs the handler on the device's completion thread once the GPU has
    // finished every command issued on the device so far; handlers run one
    // at a time, in the order they were added.
    void addCompletedHandler(std::function<void()> handler);
    // Waits until every handler added so far has run. Never from a handler.
    void waitUntilCompleted();

private:
    GpuDevice() = default;
    friend class GpuResource;
    void completionLoop();
    struct Completion {
        void* fence;  // none when the commands were finished at once
        std::function<void()> handler;
    };

    void* display_ = nullptr;
    void* context_ = nullptr;
    int depth_ = 0;  // nesting of scopes on the owning thread
    std::recursive_mutex lock_;
    std::string renderer_;
    GpuFunctionLibrary library_;
    std::map<std::string, std::shared_ptr<GpuPipeline>> pipelines_;
    std::mutex completionLock_;
    std::condition_variable completionChanged_;
    std::deque<Completion> completions_;
    uint64_t completionsAdded_ = 0, completionsRun_ = 0;
    bool stopping_ = false;
    std::thread completionThread_;
};

// A GL object of a device; released under the device's scope.
class GpuResource {
public:
    virtual ~GpuResource() = default;

protected:
    explicit GpuResource(std::shared_ptr<GpuDevice> device) : device_(std::move(device)) {}
    GpuDevice& device() const { return *device_; }
    std::shared_ptr<GpuDevice> device_;
};

class GpuBuffer : public GpuResource {
public:
    GpuBuffer(std::shared_ptr<GpuDevice> device, unsigned name, size_t length)
        : GpuResource(std::move(device)), name_(name), length_(length) {}
    ~GpuBuffer() override;
    unsigned glName() const { return name_; }
    size_t length() const { return length_; }

private:
    unsigned name_;
    size_t length_;
};

class GpuTexture : public GpuResource {
public:
    GpuTexture(std::shared_ptr<GpuDevice> device, unsigned name, int width, int height)
        : GpuResource(std::move(device)), name_(name), width_(width), height_(height) {}
    // A texel view of the buffer, `width` texels long.
    GpuTexture(std::shared_ptr<GpuDevice> device, unsigned name, int64_t width, std::shared_ptr<GpuBuffer> buffer)
        : GpuResource(std::move(device)), name_(name), width_(static_cast<int>(width)), height_(1),
          buffer_(std::move(buffer)) {}
    ~GpuTexture() override;
    unsigned glName() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The buffer a texel view shows; none for an image.
    const GpuBuffer* buffer() const { return buffer_.get(); }

private:
    unsigned name_;
    int width_, height_;
    std::shared_ptr<GpuBuffer> buffer_;
};

// A linked program; its device owns it (and deletes it when it goes).
class GpuPipeline {
public:
    GpuPipeline(unsigned program, GpuPipelineDescriptor descriptor)
        : program_(program), descriptor_(std::move(descriptor)) {}
    unsigned glProgram() const { return program_; }
    const GpuPipelineDescriptor& descriptor() const { return descriptor_; }

private:
    unsigned program_;
    GpuPipelineDescriptor descriptor_;
};

}  // namespace platform
