// The C++ that the game's lists become: the names header every game file includes
// (objects, rooms, variables, built-in variables, builtins and scripts as generated
// constants), the runtime's constants, the link record's tables with the
// compiled-function table in code-entry order, and the progress report.
#pragma once

#include "tools/gamelist/GameList.h"

#include <string>
#include <vector>

namespace gamelist {

// GameNames.h: namespace game with one constant per name of the lists and per built-in
// variable of the runtime.
std::string GameCode_NamesHeader(const GameList& list, const RuntimeNames& runtime);
// GameConstants.h: the runtime's named constants whose names are free in namespace game.
std::string GameCode_ConstantsHeader(const GameList& list, const RuntimeNames& runtime);
// GameTable.cpp: the variable-name and builtin lists of the link record, the
// placeholders, the compiled-function table and Game_FillLink.
std::string GameCode_Table(const GameList& list, const RuntimeNames& runtime);
// Built and placeholder functions per game folder and in all, and the builtins marked
// later.
std::string GameCode_Progress(const GameList& list);

// The C++ name of a game variable: its own, or with "_" added for a C++ keyword.
std::string GameCode_MemberName(const std::string& variable);
// The runtime's built-in variables that game code reaches by name, in the runtime's order.
std::vector<RuntimeNames::Variable> GameCode_BuiltinVariables(const RuntimeNames& runtime);

} // namespace gamelist
