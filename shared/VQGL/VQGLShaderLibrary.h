#pragma once
// The scene's GPU functions (GLSL ES 3.20 sources keyed by the names the
// drawing objects ask for) and the process-wide device they are compiled on.
#include <memory>
#include <string>

#include "platform/Gpu/GpuDevice.h"

const platform::GpuFunctionLibrary& VQGLShaderLibrary();

// The device scenes draw on, made on first request; none (reported once)
// when the machine offers no OpenGL ES 3.2 context.
std::shared_ptr<platform::GpuDevice> VQGLDefaultDevice();

// The pipeline of a vertex and fragment function, compiled once per device;
// a failure is reported with the label and gives none.
std::shared_ptr<platform::GpuPipeline> VQGLPipeline(platform::GpuDevice& device, const std::string& label,
                                                    const std::string& vertexFunction,
                                                    const std::string& fragmentFunction,
                                                    platform::GpuBlending blending = platform::GpuBlending::Off);
