// The maker's platform builtin family ("Zobo..").
#pragma once

void Function_RegisterZobo();
