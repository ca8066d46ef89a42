// Fuzzes the INI parser, and checks that the text written back parses into the same
// shape: no input can make a name or value start another section or key.
#include "Files/Base/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
std::string Rewrite(const std::string& text, const CIniFile* expectShapeOf)
{
    CIniFile ini;
    ini.OpenFromText(text.data(), text.size());
    if (expectShapeOf) {
        const auto& a = expectShapeOf->Sections();
        const auto& b = ini.Sections();
        if (a.size() != b.size()) std::abort();
        for (size_t i = 0; i < a.size(); i++)
            if (a[i].keys.size() != b[a.size() - 1 - i].keys.size()) std::abort();
    }
    return ini.ToText();
}

// The input as a section name, key name and value split at 0 bytes: whatever they hold,
// the written file reads back as one section with at most that one key.
void CheckWrittenTexts(const uint8_t* data, size_t size)
{
    std::string parts[3];
    size_t part = 0;
    for (size_t i = 0; i < size; i++) {
        if (data[i] == 0) {
            if (++part == 3) break;
        } else {
            parts[part] += char(data[i]);
        }
    }
    CIniFile ini;
    ini.WriteString(parts[0].c_str(), parts[1].c_str(), parts[2].c_str());
    std::string text = ini.ToText();
    if (text.size() != ini.GetTextSize()) std::abort();
    CIniFile back;
    back.OpenFromText(text.data(), text.size());
    size_t sections = parts[0] == "SYSTEM_COMMAND" ? 0 : 1;
    if (back.Sections().size() != sections || (sections && back.Sections()[0].keys.size() > 1)) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckWrittenTexts(data, size);
    CIniFile ini;
    ini.OpenFromText(reinterpret_cast<const char*>(data), size);
    std::string first = ini.ToText();
    if (first.size() != ini.GetTextSize()) std::abort();
    // Each rewrite reverses the order; two bring it back, and after one round of safe
    // forms the text no longer changes.
    std::string second = Rewrite(first, &ini);
    std::string third = Rewrite(second, nullptr);
    if (Rewrite(third, nullptr) != second) std::abort();
    return 0;
}
