// The secure map file builtins. Their files go through the save folder and buffers;
// until those layers are linked here they leave the result undefined.
#include "Files/Function/Function_Data_Structures.h"

void F_DsMapSecureSave(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) {}
void F_DsMapSecureLoad(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) {}
void F_DsMapSecureLoadBuffer(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) {}
void F_DsMapSecureSaveBuffer(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) {}
