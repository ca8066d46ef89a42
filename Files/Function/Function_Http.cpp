// The HTTP builtins: each starts a request on the transport and answers with its id at
// once; the result arrives as asynchronous event 62 through the pump.
#include "Files/Function/Function_Http.h"

#include "Files/Buffer/Buffer.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Support/DataStructures.h"
#include "Platform/MemoryManager.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {
// Every request builtin marks the network used, also when it refuses the address.
const char* RequestUrl(const ScriptValue* args)
{
    g_NetworkUsed = true;
    const char* url = Arg_GetString(args, 0);
    const bool web = url && (!std::strncmp(url, "http://", 7) || !std::strncmp(url, "https://", 8));
    return web ? url : nullptr;
}

std::string TextOf(const ScriptValue* value)
{
    char* text = Value_NewText(value);
    std::string out = text ? text : "";
    Memory_Free(text);
    return out;
}

bool HoldsLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

void F_http_get(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    const char* url = RequestUrl(args);
    ScriptValue_SetReal(result, url ? HTTP_StartGet(url, -1, HTTP_OnTextResult, nullptr, nullptr) : -1);
}

void F_http_get_file(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    const char* url = RequestUrl(args);
    if (!url) {
        ScriptValue_SetReal(result, -1);
        return;
    }
    // A name the save area refuses resolves to an empty path, which the result cannot write.
    char path[1024];
    File_ResolveSavePath(path, sizeof path, Arg_GetString(args, 1));
    if (path[0]) File_CreateParentDirectory(path);
    ScriptValue_SetReal(result, HTTP_StartGet(url, -1, HTTP_OnFileResult, nullptr, String_Duplicate(path)));
}

void F_http_post_string(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    const char* url = RequestUrl(args);
    ScriptValue_SetReal(result,
                        url ? HTTP_StartPost(url, Arg_GetString(args, 1), HTTP_OnTextResult, nullptr, nullptr) : -1);
}

void F_http_request(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    const char* url = RequestUrl(args);
    if (!url) {
        ScriptValue_SetReal(result, -1);
        return;
    }
    const ScriptValue* bodyArg = &args[3];
    const void* body = nullptr;
    int64_t length = 0;
    AsyncCompletion completion = HTTP_OnTextResult;
    void* userData = nullptr;
    const int32_t kind = ScriptValue_Kind(bodyArg);
    if (kind == VALUE_STRING) {
        // The text's own length bounds what a "Content-Length" entry may ask to send.
        const char* text = ScriptValue_GetStringText(bodyArg);
        if (*text) {
            body = text;
            length = int64_t(std::strlen(text));
        }
    } else if (kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64) {
        // A number that names no buffer sends no body and is answered as a text.
        const int32_t bufferId = Arg_GetInt32(args, 3);
        if (IBuffer* buffer = Buffer_Get(bufferId)) {
            if (buffer->m_usedSize > 0) {
                body = buffer->m_data;
                length = buffer->m_usedSize;
            } else {
                completion = HTTP_OnBufferResult;
                userData = reinterpret_cast<void*>(intptr_t(bufferId));
            }
        }
    }
    const std::string headers = HTTP_BuildHeaderText(Arg_GetInt32(args, 2), body ? &length : nullptr);
    ScriptValue_SetReal(result, HTTP_StartFull(url, Arg_GetString(args, 1), headers.c_str(), body, completion,
                                               nullptr, userData, length));
}

void F_http_get_request_crossorigin(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    ScriptValue_AssignString(result, "");
}

void F_http_set_request_crossorigin(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) {}
} // namespace

std::string HTTP_BuildHeaderText(int32_t mapId, int64_t* contentLength)
{
    std::vector<std::pair<std::string, std::string>> entries;
    DS_Lock();
    if (CDS_Map* map = DS_GetMap(mapId))
        map->ForEach([&](DSMapEntry* entry) {
            std::string name = TextOf(&entry->key), value = TextOf(&entry->value);
            // A line break would end the header early and start one the script never named.
            if (HoldsLineBreak(name) || HoldsLineBreak(value))
                DebugConsole->Output("http_request: a header whose name or value holds a line break is not sent\n");
            else
                entries.emplace_back(std::move(name), std::move(value));
            return true;
        });
    DS_Unlock();

    const auto isLength = [&](const std::string& name) { return contentLength && name == "Content-Length"; };
    for (const auto& [name, value] : entries) {
        if (!isLength(name)) continue;
        // A negative length would ask for more bytes than the body holds.
        const int64_t asked = std::strtoll(value.c_str(), nullptr, 10);
        if (asked >= 0 && (*contentLength < 0 || asked < *contentLength)) *contentLength = asked;
    }
    std::string out;
    for (const auto& [name, value] : entries)
        out += name + ": " + (isLength(name) ? std::to_string(*contentLength) : value) + "\r\n";
    return out;
}

void Http_RegisterFunctions()
{
    Function_Add("http_get", F_http_get, 1);
    Function_Add("http_get_file", F_http_get_file, 2);
    Function_Add("http_post_string", F_http_post_string, 2);
    Function_Add("http_request", F_http_request, 4);
    Function_Add("http_get_request_crossorigin", F_http_get_request_crossorigin, 0);
    Function_Add("http_set_request_crossorigin", F_http_set_request_crossorigin, 1);
}
