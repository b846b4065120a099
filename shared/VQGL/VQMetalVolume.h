#pragma once
// What the volume renderings share: a 3D array of intensities (unsigned
// 8-bit, unsigned 16-bit or float; other types drawn as float) placed in the
// scene by an origin and a spacing, the intensity range and colour of its
// first channel, the proxy faces in front of its box that the fragment
// functions march their rays from, the start of their fragment block, and
// the GPU buffers of the arrays. Volumes draw in the scene's blending pass.
#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "shared/Support/Misc/Container/VQArrayContainer.h"
#include "shared/VQGL/VQGLDrawObject.h"

namespace platform {
class GpuBuffer;
class GpuPipeline;
class GpuTexture;
}  // namespace platform

class VQMetalVolume : public VQGLDrawObject {
public:
    bool blendingMode() const override { return true; }
    // 8, 16 or 32: the variant of the GPU functions, by the first channel.
    int bits() const;
    // The functions and label a volume draws with.
    struct Functions {
        const char *vertex, *fragment, *label;
    };
    // The proxy: triangles of three (x, y, z, 0) points each, moved along
    // their viewing rays to normalised depth 0.01.
    std::vector<float> proxyVertices(const VQGLDrawingInformation& information) const;
    // From the origin, the spacing and the first channel's sizes; empty for
    // an empty array.
    VQBoundingBox3D computeBoundingBox() override;

    // Whether volumes are fetched through texel views where the device
    // allows (the default); off, every volume reads its buffers as words, as
    // volumes past the device's texel limit do.
    static void setTexelViewsAllowed(bool allowed);
    static bool texelViewsAllowed();

    const std::shared_ptr<VQArrayContainer>& rawData() const { return rawData_; }
    _Point3D origin() const { return origin_; }
    _Point3D gridSize() const { return gridSize_; }
    double minR() const { return minR_; }
    double maxR() const { return maxR_; }
    const VQColor& color() const { return color_; }

protected:
    VQMetalVolume() = default;
    // Stores the first channel; the array is converted when its type is not drawn as it is.
    void setFirstChannel(std::shared_ptr<VQArrayContainer> array, _Point3D origin, _Point3D grid, double minR,
                         double maxR, const VQColor& color);
    // The array as it is drawn: unsigned 8-bit, unsigned 16-bit and float
    // kept, any other type converted to float.
    static std::shared_ptr<VQArrayContainer> drawable(std::shared_ptr<VQArrayContainer> array);
    // The array's values as 32-bit floats in the same order.
    static std::shared_ptr<VQArrayContainer> asFloat(const VQArrayContainer& array);
    // Whether a box that reaches past the view is drawn through one quad
    // over the screen instead of its faces.
    virtual bool screenQuadFallback() const { return true; }

    // The first 64 bytes of every fragment block: the first channel's sizes,
    // the origin, the spacing and the camera position.
    void writeBlockHead(uint8_t* block, const VQGLDrawingInformation& information) const;
    // A range as two floats, then the flag that the scene's depth is bound.
    static void writeRange(uint8_t* at, double from, double to, bool sceneDepth);
    static void writeColor(uint8_t* at, const VQColor& color);
    static void writeInverse(uint8_t* at, const VQGLDrawingInformation& information);
    // The 160-byte block of one channel: head, range, colour, inverse transform.
    std::array<uint8_t, 160> oneChannelBlock(const VQGLDrawingInformation& information, double from, double to,
                                             bool sceneDepth) const;

    // An array on the GPU: its buffer, padded to whole 32-bit words, and the
    // texel view the fragment functions fetch it through (none past the
    // device's limit, when they read the buffer's words instead).
    struct GpuArray {
        std::shared_ptr<platform::GpuBuffer> buffer;
        std::shared_ptr<platform::GpuTexture> view;
        bool viewTried = false;
    };
    // Makes the buffer and its view once, under the access lock; false when
    // no buffer can be made. `texelBits` is 8, 16 or 32 (float).
    bool prepare(platform::GpuDevice& device, const void* bytes, size_t length, int texelBits, GpuArray& slot);
    bool prepareIntensities(platform::GpuDevice& device);
    const GpuArray& intensities() const { return intensity_; }
    // Whether a draw reads this array as words.
    static bool readAsWords(const GpuArray& array) { return !array.view || !texelViewsAllowed(); }
    // As a texel view at the texture unit, or with `words` as a buffer at
    // the fragment buffer index.
    static void bindArray(platform::GpuRenderEncoder& encoder, const GpuArray& array, bool words, int bufferIndex,
                          int unit);
    // The pipeline of the functions with the volumes' blending (the source's
    // alpha over the rest), compiled once per device.
    static std::shared_ptr<platform::GpuPipeline> volumePipeline(platform::GpuDevice& device,
                                                                 const Functions& functions);
    // Sets the pipeline (the "Words" variant of the fragment function when
    // the arrays are read as words) and the vertex data (proxy at 0,
    // transform at 1); the number of vertices to draw, 0 when there is
    // nothing to draw.
    int beginDraw(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                  const VQGLDrawingInformation& information, const Functions& functions, bool words);

    // The stored form of one channel: "Type", "Origin", "Grid", "Range",
    // "Color" and the array under "points".
    platform::PropertyList oneChannelDictionary(const char* type, VQDataFile& file, const std::string& baseName,
                                                int32_t& counter, VQDataFileSavingCache* cache) const;
    struct Stored {
        std::shared_ptr<VQArrayContainer> array;
        _Point3D origin, grid;
        double minR, maxR;
        VQColor color;
    };
    static std::optional<Stored> readOneChannel(const platform::PropertyList& dict, VQDataFile& file);
    // Exactly `count` numbers under the key; none otherwise.
    static std::optional<std::vector<double>> numbers(const platform::PropertyList& dict, const char* key,
                                                      size_t count);
    static std::optional<VQColor> storedColor(const platform::PropertyList& dict, const char* key);
    static platform::PropertyList colorNumbers(const VQColor& color);

    std::mutex accessLock_;

private:
    std::array<float, 3> farCorner() const;

    std::shared_ptr<VQArrayContainer> rawData_;
    _Point3D origin_{0, 0, 0}, gridSize_{1, 1, 1};
    double minR_ = 0, maxR_ = 1;
    VQColor color_ = VQColor::rgb(1, 1, 1);
    GpuArray intensity_;
};
