// Memory files over buffers.
#include "Files/IO/Win32/LoadSaveFile.h"

#include "Files/Buffer/Buffer.h"
#include "Files/IO/Win32/SaveArea.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {
// The new file owns the buffer from here on; LoadSave_FClose deletes both.
LoadSaveFile* NewFile(IBuffer* data)
{
    auto* file = new LoadSaveFile;
    file->data = data;
    return file;
}
} // namespace

LoadSaveFile* LoadSave_FOpenBytes(const void* bytes, size_t size)
{
    // Buffer sizes are int, so the limit is checked before the casts below.
    if (size > size_t(BUFFER_MAX_SIZE)) return nullptr;
    auto* data = new Buffer_Standard(int(size), buffer_grow, 1);
    if (size) std::memcpy(data->m_data, bytes, size);
    // The bytes were copied straight into the block, so the used size has to be set by hand;
    // closing stores the used bytes.
    data->m_usedSize = int(size);
    return NewFile(data);
}

LoadSaveFile* LoadSave_FOpen(const char* name, const char* mode)
{
    if (!name || !mode) return nullptr;
    bool reads = std::strchr(mode, 'r') || std::strchr(mode, 'a');
    bool writes = std::strchr(mode, 'w') || std::strchr(mode, 'a') || std::strchr(mode, '+');
    bool text = std::strchr(mode, 't') != nullptr;
    LoadSaveFile* file = nullptr;
    if (reads) {
        std::string bytes;
        // The bundle is asked first, so its file hides one of the same name in the save area.
        if (File_LoadFromBundle(name, bytes) || File_LoadFromSaveArea(name, bytes)) {
            file = LoadSave_FOpenBytes(bytes.data(), bytes.size());
            // Only the position moves past the mark; the three bytes stay in the buffer, and
            // seeking to 0 reaches them again.
            if (file && text && bytes.size() >= 3 && !std::memcmp(bytes.data(), "\xEF\xBB\xBF", 3))
                file->data->m_position = 3;
        }
    }
    if (writes) {
        // A writing mode never fails for want of a file: "a" or "r+" on a missing name starts with
        // an empty buffer, as "w" does.
        if (!file) file = NewFile(new Buffer_Standard());
        else if (std::strchr(mode, 'a')) file->data->m_position = file->data->m_size;
        file->fileName = name;
        file->write = true;
    }
    if (file) file->text = text;
    return file;
}

bool LoadSave_FClose(LoadSaveFile* file)
{
    if (!file) return false;
    bool stored = true;
    // Storing needs the buffer, so it comes before the deletes. Both objects are freed even when
    // it fails, and the file must not be used again. A file that has nothing to store reports
    // true.
    if (file->write && !file->fileName.empty()) stored = file->data->SaveToFile(file->fileName.c_str(), 0, -1);
    delete file->data;
    delete file;
    return stored;
}

int LoadSave_FGetc(LoadSaveFile* file)
{
    IBuffer* data = file->data;
    int at = data->m_position;
    // The position stops at INT32_MAX, since one more step would overflow.
    if (at < INT32_MAX) data->m_position++;
    // A stored byte of 255 looks the same as the end; LoadSave_FEof called beforehand tells them
    // apart.
    return at >= 0 && at < data->m_size ? data->m_data[at] : 255;
}

int LoadSave_FPuts(LoadSaveFile* file, const char* text)
{
    if (!text || !*text) return 0;
    std::string out;
    for (const char* p = text; *p; p++) {
        // "a\nb" goes out as "a\r\nb", 4 bytes, and "a\r\nb" goes out unchanged. Testing p == text
        // first keeps p[-1] inside the text.
        if (*p == '\n' && (p == text || p[-1] != '\r')) out += '\r';
        out += *p;
    }
    return file->data->WriteBlock(out.data(), 1, int(out.size()));
}

int LoadSave_FRead(void* destination, int elementSize, int count, LoadSaveFile* file)
{
    return file->data->ReadBlock(destination, elementSize, count);
}

int LoadSave_FWrite(const void* source, int elementSize, int count, LoadSaveFile* file)
{
    return file->data->WriteBlock(source, elementSize, count);
}

int LoadSave_FSeek(LoadSaveFile* file, int offset, int origin)
{
    switch (origin) {
    case 0: return file->data->Seek(buffer_seek_start, offset);
    case 1: return file->data->Seek(buffer_seek_relative, offset);
    case 2: return file->data->Seek(buffer_seek_end, offset);
    default: return file->data->m_position;
    }
}

int LoadSave_FTell(LoadSaveFile* file) { return file->data->m_position; }

bool LoadSave_FEof(LoadSaveFile* file) { return file->data->m_position >= file->data->m_size; }

// The end of the file counts as a line end, which also keeps the read below inside the buffer.
// Nothing is consumed.
bool LoadSave_FIsEoln(LoadSaveFile* file)
{
    if (LoadSave_FEof(file)) return true;
    uint8_t byte = file->data->m_data[file->data->m_position];
    return byte == '\r' || byte == '\n';
}

int LoadSave_FReadReal(LoadSaveFile* file, double* out)
{
    IBuffer* data = file->data;
    *out = 0;
    // A negative position starts at 0; one past the end gives an empty token and so no number.
    int at = std::max(data->m_position, 0);
    while (at < data->m_size && std::isspace(data->m_data[at])) at++;
    // The white space stays skipped even when no number follows.
    data->m_position = at;
    // The number ends at white space at the latest; only that much is handed to strtod.
    int end = at;
    while (end < data->m_size && data->m_data[end] && !std::isspace(data->m_data[end])) end++;
    // strtod needs a terminating zero, which the buffer need not have, so the token is copied.
    std::string token(reinterpret_cast<const char*>(data->m_data) + at, size_t(end - at));
    char* stop = nullptr;
    double value = std::strtod(token.c_str(), &stop);
    int consumed = int(stop - token.c_str());
    if (consumed == 0) return 0;
    *out = value;
    // Only what strtod accepted is consumed. With "  12.5;" at position 0, the token "12.5;"
    // starts at 2, 4 characters are used, the position becomes 6 and 4 is returned, without the
    // skipped blanks.
    data->m_position = at + consumed;
    return consumed;
}
