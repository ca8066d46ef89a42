// The dialog, file-chooser, message, splash and high-score builtins of the
// "Interaction.." family.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The system choosers behind get_open_filename and get_save_filename (and their _ext
// forms): the filter is "description|pattern|description|pattern..."; a save proposes
// the first pattern's extension. A chosen path is also let through the file sandbox,
// for reading (open) or writing (save). Nothing on Cancel.
std::optional<std::string> FileDialog_Open(const char* filter, const char* fileName, const char* folder,
                                           const char* title);
std::optional<std::string> FileDialog_Save(const char* filter, const char* fileName, const char* folder,
                                           const char* title);

// A video plays nowhere: its full-screen choice is kept in the splash settings, and the
// input is cleared as after any splash.
void Splash_KeepVideoSettings(bool fullScreen);
// The high-score table's places from (x1, y1) down, a row apart: each name from x1, its
// score ending at x2.
void Highscore_Draw(float x1, float y1, float x2, int32_t row);

// Registered by Function_RegisterInteraction between the input and the joystick builtins.
void Function_RegisterDialogs();
