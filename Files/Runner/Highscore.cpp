// The high-score table and its file "hiscore.dat": the magic "HISC", the file's length,
// then ten entries of a name (length, bytes padded to four with 0xF0) and a score.
#include "Files/Runner/Highscore.h"

#include "Files/IO/Win32/SaveArea.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {
constexpr char kFileName[] = "hiscore.dat";
constexpr char kDefaultName[] = "<nobody>";
constexpr uint32_t kMagic = 0x43534948; // "HISC"
constexpr uint32_t kLongestName = 256;

struct Entry {
    std::optional<std::string> name;
    int32_t score = 0;
};

Entry g_table[HIGHSCORE_PLACES];
bool g_changed = false;

uint32_t ReadU32(const uint8_t* at)
{
    uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

void AppendU32(std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t bytes[4];
    std::memcpy(bytes, &value, 4);
    out.insert(out.end(), bytes, bytes + 4);
}

// The name as the table keeps it: no longer than the reader takes, cut before a character
// whose bytes would not all fit.
std::string TableName(const char* name)
{
    std::string kept = name ? name : "";
    if (kept.size() <= kLongestName) return kept;
    size_t end = kLongestName;
    while (end > 0 && (static_cast<unsigned char>(kept[end]) & 0xC0) == 0x80) end--;
    kept.resize(end);
    return kept;
}

const Entry* Place(int32_t place)
{
    return place >= 1 && place <= HIGHSCORE_PLACES ? &g_table[place - 1] : nullptr;
}

std::string SavePath()
{
    char path[2048];
    File_ResolveSavePath(path, sizeof path, kFileName);
    return path;
}
} // namespace

void Highscore_Clear()
{
    for (Entry& e : g_table) e = Entry{kDefaultName, 0};
}

void Highscore_Add(const char* name, int32_t score)
{
    int32_t at = 0;
    while (at < HIGHSCORE_PLACES && g_table[at].score >= score) at++;
    if (at == HIGHSCORE_PLACES) return;
    for (int32_t i = HIGHSCORE_PLACES - 1; i > at; i--) g_table[i] = std::move(g_table[i - 1]);
    g_table[at] = Entry{TableName(name), score};
    g_changed = true;
}

const char* Highscore_GetName(int32_t place)
{
    const Entry* e = Place(place);
    return e && e->name ? e->name->c_str() : "";
}

int32_t Highscore_GetValue(int32_t place)
{
    const Entry* e = Place(place);
    return e ? e->score : 0;
}

bool Highscore_Changed() { return g_changed; }

void Highscore_Init() { Highscore_Load(SavePath().c_str()); }

void Highscore_Parse(const uint8_t* data, size_t size)
{
    g_changed = false;
    if (size < 8 || ReadU32(data) != kMagic || ReadU32(data + 4) > size) return;
    // Every read stays inside the file: entries that would run past its end refuse it.
    Entry read[HIGHSCORE_PLACES];
    int32_t count = 0;
    size_t at = 8;
    for (; count < HIGHSCORE_PLACES; count++) {
        if (size - at < 4) return;
        const uint32_t length = ReadU32(data + at);
        if (length > kLongestName) break;
        const size_t padded = (size_t(length) + 3) & ~size_t(3);
        if (size - at - 4 < padded + 4) return;
        if (length > 0) read[count].name = std::string(reinterpret_cast<const char*>(data + at + 4), length);
        read[count].score = int32_t(ReadU32(data + at + 4 + padded));
        at += 4 + padded + 4;
    }
    // An over-long name ends the reading: that place and the later ones keep their values.
    for (int32_t i = 0; i < count; i++) g_table[i] = std::move(read[i]);
}

void Highscore_Load(const char* path)
{
    std::string bytes;
    if (!path || !LoadSave_ReadWholeFile(path, bytes)) {
        g_changed = false;
        return;
    }
    Highscore_Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

bool Highscore_Save(const char* path)
{
    std::vector<uint8_t> out;
    AppendU32(out, kMagic);
    AppendU32(out, 0);
    for (const Entry& e : g_table) {
        const std::string name = e.name.value_or("");
        AppendU32(out, uint32_t(name.size()));
        out.insert(out.end(), name.begin(), name.end());
        while (out.size() % 4) out.push_back(0xF0);
        AppendU32(out, uint32_t(e.score));
    }
    const uint32_t length = uint32_t(out.size());
    std::memcpy(out.data() + 4, &length, 4);
    if (!File_WriteWhole(path, out.data(), out.size())) return false;
    g_changed = false;
    return true;
}

void Highscore_SaveIfChanged()
{
    if (g_changed && !Highscore_Save(SavePath().c_str())) File_ReportFailedSave(kFileName);
}
