// The render-state shadow: the one record of how primitives are drawn (36 render
// states, 10 sampler states for each of 8 stages), which of them the device has not
// received yet, and the push/pop stack behind gpu_push_state and gpu_pop_state.
#pragma once

#include <cstdint>

constexpr int32_t GPU_RENDER_STATE_COUNT = 36;
constexpr int32_t GPU_SAMPLER_STAGE_COUNT = 8;
constexpr int32_t GPU_SAMPLER_STATE_COUNT = 10;
constexpr int32_t GPU_SAMPLER_TOTAL = GPU_SAMPLER_STAGE_COUNT * GPU_SAMPLER_STATE_COUNT;
constexpr int32_t GPU_STACK_DEPTH = 32;

// Render states by id. Comparisons 1 never .. 8 always; blend factors 1 zero .. 15
// inverse blend factor; colours with red in the low byte.
enum GPURenderState : int32_t {
    RS_ZTESTENABLE = 1,
    RS_FILLMODE = 2,
    RS_SHADEMODE = 3,
    RS_ZWRITEENABLE = 4,
    RS_ALPHATESTENABLE = 5,
    RS_SRCBLEND = 6,
    RS_DESTBLEND = 7,
    RS_CULLMODE = 8,
    RS_ZFUNC = 9,
    RS_ALPHAREF = 10,
    RS_ALPHAFUNC = 11,
    RS_ALPHABLENDENABLE = 12,
    RS_FOGENABLE = 13,
    RS_FOGCOLOR = 15,
    RS_FOGTABLEMODE = 16,
    RS_FOGSTART = 17, // float bits
    RS_FOGEND = 18,   // float bits
    RS_RANGEFOGENABLE = 20,
    RS_LIGHTING = 21,
    RS_FOGVERTEXMODE = 23,
    RS_COLORWRITEENABLE = 24,
    RS_STENCILENABLE = 25,
    RS_STENCILFAIL = 26,
    RS_STENCILZFAIL = 27,
    RS_STENCILPASS = 28,
    RS_STENCILFUNC = 29,
    RS_STENCILREF = 30,
    RS_STENCILMASK = 31,
    RS_STENCILWRITEMASK = 32,
    RS_SEPARATEALPHABLENDENABLE = 33,
    RS_SRCBLENDALPHA = 34,
    RS_DESTBLENDALPHA = 35,
};

// Sampler states of one stage.
enum GPUSamplerState : int32_t {
    SS_MAGFILTER = 0,
    SS_MINFILTER = 1,
    SS_ADDRESSU = 2,
    SS_ADDRESSV = 3,
    SS_MIPFILTER = 4,
    SS_MINMIP = 5,  // float bits
    SS_MAXMIP = 6,  // float bits
    SS_MIPBIAS = 7, // float bits
    SS_MAXANISO = 8,
    SS_MIPENABLE = 9,
};

// The blend modes gpu_set_blendmode takes (normal, add, max, subtract): the source and
// destination factors of each, for colour and alpha alike; any other mode is normal.
constexpr int32_t GPU_BLEND_MODE_COUNT = 4;
void GPUState_BlendModeFactors(int32_t mode, uint32_t* source, uint32_t* destination);

class CGPUState {
public:
    // Defaults into the applied copy, applied to current, everything dirty, stack empty.
    void Reset();
    // Out-of-range ids, stages or states are ignored on write and read as 0.
    void SetRenderState(int32_t id, uint32_t value);
    uint32_t GetRenderState(int32_t id) const;
    void SetSamplerState(int32_t stage, int32_t state, uint32_t value);
    uint32_t GetSamplerState(int32_t stage, int32_t state) const;
    // What the device layer last received.
    uint32_t GetAppliedSamplerState(int32_t stage, int32_t state) const;
    // Non-zero while any state differs from what the device has.
    uint32_t AnyDirty() const { return m_anyDirty; }

    void Push();
    void Pop();
    int32_t Depth() const { return m_depth; }

    // Hands every dirty state to the device layer, render states in id order, then
    // sampler states in stage-then-state order.
    void ApplyDirty();
    // Sends all render states and the samplers of stage 0 again, and whatever else is dirty.
    void ForceApply();

private:
    struct Values {
        uint32_t render[GPU_RENDER_STATE_COUNT];
        uint32_t sampler[GPU_SAMPLER_TOTAL];
    };
    // Bit n of a dirty set is word n / 32, bit n % 32.
    uint32_t m_renderDirty[2] = {};
    uint32_t m_samplerDirty[3] = {};
    Values m_applied = {};
    Values m_current = {};
    uint32_t m_anyDirty = 0;
    Values m_stack[GPU_STACK_DEPTH] = {};
    int32_t m_depth = 0;
    // Entry 0 holds a push made since the last reset.
    bool m_bottomSaved = false;

    void Set(uint32_t* current, uint32_t applied, uint32_t* dirty, int32_t bit, uint32_t value);
    void UpdateSummary();
    void Restore(const Values& saved);
};

// The program's one render-state record.
extern CGPUState g_GPUState;

// The state-name table of the gpu state builtins: render rows, then sampler rows.
struct GPUStateName {
    const char* key;
    int32_t id;
    int32_t kind; // 0 integer, 1 float bits
};
extern const GPUStateName g_GPURenderStateNames[18];
extern const GPUStateName g_GPUSamplerStateNames[10];
