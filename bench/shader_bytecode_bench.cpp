// What translating a shader's bytecode costs beside what making the shader ready costs
// the device anyway: the writer's pass-through pair translated to GLSL ES (the walk,
// vkd3d-shader and SPIRV-Cross), against the GL ES device compiling and linking those
// texts and drawing ahead with them as a load does (IGpu::WarmUp), in turns within one
// run (SameRun.h). With argument 0 the texts of each shader differ by a comment, as a
// file's shaders differ, so that the GL driver's cache of compiled programs serves none of
// them (a first start); with 1 they are the same each time, as at a later start with the
// driver's cache on disk. A cache of translations on disk could save no more than the
// first figure.
//   scripts/bench --benchmark_filter=ShaderBytecode --benchmark_repetitions=3
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Graphics_API/WinMetro/BuiltinShaders.h"
#include "Files/Graphics_API/WinMetro/StateManager.h"
#include "Host/Gpu/Gles/GlesBytecode.h"
#include "Host/Gpu/Gpu.h"
#include "bench/SameRun.h"
#include "tools/datafile/Dxbc.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

void BM_ShaderBytecodeTranslateSameRun(benchmark::State& state)
{
    constexpr int32_t kRounds = 5, kShaders = 4;
    const bool cached = state.range(0) != 0;
    if (!GR_D3D_Init(nullptr, 16, 16, 0) || std::strcmp(Host::Gpu_Host()->Name(), "gles") != 0) {
        state.SkipWithError("GL ES through EGL is not available");
        return;
    }
    Host::IGpu* gpu = Host::Gpu_Host();
    const std::vector<uint8_t> vertex = datafile::dxbc::Assemble(datafile::dxbc::PassThroughVertex());
    const std::vector<uint8_t> pixel = datafile::dxbc::Assemble(datafile::dxbc::PassThroughPixel());
    Host::GlesTranslation vertexText, pixelText;
    std::string why;
    if (!Host::GlesBytecode_Translate(vertex.data(), vertex.size(), true, &vertexText, &why) ||
        !Host::GlesBytecode_Translate(pixel.data(), pixel.size(), false, &pixelText, &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const auto slots = [](const Host::GlesTranslation& t) {
        std::vector<Host::GpuShaderSlot> out;
        for (const Host::GlesTranslation::Slot& slot : t.slots) out.push_back({slot.name.c_str(), slot.kind, slot.slot});
        return out;
    };
    const std::vector<Host::GpuShaderSlot> vertexSlots = slots(vertexText), pixelSlots = slots(pixelText);
    std::vector<std::string> attributes;
    std::vector<Host::GpuShaderInput> inputs;
    for (const Host::GlesTranslation::Input& input : vertexText.inputs)
        attributes.push_back(Host::GlesBytecode_InputName(input.registerIndex));
    for (size_t i = 0; i < attributes.size(); i++)
        inputs.push_back({attributes[i].c_str(), vertexText.inputs[i].semantic.c_str(), int32_t(vertexText.inputs[i].semanticIndex)});

    int32_t elementCount = 0;
    const Host::GpuInputElement* elements = VertexBuilder_BuiltinLayout(VERTEX_FORMAT_TEXTURED, &elementCount);
    // Apart from any earlier run's texts too, which the driver may keep on disk.
    const std::string run = std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    int32_t made = 0;
    const auto translate = [&] {
        for (int32_t i = 0; i < kShaders; i++) {
            Host::GlesTranslation v, p;
            Host::GlesBytecode_Translate(vertex.data(), vertex.size(), true, &v, &why);
            Host::GlesBytecode_Translate(pixel.data(), pixel.size(), false, &p, &why);
            benchmark::DoNotOptimize(p.glsl.data());
        }
    };
    const auto compile = [&] {
        for (int32_t i = 0; i < kShaders; i++) {
            const std::string mark = cached ? std::string() : "\n// shader " + run + "-" + std::to_string(made++) + "\n";
            const std::string vertexGlsl = vertexText.glsl + mark, pixelGlsl = pixelText.glsl + mark;
            Host::GpuShaderSource v, p;
            v.glsl = vertexGlsl.c_str();
            v.slots = vertexSlots.data();
            v.slotCount = int32_t(vertexSlots.size());
            v.inputs = inputs.data();
            v.inputCount = int32_t(inputs.size());
            p.glsl = pixelGlsl.c_str();
            p.slots = pixelSlots.data();
            p.slotCount = int32_t(pixelSlots.size());
            Host::GpuShader vs, ps;
            Host::GpuLayout layout;
            gpu->CreateVertexShader(v, &vs);
            gpu->CreatePixelShader(p, &ps);
            gpu->LinkShaders(vs, ps);
            gpu->CreateInputLayout(elements, elementCount, vs, &layout);
            const Host::GpuWarmUp draw = StateManagerM_WarmUpDraw(vs, ps, layout, uint32_t(VERTEX_FORMAT_TEXTURED));
            gpu->WarmUp(&draw, 1);
            gpu->Release(layout);
            gpu->Release(vs);
            gpu->Release(ps);
        }
    };
    SameRunFastest fastest;
    for (auto _ : state) fastest = SameRun_Fastest(kRounds, translate, compile);
    SameRun_Count(state, fastest, "translate_us", "ready_us", 1e-3 / kShaders);
    Graphics_Shutdown();
}
BENCHMARK(BM_ShaderBytecodeTranslateSameRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
