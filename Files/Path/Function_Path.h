// The path builtins: paths made, edited, queried and deleted by scripts.
#pragma once

// Registers the family; start-up calls it with the other resource builtins.
void Function_RegisterPath();
