/*
 * Draws two or three volumes on one grid in a single pass, with the first channel in the base
 * class's fields and the others in others_. The create functions of the two subclasses go through
 * setChannels and hand out an object only when it accepts the channels, so the drawing code can
 * rely on equal sizes and one element type. A draw uploads the arrays, settles on one way of
 * reading them and binds them at indices worked out from the channel count. Saving writes keys
 * numbered from 1, and readChannels takes them back for another pass through create.
 */
#include "shared/VQGL/VQMetalMultiChannelProjection.h"

#include "platform/Gpu/GpuRenderPass.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLSolidFields.h"
#include "shared/VQGL/VQGLStoredArrays.h"

using platform::PropertyList;

// Every check that can refuse comes before the first member is changed, so a false return leaves
// the object as it was.
bool VQMetalMultiChannelProjection::setChannels(const std::vector<Channel>& channels,
                                                std::shared_ptr<VQCharacterArrayContainer> mask, _Point3D origin,
                                                _Point3D grid) {
    for (const Channel& c : channels)
        if (!c.array || c.array->isEmpty() || !c.color) return false;
    // Needs at least one channel; the callers pass two or three.
    const Channel& first = channels.front();
    // The GPU reads every channel with the first one's sizes and element
    // type: a channel of other sizes would be read past its end, so it is
    // refused, and channels of mixed types are all drawn as float.
    for (const Channel& c : channels)
        if (c.array->m() != first.array->m() || c.array->n() != first.array->n() || c.array->o() != first.array->o())
            return false;
    // drawable already turns types the shaders cannot read into float, so a Short next to a Float
    // channel matches after this step. UChar next to UShort still differs, and the loop below
    // makes both float.
    std::vector<std::shared_ptr<VQArrayContainer>> arrays;
    for (const Channel& c : channels) arrays.push_back(drawable(c.array));
    for (const auto& array : arrays)
        if (array->elementType() != arrays.front()->elementType()) {
            // Converts the whole list at the first mismatch, including the channels already
            // passed, so no further comparison is needed.
            for (auto& each : arrays) each = asFloat(*each);
            break;
        }
    // Comparing with the first channel is enough, as the sizes were found equal above.
    if (mask && mask->m() == first.array->m() && mask->n() == first.array->n() && mask->o() == first.array->o())
        mask_ = std::move(mask);
    // The base class calls drawable again, which returns this array unchanged because its type is
    // already one of the three drawn.
    setFirstChannel(arrays.front(), origin, grid, first.minR, first.maxR, *first.color);
    reverse1_ = first.reverse;
    // Appends without clearing, so setChannels expects a fresh object. The empty GpuArray makes
    // the first draw upload the channel.
    for (size_t i = 1; i < channels.size(); ++i) {
        const Channel& c = channels[i];
        others_.push_back({arrays[i], c.minR, c.maxR, *c.color, c.reverse, GpuArray{}});
    }
    return true;
}

// First channel first, the order in which writeToDataFile numbers its array keys.
std::vector<std::shared_ptr<VQArrayContainer>> VQMetalMultiChannelProjection::channelArrays() const {
    std::vector<std::shared_ptr<VQArrayContainer>> arrays{rawData()};
    for (const Other& other : others_) arrays.push_back(other.array);
    return arrays;
}

VQMetalVolume::Functions VQMetalMultiChannelProjection::functionsFor(size_t count, bool masked, int bits) {
    // "fragmentShaderMaxProjection[Mask]<bits><Two|Three>"; kept for the process.
    static const std::vector<std::string> names = [] {
        // The nesting order fixes the index computed below: the count varies slowest, then the
        // mask, then the bits.
        std::vector<std::string> list;
        for (const char* count : {"Two", "Three"})
            for (const char* mask : {"", "Mask"})
                for (const char* bits : {"8", "16", "32"})
                    list.push_back(std::string("fragmentShaderMaxProjection") + mask + bits + count);
        return list;
    }();
    const size_t row = bits == 8 ? 0 : bits == 16 ? 1 : 2;
    // Three masked 16-bit channels give 6 + 3 + 1 = 10, "fragmentShaderMaxProjectionMask16Three".
    // A count other than 2 is taken as three.
    const size_t index = (count == 2 ? 0 : 6) + (masked ? 3 : 0) + row;
    return {"vertexShaderMaxProjection", names[index].c_str(), "Max projection"};
}

VQMetalVolume::Functions VQMetalMultiChannelProjection::functions() const {
    return functionsFor(channelCount(), mask_ != nullptr, bits());
}

std::vector<uint8_t> VQMetalMultiChannelProjection::uniformBlock(const VQGLDrawingInformation& information,
                                                                 bool sceneDepth) const {
    const size_t count = channelCount();
    // A 64-byte head, 32 bytes a channel (range, then colour) and the 64-byte inverse matrix: 64 +
    // 64 + 64 = 192 for two channels. The offsets below follow this layout and have to change
    // together with it.
    std::vector<uint8_t> block(64 + 32 * count + 64, 0);
    writeBlockHead(block.data(), information);
    // A reversed channel hands its range over high end first.
    auto range = [](double lo, double hi, bool reverse) { return reverse ? std::pair{hi, lo} : std::pair{lo, hi}; };
    // No minimum variant exists among the functions, so the order of the range is all that tells
    // the GPU of a reversed channel: 0 to 200 goes over as 200 to 0.
    const auto [from1, to1] = range(minR(), maxR(), reverse1_);
    writeRange(block.data() + 64, from1, to1, sceneDepth);
    writeColor(block.data() + 80, color());
    // The second channel lies at 96 and 112, the third at 128 and 144. The depth flag is carried
    // by the first channel's range alone.
    for (size_t i = 0; i < others_.size(); ++i) {
        const Other& c = others_[i];
        const auto [from, to] = range(c.minR, c.maxR, c.reverse);
        writeRange(block.data() + 96 + 32 * i, from, to, false);
        writeColor(block.data() + 112 + 32 * i, c.color);
    }
    // Right after the last channel: byte 128 for two channels, 160 for three.
    writeInverse(block.data() + 64 + 32 * count, information);
    return block;
}

void VQMetalMultiChannelProjection::renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                                    const VQGLDrawingInformation& information) {
    // Every array is prepared before anything is set on the encoder, so a failed upload skips the
    // draw as a whole.
    if (!prepareIntensities(device)) return;
    bool words = readAsWords(intensities());
    for (Other& other : others_) {
        // bits comes from the first channel and fits here too, because setChannels left one
        // element type.
        if (!prepare(device, other.array->rawBytes(),
                     static_cast<size_t>(other.array->length()) * other.array->bytesPerElement(), bits(), other.gpu))
            return;
        // Collected over all arrays: if a single one must be read as words, the words variant is
        // used and the rest are bound as buffers as well.
        words = words || readAsWords(other.gpu);
    }
    if (mask_) {
        if (!prepare(device, mask_->constCharPointer(), static_cast<size_t>(mask_->length()), 8, maskArray_)) return;
        words = words || readAsWords(maskArray_);
    }
    // Has to follow the loop above, since words selects the fragment function.
    const int vertices = beginDraw(device, encoder, information, functions(), words);
    if (vertices == 0) return;
    // Two channels: block at 2, transform at 3, mask at 4; three: 3, 4, 5.
    const int count = static_cast<int>(channelCount());
    const platform::GpuTexture* depth = encoder.resolvedDepthTexture();
    const auto block = uniformBlock(information, depth != nullptr);
    encoder.setFragmentBytes(block.data(), block.size(), count);
    encoder.setFragmentBytes(&information.transform(), sizeof(QXMatrix4f), count + 1);
    // As words the channels are buffers 0 to count - 1; as texel views
    // units 1 to count, the mask unit 4.
    bindArray(encoder, intensities(), words, 0, 1);
    // For three channels these are buffers 1 and 2, or texture units 2 and 3.
    for (size_t i = 0; i < others_.size(); ++i)
        bindArray(encoder, others_[i].gpu, words, static_cast<int>(i) + 1, static_cast<int>(i) + 2);
    // The buffer index moves with the count, 4 or 5, to stay behind the block and the transform.
    // The unit can stay at 4, as three channels reach no further than unit 3.
    if (mask_) bindArray(encoder, maskArray_, words, count + 2, 4);
    if (depth) encoder.setFragmentTexture(*depth, 0);
    encoder.drawPrimitives(platform::GpuPrimitive::Triangle, 0, vertices);
}

std::optional<PropertyList> VQMetalMultiChannelProjection::writeToDataFile(VQDataFile& file,
                                                                           const std::string& baseName,
                                                                           int32_t& counter,
                                                                           VQDataFileSavingCache* cache) {
    // The count picks the type name, which tells a reader how many numbered keys to expect.
    const size_t count = channelCount();
    PropertyList dict = PropertyList::dictionary(
        {{"Type", PropertyList::string(count == 2 ? "Max Projection Two" : "Max Projection Three")},
         {"Origin", VQGLTriple(origin().x, origin().y, origin().z)},
         {"Grid", VQGLTriple(gridSize().x, gridSize().y, gridSize().z)}});
    auto rangeOf = [](double lo, double hi) { return PropertyList::array({PropertyList::real(lo), PropertyList::real(hi)}); };
    // Low end first even for a reversed channel; the turned order exists only in the uniform
    // block.
    dict.set("Range1", rangeOf(minR(), maxR()));
    for (size_t i = 0; i < others_.size(); ++i)
        dict.set("Range" + std::to_string(i + 2), rangeOf(others_[i].minR, others_[i].maxR));
    dict.set("Color1", colorNumbers(color()));
    for (size_t i = 0; i < others_.size(); ++i) dict.set("Color" + std::to_string(i + 2), colorNumbers(others_[i].color));
    // The arrays are stored as drawn, so a channel that was converted to float is saved as float.
    const auto arrays = channelArrays();
    for (size_t i = 0; i < arrays.size(); ++i)
        dict.set("array" + std::to_string(i + 1), VQGLStoreArrayByCounter(file, *arrays[i], baseName, counter, cache, "_TC"));
    return dict;
}

std::optional<VQMetalMultiChannelProjection::Stored> VQMetalMultiChannelProjection::readChannels(
    const PropertyList& dict, VQDataFile& file, size_t count) {
    const auto origin = numbers(dict, "Origin", 3), grid = numbers(dict, "Grid", 3);
    if (!origin || !grid) return std::nullopt;
    Stored stored;
    auto f = [](double v) { return static_cast<float>(v); };
    stored.origin = {f((*origin)[0]), f((*origin)[1]), f((*origin)[2])};
    stored.grid = {f((*grid)[0]), f((*grid)[1]), f((*grid)[2])};
    // New channels start with reverse off and no array, and the loops below fill in the rest.
    stored.channels.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const std::string k = std::to_string(i + 1);
        stored.channels[i].color = storedColor(dict, ("Color" + k).c_str());
        if (!stored.channels[i].color) return std::nullopt;
    }
    for (size_t i = 0; i < count; ++i) {
        const auto range = numbers(dict, ("Range" + std::to_string(i + 1)).c_str(), 2);
        if (!range) return std::nullopt;
        stored.channels[i].minR = (*range)[0];
        stored.channels[i].maxR = (*range)[1];
    }
    // Arrays come last, so nothing is read from the file until all colours and ranges have proved
    // usable.
    for (size_t i = 0; i < count; ++i) {
        const PropertyList* name = dict.get("array" + std::to_string(i + 1));
        if (!name || !name->isString()) return std::nullopt;
        stored.channels[i].array = file.readNativeArray(name->asString());
        if (!stored.channels[i].array) return std::nullopt;
    }
    return stored;
}

std::shared_ptr<VQMetalMaxProjectionTwo> VQMetalMaxProjectionTwo::create(const Channel& first, const Channel& second,
                                                                         std::shared_ptr<VQCharacterArrayContainer> mask,
                                                                         _Point3D origin, _Point3D grid) {
    auto projection = std::make_shared<VQMetalMaxProjectionTwo>();
    // The object is dropped when setChannels refuses, so callers have to expect null.
    if (!projection->setChannels({first, second}, std::move(mask), origin, grid)) return nullptr;
    return projection;
}

std::shared_ptr<VQGLDrawObject> VQMetalMaxProjectionTwo::createFromDict(const PropertyList& dict, VQDataFile& file) {
    auto stored = readChannels(dict, file, 2);
    if (!stored) return nullptr;
    // create checks the sizes again, so stored arrays that do not match give null here too.
    return create(stored->channels[0], stored->channels[1], nullptr, stored->origin, stored->grid);
}

std::shared_ptr<VQMetalMaxProjectionThree> VQMetalMaxProjectionThree::create(
    const Channel& first, const Channel& second, const Channel& third, std::shared_ptr<VQCharacterArrayContainer> mask,
    _Point3D origin, _Point3D grid) {
    auto projection = std::make_shared<VQMetalMaxProjectionThree>();
    if (!projection->setChannels({first, second, third}, std::move(mask), origin, grid)) return nullptr;
    return projection;
}

std::shared_ptr<VQGLDrawObject> VQMetalMaxProjectionThree::createFromDict(const PropertyList& dict, VQDataFile& file) {
    // Asks for exactly three channels; a dictionary holding two lacks "Color3" and gives none.
    auto stored = readChannels(dict, file, 3);
    if (!stored) return nullptr;
    return create(stored->channels[0], stored->channels[1], stored->channels[2], nullptr, stored->origin,
                  stored->grid);
}
