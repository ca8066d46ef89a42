// The controller-mapping database: the parser, the text form, the lookup and the
// mapped values of a DirectInput pad.
#include "Files/IO/GamepadMapping.h"

#include "Files/Base/Clock.h"
#include "Files/Debug/Console.h"
#include "Files/IO/Gamepad_Class.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Host/Gamepad/Gamepad.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>
#include <strings.h>

namespace {
// The position of a name is its index in GamepadMapping::elements, and parser, text form and
// Gamepad_ApplyMapping all rely on it: 0-15 feed buttons, 16-19 axes, 20 the last button.
// Reordering the names would silently remap pads. Too few names would leave null pointers for the
// string comparisons.
const char* const kElementNames[GAMEPAD_MAPPING_ELEMENTS] = {
    "a", "b", "x", "y", "leftshoulder", "rightshoulder", "lefttrigger", "righttrigger", "guide", "start",
    "leftstick", "rightstick", "dpup", "dpdown", "dpleft", "dpright", "leftx", "lefty", "rightx", "righty", "back",
};

// SDL serves every controller it knows as a game controller, which the runtime reads as
// an XInput pad; what reaches the DirectInput slots is what it does not know, so there is
// nothing useful to build in.
const char kBuiltinMappings[] = "";

// The mapped layout: buttons 0-15 are elements 0-15, button 16 is "back"; axes 0-3 are
// the four stick elements.
constexpr int32_t kMappedButtons = 17;
constexpr int32_t kMappedAxes = 4;
// "back" sits after the axes in the element order, so mapped button 16 cannot use its own number
// as the element index.
constexpr int32_t kBackElement = 20;
constexpr int32_t kFirstAxisElement = 16;
// The most raw values a DirectInput device reports: the extended joystick state's.
constexpr int32_t kRawButtons = 128;
// These three limits size the local arrays of Gamepad_ApplyMapping, which clamps the caller's
// counts to them.
constexpr int32_t kRawAxes = 8;
constexpr int32_t kRawHats = 4;

// Owns every shared mapping, newest first. Pads hold plain pointers into this list.
GamepadMapping* g_head = nullptr;

// The decimal digits at the start of the text; 0 without any, INT_MAX past it.
int32_t ReadNumber(const char* text)
{
    int64_t value = 0;
    // Capping after each digit keeps the 64-bit product in range however long the digits run:
    // "99999999999" gives 2147483647, and "12~" gives 12.
    for (; *text >= '0' && *text <= '9'; text++) value = std::min<int64_t>(value * 10 + (*text - '0'), INT_MAX);
    return int32_t(value);
}

// An unknown platform name counts as Windows.
int32_t PlatformCode(const char* value)
{
    if (strcasecmp(value, "mac os x") == 0) return GAMEPAD_PLATFORM_MAC;
    if (strcasecmp(value, "linux") == 0) return GAMEPAD_PLATFORM_LINUX;
    if (strcasecmp(value, "android") == 0) return GAMEPAD_PLATFORM_ANDROID;
    return GAMEPAD_PLATFORM_WINDOWS;
}

const char* PlatformName(int32_t code)
{
    switch (code) {
    case GAMEPAD_PLATFORM_MAC: return "Mac OS X";
    case GAMEPAD_PLATFORM_ANDROID: return "android";
    case GAMEPAD_PLATFORM_LINUX: return "linux";
    default: return "Windows";
    }
}

int32_t ElementIndex(const char* name)
{
    for (int32_t i = 0; i < GAMEPAD_MAPPING_ELEMENTS; i++)
        if (strcasecmp(kElementNames[i], name) == 0) return i;
    return -1;
}

// Adding at the head is what lets a later mapping win, because lookups stop at the first match.
// The shared mark keeps a pad from deleting an entry the list owns.
void AddShared(GamepadMapping* mapping)
{
    mapping->shared = true;
    mapping->next = g_head;
    g_head = mapping;
}

void ReportLine(const char* line) { DebugConsole->Output("Unable to parse mapping string - %s\n", line); }

// A raw value the device has; one it lacks reads 0 and is never marked.
bool Has(int32_t number, int32_t count) { return number >= 0 && number < count; }

// One common bit is enough: mask 4 with hat value 6 gives 1, with value 3 it gives 0. A mask of 0
// never matches.
float HatValue(const GamepadMappingElement& e, const int32_t* hats, int32_t hatCount)
{
    return Has(e.number, hatCount) && (hats[e.number] & e.hatMask) ? 1.0f : 0.0f;
}
} // namespace

const char* GamepadMapping_ElementName(int32_t element)
{
    return element >= 0 && element < GAMEPAD_MAPPING_ELEMENTS ? kElementNames[element] : "";
}

// Works on a local element and copies it out at the end, so the unknown-kind return leaves the
// caller's element untouched.
void GamepadMapping_ParseElement(GamepadMappingElement* element, const char* value)
{
    const char* p = value;
    int32_t modifiers = 0;
    // Steps past the sign as it records it, so the kind letter is at p[0] afterwards: "+a2"
    // continues as "a2".
    if (*p == '+' || *p == '-') modifiers |= *p++ == '+' ? GAMEPAD_MOD_POSITIVE : GAMEPAD_MOD_NEGATIVE;
    GamepadMappingElement parsed;
    parsed.modifiers = modifiers;
    switch (p[0]) {
    case 'a':
        parsed.kind = GAMEPAD_ELEMENT_AXIS;
        parsed.number = ReadNumber(p + 1);
        // Testing p[1] first keeps p[2] from being read beyond the end of a bare "a".
        if (p[1] && p[2] == '~') parsed.modifiers |= GAMEPAD_MOD_INVERTED;
        break;
    case 'b':
        parsed.kind = GAMEPAD_ELEMENT_BUTTON;
        parsed.number = ReadNumber(p + 1);
        break;
    case 'h':
        // "h", one digit, ".", then the mask; a shorter value has no mask.
        parsed.kind = GAMEPAD_ELEMENT_HAT;
        parsed.number = ReadNumber(p + 1);
        // For "h0.4" the number is 0 and the mask is read from offset 3, giving 4. The two tests
        // ensure that p + 3 is no further than the terminator.
        parsed.hatMask = p[1] && p[2] ? ReadNumber(p + 3) : 0;
        break;
    default:
        DebugConsole->Output("Unable to parse gamepad mapping value - %s", value);
        return;
    }
    *element = parsed;
}

// The first two fields are positional, the GUID and the name; the rest are key:value pairs in any
// order. A repeated element keeps its last value that parses, and unknown keys are passed over.
GamepadMapping* GamepadMapping_Parse(const char* line)
{
    const char* firstComma = std::strchr(line, ',');
    const char* secondComma = firstComma ? std::strchr(firstComma + 1, ',') : nullptr;
    if (!secondComma) return nullptr;

    auto* mapping = new GamepadMapping();
    mapping->guid.assign(line, firstComma);
    mapping->name.assign(firstComma + 1, secondComma);
    mapping->platform = Host::GAMEPAD_GUID_PLATFORM;

    std::string field;
    for (const char* at = secondComma + 1; *at;) {
        const char* end = std::strchr(at, ',');
        if (!end) end = at + std::strlen(at);
        field.assign(at, end);
        size_t colon = field.find(':');
        // A field without a colon ends the whole parse: in "g,n,a:b0,,b:b1" the empty field stops
        // it and "b" stays unset. The mapping built so far is still returned.
        if (colon == std::string::npos) break;
        // Cutting at the colon makes two C strings of one buffer. Both pointers last only until
        // the next assign.
        field[colon] = '\0';
        const char* key = field.c_str();
        const char* value = key + colon + 1;
        if (std::strcmp(key, "platform") == 0) {
            mapping->platform = PlatformCode(value);
        } else if (int32_t element = ElementIndex(key); element >= 0 && *value) {
            GamepadMapping_ParseElement(&mapping->elements[element], value);
        }
        // At the final field, end is the terminator itself, and stepping over it would leave the
        // string.
        if (!*end) break;
        at = end + 1;
    }
    return mapping;
}

int32_t GamepadMapping_ParseDatabase(const char* text, size_t length)
{
    if (!text) return 0;
    // Stops at a zero byte even when the length goes further.
    std::string_view rest(text, strnlen(text, length));
    int32_t added = 0;
    while (!rest.empty()) {
        size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
        std::string line(rest.substr(0, end));
        // Removes one line-end character, so CR LF leaves an LF behind; that yields an empty line,
        // skipped below.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (line.empty() || line[0] == '#') continue;
        if (GamepadMapping* mapping = GamepadMapping_Parse(line.c_str())) {
            AddShared(mapping);
            added++;
        } else {
            ReportLine(line.c_str());
        }
    }
    return added;
}

bool GamepadMapping_AddString(const char* line)
{
    GamepadMapping* mapping = line ? GamepadMapping_Parse(line) : nullptr;
    if (!mapping) {
        ReportLine(line ? line : "");
        return false;
    }
    AddShared(mapping);
    return true;
}

// The save area comes first, and the bundle is read only when that load fails.
int32_t GamepadMapping_AddFromFile(const char* fileName)
{
    std::string text;
    // Without a save folder nothing lies in the save area.
    bool saved = Platform_GetSaveDirectory()[0] && File_LoadFromSaveArea(fileName, text);
    if (!saved && !File_LoadFromBundle(fileName, text)) return 0;
    return GamepadMapping_ParseDatabase(text.data(), text.size());
}

// The order sets precedence: for the same GUID and platform the environment's mapping is found
// before the file's, and the file's before a built-in one. Duplicates stay in the list behind the
// newer entry.
void GamepadMapping_LoadDatabase()
{
    GamepadMapping_ParseDatabase(kBuiltinMappings, sizeof kBuiltinMappings - 1);
    GamepadMapping_AddFromFile("gamecontrollerdb.txt");
    if (std::optional<std::string> line = Env_GetVariable("SDL_GAMECONTROLLERCONFIG")) GamepadMapping_AddString(line->c_str());
}

// Pads must let go of borrowed mappings first, since their destructor still reads the shared flag
// of the mapping they hold.
void GamepadMapping_FreeDatabase()
{
    while (g_head) {
        GamepadMapping* next = g_head->next;
        delete g_head;
        g_head = next;
    }
}

const GamepadMapping* GamepadMapping_First() { return g_head; }

// The high half of each byte comes first: 0x4c becomes "4c".
std::string GamepadMapping_GuidText(const uint8_t guid[16])
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text(32, '0');
    for (int i = 0; i < 16; i++) {
        text[size_t(2 * i)] = kDigits[guid[i] >> 4];
        text[size_t(2 * i + 1)] = kDigits[guid[i] & 15];
    }
    return text;
}

// Ignores letter case because entries keep their GUID as it was written. The result remains the
// database's, so callers must not delete it.
GamepadMapping* GamepadMapping_FindByGuid(const uint8_t guid[16])
{
    std::string text = GamepadMapping_GuidText(guid);
    for (GamepadMapping* m = g_head; m; m = m->next)
        if (m->platform == Host::GAMEPAD_GUID_PLATFORM && strcasecmp(m->guid.c_str(), text.c_str()) == 0) return m;
    return nullptr;
}

// Unset elements are left out. A set one is written as the parser reads it, such as "leftx:a0," or
// "dpup:h0.1,".
std::string GamepadMapping_ToText(const GamepadMapping& mapping)
{
    std::string text = mapping.guid + "," + mapping.name + ",platform:" + PlatformName(mapping.platform) + ",";
    for (int32_t i = 0; i < GAMEPAD_MAPPING_ELEMENTS; i++) {
        const GamepadMappingElement& e = mapping.elements[i];
        std::string number = std::to_string(e.number);
        switch (e.kind) {
        case GAMEPAD_ELEMENT_AXIS: text += std::string(kElementNames[i]) + ":a" + number + ","; break;
        case GAMEPAD_ELEMENT_BUTTON: text += std::string(kElementNames[i]) + ":b" + number + ","; break;
        case GAMEPAD_ELEMENT_HAT:
            text += std::string(kElementNames[i]) + ":h" + number + "." + std::to_string(e.hatMask) + ",";
            break;
        default: break;
        }
    }
    return text;
}

// Fills the mapped buttons, then the mapped axes, marking raw values as used, and finally appends
// the unmarked ones. The pad's own hats are not changed here.
void Gamepad_ApplyMapping(CGamepad* pad, const GamepadMapping& mapping, const float* axes, int32_t axisCount,
                          const float* buttons, int32_t buttonCount, const int32_t* hats, int32_t hatCount)
{
    axisCount = std::clamp(axisCount, 0, kRawAxes);
    buttonCount = std::clamp(buttonCount, 0, kRawButtons);
    hatCount = std::clamp(hatCount, 0, kRawHats);
    bool buttonUsed[kRawButtons] = {};
    bool axisUsed[kRawAxes] = {};
    // Sized for the case where no element uses a raw value: 17 + 128 buttons, and 4 + 8 axes
    // below.
    float outButtons[kMappedButtons + kRawButtons];
    float outAxes[kMappedAxes + kRawAxes];

    for (int32_t b = 0; b < kMappedButtons; b++) {
        const GamepadMappingElement& e = mapping.elements[b < 16 ? b : kBackElement];
        float value = 0.0f;
        if (e.kind == GAMEPAD_ELEMENT_AXIS && Has(e.number, axisCount)) {
            // Shifts an axis from -1..1 to 0..1: -1 reads 0 and the centre reads 0.5. The axis is
            // not marked, so it can still appear among the raw axes.
            value = (axes[e.number] + 1.0f) / 2.0f;
        } else if (e.kind == GAMEPAD_ELEMENT_BUTTON && Has(e.number, buttonCount)) {
            value = buttons[e.number];
            buttonUsed[e.number] = true;
        } else if (e.kind == GAMEPAD_ELEMENT_HAT) {
            value = HatValue(e, hats, hatCount);
        }
        outButtons[b] = value;
    }
    for (int32_t a = 0; a < kMappedAxes; a++) {
        const GamepadMappingElement& e = mapping.elements[kFirstAxisElement + a];
        float value = 0.0f;
        if (e.kind == GAMEPAD_ELEMENT_AXIS && Has(e.number, axisCount)) {
            value = axes[e.number];
            axisUsed[e.number] = true;
        } else if (e.kind == GAMEPAD_ELEMENT_BUTTON && Has(e.number, buttonCount)) {
            // A button driving an axis gives its value unchanged and is not marked either, so it
            // stays among the raw buttons unless a button element took it.
            value = buttons[e.number];
        } else if (e.kind == GAMEPAD_ELEMENT_HAT) {
            value = HatValue(e, hats, hatCount);
        }
        outAxes[a] = value;
    }

    // With 10 raw buttons of which 8 were used, the pad ends up with 19. The index of an appended
    // button therefore depends on the mapping.
    int32_t buttonTotal = kMappedButtons;
    for (int32_t b = 0; b < buttonCount; b++)
        if (!buttonUsed[b]) outButtons[buttonTotal++] = buttons[b];
    int32_t axisTotal = kMappedAxes;
    for (int32_t a = 0; a < axisCount; a++)
        if (!axisUsed[a]) outAxes[axisTotal++] = axes[a];
    // Must come before UpdateValues, which copies as many values as the pad's counts say; old
    // counts could read beyond what was filled here.
    pad->Resize(buttonTotal, axisTotal);
    pad->UpdateValues(outButtons, outAxes);
}
