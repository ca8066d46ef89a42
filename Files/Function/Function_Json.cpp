// json_encode and json_decode over the JSON conversions of the data structures.
#include "Files/Function/Function_Json.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Support/DS_Json.h"

#include <cstdio>
#include <string>

void F_json_encode(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    std::string text;
    DS_MapToJsonText(Arg_GetInt32(args, 0), text);
    ScriptValue_AssignString(result, text.c_str());
}

void F_json_decode(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    const char* text = ScriptValue_Kind(&args[0]) == VALUE_STRING ? ScriptValue_GetStringPtr(&args[0]) : nullptr;
    if (text) {
        ScriptValue_SetReal(result, Json_Decode(text));
        return;
    }
    // A number is decoded as its text with two decimals, however long that text is.
    double number = Arg_GetReal(args, 0);
    const char* format = "{ \"default\" : \"%.2f\" }";
    std::string framed(size_t(std::snprintf(nullptr, 0, format, number)) + 1, '\0');
    std::snprintf(framed.data(), framed.size(), format, number);
    ScriptValue_SetReal(result, Json_Decode(framed.c_str()));
}

void Json_RegisterFunctions()
{
    Function_Add("json_encode", F_json_encode, 1);
    Function_Add("json_decode", F_json_decode, 1);
}
