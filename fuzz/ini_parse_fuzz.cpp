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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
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
