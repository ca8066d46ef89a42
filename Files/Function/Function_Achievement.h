// The achievement, leaderboard, cloud, advertising, analytics and social builtins.
#pragma once

// Registered by the maker's platform family ("Zobo..").
void Function_RegisterAchievement();
