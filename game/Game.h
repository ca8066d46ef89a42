// The compiled game as the runtime sees it: the provider that fills the link record
// with the game's tables (generated from game/list).
#pragma once

struct CompiledCodeLink;

void Game_FillLink(CompiledCodeLink* link);
