// The timeline builtins: timelines made, given script moments, queried and deleted.
#pragma once

// Registers the family; start-up calls it with the other resource builtins.
void Function_RegisterTimeline();
