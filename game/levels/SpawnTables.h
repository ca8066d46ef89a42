// The spawn tables as data: per level the cap, the last channel visited and the channels
// with their candidates; one table per area and mode, written onto the spawner by its
// table script.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

namespace game {

struct SpawnChannel {
    double countdown, interval, jitter, min, max, above;
    std::initializer_list<int32_t> enemies;  // a candidate listed twice is drawn twice as often
};

struct SpawnLevel {
    double cap;
    double chanMax;  // the last channel visited, which may lie below the last one written
    std::span<const SpawnChannel> channels;
};

struct SpawnTable {
    double firstCap;  // written before the level is looked at
    SpawnLevel levels[3];
};

// A table script's work on the spawner (self) for global.level: the cap, then each
// channel of the level (chan, its row of spChannel and spEnemy, its enemyMax), then
// chanMax. Another level writes only the first cap.
void WriteSpawnTable(const SpawnTable& table);

} // namespace game
