// INI parsing and writing. The parse rules and the written text are the game's save
// format; only texts that would change the file's structure are written in a safe form.
#include "Files/Base/IniFile.h"

#include "Files/Debug/Console.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// Every live INI file, for the flush at game end. Main thread only.
std::vector<CIniFile*>& OpenFiles()
{
    static std::vector<CIniFile*> files;
    return files;
}

// A scan for a set of up to four characters, many bytes at a time: the game's language
// file is read and written out in full.
class Stops {
public:
    constexpr explicit Stops(std::string_view chars)
    {
        if (chars.empty() || chars.size() > 4) throw "a set of stops has one to four characters";
        for (char c : chars) m_at[static_cast<unsigned char>(c)] = true;
        for (size_t i = 0; i < 4; i++) m_chars[i] = static_cast<uint8_t>(chars[i < chars.size() ? i : 0]);
    }

    // The first stop in [from, end), or end.
    const char* First(const char* from, const char* end) const
    {
        for (; end - from >= 16; from += 16)
            if (const char* hit = FirstInBlock<Block16>(from)) return hit;
        if (end - from >= 8) {
            if (const char* hit = FirstInBlock<Block8>(from)) return hit;
            from += 8;
        }
        while (from < end && !m_at[static_cast<unsigned char>(*from)]) from++;
        return from;
    }

private:
    using Block16 = uint8_t __attribute__((vector_size(16)));
    using Block8 = uint8_t __attribute__((vector_size(8)));

    // The first stop among the block's bytes at `from`, or null.
    template <typename Block>
    const char* FirstInBlock(const char* from) const
    {
        static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "a hit's place is read from the low bytes up");
        constexpr size_t size = sizeof(Block);
        Block block;
        std::memcpy(&block, from, size);
        const auto hits = (block == m_chars[0]) | (block == m_chars[1]) | (block == m_chars[2]) | (block == m_chars[3]);
        uint64_t words[size / 8];
        std::memcpy(words, &hits, size);
        for (size_t word = 0; word < size / 8; word++)
            if (words[word]) return from + word * 8 + size_t(__builtin_ctzll(words[word])) / 8;
        return nullptr;
    }

    bool m_at[256] = {};
    uint8_t m_chars[4] = {};
};
constexpr Stops kSectionNameStops("]"), kKeyNameStops("=\r\n"), kDoubleQuotedStops("\"\r\n"),
    kSingleQuotedStops("'\r\n"), kLineEndStops("\r\n"), kUnquotedValueStops("\r\n#;");

size_t CutAt(const std::string& text, const Stops& stops)
{
    return size_t(stops.First(text.data(), text.data() + text.size()) - text.data());
}

// How a text is written so that it reads back as one name or one value and can never
// start another line. Ordinary texts are written as they stand.

// A section name runs to the next "]" (line breaks included).
size_t SectionNameLength(const std::string& name) { return CutAt(name, kSectionNameStops); }

// A key name runs to the "=" and must stay on its line; a name that would start with
// "[" or a comment character reads back as something else and is not written at all.
size_t KeyNameLength(const std::string& name, bool* writable)
{
    size_t length = CutAt(name, kKeyNameStops);
    size_t first = 0;
    while (first < length && (name[first] == ' ' || name[first] == '\t')) first++;
    *writable = first == length || (name[first] != '[' && name[first] != '#' && name[first] != ';');
    return length;
}

// A value is quoted and runs to the closing quote or the line end. Double quotes as a
// rule; single quotes keep a value that holds double quotes (but no single one) whole.
// Gives how much of the value is written, and its quote in `quote`.
size_t ValueLength(const std::string& value, char* quote)
{
    // Most values hold neither quote nor line break, which one scan tells.
    static constexpr Stops kQuotesAndLineEnds("\"'\r\n");
    *quote = '"';
    if (CutAt(value, kQuotesAndLineEnds) == value.size()) return value.size();
    if (value.find('"') != std::string::npos && value.find('\'') == std::string::npos) *quote = '\'';
    return CutAt(value, *quote == '"' ? kDoubleQuotedStops : kSingleQuotedStops);
}

std::string BuildIniText(const std::vector<IniSection>& sections);

// The parse, over the text's bytes with no copy of them. Lines end at "\n"; a comment
// ends at "\r", "\n" or "\r\n" and ends its line too.
struct IniCursor {
    const char* at;
    const char* end;
    bool holdsZero; // whether any text must be cut at a 0 byte

    // Texts are C strings: whatever a file holds after a 0 byte is not part of a name.
    void Assign(std::string& text, const char* begin, size_t length) const
    {
        if (holdsZero) {
            if (const void* zero = std::memchr(begin, 0, length)) length = size_t(static_cast<const char*>(zero) - begin);
        }
        text.append(begin, length); // the text is new: no overlap to mind
    }

    // About how many keys the section starting here holds, to make room for them at once:
    // a key takes a line of its own, and the next section's line starts with "[". Only so
    // many: a file of empty lines must not take memory for keys it never has.
    size_t LinesToNextSection() const
    {
        constexpr size_t kMostRoom = 1024;
        size_t lines = 1;
        for (const char* p = at; lines < kMostRoom && (p = Find(p, '\n')) && ++p < end && *p != '[';) lines++;
        return lines;
    }

    static bool IsBlankOrComment(char c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '#' || c == ';';
    }

    // How many lines the blanks and comments skipped ended.
    int SkipBlanksAndComments()
    {
        int lines = 0;
        while (at < end && IsBlankOrComment(*at)) {
            const char c = *at;
            if (c == '#' || c == ';') {
                while (at < end && *at != '\r' && *at != '\n') at++;
                if (at < end && *at == '\r') {
                    at++;
                    if (at < end && *at == '\n') at++;
                } else if (at < end) {
                    at++;
                }
                lines++;
            } else {
                if (c == '\n') lines++;
                at++;
            }
        }
        return lines;
    }

    const char* Find(const char* from, char c) const
    {
        return static_cast<const char*>(std::memchr(from, c, size_t(end - from)));
    }

    // The first character from `at` on that stops the scan (or the end).
    const char* ScanTo(const Stops& stops) const { return stops.First(at, end); }

    // A new section at the back of `sections`, with room for its keys.
    bool Section(std::vector<IniSection>& sections)
    {
        SkipBlanksAndComments();
        const char* open = Find(at, '[');
        const char* close = open ? Find(open + 1, ']') : nullptr;
        if (!close) {
            at = end;
            return false;
        }
        IniSection& section = sections.emplace_back();
        Assign(section.name, open + 1, size_t(close - open - 1));
        at = close + 1;
        section.keys.reserve(LinesToNextSection());
        return true;
    }

    // A new key at the back of `keys`.
    bool Key(std::vector<IniKey>& keys)
    {
        SkipBlanksAndComments();
        if (at >= end || *at == '[') return false;
        const char* equals = Find(at, '=');
        if (!equals) {
            at = end;
            return false;
        }
        const char* nameEnd = equals;
        while (nameEnd > at && IsBlankOrComment(nameEnd[-1])) nameEnd--;
        const char* const name = at;

        at = equals + 1;
        // Nothing after the "=" on its line: no key.
        if (SkipBlanksAndComments() != 0) return false;

        const char* valueStart;
        const char* valueEnd;
        const char quote = at < end ? *at : '\0';
        if (quote == '"' || quote == '\'') {
            valueStart = ++at;
            at = ScanTo(quote == '"' ? kDoubleQuotedStops : kSingleQuotedStops);
            valueEnd = at;
            if (at < end && *at == quote) at = ScanTo(kLineEndStops);
        } else {
            valueStart = at;
            at = ScanTo(kUnquotedValueStops);
            valueEnd = at;
            while (valueEnd > valueStart && (valueEnd[-1] == ' ' || valueEnd[-1] == '\t')) valueEnd--;
        }
        IniKey& key = keys.emplace_back();
        Assign(key.name, name, size_t(nameEnd - name));
        Assign(key.value, valueStart, size_t(valueEnd - valueStart));
        return true;
    }
};

// A key goes to the newest section: the current one is always the last.
std::vector<IniSection> ParseIniText(const char* text, size_t size)
{
    std::vector<IniSection> sections;
    IniCursor cursor{text, text + size, std::memchr(text, 0, size) != nullptr};
    if (size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) cursor.at += 3;
    if (!cursor.Section(sections)) return sections;
    while (cursor.at < cursor.end)
        if (!cursor.Key(sections.back().keys) && cursor.at < cursor.end && *cursor.at == '[') cursor.Section(sections);
    return sections;
}

} // namespace

// The sections of a file as they were parsed from the disk, and their text once it is built.
struct IniParse {
    std::vector<IniSection> sections;
    mutable std::string text;
    mutable bool textBuilt = false;

    const std::string& Text() const
    {
        if (!textBuilt) text = BuildIniText(sections);
        textBuilt = true;
        return text;
    }
};

namespace {

// The INI files read from the disk, by path and content. A file whose bytes are the same
// as when it was last read takes the sections parsed then instead of parsing them again:
// the game reads its texts from language.ini a key at a time. The bytes are compared
// unless the file's settled stamp shows them unchanged (one read soon after the file last
// changed is not settled, so a change within the same tick of the clock is still caught
// by its bytes).
// Main thread only.
struct CachedIni {
    std::string name; // the last name read as this file
    FileCopy copy;    // its path and stamp
    std::string bytes;
    std::shared_ptr<const IniParse> parse;
};
constexpr size_t kCachedIniFiles = 8;
constexpr size_t kKeptReadRoom = size_t(1) << 20;

std::vector<CachedIni>& CachedInis()
{
    static std::vector<CachedIni> files;
    return files;
}

CachedIni* FindCachedIniByName(const std::string& name)
{
    for (CachedIni& file : CachedInis())
        if (file.name == name) return &file;
    return nullptr;
}

void ForgetName(const std::string& name)
{
    if (CachedIni* file = FindCachedIniByName(name)) file->name.clear();
}

// The file read last under `name` is now `copy`'s, with the parse of its bytes.
void NoteCachedIni(const std::string& name, const FileCopy& copy, std::string bytes,
                   std::shared_ptr<const IniParse> parse)
{
    auto& files = CachedInis();
    files.erase(std::remove_if(files.begin(), files.end(), [&](const CachedIni& f) { return f.copy.path == copy.path; }),
                files.end());
    ForgetName(name);
    if (files.size() >= kCachedIniFiles) files.erase(files.begin());
    files.push_back({name, copy, std::move(bytes), std::move(parse)});
}

std::shared_ptr<const IniParse> FindCachedIni(const std::string& name, const FileCopy& copy, const std::string& bytes)
{
    for (CachedIni& file : CachedInis()) {
        if (file.copy.path != copy.path) continue;
        if (file.bytes != bytes) return nullptr;
        ForgetName(name);
        file.name = name;
        file.copy = copy;
        return file.parse;
    }
    return nullptr;
}

} // namespace

CIniFile::CIniFile(const char* fileName, bool readNow)
{
    OpenFiles().push_back(this);
    if (fileName) {
        m_fileName = fileName;
        m_hasName = true;
    }
    if (!m_hasName) return;
    std::string text;
    if (readNow && LoadSave_ReadWholeFile(m_fileName.c_str(), text)) m_sections = ParseIniText(text.data(), text.size());
    else ReadNamedFile();
}

CIniFile::CIniFile() { OpenFiles().push_back(this); }

CIniFile::~CIniFile()
{
    auto& files = OpenFiles();
    files.erase(std::remove(files.begin(), files.end(), this), files.end());
}

bool CIniFile::OpenFromText(const char* text) { return OpenFromText(text, text ? std::strlen(text) : 0); }

bool CIniFile::OpenFromText(const char* text, size_t size)
{
    m_sections.clear();
    m_shared.reset();
    if (!text || size == 0) return false;
    m_sections = ParseIniText(text, size);
    return true;
}

void CIniFile::ReadNamedFile()
{
    // Read into the same room every time: most opens only compare the bytes with a parse
    // made before. Main thread only.
    static std::string bytes;
    // Not the room of a huge file for the rest of the run, though.
    struct Trim {
        ~Trim()
        {
            if (bytes.capacity() > kKeptReadRoom) std::string().swap(bytes);
        }
    } trim;
    CachedIni* last = FindCachedIniByName(m_fileName);
    FileCopy copy = last ? last->copy : FileCopy{};
    std::string path;
    bool unchanged = false;
    if (!File_ReadFromSaveAreaOrBundle(m_fileName.c_str(), path, bytes, copy, unchanged)) return;
    if (unchanged) {
        m_shared = last->parse;
        return;
    }
    m_shared = FindCachedIni(m_fileName, copy, bytes);
    if (m_shared) return;
    auto parse = std::make_shared<IniParse>();
    parse->sections = ParseIniText(bytes.data(), bytes.size());
    // The bytes themselves, not a copy: a file whose stamp then shows it unchanged is not
    // read again, so the room is seldom wanted.
    NoteCachedIni(m_fileName, copy, std::move(bytes), parse);
    m_shared = std::move(parse);
}

const std::vector<IniSection>& CIniFile::Sections() const { return m_shared ? m_shared->sections : m_sections; }

void CIniFile::Own()
{
    if (!m_shared) return;
    m_sections = m_shared->sections;
    m_shared.reset();
}

const IniSection* CIniFile::FindSection(const char* section) const
{
    if (!section) return nullptr;
    const std::vector<IniSection>& sections = Sections();
    for (auto it = sections.rbegin(); it != sections.rend(); ++it)
        if (it->name == section) return &*it;
    return nullptr;
}

IniSection* CIniFile::FindSectionMutable(const char* section)
{
    Own();
    return const_cast<IniSection*>(FindSection(section));
}

const IniKey* CIniFile::FindKey(const char* section, const char* key) const
{
    const IniSection* found = FindSection(section);
    if (!found || !key) return nullptr;
    for (auto it = found->keys.rbegin(); it != found->keys.rend(); ++it)
        if (it->name == key) return &*it;
    return nullptr;
}

const char* CIniFile::ReadString(const char* section, const char* key, const char* defaultText) const
{
    const IniKey* found = FindKey(section, key);
    return found ? found->value.c_str() : defaultText;
}

int CIniFile::ReadInt(const char* section, const char* key, int defaultValue) const
{
    const IniKey* found = FindKey(section, key);
    if (!found) return defaultValue;
    // atoi's rules, with out-of-range numbers held at the ends of the range.
    long value = std::strtol(found->value.c_str(), nullptr, 10);
    return int(std::clamp<long>(value, INT_MIN, INT_MAX));
}

bool CIniFile::WriteString(const char* section, const char* key, const char* value)
{
    m_dirty = true;
    if (section && std::strcmp(section, "SYSTEM_COMMAND") == 0) {
        if (key && value && std::strcmp(key, "INI_FILE_FLUSH") == 0 && std::strcmp(value, "NOW") == 0) Flush();
        return true;
    }
    if (!section || !key) return false;

    Own();
    IniKey* found = const_cast<IniKey*>(FindKey(section, key));
    if (!found) {
        IniSection* target = FindSectionMutable(section);
        if (!target) {
            m_sections.push_back({section, {}});
            target = &m_sections.back();
        }
        target->keys.push_back({key, {}});
        found = &target->keys.back();
    }
    found->value = value ? value : "";
    return true;
}

bool CIniFile::DeleteKey(const char* section, const char* key)
{
    IniSection* found = FindSectionMutable(section);
    if (!found || !key) return false;
    for (auto it = found->keys.rbegin(); it != found->keys.rend(); ++it) {
        if (it->name == key) {
            found->keys.erase(std::next(it).base());
            m_dirty = true;
            return true;
        }
    }
    return false;
}

bool CIniFile::DeleteSection(const char* section)
{
    if (!section) return false;
    Own();
    for (auto it = m_sections.rbegin(); it != m_sections.rend(); ++it) {
        if (it->name == section) {
            m_sections.erase(std::next(it).base());
            m_dirty = true;
            return true;
        }
    }
    return false;
}

namespace {

size_t IniTextSize(const std::vector<IniSection>& sections)
{
    size_t size = 0;
    for (const IniSection& section : sections) {
        size += SectionNameLength(section.name) + 4;
        for (const IniKey& key : section.keys) {
            bool writable = true;
            size_t name = KeyNameLength(key.name, &writable);
            char quote;
            if (writable) size += name + ValueLength(key.value, &quote) + 5;
        }
    }
    return size;
}

// Room for the texts uncut: the exact size would walk every text once more.
size_t IniTextRoom(const std::vector<IniSection>& sections)
{
    size_t room = 0;
    for (const IniSection& section : sections) {
        room += section.name.size() + 4;
        for (const IniKey& key : section.keys) room += key.name.size() + key.value.size() + 5;
    }
    return room;
}

// Writes the text into `out`, which has IniTextRoom's room, without a check of the room at
// every piece; gives its length.
size_t WriteIniText(const std::vector<IniSection>& sections, char* text)
{
    char* out = text;
    const auto put = [&out](const char* piece, size_t length) {
        std::memcpy(out, piece, length);
        out += length;
    };
    for (auto section = sections.rbegin(); section != sections.rend(); ++section) {
        put("[", 1);
        put(section->name.data(), SectionNameLength(section->name));
        put("]\r\n", 3);
        for (auto key = section->keys.rbegin(); key != section->keys.rend(); ++key) {
            bool writable = true;
            size_t name = KeyNameLength(key->name, &writable);
            if (!writable) continue;
            char quote;
            const size_t value = ValueLength(key->value, &quote);
            put(key->name.data(), name);
            put("=", 1);
            put(&quote, 1);
            put(key->value.data(), value);
            put(&quote, 1);
            put("\r\n", 2);
        }
    }
    return size_t(out - text);
}

std::string BuildIniText(const std::vector<IniSection>& sections)
{
    std::string text(IniTextRoom(sections), '\0');
    text.resize(WriteIniText(sections, text.data()));
    return text;
}

} // namespace

size_t CIniFile::GetTextSize() const { return IniTextSize(Sections()); }

char* CIniFile::BuildTextForValue(int32_t* length) const
{
    const std::vector<IniSection>& sections = Sections();
    auto* text = static_cast<char*>(Memory_Alloc(uint32_t(IniTextRoom(sections) + 1), __FILE__, __LINE__, false));
    const size_t written = WriteIniText(sections, text);
    text[written] = '\0';
    *length = int32_t(written);
    return text;
}

bool CIniFile::Write(const std::string& text)
{
    if (!m_hasName) {
        m_dirty = false;
        return true;
    }
    // A parse of the bytes it replaces stays until that path is read again, which
    // replaces it: resolving the path to forget it now would write a held save.
    const std::string failure = "Error! failed to write INI file '" + m_fileName + "'\n";
    if (!File_SaveToSaveArea(m_fileName.c_str(), text, failure)) {
        DebugConsole->Output("%s", failure.c_str());
        return false;
    }
    m_dirty = false;
    return true;
}

bool CIniFile::Flush()
{
    if (m_dirty) ToText();
    return !m_dirty;
}

// An unchanged file read from the disk answers with the text its shared parse built once:
// the game closes language.ini, all of it, after every text it reads.
const std::string& CIniFile::ToText()
{
    const std::string* text = &m_builtText;
    if (m_shared) text = &m_shared->Text();
    else m_builtText = BuildIniText(m_sections);
    if (m_dirty) Write(*text);
    return *text;
}

bool IniFile_FlushOpenFiles()
{
    bool ok = true;
    for (CIniFile* file : OpenFiles()) ok = file->Flush() && ok;
    return ok;
}
