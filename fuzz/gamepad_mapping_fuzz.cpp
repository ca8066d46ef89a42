// Fuzzes the controller-mapping parser: the input as a database text and as one element
// value. Every mapping's text form parses back, and after one round it no longer
// changes; mapped values never read outside the raw values.
#include "Files/Debug/Console.h"
#include "Files/IO/GamepadMapping.h"
#include "Files/IO/Gamepad_Class.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {
std::string RoundTrip(const std::string& text)
{
    std::unique_ptr<GamepadMapping> mapping(GamepadMapping_Parse(text.c_str()));
    if (!mapping) std::abort();
    return GamepadMapping_ToText(*mapping);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    const char* text = reinterpret_cast<const char*>(data);
    std::string value(text, size);

    GamepadMappingElement element;
    GamepadMapping_ParseElement(&element, value.c_str());

    GamepadMapping_ParseDatabase(size ? text : nullptr, size);
    float axes[8], buttons[128];
    int32_t hats[4];
    for (int i = 0; i < 128; i++) buttons[i] = float(i & 1);
    for (int i = 0; i < 8; i++) axes[i] = float(i) / 8.0f - 0.5f;
    for (int i = 0; i < 4; i++) hats[i] = i * 3;
    for (const GamepadMapping* m = GamepadMapping_First(); m; m = m->next) {
        std::string once = RoundTrip(GamepadMapping_ToText(*m));
        if (RoundTrip(once) != once) std::abort();
        CGamepad pad(128, 40);
        int32_t counts = int32_t(m->name.size());
        Gamepad_ApplyMapping(&pad, *m, axes, counts % 9, buttons, counts % 129, hats, counts % 5);
    }
    uint8_t guid[16] = {};
    for (size_t i = 0; i < 16 && i < size; i++) guid[i] = data[i];
    GamepadMapping_FindByGuid(guid);
    GamepadMapping_FreeDatabase();
    return 0;
}
