// Parses arbitrary bytes as the process arguments (split at 0 bytes, the executable
// first) and as "lmplayer:" launch arguments. The parameter list must stay within its
// bounds, whatever the switches ask. The bytes up to the first 0 are also split as the
// command line execute_program gives a program: its arguments hold no more than the text.
#include "Files/Runner/CommandLine.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16)) return 0;
    std::vector<std::string> arguments{"quorvane"};
    std::string part;
    for (size_t i = 0; i < size; i++) {
        if (data[i] != 0) {
            part += char(data[i]);
            continue;
        }
        arguments.push_back(part);
        part.clear();
    }
    arguments.push_back(part);
    Runner_ParseCommandLine(arguments);
    const int32_t count = Runner_ParameterCount();
    if (count < 0 || count > RUNNER_MAX_PARAMETERS) std::abort();
    for (int32_t i = 0; i < count; i++) {
        const char* parameter = Runner_Parameter(i);
        if (!parameter || std::strlen(parameter) > RUNNER_MAX_TOKEN) std::abort();
    }
    if (Runner_Parameter(count) != nullptr) std::abort();
    Runner_ParseCommandLine({"quorvane"});

    // The bytes up to the first 0 are the process's first argument after the executable.
    const std::string& text = arguments[1];
    size_t held = 0;
    for (const std::string& argument : Runner_SplitCommandLine(text.c_str())) held += argument.size() + 1;
    if (held > text.size() + 1) std::abort();
    return 0;
}
