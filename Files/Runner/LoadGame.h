// Start-up's road through the game data file: RunnerLoadGame (path, link record,
// options.ini, debug information, the one read of the file) and PrepareGame with its
// prepare steps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class CInstance;
class CIniFile;

// The data file to read: set from data.win beside the executable or "-game".
void RunnerLoadGame_SetDataFilePath(const char* path);
const char* RunnerLoadGame_GetDataFilePath();

// Resolves the path, links the compiled game, reads options.ini and the debug
// information, loads the file. False when no data could be had (the game has then been
// ended: a message box, game_end); the pre-scan is start-up's next step.
bool RunnerLoadGame();
// A data file that cannot be loaded (missing, unreadable or damaged): "Unable to find
// game!!" with its path in a box, on the debug console and on standard error; the game
// ends.
void RunnerLoadGame_Unloadable();
// The open-file chooser that start-up shows when no game file was found: the chosen
// path in UTF-8, or nothing when the player cancelled.
std::optional<std::string> Runner_ChooseGameFile();

// The block RunnerLoadGame loaded (null before) and its length.
uint8_t* RunnerLoadGame_Data();
uint32_t RunnerLoadGame_Length();

// "LoadGameData()": the chunk pass over the loaded file.
bool LoadGameData();
bool PrepareGame_RunSteps();
// LoadGameData, the prepare steps, Run_Start; false when the game cannot start (a
// damaged file, a failed step, or no first room to start in).
bool PrepareGame();

// Frees the loaded block, the debug information and the link record, and resets the
// file state (GameFile_Reset): shutdown and restart, and between fuzz inputs.
void Code_FreeEntries();
