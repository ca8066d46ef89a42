// The render-state shadow: setting rule, dirty sets, stack and hand-over to the device.
#include "Files/Graphics/GPUState.h"

#include "Files/Debug/Console.h"
#include "Files/Graphics_API/WinMetro/StateManager.h"

#include <bit>
#include <cstring>

// Keeps two copies of each render and sampler value: the one callers last asked for and the one
// last handed to the device layer. Setters write only the first copy and mark a bit where the two
// differ; ApplyDirty then sends the marked values and brings the second copy level. Pop replays a
// saved copy through the same setters, so restoring sends nothing until the next ApplyDirty. Reset
// must run before the defaults exist, since the object starts out zeroed.
CGPUState g_GPUState;

const GPUStateName g_GPURenderStateNames[18] = {
    {"blendenable", RS_ALPHABLENDENABLE, 0}, {"ztestenable", RS_ZTESTENABLE, 0},
    {"zfunc", RS_ZFUNC, 0},                  {"zwriteenable", RS_ZWRITEENABLE, 0},
    {"fogenable", RS_FOGENABLE, 0},          {"fogcolor", RS_FOGCOLOR, 0},
    {"fogstart", RS_FOGSTART, 1},            {"fogend", RS_FOGEND, 1},
    {"cullmode", RS_CULLMODE, 0},            {"srcblend", RS_SRCBLEND, 0},
    {"destblend", RS_DESTBLEND, 0},          {"srcblendalpha", RS_SRCBLENDALPHA, 0},
    {"destblendalpha", RS_DESTBLENDALPHA, 0}, {"sepalphaenable", RS_SEPARATEALPHABLENDENABLE, 0},
    {"colorwriteenable", RS_COLORWRITEENABLE, 0}, {"alphatestenable", RS_ALPHATESTENABLE, 0},
    {"alphatestref", RS_ALPHAREF, 0},        {"alphatestfunc", RS_ALPHAFUNC, 0},
};

// Row order is not id order: row 2 is mipfilter with id 4, while id 2 is addressu in row 3. Take
// the id from the row, never from its position.
const GPUStateName g_GPUSamplerStateNames[10] = {
    {"magfilter", SS_MAGFILTER, 0}, {"minfilter", SS_MINFILTER, 0}, {"mipfilter", SS_MIPFILTER, 0},
    {"addressu", SS_ADDRESSU, 0},   {"addressv", SS_ADDRESSV, 0},   {"mipmip", SS_MINMIP, 1},
    {"maxmip", SS_MAXMIP, 1},       {"mipbias", SS_MIPBIAS, 1},     {"maxaniso", SS_MAXANISO, 0},
    {"mipenable", SS_MIPENABLE, 0},
};

namespace {

// Values are stored as 32-bit words, so float states keep their bit pattern: 1.0f becomes
// 0x3F800000, not 1.
constexpr uint32_t FloatBits(float f) { return std::bit_cast<uint32_t>(f); }

// Defaults of render states 1-35 (state 0 keeps whatever it holds).
constexpr uint32_t kRenderDefaults[GPU_RENDER_STATE_COUNT] = {
    0, 0, 3, 2, 1, 0, 5, 6, 0, 4,                               // 0-9
    0, 5, 1, 0, 0, 0, 1, FloatBits(0.0f), FloatBits(1.0f), 0,   // 10-19
    0, 0, 0, 3, 15, 0, 1, 1, 1, 8,                              // 20-29
    0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 5, 6,                       // 30-35
};

// One stage's defaults, indexed by sampler state id; Reset copies them to all eight stages.
constexpr uint32_t kSamplerDefaults[GPU_SAMPLER_STATE_COUNT] = {
    1, 1, 0, 0, 1, FloatBits(0.0f), FloatBits(16.0f), FloatBits(0.0f), 16, 2,
};

bool InRenderRange(int32_t id) { return id >= 0 && id < GPU_RENDER_STATE_COUNT; }
bool InSamplerRange(int32_t stage, int32_t state)
{
    return stage >= 0 && stage < GPU_SAMPLER_STAGE_COUNT && state >= 0 && state < GPU_SAMPLER_STATE_COUNT;
}

bool TestBit(const uint32_t* set, int32_t bit) { return (set[bit >> 5] >> (bit & 31)) & 1u; }

} // namespace

// Only mode 3 changes the source factor as well: it gives 1 and 4, mode 1 gives 5 and 2, and an
// unknown mode such as 7 keeps 5 and 6.
void GPUState_BlendModeFactors(int32_t mode, uint32_t* source, uint32_t* destination)
{
    *source = 5, *destination = 6;
    switch (mode) {
    case 1: *destination = 2; break;
    case 2: *destination = 4; break;
    case 3: *source = 1, *destination = 4; break;
    default: break;
    }
}

void CGPUState::Reset()
{
    uint32_t state0 = m_applied.render[0];
    std::memcpy(m_applied.render, kRenderDefaults, sizeof kRenderDefaults);
    m_applied.render[0] = state0;
    for (int32_t stage = 0; stage < GPU_SAMPLER_STAGE_COUNT; stage++)
        std::memcpy(&m_applied.sampler[stage * GPU_SAMPLER_STATE_COUNT], kSamplerDefaults, sizeof kSamplerDefaults);
    m_current = m_applied;
    // Both copies now agree, so the bits are set by hand to get the defaults sent. 36 render
    // states fill one word and 4 bits; 80 sampler states fill two words and 16 bits.
    m_renderDirty[0] = 0xFFFFFFFFu;
    m_renderDirty[1] = 0xFu;
    m_samplerDirty[0] = m_samplerDirty[1] = 0xFFFFFFFFu;
    m_samplerDirty[2] = 0xFFFFu;
    UpdateSummary();
    m_depth = 0;
    m_bottomSaved = false;
}

void CGPUState::Set(uint32_t* current, uint32_t applied, uint32_t* dirty, int32_t bit, uint32_t value)
{
    // Compares with the current value, so repeating a value leaves its dirty bit as it was.
    if (*current == value) return;
    uint32_t mask = 1u << (bit & 31);
    // A state set back to what the device already has is clean again.
    if (value != applied) dirty[bit >> 5] |= mask;
    else dirty[bit >> 5] &= ~mask;
    *current = value;
    UpdateSummary();
}

// Must follow every change to the dirty words, because ApplyDirty looks only at this summary
// before returning early.
void CGPUState::UpdateSummary()
{
    m_anyDirty = m_renderDirty[0] | m_renderDirty[1] | m_samplerDirty[0] | m_samplerDirty[1] | m_samplerDirty[2];
}

void CGPUState::SetRenderState(int32_t id, uint32_t value)
{
    if (!InRenderRange(id)) return;
    Set(&m_current.render[id], m_applied.render[id], m_renderDirty, id, value);
}

uint32_t CGPUState::GetRenderState(int32_t id) const { return InRenderRange(id) ? m_current.render[id] : 0; }

void CGPUState::SetSamplerState(int32_t stage, int32_t state, uint32_t value)
{
    if (!InSamplerRange(stage, state)) return;
    // Flat index shared by the value arrays and the dirty set: stage 3, state 4 is 34, which is
    // word 1, bit 2.
    int32_t bit = stage * GPU_SAMPLER_STATE_COUNT + state;
    Set(&m_current.sampler[bit], m_applied.sampler[bit], m_samplerDirty, bit, value);
}

uint32_t CGPUState::GetSamplerState(int32_t stage, int32_t state) const
{
    return InSamplerRange(stage, state) ? m_current.sampler[stage * GPU_SAMPLER_STATE_COUNT + state] : 0;
}

uint32_t CGPUState::GetAppliedSamplerState(int32_t stage, int32_t state) const
{
    return InSamplerRange(stage, state) ? m_applied.sampler[stage * GPU_SAMPLER_STATE_COUNT + state] : 0;
}

void CGPUState::Push()
{
    // With 32 entries saved, a further push stores nothing and leaves the depth at 32, so the next
    // Pop restores entry 31.
    if (m_depth >= GPU_STACK_DEPTH) {
        DebugConsole->Output("GPU state stack has run out of space\n");
        return;
    }
    if (m_depth == 0) m_bottomSaved = true;
    m_stack[m_depth++] = m_current;
}

void CGPUState::Pop()
{
    if (m_depth > 0) {
        m_depth--;
    } else {
        DebugConsole->Output("Attempting to drop below bottom of GPU state stack\n");
        // Nothing saved since the reset: entry 0 would restore all zeros and switch
        // colour writes off for good.
        if (!m_bottomSaved) return;
    }
    // At depth 0 this restores entry 0 again, since popping leaves entries in place.
    Restore(m_stack[m_depth]);
}

// Going through the setters keeps the dirty bits right: a state changed and applied since the push
// becomes dirty, one changed but not yet applied becomes clean.
void CGPUState::Restore(const Values& saved)
{
    for (int32_t id = 0; id < GPU_RENDER_STATE_COUNT; id++) SetRenderState(id, saved.render[id]);
    for (int32_t bit = 0; bit < GPU_SAMPLER_TOTAL; bit++)
        SetSamplerState(bit / GPU_SAMPLER_STATE_COUNT, bit % GPU_SAMPLER_STATE_COUNT, saved.sampler[bit]);
}

void CGPUState::ApplyDirty()
{
    if (!m_anyDirty) return;
    for (int32_t id = 0; id < GPU_RENDER_STATE_COUNT; id++) {
        if (!TestBit(m_renderDirty, id)) continue;
        m_applied.render[id] = m_current.render[id];
        StateManagerM_SetRenderState(id, m_current.render[id]);
    }
    for (int32_t bit = 0; bit < GPU_SAMPLER_TOTAL; bit++) {
        if (!TestBit(m_samplerDirty, bit)) continue;
        m_applied.sampler[bit] = m_current.sampler[bit];
        StateManagerM_SetSamplerState(bit / GPU_SAMPLER_STATE_COUNT, bit % GPU_SAMPLER_STATE_COUNT,
                                      m_current.sampler[bit]);
    }
    m_renderDirty[0] = m_renderDirty[1] = 0;
    m_samplerDirty[0] = m_samplerDirty[1] = m_samplerDirty[2] = 0;
    UpdateSummary();
}

void CGPUState::ForceApply()
{
    m_renderDirty[0] = 0xFFFFFFFFu;
    m_renderDirty[1] = 0xFu;
    // The mask is 0x3FF, the ten bits of stage 0; OR keeps the pending bits of other stages.
    m_samplerDirty[0] |= (1u << GPU_SAMPLER_STATE_COUNT) - 1;
    UpdateSummary();
    ApplyDirty();
}
