// The external-call builtins (external_define, external_call, external_free and their
// numbered forms), which the misc family's registrar registers while the Steam link is off.
#pragma once

void Function_RegisterExternalCalls();
