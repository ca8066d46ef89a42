// The "Action.." builtin family: the runtime side of the older visual actions, each a
// thin call of the operation it names, with positions and values relative to self
// while argument_relative is on.
#pragma once

// Also forgets the action particle system and clears its type and emitter slots.
void Function_RegisterAction();
