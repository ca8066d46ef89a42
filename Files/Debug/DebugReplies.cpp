// The debugger link's replies: the game structure packet and the data sub-commands
// (status, instances, objects, evaluation, call stack, arrays, data structures, buffers,
// stored values and images), in the tool's fixed layouts.
#include "Files/Buffer/Buffer.h"
#include "Files/Code/Code.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Function.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/VM.h"
#include "Files/Code/VMExecInternal.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Debug/DebugLink.h"
#include "Files/Debug/DebugWire.h"
#include "Files/Debug/Profiler.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Primitives.h"
#include "Files/Graphics/Surface.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Javascript/JS_Array.h"
#include "Files/Object/Instance.h"
#include "Files/Object/EventMap.h"
#include "Files/Object/Object.h"
#include "Files/Room/Room.h"
#include "Files/Room/RoomTable.h"
#include "Files/Run/Run.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Runner/DebugInfo.h"
#include "Files/Runner/GameFile.h"
#include "Files/Script/Script.h"
#include "Files/Support/DataStructures.h"
#include "Files/Timeline/Timeline.h"
#include "Files/Variable/Variable.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

constexpr uint32_t kTagRev = 0x5645525F, kTagCode = 0x434F4445, kTagObjects = 0x4F424A5F,
                   kTagScripts = 0x53435254, kTagNames = 0x46554E43, kTagCreation = 0x43434F44,
                   kTagTimelines = 0x544D4C4E;
constexpr uint32_t kLayoutVersion = 9;
constexpr int32_t kDsLimit = 50;
constexpr int32_t kRowLimit = 10;
constexpr int32_t kPageSize = 1024;

// Global names sent so far, by global variable index.
std::vector<uint8_t> g_globalNameSent;

// A variable's name, or null where it has none.
const char* NameOf(int32_t scope, int32_t index)
{
    const char* name = Variable_GetName(nullptr, scope, index + VARIABLE_SLOT_BASE);
    return name && std::strcmp(name, "<unknown variable>") != 0 ? name : nullptr;
}

// The counted window: the size, the first index (arrays only) and n.
int32_t Window(DebugWriter& out, int32_t size, int32_t first, int32_t limit, bool withFirst)
{
    int32_t n;
    if (first >= 0) n = first >= size ? 0 : std::min(size - first, limit);
    else n = size <= limit ? size : 0;
    out.U32(uint32_t(size));
    if (withFirst) out.U32(uint32_t(std::max(first, 0)));
    out.U32(uint32_t(n));
    return n;
}

int32_t Start(int32_t first) { return std::max(first, 0); }

// ---- instances ----

float Number(const ScriptValue& v)
{
    switch (ScriptValue_Kind(&v)) {
    case VALUE_REAL:
    case VALUE_BOOL: return float(v.real);
    case VALUE_INT32: return float(v.i32);
    case VALUE_INT64: return float(v.i64);
    default: return 0.0f;
    }
}

// A built-in variable of the instance by its getter, as a float.
float Builtin(CInstance* instance, const char* name, int32_t index = 0)
{
    static std::unordered_map<const char*, int32_t> ids;
    auto found = ids.find(name);
    if (found == ids.end()) found = ids.emplace(name, Variable_BuiltIn_Find(name)).first;
    const BuiltinVariableRecord* record = found->second >= 0 ? Variable_BuiltIn_Get(found->second) : nullptr;
    if (!record || !record->getter) return 0.0f;
    ScriptValue v{};
    v.kind = VALUE_UNDEFINED;
    const bool savedCapture = g_ErrorCapture;
    g_ErrorCapture = true;
    record->getter(instance, index, &v);
    g_ErrorCapture = savedCapture;
    const float number = Number(v);
    ScriptValue_Release(&v);
    return number;
}

void F(DebugWriter& out, CInstance* i, const char* name) { out.F32(Builtin(i, name)); }
void U(DebugWriter& out, CInstance* i, const char* name, int32_t index = 0)
{
    out.U32(uint32_t(int32_t(Builtin(i, name, index))));
}

// Each variable of the object that is set, by slot.
template <typename F> void ForEachSet(ZBObjectBase* object, F&& visit)
{
    if (object->m_slots) {
        for (uint32_t slot = 0; slot < object->m_slotCount; slot++)
            if (object->m_slots[slot].kind != VALUE_UNSET) visit(int32_t(slot), object->m_slots[slot]);
    } else if (object->m_slotMap) {
        int cursor = 0;
        int32_t key = 0;
        while (CHashMapInt::Entry* e = object->m_slotMap->Next(cursor, &key)) {
            const auto* value = static_cast<const ScriptValue*>(e->value);
            if (value && value->kind != VALUE_UNSET) visit(key, *value);
        }
    }
}

void WriteVariables(DebugWriter& out, ZBObjectBase* object, int32_t base)
{
    const int count = out.Reserve();
    uint32_t n = 0;
    ForEachSet(object, [&](int32_t slot, const ScriptValue& value) {
        out.S32(slot + base);
        out.Value(value);
        n++;
    });
    out.Patch(count, n);
}

void WriteInstance(DebugWriter& out, CInstance* i)
{
    out.U32(uint32_t(i->m_id));
    out.U32(uint32_t(i->m_objectIndex));
    for (const char* name : {"x", "y", "direction", "friction", "gravity", "gravity_direction", "hspeed", "vspeed",
                             "speed", "xprevious", "yprevious"})
        F(out, i, name);
    U(out, i, "sprite_index");
    F(out, i, "image_alpha");
    F(out, i, "image_angle");
    U(out, i, "image_blend");
    F(out, i, "image_index");
    U(out, i, "image_number");
    for (const char* name : {"image_speed", "image_xscale", "image_yscale"}) F(out, i, name);
    for (int32_t alarm = 0; alarm < 12; alarm++) U(out, i, "alarm", alarm);
    U(out, i, "path_index");
    F(out, i, "path_position");
    F(out, i, "path_positionprevious");
    U(out, i, "path_endaction");
    for (const char* name : {"path_scale", "path_speed", "path_orientation", "xstart", "ystart"}) F(out, i, name);
    U(out, i, "persistent");
    F(out, i, "depth");
    U(out, i, "visible");
    out.S32(int32_t(Builtin(i, "mask_index")));
    U(out, i, "solid");
    for (const char* name : {"bbox_top", "bbox_bottom", "bbox_left", "bbox_right"})
        out.S32(int32_t(Builtin(i, name)));
    for (const char* name : {"sprite_width", "sprite_height", "sprite_xoffset", "sprite_yoffset"}) F(out, i, name);
    if (i->m_physicsObject) {
        U(out, i, "phy_active");
        U(out, i, "phy_fixed_rotation");
        for (const char* name : {"phy_rotation", "phy_position_x", "phy_position_y", "phy_linear_velocity_x",
                                 "phy_linear_velocity_y", "phy_speed_x", "phy_speed_y", "phy_angular_velocity"})
            F(out, i, name);
        U(out, i, "phy_bullet");
        F(out, i, "phy_com_x");
        F(out, i, "phy_com_y");
        U(out, i, "phy_dynamic");
        U(out, i, "phy_kinematic");
        F(out, i, "phy_inertia");
        F(out, i, "phy_mass");
        U(out, i, "phy_sleeping");
    } else {
        for (int field = 0; field < 18; field++) out.U32(0);
    }
    U(out, i, "timeline_index");
    U(out, i, "timeline_running");
    F(out, i, "timeline_speed");
    F(out, i, "timeline_position");
    U(out, i, "timeline_loop");
    if (g_Version2) F(out, i, "layer");
    WriteVariables(out, i, 100000);
}

// ---- the call stack ----

void WriteLocals(DebugWriter& out, ZBObjectBase* locals, bool entries)
{
    if (!locals || !entries) {
        out.U32(0);
        return;
    }
    WriteVariables(out, locals, 0);
}

uint32_t IdOf(const CInstance* instance) { return instance ? uint32_t(instance->m_id) : 0; }

void WriteSelf(DebugWriter& out, const CInstance* instance)
{
    if (g_GCEnabled) {
        ScriptValue v{};
        v.kind = instance ? VALUE_OBJECT : VALUE_UNDEFINED;
        v.obj = const_cast<CInstance*>(instance);
        out.Value(v);
    } else {
        out.U32(IdOf(instance));
    }
}

void WriteArguments(DebugWriter& out, const ScriptValue* arguments, int32_t count)
{
    out.U32(uint32_t(arguments ? count : 0));
    if (arguments)
        for (int32_t a = 0; a < count; a++) out.Value(arguments[a]);
}

// The call frames of an entry, innermost first: each with the caller's state.
uint32_t WriteCallFrames(DebugWriter& out, const VMExecFrame* frame)
{
    uint32_t n = 0;
    const uint8_t* record = frame->callFrame;
    for (int32_t depth = 0; record && depth < 100; depth++) {
        VMCallFrame call;
        std::memcpy(&call, record, sizeof call);
        if (!call.buffer) break;
        out.Address(call.buffer->code);
        out.U32(uint32_t(call.returnPc));
        out.U32(IdOf(call.self));
        out.U32(IdOf(call.other));
        const ScriptValue* arguments = call.arguments < 0 ? nullptr
            : reinterpret_cast<const ScriptValue*>(VM_AtDistance(frame, uint32_t(call.arguments)));
        WriteArguments(out, arguments, int32_t(call.argumentCount));
        WriteLocals(out, call.locals, true);
        n++;
        record = call.callerFrame < 0 ? nullptr : VM_AtDistance(frame, uint32_t(call.callerFrame));
    }
    return n;
}

void WriteGlobals(DebugWriter& out, int32_t option)
{
    const int count = out.Reserve();
    uint32_t n = 0;
    if ((option & 8) && g_pGlobal) {
        ForEachSet(g_pGlobal, [&](int32_t slot, const ScriptValue& value) {
            out.S32(slot);
            if (g_Version2) {
                if (size_t(slot) >= g_globalNameSent.size()) g_globalNameSent.resize(size_t(slot) + 64, 0);
                if (!g_globalNameSent[size_t(slot)]) {
                    const char* name = NameOf(TARGET_GLOBAL, slot);
                    out.String(name);
                    DebugConsole->Output("Sending global name: varind:%d name:%s\n", slot, name ? name : "<null>");
                    g_globalNameSent[size_t(slot)] = 1;
                } else {
                    out.U32(0);
                }
            }
            out.Value(value);
            n++;
        });
    }
    out.Patch(count, n);
}

void WriteCounts(DebugWriter& out)
{
    for (int32_t n : {DS_CountLists(), DS_CountStacks(), DS_CountMaps(), DS_CountQueues(), DS_CountPriorities(),
                      DS_CountGrids()})
        out.U32(uint32_t(n));
}

void WriteRoomInstances(DebugWriter& out, int32_t option)
{
    const int count = out.Reserve();
    uint32_t n = 0;
    if ((option & 1) && Run_Room) {
        for (CInstance* i = Run_Room->m_active.head; i; i = i->m_roomNext) {
            out.U32(uint32_t(i->m_id));
            out.U32(uint32_t(i->m_objectIndex));
            n++;
        }
    }
    out.Patch(count, n);
}

// The render states 1-35, the draw colour and alpha byte, and the draw-event flag.
void WriteDrawingState(DebugWriter& out, int32_t option)
{
    if (!(option & 2)) {
        out.U32(0);
        return;
    }
    out.U32(38);
    for (int32_t id = 1; id <= 35; id++) out.U32(g_GPUState.GetRenderState(id));
    out.U32(Graphics_GetColour());
    out.U32(Graphics_GetAlphaByte());
    out.U32(g_DrawEventsEnabled ? 1 : 0);
}

void WriteSurfaces(DebugWriter& out, int32_t option)
{
    const int32_t count = (option & 4) ? Surface_Count() : 0;
    out.S32(count);
    if (count <= 0) {
        out.U32(0);
        return;
    }
    out.S32(g_ApplicationSurface);
    std::vector<int32_t> ids(static_cast<size_t>(count));
    const int32_t listed = Surface_Ids(ids.data(), count);
    out.U32(uint32_t(listed));
    for (int32_t k = 0; k < listed; k++) out.U32(uint32_t(ids[size_t(k)]));
}

void WriteCallStack(DebugWriter& out, int32_t option)
{
    out.U32(Debug_IsPaused() ? 1 : 0);
    if (!Debug_IsPaused()) {
        WriteGlobals(out, option);
        WriteCounts(out);
        WriteRoomInstances(out, option);
        return;
    }
    out.U32(Debug_MemoryFigure());
    out.U64(0);
    const VMExecFrame* frame = g_VMCurrentFrame;
    if (!frame) {
        out.U64(~uint64_t(0));
    } else {
        out.Address(frame->code);
        out.U32(uint32_t(frame->currentOffset));
        WriteSelf(out, frame->self);
        WriteSelf(out, frame->other);
        WriteLocals(out, frame->locals, option & 16);
        if ((option & 32) && frame->self) {
            out.U32(1);
            WriteInstance(out, frame->self);
        } else {
            out.U32(0);
        }
        if (!(option & 64)) {
            out.U32(0xFFFFFFFF);
        } else {
            WriteArguments(out, g_VMArguments, g_VMArgumentCount);
            const int records = out.Reserve();
            uint32_t n = WriteCallFrames(out, frame);
            for (const VMExecFrame* outer = frame->outer; outer; outer = outer->outer) {
                out.Address(outer->code);
                out.U32(uint32_t(outer->currentOffset));
                out.U32(IdOf(outer->self));
                out.U32(IdOf(outer->other));
                WriteArguments(out, outer->arguments, outer->argumentCount);
                WriteLocals(out, outer->locals, true);
                n += 1 + WriteCallFrames(out, outer);
            }
            out.Patch(records, n);
        }
    }
    WriteGlobals(out, option);
    out.String(Debug_TakeOutput().c_str());
    WriteCounts(out);
    WriteRoomInstances(out, option);
    WriteDrawingState(out, option);
    WriteSurfaces(out, option);
    out.String(Debug_PendingText().c_str());
}

// ---- data structures ----

void WriteStructure(DebugWriter& out, uint32_t kind, int32_t id, int32_t first)
{
    static const int32_t kTypes[] = {DS_TYPE_LIST, DS_TYPE_MAP, DS_TYPE_STACK, DS_TYPE_QUEUE, DS_TYPE_PRIORITY,
                                     DS_TYPE_GRID};
    void* structure = kind < 6 ? DS_SlotGet(DS_GetTable(kTypes[kind]), id) : nullptr;
    if (!structure) {
        out.U32(0xFFFFFFFF);
        return;
    }
    switch (kind) {
    case 0: {
        auto* list = static_cast<CDS_List*>(structure);
        const int32_t n = Window(out, list->GetCount(), first, kDsLimit, false);
        for (int32_t k = 0; k < n; k++) out.Value(*list->At(Start(first) + k));
        break;
    }
    case 1: {
        auto* map = static_cast<CDS_Map*>(structure);
        DS_Lock();
        const int32_t n = Window(out, map->GetCount(), first, kDsLimit, false);
        int32_t skipped = 0, sent = 0;
        map->ForEach([&](DSMapEntry* entry) {
            if (skipped++ < Start(first)) return true;
            if (sent >= n) return false;
            out.Value(entry->key);
            out.Value(entry->value);
            sent++;
            return true;
        });
        for (; sent < n; sent++)
            DebugConsole->Output("GetDSMap ERROR: mapSize=%d startIndex=%d count=%d\n", map->GetCount(), first, n);
        DS_Unlock();
        break;
    }
    case 2: {
        auto* stack = static_cast<CDS_Stack*>(structure);
        const int32_t n = Window(out, stack->GetCount(), first, kDsLimit, false);
        for (int32_t k = 0; k < n; k++) out.Value(*stack->FromTop(Start(first) + k));
        break;
    }
    case 3: {
        auto* queue = static_cast<CDS_Queue*>(structure);
        const int32_t n = Window(out, queue->GetSize(), first, kDsLimit, false);
        for (int32_t k = 0; k < n; k++) out.Value(*queue->FromHead(Start(first) + k));
        break;
    }
    case 4: {
        auto* priority = static_cast<CDS_Priority*>(structure);
        const int32_t n = Window(out, priority->GetCount(), first, kDsLimit, false);
        for (int32_t k = 0; k < n; k++) {
            out.Value(*priority->ValueAt(Start(first) + k));
            out.F64(ScriptValue_ToReal(priority->PriorityAt(Start(first) + k)));
        }
        break;
    }
    case 5: {
        auto* grid = static_cast<CDS_Grid*>(structure);
        const int32_t width = grid->GetWidth(), height = grid->GetHeight();
        out.U32(uint32_t(width));
        out.U32(uint32_t(height));
        int32_t columns, from;
        if (first >= 0) {
            columns = first < width ? 1 : 0;
            from = first;
        } else {
            columns = int64_t(width) * height <= 400 ? width : 0;
            from = 0;
        }
        out.U32(uint32_t(columns));
        for (int32_t c = 0; c < columns; c++)
            for (int32_t row = 0; row < height; row++) out.Value(*grid->Cell(from + c, row));
        break;
    }
    default: break;
    }
}

// The slot a set-value request names, or null when it is missing or out of range.
ScriptValue* StoredSlot(uint32_t kind, int32_t id, int32_t key, int32_t second)
{
    static const int32_t kTypes[] = {DS_TYPE_LIST, DS_TYPE_MAP, DS_TYPE_STACK, DS_TYPE_QUEUE, DS_TYPE_PRIORITY,
                                     DS_TYPE_GRID};
    void* structure = kind < 6 ? DS_SlotGet(DS_GetTable(kTypes[kind]), id) : nullptr;
    if (!structure) return nullptr;
    switch (kind) {
    case 0: {
        auto* list = static_cast<CDS_List*>(structure);
        return key >= 0 && key < list->GetCount() ? list->At(key) : nullptr;
    }
    case 1: {
        ScriptValue* slot = nullptr;
        int32_t at = 0;
        static_cast<CDS_Map*>(structure)->ForEach([&](DSMapEntry* entry) {
            if (at++ != key) return true;
            slot = &entry->value;
            return false;
        });
        return key >= 0 ? slot : nullptr;
    }
    case 2: {
        auto* stack = static_cast<CDS_Stack*>(structure);
        return key >= 0 && key < stack->GetCount() ? stack->FromTop(key) : nullptr;
    }
    case 3: {
        auto* queue = static_cast<CDS_Queue*>(structure);
        return key >= 0 && key < queue->GetSize() ? queue->FromHead(key) : nullptr;
    }
    case 4: {
        auto* priority = static_cast<CDS_Priority*>(structure);
        return key >= 0 && key < priority->GetCount() ? const_cast<ScriptValue*>(priority->ValueAt(key)) : nullptr;
    }
    case 5: {
        auto* grid = static_cast<CDS_Grid*>(structure);
        return grid->Contains(key, second) ? grid->Cell(key, second) : nullptr;
    }
    default: return nullptr;
    }
}

// ---- the sub-commands ----

void Status(DebugWriter& out, DebugReader& in)
{
    const uint32_t echo = in.U32();
    const int32_t flags = in.S32();
    Profiler_SetRecording(flags & 1);
    Debug_SetPacing(!(flags & 2));
    out.U32(Debug_IsPaused() ? 1 : 0);
    out.U32(echo);
    Debug_WriteFrameTimes(out);
    out.U32(Debug_MemoryFigure());
    out.U64(0);
    if (g_Version2) {
        std::vector<DebugMessage> messages = Debug_TakeMessages();
        out.U16(uint16_t(messages.size()));
        for (const DebugMessage& m : messages) {
            out.U16(uint16_t(m.category));
            out.String(m.text.c_str());
        }
    }
    out.String(Debug_TakeOutput().c_str());
    Profiler_WriteFrameData(out.Buffer());
}

void Objects(DebugWriter& out, DebugReader& in)
{
    const uint32_t n = in.Count(8);
    out.U32(n);
    for (uint32_t k = 0; k < n; k++) {
        const uint64_t address = in.U64();
        out.U64(address);
        auto* object = reinterpret_cast<ZBObjectBase*>(uintptr_t(address));
        if (!Debug_WasSent(object)) {
            out.U32(0);
            continue;
        }
        out.U32(1);
        const int count = out.Reserve();
        uint32_t properties = 0;
        JS_PropertyIterator it;
        JS_PropertyIteratorInit(&it, object, 0);
        ScriptValue name{};
        while (JS_PropertyIteratorNext(&it, &name)) {
            const char* text = ScriptValue_GetStringText(&name);
            ScriptValue value{};
            value.kind = VALUE_UNDEFINED;
            if (const ScriptValue* found = text ? object->FindProperty(text) : nullptr) value = *found;
            out.String(text);
            out.Value(value);
            properties++;
            ScriptValue_Release(&name);
        }
        JS_PropertyIteratorRelease(&it);
        out.Patch(count, properties);
    }
}

void Arrays(DebugWriter& out, DebugReader& in)
{
    const uint32_t n = in.Count(12);
    out.U32(n);
    for (uint32_t k = 0; k < n; k++) {
        const uint64_t address = in.U64();
        const int32_t first = in.S32();
        out.U64(address);
        auto* array = reinterpret_cast<CountedArray*>(uintptr_t(address));
        if (!Debug_WasSent(array)) {
            Window(out, 0, first, kRowLimit, true);
            continue;
        }
        const int32_t rows = Window(out, array->rowCount, first, kRowLimit, true);
        for (int32_t r = 0; r < rows; r++) {
            const ArrayRow& row = array->rows[Start(first) + r];
            out.U32(uint32_t(row.length));
            for (int32_t c = 0; c < row.length; c++) out.Value(row.items[c]);
        }
    }
}

void Buffers(DebugWriter& out, DebugReader& in)
{
    const uint32_t n = in.Count(8);
    out.U32(n);
    for (uint32_t k = 0; k < n; k++) {
        const int32_t id = in.S32();
        const uint32_t page = in.U32();
        out.U32(uint32_t(id));
        IBuffer* buffer = Buffer_Get(id);
        if (!buffer) {
            out.U32(0xFFFFFFFF);
            continue;
        }
        const int64_t size = buffer->m_size;
        int64_t offset = int64_t(page) * kPageSize;
        if (offset >= size) offset = size > 0 ? (size - 1) / kPageSize * kPageSize : 0;
        const int64_t length = std::min<int64_t>(kPageSize, size - offset);
        out.U32(uint32_t(size));
        out.U32(uint32_t(buffer->m_kind));
        out.U32(uint32_t(buffer->m_alignment));
        out.U32(uint32_t(buffer->m_position));
        out.U32(uint32_t(offset));
        out.U32(uint32_t(length));
        if (length > 0) out.Bytes(buffer->m_data + offset, size_t(length));
    }
}

void SetValue(DebugWriter& out, DebugReader& in)
{
    const uint32_t kind = in.U32();
    const int32_t id = in.S32();
    const int32_t key = in.S32();
    const int32_t second = in.S32();
    const uint32_t type = in.U32();
    ScriptValue value{};
    if (type == 1) ScriptValue_InitString(&value, in.String().c_str());
    else {
        value.kind = VALUE_REAL;
        value.real = in.F64();
    }
    ScriptValue* slot = in.Failed() ? nullptr : StoredSlot(kind, id, key, second);
    if (slot) {
        ScriptValue_Release(slot);
        *slot = value;
        // What the old value held may be gone.
        Debug_ForgetSent();
    } else {
        ScriptValue_Release(&value);
    }
    out.U32(slot ? 1 : 0);
}

// A tool can name one large texture many times over: past this many pixel bytes in one
// reply, an image answers as missing.
constexpr uint64_t kImageReplyLimit = 64u << 20;

// Each image's ids, size and pixels, or -1 for a missing image or read-back.
void Images(DebugWriter& out, DebugReader& in)
{
    const uint32_t n = in.Count(8);
    out.U32(n);
    uint64_t sent = 0;
    for (uint32_t k = 0; k < n; k++) {
        const int32_t id = in.S32();
        const bool page = in.U32() == 1;
        CD3DTexture* native = page ? Texture_GetNative(id) : nullptr;
        const int32_t width = page ? (native ? native->width : 0) : Surface_GetWidth(id);
        const int32_t height = page ? (native ? native->height : 0) : Surface_GetHeight(id);
        const uint64_t bytes = uint64_t(std::max(width, 0)) * uint64_t(std::max(height, 0)) * 4;
        uint8_t* pixels = nullptr;
        if (bytes && sent + bytes <= kImageReplyLimit)
            pixels = page ? D3DTexture_ReadPixels(native, 0, 0, width, height)
                          : Surface_ReadPixels(id, 0, 0, width, height);
        if (!pixels) {
            out.S32(-1);
            continue;
        }
        sent += bytes;
        out.S32(page ? id : Surface_GetTexture(id));
        out.S32(page ? -1 : id);
        out.U32(uint32_t(width));
        out.U32(uint32_t(height));
        out.U32(uint32_t(bytes));
        out.Bytes(pixels, size_t(bytes));
        Memory_Free(pixels);
    }
}

} // namespace

void Debug_ResetNamesSent() { g_globalNameSent.clear(); }

void DebugWriter::Value(const ScriptValue& value)
{
    U32(value.kind);
    switch (ScriptValue_Kind(&value)) {
    case VALUE_REAL:
    case VALUE_BOOL: F64(value.real); break;
    case VALUE_STRING: String(ScriptValue_GetStringText(&value)); break;
    case VALUE_ARRAY:
    case VALUE_OBJECT:
        Debug_RememberSent(value.ptr);
        Address(value.ptr);
        break;
    case VALUE_PTR: Address(value.ptr); break;
    case VALUE_INT32: S32(value.i32); break;
    case VALUE_INT64: U64(uint64_t(value.i64)); break;
    default: break;
    }
}

bool Debug_ReadCommand(int32_t subCommand, DebugWriter& out, DebugReader& in)
{
    switch (subCommand) {
    case 1: Status(out, in); return true;
    case 7: {
        const uint32_t n = in.Count(4);
        out.U32(n);
        for (uint32_t k = 0; k < n; k++) {
            const int32_t id = in.S32();
            out.U32(uint32_t(id));
            CInstance* instance = Instance_FindById(id);
            out.U32(instance ? 1 : 0);
            if (instance) WriteInstance(out, instance);
        }
        return true;
    }
    case 8: Objects(out, in); return true;
    case 10: {
        const uint32_t n = in.Count(8);
        out.U32(n);
        for (uint32_t k = 0; k < n; k++) {
            out.U32(in.U32());
            ScriptValue result{};
            result.kind = VALUE_UNDEFINED;
            Debug_EvaluatePacket(&result, in);
            out.Value(result);
            ScriptValue_Release(&result);
        }
        return true;
    }
    case 11: WriteCallStack(out, in.S32()); return true;
    case 12: Arrays(out, in); return true;
    case 13: {
        const uint32_t n = in.Count(12);
        out.U32(n);
        for (uint32_t k = 0; k < n; k++) {
            const uint32_t kind = in.U32();
            const int32_t id = in.S32();
            const int32_t first = in.S32();
            out.U32(kind);
            out.U32(uint32_t(id));
            out.U32(uint32_t(std::max(first, 0)));
            WriteStructure(out, kind, id, first);
        }
        return true;
    }
    case 15: out.U32(uint32_t(Debug_PickedInstance())); return true;
    case 16: Buffers(out, in); return true;
    case 17: SetValue(out, in); return true;
    case 18: Images(out, in); return true;
    default: DebugConsole->Output("Debug_ReadCommand: unknown command %d\n", subCommand); return false;
    }
}

// ---- the structure packets ----

void Debug_WriteGameStructure(DebugWriter& out)
{
    out.U32(kTagRev);
    out.U32(kLayoutVersion);
    out.U32(0); // the operating-system type the game's code sees

    out.U32(kTagCode);
    const int codes = out.Reserve();
    uint32_t written = 0;
    for (CCode* code = Code_ListHead(); code; code = code->m_next) {
        out.U32(uint32_t(code->m_index));
        out.String(code->m_name);
        const VMBuffer* buffer = code->m_code;
        if (code->m_startOffset == 0) {
            const uint32_t size = buffer && buffer->code ? buffer->size : 0;
            out.U32(size);
            if (size) out.Bytes(buffer->code, size);
            static const uint8_t kZeros[4] = {};
            out.Bytes(kZeros, (4 - size % 4) % 4);
        } else {
            out.U32(0);
        }
        written++;
    }
    out.Patch(codes, written);
    DebugConsole->Output("%d code buffers added (%d)\n", int32_t(written), out.Position());

    out.U32(kTagObjects);
    const int objects = out.Reserve();
    uint32_t objectCount = 0;
    for (int32_t index = 0; index < Object_Count(); index++) {
        CObjectLM* object = Object_Get(index);
        if (!object) continue;
        out.U32(uint32_t(object->m_index));
        out.U32(object->m_flags);
        out.U32(uint32_t(object->m_spriteIndex));
        out.U32(uint32_t(object->m_maskIndex));
        out.U32(uint32_t(object->m_depth));
        out.U32(uint32_t(object->m_parentIndex));
        out.String(object->m_name);
        for (int32_t type = 0; type < 15; type++) {
            const int events = out.Reserve();
            uint32_t eventCount = 0;
            int cursor = 0;
            while (const CEventMap::Entry* entry = object->m_events.Next(cursor)) {
                if (Event_KeyType(entry->key) != type || !entry->value) continue;
                CCode* code = entry->value->m_code;
                out.U32(uint32_t(Event_KeySubtype(entry->key)));
                out.U32(uint32_t(code ? code->m_index : -1));
                out.Address(code && code->m_code ? code->m_code->code : nullptr);
                out.String(code ? code->m_name : nullptr);
                eventCount++;
            }
            out.Patch(events, eventCount);
        }
        objectCount++;
    }
    out.Patch(objects, objectCount);

    out.U32(kTagScripts);
    const int scripts = out.Reserve();
    for (int32_t index = 0; index < g_ScriptCount; index++) {
        CScript* script = Script_GetByIndex(index);
        CCode* code = script ? script->GetCode() : nullptr;
        out.U32(uint32_t(code ? code->m_index : -1));
        if (code) {
            const uint8_t* address = code->m_code ? code->m_code->code : nullptr;
            out.Address(address);
            out.Address(address ? address + code->m_startOffset : nullptr);
        }
        out.String(script ? script->m_name : nullptr);
    }
    out.Patch(scripts, uint32_t(std::max(g_ScriptCount, 0)));

    out.U32(kTagNames);
    out.U32(uint32_t(Function_Count()));
    for (int32_t index = 0; index < Function_Count(); index++) {
        const char* name = nullptr;
        BuiltinFunction implementation = nullptr;
        int32_t argumentCount = 0;
        Function_GetByIndex(index, &name, &implementation, &argumentCount);
        out.String(name);
    }
    if (!g_Version2) {
        std::vector<const char*> names;
        for (int32_t index = 0; index < Variable_BuiltIn_Count(); index++)
            if (const char* name = Variable_BuiltIn_GetName(index)) names.push_back(name);
        out.U32(uint32_t(names.size()));
        for (const char* name : names) out.String(name);
    }
    const int globals = out.Reserve();
    uint32_t globalCount = 0;
    for (int32_t index = 0; index < Variable_GlobalCount() && index < 100000; index++) {
        const char* name = NameOf(TARGET_GLOBAL, index);
        if (!name) continue;
        out.S32(index);
        out.String(name);
        if (size_t(index) >= g_globalNameSent.size()) g_globalNameSent.resize(size_t(index) + 64, 0);
        g_globalNameSent[size_t(index)] = 1;
        globalCount++;
    }
    out.Patch(globals, globalCount);
    const int instanceNames = out.Reserve();
    uint32_t instanceCount = 0;
    for (int32_t index = 0; index < Variable_InstanceNameCount(); index++) {
        const char* name = NameOf(TARGET_SELF, index);
        if (!name) continue;
        out.S32(index + 100000);
        out.String(name);
        instanceCount++;
    }
    out.Patch(instanceNames, instanceCount);
    out.U32(uint32_t(Variable_LocalNameScriptCount()));
    for (int32_t index = 0; index < Variable_LocalNameScriptCount(); index++) {
        const VariableLocalNames script = Variable_LocalNamesAt(index);
        out.String(script.scriptName);
        out.U32(uint32_t(script.count));
        for (int32_t n = 0; n < script.count; n++) {
            out.S32(200000 + n);
            out.String(script.names[n]);
        }
    }
    if (!g_Version2) {
        out.Address(nullptr);
        out.U32(0);
    }

    out.U32(kTagCreation);
    out.U32(uint32_t(Room_GetCount()));
    uint32_t instanceName = 0;
    for (int32_t index = 0; index < Room_GetCount(); index++) {
        CRoom* room = Room_Get(index);
        out.String(room ? room->m_name.c_str() : nullptr);
        CCode* code = room ? room->m_code : nullptr;
        if (code) {
            out.U32(uint32_t(code->m_index));
            out.Address(code->m_code ? code->m_code->code : nullptr);
        } else {
            out.U32(0xFFFFFFFF);
        }
        const int count = out.Reserve();
        uint32_t withCode = 0;
        if (room && room->m_data) {
            for (const RoomInstanceRecord& record : room->m_data->instances) {
                CCode* creation = Code_GetByIndex(record.creationCode);
                const uint32_t nameIndex = instanceName++;
                if (!creation) continue;
                out.U32(uint32_t(creation->m_index));
                out.Address(creation->m_code ? creation->m_code->code : nullptr);
                out.String(DebugInfo_InstanceName(nameIndex));
                out.U32(uint32_t(record.id));
                withCode++;
            }
        }
        out.Patch(count, withCode);
    }

    out.U32(kTagTimelines);
    out.U32(uint32_t(std::max(Timeline_GetCount(), 0)));
    for (int32_t index = 0; index < Timeline_GetCount(); index++) {
        CTimeLine* timeline = Timeline_Get(index);
        out.String(Timeline_GetName(index));
        const int32_t moments = timeline ? timeline->GetMomentCount() : 0;
        out.U32(uint32_t(moments));
        for (int32_t m = 0; m < moments; m++) {
            const uintptr_t word = timeline->GetMomentEvent(m);
            CCode* code = word && !(word & 1) ? reinterpret_cast<CEvent*>(word)->m_code : nullptr;
            out.U32(uint32_t(timeline->GetMomentTime(m)));
            out.U32(uint32_t(code ? code->m_index : -1));
            out.Address(code && code->m_code ? code->m_code->code : nullptr);
        }
    }
}

void Debug_WriteExtendedStructure(DebugWriter& out)
{
    uint32_t length = 0;
    const uint8_t* bytes = DebugInfo_FileBytes(&length);
    if (bytes) out.Bytes(bytes, length);
    else out.U32(0);
}
