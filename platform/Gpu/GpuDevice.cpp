/*
 * Opens a surfaceless OpenGL ES context and makes buffers, textures, render targets and linked
 * programs on it. GL work goes through Scope, whose recursive lock guards the context and the
 * pipeline cache, and whose outermost instance binds and unbinds the context. Resources hold a
 * shared pointer to the device, so it outlives them and their destructors can still open a Scope.
 * Completion handlers take a separate path: a fence is queued under a second lock, and a thread
 * started on first use waits for it and runs the handler.
 */
#include "platform/Gpu/GpuDevice.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl32.h>

#include <cstdlib>

#include "platform/Gpu/GpuLibrary.h"
#include "platform/Gpu/GpuRenderPass.h"

namespace platform {

namespace {

// eglGetError reports on the calling thread's latest EGL call and resets the code, so this has to
// run right after the call that failed.
std::string eglFailure(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(EGL(eglGetError)()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

// Callers may pass no error string; the text is then dropped.
void fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    GLES(glGetShaderiv)(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) GLES(glGetShaderInfoLog)(shader, length, nullptr, log.data());
    return log;
}

// Gives 0 on failure, which GL never uses as a shader's name, with the compiler's log in error. On
// success the caller owns the shader and must delete it.
GLuint compile(GLenum stage, const std::string& source, std::string* error) {
    const GLuint shader = GLES(glCreateShader)(stage);
    const char* text = source.c_str();
    GLES(glShaderSource)(shader, 1, &text, nullptr);
    GLES(glCompileShader)(shader);
    GLint ok = GL_FALSE;
    GLES(glGetShaderiv)(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    fail(error, shaderLog(shader));
    GLES(glDeleteShader)(shader);
    return 0;
}

}  // namespace

platform::LazyLibrary& gpu::eglLibrary() {
    static platform::LazyLibrary egl(AMBREL_SONAME_EGL);
    return egl;
}

platform::LazyLibrary& gpu::glesLibrary() {
    static platform::LazyLibrary gles(AMBREL_SONAME_GLES);
    return gles;
}

std::shared_ptr<GpuDevice> GpuDevice::create(const GpuFunctionLibrary& library, std::string* error) {
    // Checked before the first EGL call, so that a missing library comes back as an error text.
    for (platform::LazyLibrary* needed : {&gpu::eglLibrary(), &gpu::glesLibrary()})
        if (std::string missing; !needed->available(&missing)) return fail(error, missing), nullptr;
    // The surfaceless platform draws with the CPU rasteriser: pictures do not
    // depend on what GPU, if any, the machine has.
    static std::once_flag software;
    // Has to happen before the display is initialised, when the driver is chosen. The last
    // argument 0 keeps a value already set in the environment.
    std::call_once(software, [] { ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0); });
    std::shared_ptr<GpuDevice> device(new GpuDevice());
    EGLDisplay display = EGL(eglGetPlatformDisplay)(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return fail(error, eglFailure("eglGetPlatformDisplay")), nullptr;
    EGLint major = 0, minor = 0;
    if (!EGL(eglInitialize)(display, &major, &minor)) return fail(error, eglFailure("eglInitialize")), nullptr;
    if (!EGL(eglBindAPI)(EGL_OPENGL_ES_API)) return fail(error, eglFailure("eglBindAPI")), nullptr;
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 2, EGL_NONE};
    // No config is needed because the context is only ever made current without surfaces; drawing
    // goes to framebuffer objects with formats of their own.
    EGLContext context = EGL(eglCreateContext)(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) return fail(error, eglFailure("eglCreateContext (OpenGL ES 3.2)")), nullptr;
    // Set only once the context exists: the destructor skips its GL work while context_ is null,
    // which is the state every early return above leaves. Scope in turn needs both handles.
    device->display_ = display;
    device->context_ = context;
    device->library_ = library;
    Scope scope(*device);
    if (const GLubyte* name = GLES(glGetString)(GL_RENDERER)) device->renderer_ = reinterpret_cast<const char*>(name);
    return device;
}

GpuDevice::~GpuDevice() {
    // What was committed still completes; then the completion thread ends.
    {
        // Set under the lock, so the completion thread cannot miss the change between testing its
        // condition and going to sleep.
        std::lock_guard guard(completionLock_);
        stopping_ = true;
    }
    completionChanged_.notify_all();
    if (completionThread_.joinable()) completionThread_.join();
    // Pipelines do not delete their own programs, so it is done here with the context current. The
    // block closes the Scope, and so unbinds the context, before the context is destroyed below.
    if (context_) {
        Scope scope(*this);
        for (const auto& entry : pipelines_) GLES(glDeleteProgram)(entry.second->glProgram());
    }
    pipelines_.clear();
    if (context_) EGL(eglDestroyContext)(display_, context_);
    // The display is shared by every device of the process: EGL hands out one
    // per platform, so it is not terminated here.
}

// Places a fence behind the commands issued so far and hands it, with the handler, to the
// completion thread. The Scope closes before completionLock_ is taken, so this method never holds
// both locks at once.
void GpuDevice::addCompletedHandler(std::function<void()> handler) {
    void* fence = nullptr;
    {
        Scope scope(*this);
        // A fence after the commands so far; without one, they are finished
        // here and the handler follows at once.
        EGLSync sync = EGL(eglCreateSync)(display_, EGL_SYNC_FENCE, nullptr);
        // The flush matters: the completion thread waits without asking for one, and a fence that
        // was never submitted might never signal.
        if (sync == EGL_NO_SYNC)
            GLES(glFinish)();
        else
            GLES(glFlush)(), fence = sync;
    }
    std::lock_guard guard(completionLock_);
    completions_.push_back({fence, std::move(handler)});
    ++completionsAdded_;
    // The thread starts with the first handler, so a device that adds none has no thread. The
    // check is made under completionLock_, so two callers cannot both start it.
    if (!completionThread_.joinable()) completionThread_ = std::thread([this] { completionLoop(); });
    completionChanged_.notify_all();
}

// Takes completions from the front one by one. The lock is released while waiting on the fence and
// running the handler, so other threads, and the handler itself, can add more meanwhile.
void GpuDevice::completionLoop() {
    std::unique_lock guard(completionLock_);
    for (;;) {
        completionChanged_.wait(guard, [this] { return stopping_ || !completions_.empty(); });
        // The wait ends with an empty queue only when stopping_ is set. While entries remain the
        // loop goes on, so handlers queued before the shutdown still run.
        if (completions_.empty()) return;
        Completion next = std::move(completions_.front());
        completions_.pop_front();
        guard.unlock();
        if (next.fence) {
            // Waiting on an EGL fence needs no current context.
            EGL(eglClientWaitSync)(display_, static_cast<EGLSync>(next.fence), 0, EGL_FOREVER);
            EGL(eglDestroySync)(display_, static_cast<EGLSync>(next.fence));
        }
        if (next.handler) next.handler();
        guard.lock();
        // Counted after the handler returns, and also for an empty handler; otherwise
        // waitUntilCompleted would never reach its target.
        ++completionsRun_;
        completionChanged_.notify_all();
    }
}

// Waits for a count, not for an empty queue: with 5 handlers added and 3 run it returns once 5
// have run, even if a sixth arrives meanwhile. A handler calling this would wait for itself, since
// its own run is counted only after it returns.
void GpuDevice::waitUntilCompleted() {
    std::unique_lock guard(completionLock_);
    const uint64_t target = completionsAdded_;
    completionChanged_.wait(guard, [&] { return completionsRun_ >= target; });
}

// The lock is taken before depth_ is touched. Scopes nest on one thread: the first raises depth_
// from 0 to 1 and binds the context, a second raises it to 2 and leaves the binding alone.
GpuDevice::Scope::Scope(GpuDevice& device) : device_(device), lock_(device.lock_) {
    if (device_.depth_++ == 0) EGL(eglMakeCurrent)(device_.display_, EGL_NO_SURFACE, EGL_NO_SURFACE, device_.context_);
}

// Only the outermost scope unbinds. This must precede the release of the lock, which follows this
// body as lock_ is destroyed, because a context can be current on one thread at a time and the
// next owner has to bind it.
GpuDevice::Scope::~Scope() {
    if (--device_.depth_ == 0) {
        GLES(glFlush)();
        EGL(eglMakeCurrent)(device_.display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
}

// Uses the copy-write target, so making a buffer in the middle of a pass leaves the uniform,
// storage and index bindings as they are. When GL reports an error, the name is deleted and the
// caller gets null.
std::shared_ptr<GpuBuffer> GpuDevice::newBuffer(const void* bytes, size_t length) {
    if (!bytes || length == 0) return nullptr;
    Scope scope(*this);
    GLuint name = 0;
    GLES(glGenBuffers)(1, &name);
    GLES(glBindBuffer)(GL_COPY_WRITE_BUFFER, name);
    GLES(glBufferData)(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(length), bytes, GL_STATIC_DRAW);
    GLES(glBindBuffer)(GL_COPY_WRITE_BUFFER, 0);
    if (GLES(glGetError)() != GL_NO_ERROR) {
        GLES(glDeleteBuffers)(1, &name);
        return nullptr;
    }
    return std::make_shared<GpuBuffer>(shared_from_this(), name, length);
}

std::shared_ptr<GpuTexture> GpuDevice::newTexture(int width, int height, const uint8_t* pixels, int64_t bytesPerRow,
                                                  PixelOrder order) {
    // Rows may be padded but not shorter than their pixels: a width of 3 needs at least 12 bytes
    // per row. The product is taken in 64 bits so that it cannot overflow.
    if (width < 1 || height < 1 || !pixels || bytesPerRow < int64_t(width) * 4) return nullptr;
    std::vector<uint8_t> swapped;
    const uint8_t* rgba = pixels;
    if (order == PixelOrder::BGRA) {
        // GL ES takes RGBA: swap blue and red row by row.
        swapped.resize(static_cast<size_t>(width) * 4 * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t* from = pixels + y * bytesPerRow + 4 * x;
                uint8_t* to = swapped.data() + (static_cast<size_t>(y) * width + x) * 4;
                to[0] = from[2], to[1] = from[1], to[2] = from[0], to[3] = from[3];
            }
        // The swapped copy has no padding, so the row length changes along with the pointer.
        rgba = swapped.data();
        bytesPerRow = int64_t(width) * 4;
    }
    Scope scope(*this);
    GLuint name = 0;
    GLES(glGenTextures)(1, &name);
    GLES(glBindTexture)(GL_TEXTURE_2D, name);
    GLES(glTexStorage2D)(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    // Rows as the image lays them out, which may be longer than the pixels.
    GLES(glPixelStorei)(GL_UNPACK_ALIGNMENT, 1);
    // One call per row lets the row length be any number of bytes; GL's own row length setting
    // counts whole pixels.
    for (int row = 0; row < height; ++row)
        GLES(glTexSubImage2D)(GL_TEXTURE_2D, 0, 0, row, width, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba + row * bytesPerRow);
    GLES(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    GLES(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GL repeats textures by default, and linear filtering would then mix opposite edges at the
    // border.
    GLES(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    GLES(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLES(glBindTexture)(GL_TEXTURE_2D, 0);
    return std::make_shared<GpuTexture>(shared_from_this(), name, width, height);
}

std::shared_ptr<GpuTexture> GpuDevice::newTexelView(std::shared_ptr<GpuBuffer> buffer, TexelFormat format) {
    if (!buffer) return nullptr;
    const size_t size = format == TexelFormat::UInt8 ? 1 : format == TexelFormat::UInt16 ? 2 : 4;
    const GLenum internal = format == TexelFormat::UInt8 ? GL_R8UI : format == TexelFormat::UInt16 ? GL_R16UI : GL_R32F;
    // Whole texels only: a buffer of 10 bytes viewed as Float32 has 10 / 4 = 2 texels, and the
    // last 2 bytes are out of reach.
    const int64_t texels = static_cast<int64_t>(buffer->length() / size);
    Scope scope(*this);
    GLint largest = 0;
    GLES(glGetIntegerv)(GL_MAX_TEXTURE_BUFFER_SIZE, &largest);
    // The upper limit is a GLint, so a count that passes also fits the int width that GpuTexture
    // stores.
    if (texels < 1 || texels > largest) return nullptr;
    // Empties GL's error flags, so that the check after glTexBuffer speaks of this view alone.
    while (GLES(glGetError)() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    GLES(glGenTextures)(1, &name);
    GLES(glBindTexture)(GL_TEXTURE_BUFFER, name);
    GLES(glTexBuffer)(GL_TEXTURE_BUFFER, internal, buffer->glName());
    GLES(glBindTexture)(GL_TEXTURE_BUFFER, 0);
    if (GLES(glGetError)() != GL_NO_ERROR) {
        GLES(glDeleteTextures)(1, &name);
        return nullptr;
    }
    return std::make_shared<GpuTexture>(shared_from_this(), name, texels, std::move(buffer));
}

std::unique_ptr<GpuRenderTarget> GpuDevice::newRenderTarget(int width, int height, std::string* error) {
    GLint largest = 0;
    {
        Scope scope(*this);
        GLES(glGetIntegerv)(GL_MAX_RENDERBUFFER_SIZE, &largest);
    }
    if (width < 1 || height < 1 || width > largest || height > largest) {
        fail(error, "A render target of " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels is not possible");
        return nullptr;
    }
    auto target = std::make_unique<GpuRenderTarget>(shared_from_this(), width, height);
    // When building fails, the target's destructor deletes whatever was already made.
    if (!target->build(error)) return nullptr;
    return target;
}

// Looks up or builds the program under the device's scope, so two threads asking for the same one
// cannot build it twice. Failures are not cached; the next request compiles again.
std::shared_ptr<GpuPipeline> GpuDevice::pipeline(const GpuPipelineDescriptor& descriptor, std::string* error) {
    Scope scope(*this);
    // The label is not part of the key: descriptors that differ only in it share one pipeline,
    // which carries the label of the first. Functions a and b with SourceAlpha give "a|b|1".
    const std::string key = descriptor.vertexFunction + "|" + descriptor.fragmentFunction + "|" +
                            (descriptor.blending == GpuBlending::Off ? "0" : "1");
    if (const auto found = pipelines_.find(key); found != pipelines_.end()) return found->second;
    const GpuFunctionLibrary::Function* vertex = library_.function(descriptor.vertexFunction);
    const GpuFunctionLibrary::Function* fragment = library_.function(descriptor.fragmentFunction);
    if (!vertex || vertex->stage != GpuStage::Vertex || !fragment || fragment->stage != GpuStage::Fragment) {
        fail(error, "No vertex function \"" + descriptor.vertexFunction + "\" or fragment function \"" +
                        descriptor.fragmentFunction + "\"");
        return nullptr;
    }
    const GLuint vs = compile(GL_VERTEX_SHADER, GpuFunctionLibrary::completeSource(*vertex), error);
    if (!vs) return nullptr;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, GpuFunctionLibrary::completeSource(*fragment), error);
    if (!fs) {
        GLES(glDeleteShader)(vs);
        return nullptr;
    }
    const GLuint program = GLES(glCreateProgram)();
    GLES(glAttachShader)(program, vs);
    GLES(glAttachShader)(program, fs);
    GLES(glLinkProgram)(program);
    // The linked program no longer needs these names; GL frees an attached shader once its program
    // is deleted.
    GLES(glDeleteShader)(vs);
    GLES(glDeleteShader)(fs);
    GLint ok = GL_FALSE;
    GLES(glGetProgramiv)(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        GLES(glGetProgramiv)(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
        if (length > 0) GLES(glGetProgramInfoLog)(program, length, nullptr, log.data());
        fail(error, descriptor.label + ": " + log);
        GLES(glDeleteProgram)(program);
        return nullptr;
    }
    auto made = std::make_shared<GpuPipeline>(program, descriptor);
    pipelines_[key] = made;
    return made;
}

// The Scope ends with this body, before the base class gives up its reference to the device. That
// reference may be the last, and the device must not be destroyed while its lock is held.
GpuBuffer::~GpuBuffer() {
    GpuDevice::Scope scope(device());
    GLES(glDeleteBuffers)(1, &name_);
}

// As for buffers, the Scope closes before the device reference goes. A texel view releases its
// buffer after this body, so the texture is deleted first.
GpuTexture::~GpuTexture() {
    GpuDevice::Scope scope(device());
    GLES(glDeleteTextures)(1, &name_);
}

}  // namespace platform
