// The names of events, keys, mouse events, other events and asynchronous events that
// error messages show, declared in Error.h.
#include "Files/Debug/Error.h"

#include "Files/Object/Object.h"

#include <cstdio>

namespace {
char g_eventName[512];
char g_keyName[64];
char g_mouseName[64];
char g_otherName[64];

const char* ObjectName(int32_t index) { return Object_GetName(index); }
} // namespace

const char* Event_GetName(int32_t type, int32_t subtype)
{
    switch (type) {
    case 0: return "Create Event";
    case 1: return "Destroy Event";
    case 2: std::snprintf(g_eventName, sizeof g_eventName, "Alarm Event for alarm %d", subtype); break;
    case 3: std::snprintf(g_eventName, sizeof g_eventName, " Step Event%d", subtype); break;
    case 4: std::snprintf(g_eventName, sizeof g_eventName, " Step Event%s", ObjectName(subtype)); break;
    case 5:
        std::snprintf(g_eventName, sizeof g_eventName, "%s%s%s", "Keyboard Event for ", Key_GetName(subtype), " Key");
        break;
    case 6: std::snprintf(g_eventName, sizeof g_eventName, "%s%s", "Mouse Event for ", MouseEvent_GetName(subtype)); break;
    case 7:
        if (subtype < 60)
            std::snprintf(g_eventName, sizeof g_eventName, "%s%s", "Other Event: ", OtherEvent_GetName(subtype));
        else
            std::snprintf(g_eventName, sizeof g_eventName, "Async Event: %s", AsyncEvent_GetName(subtype));
        break;
    case 8: return "Draw Event";
    case 9:
        std::snprintf(g_eventName, sizeof g_eventName, "%s%s%s", "Key Press Event for ", Key_GetName(subtype), " Key");
        break;
    case 10:
        std::snprintf(g_eventName, sizeof g_eventName, "%s%s%s", "Key Release Event for ", Key_GetName(subtype), " Key");
        break;
    case 14: return "PreCreate Event";
    default: return "<Unknown Event>";
    }
    return g_eventName;
}

const char* Key_GetName(int32_t key)
{
    switch (key) {
    case 0: return "<no key>";
    case 1: return "<any key>";
    case 8: return "<Backspace>";
    case 9: return "<Tab>";
    case 13: return "<Enter>";
    case 16: return "<Shift>";
    case 17: return "<Ctrl>";
    case 18: return "<Alt>";
    case 27: return "<Escape>";
    case 32: return "<Space>";
    case 33: return "<Page Up>";
    case 34: return "<Page Down>";
    case 35: return "<End>";
    case 36: return "<Home>";
    case 37: return "<Left>";
    case 38: return "<Up>";
    case 39: return "<Right>";
    case 40: return "<Down>";
    case 45: return "<Insert>";
    case 46: return "<Delete>";
    case 106: return "Keypad *";
    case 107: return "Keypad +";
    case 109: return "Keypad -";
    case 110: return "Keypad .";
    case 111: return "Keypad /";
    default: break;
    }
    if ((key >= 48 && key <= 57) || (key >= 65 && key <= 90)) {
        std::snprintf(g_keyName, sizeof g_keyName, "%c-key", char(key));
        return g_keyName;
    }
    if (key >= 96 && key <= 105) {
        std::snprintf(g_keyName, sizeof g_keyName, "Keypad-%d", key - 96);
        return g_keyName;
    }
    if (key >= 112 && key <= 123) {
        std::snprintf(g_keyName, sizeof g_keyName, "F%d", key - 111);
        return g_keyName;
    }
    return "<unknown>";
}

const char* MouseEvent_GetName(int32_t subtype)
{
    static const char* const kNames[] = {
        "Left Button",   "Right Button",   "Middle Button",   "No Button",     "Left Pressed", "Right Pressed",
        "Middle Pressed", "Left Released", "Right Released", "Middle Released", "Mouse Enter",  "Mouse Leave",
    };
    static const char* const kDirections[] = {"Left", "Right", "Up", "Down"};
    static const char* const kGlob[] = {
        "Glob Left Button",  "Glob Right Button",  "Glob Middle Button",  "Glob Left Pressed",  "Glob Right Pressed",
        "Glob Middle Pressed", "Glob Left Released", "Glob Right Released", "Glob Middle Released",
    };
    if (subtype >= 0 && subtype <= 11) return kNames[subtype];
    for (int pad = 0; pad < 2; pad++) {
        int base = pad == 0 ? 16 : 31;
        if (subtype >= base && subtype < base + 4) {
            std::snprintf(g_mouseName, sizeof g_mouseName, "Joystick %d %s", pad + 1, kDirections[subtype - base]);
            return g_mouseName;
        }
        if (subtype >= base + 5 && subtype <= base + 12) {
            std::snprintf(g_mouseName, sizeof g_mouseName, "Joystick %d Button %d", pad + 1, subtype - base - 4);
            return g_mouseName;
        }
    }
    if (subtype >= 50 && subtype <= 58) return kGlob[subtype - 50];
    if (subtype == 60) return "Mouse Wheel Up";
    if (subtype == 61) return "Mouse Wheel Down";
    return "<unknown>";
}

const char* OtherEvent_GetName(int32_t subtype)
{
    static const char* const kNames[] = {
        "Outside Room", "Intersect Boundary", "Game Start",    "Game End",         "Room Start",
        "Room End",     "No More Lives",      "Animation End", "End Of Path",      "No More Health",
    };
    if (subtype >= 0 && subtype <= 9) return kNames[subtype];
    if (subtype >= 10 && subtype <= 25) {
        std::snprintf(g_otherName, sizeof g_otherName, "User Defined %d", subtype - 10);
        return g_otherName;
    }
    if (subtype == 30) return "Close Button";
    if (subtype >= 40 && subtype <= 47) {
        std::snprintf(g_otherName, sizeof g_otherName, "Outside View %d", subtype - 40);
        return g_otherName;
    }
    if (subtype >= 50 && subtype <= 57) {
        std::snprintf(g_otherName, sizeof g_otherName, "Boundary View %d", subtype - 50);
        return g_otherName;
    }
    if (subtype == 58) return "Animation Update";
    return "<unknown>";
}

const char* AsyncEvent_GetName(int32_t subtype)
{
    switch (subtype) {
    case 60: return "Image Loaded";
    case 61: return "Sound Loaded";
    case 62: return "HTTP";
    case 63: return "Dialog";
    case 67: return "Cloud";
    case 68: return "Networking";
    case 69: return "Steam";
    case 70: return "Social";
    case 71: return "Push";
    case 72: return "Save-Load";
    case 73: return "Audio Recording";
    case 74: return "Audio Playback";
    case 75: return "System Event";
    default: return "<unknown>";
    }
}
