// The number readers of texts (the value conversions, comparisons and the object
// runtime's whole-text reading) over arbitrary bytes: no over-read, and each reader's
// answer agrees with the others where they must.
#include "Files/Code/Conversion.h"
#include "Files/Code/Operators.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Javascript/JS_Conversions.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    const char* c = text.c_str();

    double real = 0;
    bool tookReal = Text_ParseReal(c, &real);
    int64_t i64 = 0;
    bool tookInt = Text_ParseInt64(c, &i64);
    int32_t i32 = 0;
    if (Text_ParseInt32(c, &i32) != tookInt) std::abort();
    // Every integer text is also a number text.
    if (tookInt && !tookReal) std::abort();
    bool truth = false;
    Text_ParseBool(c, &truth);
    JS_StringToNumber(c);

    // Conversions and comparisons report through the error path; capture keeps them quiet.
    g_ErrorCapture = true;
    ScriptValue value;
    value.flags = 0;
    value.kind = VALUE_UNDEFINED;
    ScriptValue_InitString(&value, c);
    ScriptValue_ToReal(&value);
    ScriptValue_ToInt32(&value);
    ScriptValue_ToInt64(&value);
    ScriptValue_ToBool(&value);
    ScriptValue_ToPointer(&value);
    ScriptValue number;
    number.flags = 0;
    number.kind = VALUE_REAL;
    number.real = tookReal ? real : 1.0;
    ScriptValue_Compare(&value, &number, 1e-05, true);
    ScriptValue_Compare(&number, &value, 1e-05, false);
    ScriptValue_Release(&value);
    g_ErrorCapture = false;
    return 0;
}
