// The response-header parser and the request-header builder from arbitrary bytes. The
// input splits at 0 bytes: the first part is a raw response header block, the rest are
// name and value pairs of a request's header map. No parsed name or value holds a line
// break, and every line the builder writes is one whole "name: value" header.
#include "Files/Function/Function_Http.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Support/DataStructures.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
bool HoldsLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

void CheckParsed(const std::string& headers)
{
    auto* context = new HTTP_REQ_CONTEXT(nullptr, 0, nullptr, nullptr, nullptr, false);
    HTTP_ParseResponseHeaders(context, headers.c_str());
    DS_GetMap(context->m_responseHeaders)->ForEach([](DSMapEntry* entry) {
        if (HoldsLineBreak(ScriptValue_GetStringText(&entry->key)) ||
            HoldsLineBreak(ScriptValue_GetStringText(&entry->value)))
            std::abort();
        return true;
    });
    HTTP_FreeRequests();
}

void CheckBuilt(const std::vector<std::string>& fields, int64_t startLength)
{
    const int32_t id = DS_MapCreateWithEntries(0);
    CDS_Map* map = DS_GetMap(id);
    for (size_t i = 0; i + 1 < fields.size(); i += 2) map->AddRealOrString(fields[i].c_str(), 0, fields[i + 1].c_str());
    int64_t length = startLength;
    const std::string text = HTTP_BuildHeaderText(id, startLength >= 0 ? &length : nullptr);
    if (length > startLength) std::abort();
    int32_t lines = 0;
    for (size_t at = 0; at < text.size(); lines++) {
        const size_t end = text.find("\r\n", at);
        if (end == std::string::npos) std::abort();
        const std::string line = text.substr(at, end - at);
        if (HoldsLineBreak(line) || line.find(": ") == std::string::npos) std::abort();
        at = end + 2;
    }
    if (lines > map->GetCount()) std::abort();
    DS_FreeAll();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16)) return 0;
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < size; i++) {
        if (data[i] == 0) fields.emplace_back();
        else fields.back() += char(data[i]);
    }
    CheckParsed(fields[0]);
    fields.erase(fields.begin());
    // Half the inputs track a length: the body is as long as the input.
    CheckBuilt(fields, size % 2 ? int64_t(size) : -1);
    return 0;
}
