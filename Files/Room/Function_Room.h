// The room builtins that add rooms to the table and look rooms up in it.
#pragma once

// Registers the family; start-up calls it once with the other registrars.
void Function_RegisterRoom();
