// The text forms of the data structures: a versioned stream of values in hexadecimal,
// the older value layouts that readers still accept, and the legacy textual map form.
#include "Files/Support/DataStructures.h"

#include "Files/Debug/Console.h"
#include "Files/Support/DS_Internal.h"
#include "Files/Support/Stream.h"
#include "Platform/MemoryManager.h"

#include <cstring>

namespace {
// Arrays nested deeper than this are written empty, and read only when empty: a hostile
// text must not exhaust the stack, nor an array that holds itself.
constexpr int32_t kMaxNesting = 64;

// The kinds that a zero payload makes a value: the previous layout keeps them so.
bool HoldsNothing(uint32_t kind)
{
    switch (kind) {
    case VALUE_REAL:
    case VALUE_PTR:
    case VALUE_UNDEFINED:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_NULL:
    case VALUE_BOOL: return true;
    default: return false;
    }
}

// Writes a kind word without marks, then a payload whose form depends on the kind. ReadValue must
// consume exactly the same fields, or every later value is misread.
void WriteValue(CStream* stream, const ScriptValue* value, int32_t depth)
{
    uint32_t kind = ScriptValue_Kind(value);
    stream->WriteInt32(int32_t(kind));
    switch (kind) {
    case VALUE_REAL:
    case VALUE_BOOL: stream->WriteReal(value->real); break;
    case VALUE_STRING: stream->WriteString(ScriptValue_GetStringPtr(value)); break;
    case VALUE_ARRAY: {
        const CountedArray* array = value->arr;
        // A missing array, or one at depth 64 or more, becomes a row count of 0, which the reader
        // accepts at any depth.
        if (!array || depth >= kMaxNesting) {
            stream->WriteInt32(0);
            break;
        }
        stream->WriteInt32(array->rowCount);
        for (int32_t r = 0; r < array->rowCount; r++) {
            const ArrayRow* row = &array->rows[r];
            stream->WriteInt32(row->length);
            for (int32_t i = 0; i < row->length; i++) WriteValue(stream, &row->items[i], depth + 1);
        }
        break;
    }
    case VALUE_PTR: stream->WriteInt64(int64_t(reinterpret_cast<intptr_t>(value->ptr))); break;
    case VALUE_UNDEFINED: break;
    case VALUE_INT32: stream->WriteInt32(value->i32); break;
    case VALUE_INT64: stream->WriteInt64(value->i64); break;
    // Only the kind word has been written by now. The reader likewise takes no payload for such a
    // kind and yields undefined, so the stream stays in step.
    default: DebugConsole->Output("Attempting to WriteValue for unsupported type %d\n", int(value->kind)); break;
    }
}

// A null result from the stream becomes an empty string. The buffer that ReadString hands over is
// freed here once the value has been made.
void MakeString(ScriptValue* value, CStream* stream)
{
    char* text = nullptr;
    stream->ReadString(&text);
    ScriptValue_InitString(value, text ? text : "");
    Memory_Free(text);
}

bool ReadArray(CStream* stream, ScriptValue* value, DS_Layout layout, int32_t depth);

// The value is raw storage on entry; on every exit it is releasable.
bool ReadValue(CStream* stream, ScriptValue* value, DS_Layout layout, int32_t depth)
{
    value->i64 = 0;
    value->flags = 0;
    // Marks are never part of a text: a stored text must not name structures to destroy.
    uint32_t kind = uint32_t(stream->ReadInt32());
    // A legacy value carries its kind, a real and a string, whichever of the two is used. The
    // unused field is still read to reach the next value, and anything that is not a string
    // becomes a real.
    if (layout == DS_LAYOUT_LEGACY) {
        double real = stream->ReadReal();
        value->kind = VALUE_REAL;
        if (kind == VALUE_STRING) MakeString(value, stream);
        else {
            char* text = nullptr;
            stream->ReadString(&text);
            Memory_Free(text);
            value->real = real;
        }
        return true;
    }
    // The stored kind loses its marks, but the switches test the word as read, so a marked kind
    // falls through to the default case.
    value->kind = kind & VALUE_KIND_MASK;
    switch (kind) {
    case VALUE_REAL: value->real = stream->ReadReal(); return true;
    case VALUE_STRING: MakeString(value, stream); return true;
    case VALUE_ARRAY: return ReadArray(stream, value, layout, depth);
    default: break;
    }
    // A text, an array or an object without its payload (a kind word with marks) is no
    // value, nor is a kind the runtime does not have.
    if (layout == DS_LAYOUT_PREVIOUS) {
        // The previous layout gives these kinds no payload, and the zeroed one is already valid.
        if (HoldsNothing(value->kind)) return true;
        value->kind = VALUE_UNDEFINED;
        return false;
    }
    switch (kind) {
    case VALUE_BOOL: value->real = stream->ReadReal(); return true;
    case VALUE_PTR:
        value->ptr = reinterpret_cast<void*>(uintptr_t(uint32_t(stream->ReadInt64())));
        return true;
    case VALUE_UNDEFINED: return true;
    case VALUE_INT32: value->i32 = stream->ReadInt32(); return true;
    case VALUE_INT64: value->i64 = stream->ReadInt64(); return true;
    default:
        DebugConsole->Output("Attempting to ReadValue for unsupported type %d\n", int(kind));
        value->kind = VALUE_UNDEFINED;
        return true;
    }
}

bool ReadArray(CStream* stream, ScriptValue* value, DS_Layout layout, int32_t depth)
{
    // The value stays undefined until a count is accepted, so an early failure leaves nothing to
    // free.
    value->kind = VALUE_UNDEFINED;
    int32_t rowCount;
    // Each row needs at least its 4-byte length, so a count of 100 is refused with under 400 bytes
    // left.
    if (!DS_ReadCount(stream, 4, &rowCount) || (depth >= kMaxNesting && rowCount > 0)) return false;
    CountedArray* array = CountedArray_New(value);
    value->arr = array;
    value->kind = VALUE_ARRAY;
    if (rowCount > 0) {
        array->rows = static_cast<ArrayRow*>(
            Memory_Alloc(uint32_t(rowCount) * uint32_t(sizeof(ArrayRow)), __FILE__, __LINE__, true));
        // The count is set only after the rows exist, so releasing the array at any later point
        // walks valid rows.
        array->rowCount = rowCount;
    }
    for (int32_t r = 0; r < rowCount; r++) {
        ArrayRow* row = &array->rows[r];
        int32_t length;
        // The row's length is checked against the bytes left before any storage is allocated for
        // it. On failure the array keeps the rows read so far, and the caller releases it.
        if (!DS_ReadCount(stream, DS_MinValueBytes(layout), &length)) return false;
        if (length > 0) {
            // Zeroed items are the number 0, so a failure part-way leaves it releasable.
            row->items = static_cast<ScriptValue*>(
                Memory_Alloc(uint32_t(length) * uint32_t(sizeof(ScriptValue)), __FILE__, __LINE__, true));
            row->length = length;
        }
        for (int32_t i = 0; i < length; i++)
            if (!ReadValue(stream, &row->items[i], layout, depth + 1)) return false;
    }
    return true;
}

// Reads `count` values into raw slots; false on hostile content (every slot releasable).
bool ReadValues(CStream* stream, ScriptValue* items, int64_t count, DS_Layout layout)
{
    for (int64_t i = 0; i < count; i++)
        if (!ReadValue(stream, &items[i], layout, 0)) return false;
    return true;
}

// The legacy flag comes from the caller and overrides what the version number says.
DS_Layout LayoutFor(bool legacy, bool previous)
{
    return legacy ? DS_LAYOUT_LEGACY : (previous ? DS_LAYOUT_PREVIOUS : DS_LAYOUT_CURRENT);
}

// Every text starts with its version word. The caller owns the stream and ends it with
// DS_CloseText.
CStream* BeginText(int32_t version)
{
    auto* stream = new CStream(0);
    stream->WriteInt32(version);
    return stream;
}
} // namespace

void DS_WriteValue(CStream* stream, const ScriptValue* value) { WriteValue(stream, value, 0); }

bool DS_ReadValue(CStream* stream, ScriptValue* value, DS_Layout layout)
{
    // ReadValue treats its target as raw storage, so the old content is released first; the target
    // must therefore hold a valid value on entry.
    ScriptValue_Release(value);
    if (ReadValue(stream, value, layout, 0)) return true;
    // A failed read may leave a partly filled array, which is dropped here.
    ScriptValue_SetUndefined(value);
    return false;
}

// The least space one value can take: a kind word alone, or in the legacy layout the kind, the
// real and the string field together.
int32_t DS_MinValueBytes(int32_t layout) { return layout == DS_LAYOUT_LEGACY ? 16 : 4; }

// Ties a count to the bytes still unread, so a short text cannot ask for a huge allocation. With
// 100 bytes left and a minimum of 4, 25 passes and 26 fails. The minimum must not be 0, and the
// output is untouched on failure.
bool DS_ReadCount(CStream* stream, int32_t minimum, int32_t* count)
{
    int32_t n = stream->ReadInt32();
    if (n < 0 || int64_t(n) > stream->Remaining() / minimum) return false;
    *count = n;
    return true;
}

CStream* DS_OpenText(const char* text, int32_t written, bool* previous)
{
    if (!text) return nullptr;
    auto* stream = new CStream(0);
    stream->FromHex(text);
    int32_t version = stream->ReadInt32();
    // The current version and the one just before it are accepted: for 302, also 301.
    if (version != written && version != written - 1) {
        CStream::Free(stream);
        return nullptr;
    }
    *previous = version == written - 1;
    // The caller now owns the stream and must free it on every path.
    return stream;
}

char* DS_CloseText(CStream* stream)
{
    char* text = stream->ToHex();
    CStream::Free(stream);
    if (!text) {
        // When there is no text, one zeroed byte stands in as an empty string, so callers receive
        // a buffer that they own either way.
        text = static_cast<char*>(Memory_Alloc(1, __FILE__, __LINE__, true));
    }
    return text;
}

// ---- lists, stacks, queues, priority queues ----

// Lists and stacks share one text layout {count, values} under their own type numbers.
struct DS_SequenceText {
    // Stores only the items in use; spare capacity is not part of the text.
    template <typename Sequence>
    static char* Write(const Sequence& sequence, int32_t type)
    {
        CStream* stream = BeginText(type);
        stream->WriteInt32(sequence.m_count);
        for (int32_t i = 0; i < sequence.m_count; i++) DS_WriteValue(stream, &sequence.m_items[i]);
        return DS_CloseText(stream);
    }

    // Builds the new content in a local object and swaps it in only when all of it was read. A
    // failure leaves the target unchanged, and after success the old items go with the local's
    // destructor.
    template <typename Sequence>
    static bool Read(Sequence* sequence, const char* text, bool legacy, int32_t type)
    {
        bool previous;
        CStream* stream = DS_OpenText(text, type, &previous);
        if (!stream) return false;
        DS_Layout layout = LayoutFor(legacy, previous);
        Sequence read;
        int32_t count;
        bool ok = DS_ReadCount(stream, DS_MinValueBytes(layout), &count);
        if (ok && count > 0) {
            DS_GrowValues(&read.m_items, count);
            // Count and capacity are set before the values are read, so after a failure the
            // destructor still releases every slot.
            read.m_count = read.m_capacity = count;
            ok = ReadValues(stream, read.m_items, count, layout);
        }
        CStream::Free(stream);
        if (!ok) return false;
        sequence->Swap(&read);
        return true;
    }
};

char* CDS_List::Write() const { return DS_SequenceText::Write(*this, 302); }
bool CDS_List::Read(const char* text, bool legacy) { return DS_SequenceText::Read(this, text, legacy, 302); }
char* CDS_Stack::Write() const { return DS_SequenceText::Write(*this, 102); }
bool CDS_Stack::Read(const char* text, bool legacy) { return DS_SequenceText::Read(this, text, legacy, 102); }

// Writes the raw storage, consumed slots included, so that head and tail keep their meaning as
// indexes when the text is read back.
char* CDS_Queue::Write() const
{
    CStream* stream = BeginText(202);
    stream->WriteInt32(m_tail);
    stream->WriteInt32(m_head);
    stream->WriteInt32(m_capacity);
    for (int32_t i = 0; i < m_capacity; i++) DS_WriteValue(stream, &m_items[i]);
    return DS_CloseText(stream);
}

bool CDS_Queue::Read(const char* text, bool legacy)
{
    bool previous;
    CStream* stream = DS_OpenText(text, 202, &previous);
    if (!stream) return false;
    DS_Layout layout = LayoutFor(legacy, previous);
    CDS_Queue read;
    int32_t tail = stream->ReadInt32();
    int32_t head = stream->ReadInt32();
    int32_t capacity;
    // Head and tail must lie inside the storage the text provides.
    bool ok = DS_ReadCount(stream, DS_MinValueBytes(layout), &capacity) && head >= 0 && head <= tail &&
              tail <= capacity;
    if (ok && capacity > 0) {
        DS_GrowValues(&read.m_items, capacity);
        // The destructor releases by capacity, so this must be set before the read can fail. Head
        // and tail are filled in only after success.
        read.m_capacity = capacity;
        ok = ReadValues(stream, read.m_items, capacity, layout);
    }
    CStream::Free(stream);
    if (!ok) return false;
    read.m_tail = tail;
    read.m_head = head;
    Swap(&read);
    return true;
}

char* CDS_Priority::Write() const
{
    CStream* stream = BeginText(502);
    stream->WriteInt32(m_count);
    // All priorities come first, then all values; Read depends on this order.
    for (int32_t i = 0; i < m_count; i++) DS_WriteValue(stream, &m_priorities[i]);
    for (int32_t i = 0; i < m_count; i++) DS_WriteValue(stream, &m_values[i]);
    return DS_CloseText(stream);
}

bool CDS_Priority::Read(const char* text, bool legacy)
{
    bool previous;
    CStream* stream = DS_OpenText(text, 502, &previous);
    if (!stream) return false;
    DS_Layout layout = LayoutFor(legacy, previous);
    CDS_Priority read;
    int32_t count;
    // Each entry needs two values, so 100 bytes in the current layout allow at most 12 entries.
    bool ok = DS_ReadCount(stream, 2 * DS_MinValueBytes(layout), &count);
    if (ok && count > 0) {
        DS_GrowValues(&read.m_values, count);
        DS_GrowValues(&read.m_priorities, count);
        read.m_count = read.m_valueCapacity = read.m_priorityCapacity = count;
        ok = ReadValues(stream, read.m_priorities, count, layout) && ReadValues(stream, read.m_values, count, layout);
    }
    CStream::Free(stream);
    if (!ok) return false;
    Swap(&read);
    return true;
}

// ---- grids ----

char* CDS_Grid::Write() const
{
    CStream* stream = BeginText(602);
    stream->WriteInt32(m_width);
    stream->WriteInt32(m_height);
    // A grid may be 0 cells high and very wide: only a grid with cells has columns to walk.
    int32_t columns = m_height > 0 ? m_width : 0;
    // Cells go out column by column, although memory is laid out row by row: in a grid 3 wide,
    // cell (1, 2) is at index 1 + 2 * 3 = 7.
    for (int32_t x = 0; x < columns; x++)
        for (int32_t y = 0; y < m_height; y++) DS_WriteValue(stream, &m_cells[x + y * m_width]);
    return DS_CloseText(stream);
}

bool CDS_Grid::Read(const char* text, bool legacy)
{
    bool previous;
    CStream* stream = DS_OpenText(text, 602, &previous);
    if (!stream) return false;
    DS_Layout layout = LayoutFor(legacy, previous);
    int32_t width = stream->ReadInt32();
    int32_t height = stream->ReadInt32();
    // The product is taken in 64 bits, where two 32-bit sizes cannot overflow. The signs are
    // tested as well, because two negative sizes would give a positive product.
    int64_t cells = int64_t(width) * height;
    bool ok = width >= 0 && height >= 0 && cells <= stream->Remaining() / DS_MinValueBytes(layout);
    CDS_Grid read(0, 0);
    if (ok) {
        read.Reset(width, height);
        int32_t columns = read.m_height > 0 ? read.m_width : 0;
        // Both loops test ok, so one bad cell ends the whole read. The order must match Write,
        // with x outside and y inside.
        for (int32_t x = 0; ok && x < columns; x++)
            for (int32_t y = 0; ok && y < read.m_height; y++) {
                ScriptValue* cell = read.Cell(x, y);
                ok = ReadValue(stream, cell, layout, 0);
            }
    }
    CStream::Free(stream);
    if (!ok) return false;
    Swap(&read);
    return true;
}

// ---- maps ----

char* CDS_Map::Write() const
{
    CStream* stream = BeginText(402);
    // The count must equal the number of pairs that ForEach delivers, since Read relies on it to
    // know when to stop.
    stream->WriteInt32(GetCount());
    ForEach([stream](DSMapEntry* entry) {
        DS_WriteValue(stream, &entry->key);
        DS_WriteValue(stream, &entry->value);
        return true;
    });
    return DS_CloseText(stream);
}

bool CDS_Map::Read(const char* text, bool legacy)
{
    (void)legacy;
    // Unlike the other readers, this one empties the target first, so a text that cannot be read
    // leaves an empty map and not the old content.
    Clear();
    if (!text || !text[0] || !text[1]) return false;
    // A legacy record starts with one digit and a colon, while the hexadecimal form has a digit in
    // second place, so this one character tells them apart.
    if (text[1] == ':') return ReadLegacy(text);
    bool previous;
    CStream* stream = DS_OpenText(text, 402, &previous);
    if (!stream) return false;
    int32_t count;
    // A pair takes at least 8 bytes, one 4-byte kind word each for key and value.
    bool ok = DS_ReadCount(stream, 8, &count);
    for (int32_t i = 0; ok && i < count; i++) {
        // Both start zeroed, so both can be released even when reading the key fails and the value
        // is never reached.
        ScriptValue key{}, value{};
        ok = ReadValue(stream, &key, DS_LAYOUT_CURRENT, 0) && ReadValue(stream, &value, DS_LAYOUT_CURRENT, 0);
        // When a key appears twice in the text, the first pair wins.
        if (ok) Add(&key, &value);
        ScriptValue_Release(&key);
        ScriptValue_Release(&value);
    }
    CStream::Free(stream);
    if (!ok) Clear();
    return ok;
}

namespace {
// Accepts digits and upper-case A to F only; lower-case letters give -1 and make the field fail.
int Nibble(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EndsField(char c) { return c == ':' || c == ',' || c == 0; }
} // namespace

// One real field: up to 16 digits fill the double from its most significant byte down;
// further digits are ignored. The cursor is left on the character that ended the field.
bool DS_ReadLegacyReal(const char** cursor, double* out)
{
    uint64_t bits = 0;
    int32_t digits = 0;
    const char* p = *cursor;
    for (; !EndsField(*p); p++) {
        int n = Nibble(*p);
        if (n < 0) return false;
        // The first digit fills the top four bits, so trailing zeros may be left out: "3FF" gives
        // 0x3FF0000000000000, which is 1.0, and "4" gives 2.0. An empty field is 0.
        if (digits < 16) bits |= uint64_t(n) << (60 - 4 * digits);
        digits++;
    }
    *cursor = p;
    std::memcpy(out, &bits, sizeof bits);
    return true;
}

// One string field: two digits per byte; a last unpaired digit is ignored.
bool DS_ReadLegacyString(const char** cursor, ScriptValue* out)
{
    const char* p = *cursor;
    // The first pass checks every character and finds the end, so nothing is allocated for a bad
    // field and the cursor stays where it was.
    while (!EndsField(*p)) {
        if (Nibble(*p) < 0) return false;
        p++;
    }
    size_t bytes = size_t(p - *cursor) / 2;
    char* text = static_cast<char*>(Memory_Alloc(uint32_t(bytes + 1), __FILE__, __LINE__, true));
    // The high digit comes first: "41" becomes 0x41, the letter A, and "414" gives the same
    // because its last digit has no partner. The zeroed extra byte ends the text.
    for (size_t i = 0; i < bytes; i++) text[i] = char(Nibble((*cursor)[2 * i]) << 4 | Nibble((*cursor)[2 * i + 1]));
    ScriptValue_InitString(out, text);
    Memory_Free(text);
    *cursor = p;
    return true;
}

namespace {
bool ReadLegacyField(const char** cursor, bool isString, ScriptValue* out)
{
    // The target becomes the real 0 first, so it can be released even if the field turns out to be
    // bad.
    out->i64 = 0;
    out->flags = 0;
    out->kind = VALUE_REAL;
    if (isString) return DS_ReadLegacyString(cursor, out);
    return DS_ReadLegacyReal(cursor, &out->real);
}
} // namespace

// Reads records of the form type:key:value, with a separator between them. In "1:41:3FF", type 1
// marks the key as a string, so the pair is "A" and 1.0.
bool CDS_Map::ReadLegacy(const char* text)
{
    const char* p = text;
    bool ok = true;
    while (ok && *p) {
        int type = *p - '0';
        ok = type >= 0 && type <= 9 && p[1] == ':';
        if (!ok) break;
        p += 2;
        ScriptValue key{}, value{};
        // Bit 1 of the type makes the key a string and bit 2 the value: 0 is real and real, 3 is
        // string and string. Higher bits up to type 9 pass the check but change nothing.
        ok = ReadLegacyField(&p, (type & 1) != 0, &key) && *p == ':';
        if (ok) {
            p++;
            ok = ReadLegacyField(&p, (type & 2) != 0, &value);
        }
        // Repeated keys are all stored, and later lookups return the first.
        if (ok) AppendUnchecked(&key, &value);
        ScriptValue_Release(&key);
        ScriptValue_Release(&value);
        // A value may end at the end of the text, where there is no separator to skip; stepping on
        // would pass the terminator.
        if (ok && *p) p++; // the record's separator
    }
    // A bad record discards the earlier ones too, so the caller gets the whole map or an empty
    // one.
    if (!ok) Clear();
    return ok;
}
