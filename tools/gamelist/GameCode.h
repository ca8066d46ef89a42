// The C++ that the game's lists become: the names header every game file includes
// (objects, rooms, variables, builtins and scripts as generated constants) and the
// link record's tables with the compiled-function table in code-entry order, and the
// progress report.
#pragma once

#include "tools/gamelist/GameList.h"

#include <string>

namespace gamelist {

// GameNames.h: namespace game with one constant per name of the lists.
std::string GameCode_NamesHeader(const GameList& list);
// GameTable.cpp: the variable-name and builtin lists of the link record, the
// placeholders, the compiled-function table and Game_FillLink.
std::string GameCode_Table(const GameList& list);
// Built and placeholder functions per section and per subsystem.
std::string GameCode_Progress(const GameList& list);
// The C++ name of a game variable: its own, or with "_" added for a C++ keyword.
std::string GameCode_MemberName(const std::string& variable);

} // namespace gamelist
