// DXBC to GLSL ES 3.00, once the container walk (GlesBytecodeCheck.cpp) has passed it:
// vkd3d-shader's SPIR-V, then SPIRV-Cross's GLSL under the device's names.
#include "Host/Gpu/Gles/GlesBytecode.h"

#include <cstddef>
#include <spirv_cross_c.h>
#include <vkd3d_shader.h>

namespace Host {

namespace {

// SPIR-V bindings of the stage's registers, told apart by their range.
constexpr uint32_t kBufferBinding = 0, kTextureBinding = 32, kSamplerBinding = 64;

// SPIRV-Cross calls this with the pointer given when it was installed, here the caller's reason
// string. A later error replaces an earlier one, and a null text becomes an empty one.
void KeepError(void* why, const char* error) { *static_cast<std::string*>(why) = error ? error : ""; }

// The list belongs to the SPIRV-Cross context, so it must not be used once spvc_context_destroy
// has run.
struct Resources {
    const spvc_reflected_resource* list = nullptr;
    size_t count = 0;
};

Resources ResourcesOf(spvc_resources resources, spvc_resource_type type)
{
    Resources r;
    spvc_resources_get_resource_list_for_type(resources, type, &r.list, &r.count);
    return r;
}

// A binding's register in its range, or -1.
int32_t RegisterOf(uint32_t binding, uint32_t base, int32_t slots)
{
    // Testing the lower bound first keeps the subtraction from wrapping. Binding 37 is texture
    // register 5 (37 - 32), and against the sampler base of 64 it gives -1.
    return binding >= base && binding < base + uint32_t(slots) ? int32_t(binding - base) : -1;
}

// Fills the GLSL and the slot list. On false the slot list may be partly filled, and `why` may
// still be empty, for which GlesBytecode_Translate supplies a text.
bool ToGlsl(const uint32_t* spirv, size_t words, bool vertex, GlesTranslation* out, std::string* why)
{
    spvc_context context = nullptr;
    if (spvc_context_create(&context) != SPVC_SUCCESS) return false;
    // Installed before the parse, so that a failure in any later step leaves its message in `why`.
    spvc_context_set_error_callback(context, KeepError, why);
    bool made = false;
    spvc_parsed_ir ir = nullptr;
    spvc_compiler compiler = nullptr;
    spvc_compiler_options options = nullptr;
    spvc_resources resources = nullptr;
    // Each step needs the one before it, and the first failure skips the rest. The compiler takes
    // over `ir`, which must not be used afterwards. GLSL ES has no separate textures and samplers,
    // so they are paired before the resources are listed.
    if (spvc_context_parse_spirv(context, spirv, words, &ir) == SPVC_SUCCESS &&
        spvc_context_create_compiler(context, SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP, &compiler) ==
            SPVC_SUCCESS &&
        spvc_compiler_create_compiler_options(compiler, &options) == SPVC_SUCCESS &&
        spvc_compiler_build_combined_image_samplers(compiler) == SPVC_SUCCESS &&
        spvc_compiler_create_shader_resources(compiler, &resources) == SPVC_SUCCESS) {
        // The options take effect only when they are installed below, so any new one has to be set
        // before that call.
        spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, 300);
        spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_TRUE);
        // Direct3D's floats and integers are 32-bit.
        spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES_DEFAULT_FLOAT_PRECISION_HIGHP, SPVC_TRUE);
        spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES_DEFAULT_INT_PRECISION_HIGHP, SPVC_TRUE);
        spvc_compiler_install_compiler_options(compiler, options);
        made = true;

        const Resources buffers = ResourcesOf(resources, SPVC_RESOURCE_TYPE_UNIFORM_BUFFER);
        // The first register outside its range ends the loop. Its name would end in -1, but with
        // `made` false no GLSL is produced from it.
        for (size_t i = 0; i < buffers.count && made; i++) {
            const spvc_reflected_resource& r = buffers.list[i];
            const int32_t slot = RegisterOf(spvc_compiler_get_decoration(compiler, r.id, SpvDecorationBinding),
                                            kBufferBinding, GPU_CONSTANT_BUFFER_SLOTS);
            const std::string name = (vertex ? "hostVertexBuffer" : "hostPixelBuffer") + std::to_string(slot);
            // GLSL takes the block's name from the type and the instance's from the variable; the
            // "Data" ending keeps the two apart.
            spvc_compiler_set_name(compiler, r.base_type_id, name.c_str());
            spvc_compiler_set_name(compiler, r.id, (name + "Data").c_str());
            out->slots.push_back({name, GPU_SLOT_CONSTANT_BUFFER, slot});
            made = slot >= 0;
        }
        const spvc_combined_image_sampler* combined = nullptr;
        size_t combinedCount = 0;
        spvc_compiler_get_combined_image_samplers(compiler, &combined, &combinedCount);
        // There is one entry for each pair, not for each texture: texture 0 read through samplers
        // 0 and 1 gives hostTexture0_0 and hostTexture0_1, both with slot 0.
        for (size_t i = 0; i < combinedCount && made; i++) {
            const int32_t texture = RegisterOf(spvc_compiler_get_decoration(compiler, combined[i].image_id, SpvDecorationBinding),
                                               kTextureBinding, GPU_TEXTURE_SLOTS);
            const int32_t sampler = RegisterOf(spvc_compiler_get_decoration(compiler, combined[i].sampler_id, SpvDecorationBinding),
                                               kSamplerBinding, GPU_TEXTURE_SLOTS);
            const std::string name = "hostTexture" + std::to_string(texture) + "_" + std::to_string(sampler);
            spvc_compiler_set_name(compiler, combined[i].combined_id, name.c_str());
            out->slots.push_back({name, GPU_SLOT_TEXTURE, texture});
            made = texture >= 0 && sampler >= 0;
        }
        // GLSL ES 3.00 matches the stages' values by name, and a vertex input takes the
        // location the device binds its attribute to.
        const Resources inputs = ResourcesOf(resources, SPVC_RESOURCE_TYPE_STAGE_INPUT);
        for (size_t i = 0; i < inputs.count; i++) {
            const uint32_t location = spvc_compiler_get_decoration(compiler, inputs.list[i].id, SpvDecorationLocation);
            const std::string name = vertex ? GlesBytecode_InputName(location) : "hostVarying" + std::to_string(location);
            spvc_compiler_set_name(compiler, inputs.list[i].id, name.c_str());
            // A location written in the shader would win over one set by glBindAttribLocation, so
            // it is taken out.
            if (vertex) spvc_compiler_unset_decoration(compiler, inputs.list[i].id, SpvDecorationLocation);
        }
        const Resources outputs = ResourcesOf(resources, SPVC_RESOURCE_TYPE_STAGE_OUTPUT);
        for (size_t i = 0; i < outputs.count; i++) {
            const uint32_t location = spvc_compiler_get_decoration(compiler, outputs.list[i].id, SpvDecorationLocation);
            // A vertex output at location 3 becomes hostVarying3, the same name the pixel stage's
            // input at location 3 gets above; changing one spelling without the other breaks
            // linking.
            const std::string name = (vertex ? "hostVarying" : "hostTarget") + std::to_string(location);
            spvc_compiler_set_name(compiler, outputs.list[i].id, name.c_str());
        }
        // Reached with `made` false only through a slot of -1, which SPIRV-Cross does not report
        // itself.
        if (!made && why->empty()) *why = "a register outside the device's slots";
        const char* glsl = nullptr;
        made = made && spvc_compiler_compile(compiler, &glsl) == SPVC_SUCCESS && glsl;
        // The text belongs to the context, so it is copied before the context is destroyed.
        if (made) out->glsl = glsl;
    }
    spvc_context_destroy(context);
    return made;
}

} // namespace

// Runs the container walk, then vkd3d-shader, then ToGlsl, stopping at the first that fails. After
// a false return only `why` is meaningful, as `out` may hold the results of the steps that passed.
bool GlesBytecode_Translate(const uint8_t* bytes, size_t size, bool vertex, GlesTranslation* out, std::string* why)
{
    *out = GlesTranslation();
    why->clear();
    if (const char* damaged = GlesBytecode_Check(bytes, size, vertex, &out->inputs)) {
        *why = damaged;
        return false;
    }

    std::vector<vkd3d_shader_resource_binding> bindings;
    // Gives each register of a kind a binding of its own, at base plus register, which is what
    // RegisterOf undoes later.
    const auto bind = [&](vkd3d_shader_descriptor_type type, int32_t count, uint32_t base, unsigned flags) {
        for (int32_t r = 0; r < count; r++)
            bindings.push_back({type, 0, unsigned(r), VKD3D_SHADER_VISIBILITY_ALL, flags, {0, base + unsigned(r), 1}});
    };
    bind(VKD3D_SHADER_DESCRIPTOR_TYPE_CBV, GPU_CONSTANT_BUFFER_SLOTS, kBufferBinding, VKD3D_SHADER_BINDING_FLAG_BUFFER);
    // The walk admits no buffer resources, so the image flag alone covers every texture register.
    bind(VKD3D_SHADER_DESCRIPTOR_TYPE_SRV, GPU_TEXTURE_SLOTS, kTextureBinding, VKD3D_SHADER_BINDING_FLAG_IMAGE);
    bind(VKD3D_SHADER_DESCRIPTOR_TYPE_SAMPLER, GPU_TEXTURE_SLOTS, kSamplerBinding,
         VKD3D_SHADER_BINDING_FLAG_BUFFER | VKD3D_SHADER_BINDING_FLAG_IMAGE);
    vkd3d_shader_interface_info interface = {};
    interface.type = VKD3D_SHADER_STRUCTURE_TYPE_INTERFACE_INFO;
    // Taken after the last push_back, since a growing vector moves its storage. Both `bindings`
    // and `interface` have to stay alive until the compile call returns.
    interface.bindings = bindings.data();
    interface.binding_count = unsigned(bindings.size());
    vkd3d_shader_compile_info info = {};
    info.type = VKD3D_SHADER_STRUCTURE_TYPE_COMPILE_INFO;
    info.next = &interface;
    info.source.code = bytes;
    info.source.size = size;
    info.source_type = VKD3D_SHADER_SOURCE_DXBC_TPF;
    info.target_type = VKD3D_SHADER_TARGET_SPIRV_BINARY;
    info.log_level = VKD3D_SHADER_LOG_ERROR;

    vkd3d_shader_code spirv = {};
    char* messages = nullptr;
    const int result = vkd3d_shader_compile(&info, &spirv, &messages);
    // Negative results are failures. The message is copied into `why` before it is freed, and
    // loses its trailing newlines and spaces.
    if (result < 0) {
        *why = messages && *messages ? messages : "vkd3d-shader refused it";
        while (!why->empty() && (why->back() == '\n' || why->back() == ' ')) why->pop_back();
    }
    vkd3d_shader_free_messages(messages);
    if (result < 0) return false;
    // The code size is in bytes, while SPIRV-Cross counts 32-bit words.
    const bool made = ToGlsl(static_cast<const uint32_t*>(spirv.code), spirv.size / 4, vertex, out, why);
    vkd3d_shader_free_shader_code(&spirv);
    if (!made && why->empty()) *why = "SPIRV-Cross refused it";
    return made;
}

// ToGlsl names the attributes through this too, so a caller binding by it gets the same spelling.
std::string GlesBytecode_InputName(uint32_t registerIndex) { return "hostInput" + std::to_string(registerIndex); }

} // namespace Host
