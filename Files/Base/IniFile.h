// CIniFile: one INI file held in memory as sections of key and value texts, read
// from the save area or the program folder and written back into the save area.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct IniKey {
    std::string name;
    std::string value;
};

// Keys newest last: every walk starts at the back, so among equal names the one read
// or added last is found first, and the text written lists them in reverse.
struct IniSection {
    std::string name;
    std::vector<IniKey> keys;
};

struct IniParse;

class CIniFile {
public:
    // Reads and parses the named file: from the save area when it is there, else from
    // the program folder. With readNow the name is a path the runtime built itself
    // (options.ini beside the data file) and is read as it stands.
    CIniFile(const char* fileName, bool readNow);
    // No name, no sections; filled with OpenFromText and never written.
    CIniFile();
    ~CIniFile();
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;

    // Parses the text in place of any sections held; false when there was nothing to parse.
    bool OpenFromText(const char* text);
    bool OpenFromText(const char* text, size_t size);

    const IniSection* FindSection(const char* section) const;
    const IniKey* FindKey(const char* section, const char* key) const;
    const char* ReadString(const char* section, const char* key, const char* defaultText) const;
    int ReadInt(const char* section, const char* key, int defaultValue) const;
    bool WriteString(const char* section, const char* key, const char* value);
    bool DeleteKey(const char* section, const char* key);
    bool DeleteSection(const char* section);

    // The file's text, kept until the file changes or ends; a changed, named file is
    // written into the save area first.
    const std::string& ToText();
    size_t GetTextSize() const;
    // The text as ToText has it (nothing stored), built into memory-manager memory for a
    // string value to take over; `length` receives its length.
    char* BuildTextForValue(int32_t* length) const;
    // Writes the file when it is changed and named; false when that write failed (the
    // failure is logged and the file stays changed, so a later flush tries again).
    bool Flush();

    bool IsDirty() const { return m_dirty; }
    // While the sections are those read from the disk, unchanged: the parse that every open
    // of those bytes shares, whose text ToText gives. Null once they change.
    const std::shared_ptr<const IniParse>& SharedParse() const { return m_shared; }
    const char* GetFileName() const { return m_hasName ? m_fileName.c_str() : nullptr; }
    const std::vector<IniSection>& Sections() const;

private:
    void ReadNamedFile();
    // Takes a copy of the shared sections before the first change.
    void Own();
    IniSection* FindSectionMutable(const char* section);
    bool Write(const std::string& text);

    std::string m_fileName;
    bool m_hasName = false;
    std::vector<IniSection> m_sections; // newest last
    // While a file read from the disk is unchanged, its sections are those of the parse
    // that every open of that file shares (IniFile.cpp); m_sections is then empty.
    std::shared_ptr<const IniParse> m_shared;
    bool m_dirty = false;
    std::string m_builtText; // of m_sections, by ToText
};

// Writes every open INI file that has unwritten changes; the game-end code calls it so
// that a game which never closes its INI file loses nothing. False when a write failed.
bool IniFile_FlushOpenFiles();
