// Typed writes and reads of saved-game records.
#include "Files/Buffer/SavedRecord.h"

#include "Files/Buffer/Buffer.h"
#include "Files/Code/Value.h"
#include "Platform/MemoryManager.h"

void SavedRecordWriter::Put(int type, double value)
{
    ScriptValue_SetReal(&buffer->m_scratch, value);
    buffer->Write(type, &buffer->m_scratch);
}

void SavedRecordWriter::S32(int32_t value) { Put(buffer_s32, value); }
void SavedRecordWriter::U32(uint32_t value) { Put(buffer_u32, value); }
void SavedRecordWriter::F32(float value) { Put(buffer_f32, value); }
void SavedRecordWriter::Text(const char* text) { buffer->WriteString(text ? text : ""); }
void SavedRecordWriter::Done() { ScriptValue_SetReal(&buffer->m_scratch, 0.0); }

double SavedRecordReader::Number(int type)
{
    ScriptValue* scratch = &buffer->m_scratch;
    if (!good || buffer->Read(type, scratch) != 0) {
        good = false;
        return 0;
    }
    switch (ScriptValue_Kind(scratch)) {
    case VALUE_INT32: return scratch->i32;
    case VALUE_INT64: return double(scratch->i64);
    case VALUE_REAL: return scratch->real;
    default: good = false; return 0;
    }
}

int32_t SavedRecordReader::S32() { return int32_t(Number(buffer_s32)); }
uint32_t SavedRecordReader::U32() { return uint32_t(int64_t(Number(buffer_u32))); }
float SavedRecordReader::F32() { return float(Number(buffer_f32)); }

std::string SavedRecordReader::Text()
{
    char* text = good ? buffer->ReadString() : nullptr;
    good = good && text;
    std::string copy = text ? text : "";
    Memory_Free(text);
    return copy;
}

int64_t SavedRecordReader::BytesLeft() const { return int64_t(buffer->m_size) - int64_t(buffer->m_position); }

int32_t SavedRecordReader::Count(int64_t recordBytes)
{
    const int32_t n = S32();
    if (good && (n < 0 || int64_t(n) * recordBytes > BytesLeft()))
        good = false;
    return good ? n : 0;
}
