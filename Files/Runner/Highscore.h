// The high-score table: ten places of a name and a score, best first, kept in
// "hiscore.dat" in the save folder (loaded when the builtins are registered, written
// back at shutdown when it changed).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t HIGHSCORE_PLACES = 10;

// Every place becomes {"<nobody>", 0}; the changed flag stays as it is.
void Highscore_Clear();
// Inserts below every score that is not lower; nothing when it beats none of the ten. A
// name longer than 256 bytes is cut to them (before a character that would not fit whole).
void Highscore_Add(const char* name, int32_t score);
// Place 1 is the best; outside 1-10 the name is empty and the score 0. A place loaded
// without a name has an empty name.
const char* Highscore_GetName(int32_t place);
int32_t Highscore_GetValue(int32_t place);
bool Highscore_Changed();

// The "HighScore.." registrar: loads "hiscore.dat" from the save folder.
void Highscore_Init();
// Reads a file at a resolved path. A file that is missing, is not a high-score file, or
// whose entries run past its end changes nothing; the changed flag is cleared in every
// case.
void Highscore_Load(const char* path);
// The table as the file holds it.
void Highscore_Parse(const uint8_t* data, size_t size);
// Writes the table through a temporary file; false (changed flag kept) when it failed.
bool Highscore_Save(const char* path);
// At shutdown: saves "hiscore.dat" when the table changed.
void Highscore_SaveIfChanged();
