// The controller-mapping database: mappings in the game-controller mapping text format,
// one line per controller model keyed by its product GUID, that turn a DirectInput pad's
// raw buttons, axes and hats into the standard layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CGamepad;

enum : int32_t {
    GAMEPAD_ELEMENT_UNSET = 0,
    GAMEPAD_ELEMENT_AXIS = 1,
    GAMEPAD_ELEMENT_BUTTON = 2,
    GAMEPAD_ELEMENT_HAT = 3,
};
// Element modifiers: "+", "-" and "~"; kept, never used for values nor written back.
enum : int32_t { GAMEPAD_MOD_POSITIVE = 1, GAMEPAD_MOD_NEGATIVE = 2, GAMEPAD_MOD_INVERTED = 4 };

// Mapping platforms.
enum : int32_t { GAMEPAD_PLATFORM_WINDOWS = 0, GAMEPAD_PLATFORM_MAC = 1, GAMEPAD_PLATFORM_ANDROID = 4, GAMEPAD_PLATFORM_LINUX = 6 };

// "a" .. "y", shoulders, triggers, "guide", "start", sticks, the d-pad, the four stick
// axes and "back", in this order.
constexpr int32_t GAMEPAD_MAPPING_ELEMENTS = 21;
const char* GamepadMapping_ElementName(int32_t element);

struct GamepadMappingElement {
    int32_t kind = GAMEPAD_ELEMENT_UNSET;
    int32_t number = -1;  // raw axis, button or hat
    int32_t hatMask = -1; // hats only
    int32_t modifiers = 0;
};

struct GamepadMapping {
    GamepadMapping* next = nullptr; // the database list
    std::string guid;
    std::string name;
    int32_t platform = 0;
    // A database entry, which pads borrow; otherwise the pad that holds it owns it.
    bool shared = false;
    GamepadMappingElement elements[GAMEPAD_MAPPING_ELEMENTS];
};

// Parses every line of the text (a line starting with "#" is a comment) into the head of
// the database; the number of mappings added. Null adds nothing.
int32_t GamepadMapping_ParseDatabase(const char* text, size_t length);
// One line into a new mapping the caller owns, or null when the line has fewer than two
// commas. Without a "platform" field the mapping belongs to the gamepad host's platform.
GamepadMapping* GamepadMapping_Parse(const char* line);
// Element values: "b3", "a2" (with "+" or "-" in front, "~" after a one-digit number),
// "h0.4". Another kind letter is reported and leaves the element as it was.
void GamepadMapping_ParseElement(GamepadMappingElement* element, const char* value);
// One line parsed into the head of the database; false (reported) when it does not parse.
bool GamepadMapping_AddString(const char* line);
// The file from the save area, else the program folder; the number added (0 without it).
int32_t GamepadMapping_AddFromFile(const char* fileName);
// The database at start-up: the built-in text, "gamecontrollerdb.txt", then the
// environment variable SDL_GAMECONTROLLERCONFIG; later entries win.
void GamepadMapping_LoadDatabase();
void GamepadMapping_FreeDatabase();
// The most recently added entry; the rest follow through `next`.
const GamepadMapping* GamepadMapping_First();

// 32 lowercase hexadecimal digits, two per byte in byte order.
std::string GamepadMapping_GuidText(const uint8_t guid[16]);
// The newest database entry of the gamepad host's platform for the GUID, or null.
GamepadMapping* GamepadMapping_FindByGuid(const uint8_t guid[16]);
// GUID, name, "platform:" and every set element, each followed by ",".
std::string GamepadMapping_ToText(const GamepadMapping& mapping);

// Raw DirectInput values through the mapping into the pad: 17 mapped buttons and 4 mapped
// axes, then the raw buttons and axes that no element took, in raw order. An element
// naming a raw value the device lacks reads 0.
void Gamepad_ApplyMapping(CGamepad* pad, const GamepadMapping& mapping, const float* axes, int32_t axisCount,
                          const float* buttons, int32_t buttonCount, const int32_t* hats, int32_t hatCount);
