// json_encode and json_decode.
#pragma once

// Registers the two JSON builtins (part of the "File.." family).
void Json_RegisterFunctions();
