// Maps and lists to JSON and back. Written the way the runtime always wrote it: spaced
// members, doubles with "%lf", slashes escaped, integers as their low 32 bits. Read
// back: objects and arrays become maps and lists marked as nested in their holder.
#include "Files/Support/DS_Json.h"

#include "Files/Code/Conversion.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Javascript/JS_Json.h"
#include "Files/Support/DataStructures.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <json-c/json.h>
#include <string_view>
#include <strings.h>
#include <vector>

namespace {
struct DsLockScope {
    DsLockScope() { DS_Lock(); }
    ~DsLockScope() { DS_Unlock(); }
    DsLockScope(const DsLockScope&) = delete;
    DsLockScope& operator=(const DsLockScope&) = delete;
};

// ---- writing ----

// The structures being written, outermost first: one that holds itself is written as
// null where it comes round again, and so is anything nested deeper than kMaxDepth
// (the writer and the library's printer both recurse). An object's own members are
// written through Json_ValueToObject again, so the one walk under way (under
// "DsMutex") counts them too.
using Path = std::vector<const void*>;
constexpr size_t kMaxDepth = JSON_WRITE_DEPTH;
Path g_writePath;

json_object* ValueToJson(const ScriptValue* value, Path& path);

json_object* MapToJson(const CDS_Map* map, Path& path)
{
    json_object* object = json_object_new_object();
    path.push_back(map);
    map->ForEach([&](DSMapEntry* entry) {
        std::string name;
        if (ScriptValue_Kind(&entry->key) == VALUE_STRING) {
            name = ScriptValue_GetStringText(&entry->key);
        } else {
            TextBuffer text;
            TextBuffer_Init(&text, 16);
            ScriptValue_AppendText(&text, &entry->key);
            name = text.start;
            TextBuffer_Free(&text);
        }
        json_object_object_add(object, name.c_str(), ValueToJson(&entry->value, path));
        return true;
    });
    path.pop_back();
    return object;
}

json_object* ListToJson(CDS_List* list, Path& path)
{
    json_object* array = json_object_new_array();
    path.push_back(list);
    for (int32_t i = 0; i < list->GetCount(); i++) json_object_array_add(array, ValueToJson(list->GetItem(i), path));
    path.pop_back();
    return array;
}

json_object* ArrayToJson(const CountedArray* values, Path& path)
{
    json_object* array = json_object_new_array();
    path.push_back(values);
    for (int32_t row = 0; values && row < values->rowCount; row++)
        for (int32_t i = 0; i < values->rows[row].length; i++)
            json_object_array_add(array, ValueToJson(&values->rows[row].items[i], path));
    path.pop_back();
    return array;
}

bool WrittenAsNull(const Path& path, const void* structure)
{
    if (path.size() >= kMaxDepth) return true;
    for (const void* at : path)
        if (at == structure) return true;
    return false;
}

json_object* ValueToJson(const ScriptValue* value, Path& path)
{
    uint32_t kind = ScriptValue_Kind(value);
    if (kind == VALUE_REAL && (value->kind & (VALUE_MARK_MAP | VALUE_MARK_LIST))) {
        int32_t id = Real_TruncInt32(value->real);
        if (value->kind & VALUE_MARK_MAP) {
            auto* map = static_cast<CDS_Map*>(DS_SlotGet(DS_GetTable(DS_TYPE_MAP), id));
            return map && !WrittenAsNull(path, map) ? MapToJson(map, path) : nullptr;
        }
        auto* list = static_cast<CDS_List*>(DS_SlotGet(DS_GetTable(DS_TYPE_LIST), id));
        return list && !WrittenAsNull(path, list) ? ListToJson(list, path) : nullptr;
    }
    switch (kind) {
    case VALUE_INT32: return json_object_new_int(value->i32);
    case VALUE_INT64: return json_object_new_int(int32_t(uint32_t(uint64_t(value->i64))));
    case VALUE_BOOL: return json_object_new_boolean(value->real != 0);
    case VALUE_REAL: {
        char text[512];
        std::snprintf(text, sizeof text, "%lf", value->real);
        return json_object_new_double_s(value->real, text);
    }
    case VALUE_PTR: {
        char text[32];
        std::snprintf(text, sizeof text, "%p", value->ptr);
        return json_object_new_string(text);
    }
    case VALUE_STRING: return json_object_new_string(ScriptValue_GetStringText(value));
    case VALUE_ARRAY: return WrittenAsNull(path, value->arr) ? nullptr : ArrayToJson(value->arr, path);
    case VALUE_OBJECT: {
        if (path.size() >= kMaxDepth) return nullptr;
        path.push_back(value->obj);
        json_object* object = JS_ObjectToJson(value);
        path.pop_back();
        return object;
    }
    default: return nullptr;
    }
}

// ---- reading ----

bool IsWordByte(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-' || c == '_';
}

bool SameWord(std::string_view word, std::string_view expected)
{
    return word.size() == expected.size() && strncasecmp(word.data(), expected.data(), word.size()) == 0;
}

// One word outside strings and comments, as json-c reads it: the "%lf" texts of the
// non-finite reals become its own words for them, and an integer of 19 digits or more,
// which it would clamp to 64 bits, becomes a real, which keeps its value.
void AppendReadableWord(std::string& out, std::string_view word)
{
    const std::string_view digits = word.substr(word[0] == '-' ? 1 : 0);
    if (SameWord(word, "inf")) {
        out += "Infinity";
    } else if (SameWord(word, "-inf")) {
        out += "-Infinity";
    } else if (SameWord(digits, "nan")) {
        out += "NaN";
    } else {
        out += word;
        if (digits.size() >= 19 && digits.find_first_not_of("0123456789") == std::string_view::npos) out += "e0";
    }
}

// How much longer a rewritten word became, and where it ends in the rewritten text.
struct Shift {
    size_t end;
    ptrdiff_t growth;
};

// The text with every word rewritten as above; strings (either quote) and comments, which
// json-c also reads, are copied as they stand.
std::string ReadableText(const char* text, std::vector<Shift>& shifts)
{
    std::string out;
    out.reserve(std::strlen(text) + 16);
    for (const char* p = text; *p;) {
        const char* start = p;
        if (*p == '"' || *p == '\'') {
            const char quote = *p++;
            while (*p && *p != quote) p += p[0] == '\\' && p[1] ? 2 : 1;
            if (*p) p++;
        } else if (p[0] == '/' && p[1] == '*') {
            const char* end = std::strstr(p + 2, "*/");
            p = end ? end + 2 : p + std::strlen(p);
        } else if (p[0] == '/' && p[1] == '/') {
            while (*p && *p != '\n') p++;
        } else if (IsWordByte(*p)) {
            while (IsWordByte(*p)) p++;
            const size_t before = out.size();
            AppendReadableWord(out, std::string_view(start, size_t(p - start)));
            const ptrdiff_t growth = ptrdiff_t(out.size() - before) - (p - start);
            if (growth != 0) shifts.push_back({out.size(), growth});
            continue;
        } else {
            p++;
        }
        out.append(start, p);
    }
    return out;
}

int32_t ObjectToMap(json_object* object);
int32_t ArrayToList(json_object* array);

// False for a null member, which a map leaves out.
bool JsonToValue(json_object* json, ScriptValue* out)
{
    out->i64 = 0;
    out->flags = 0;
    out->kind = VALUE_REAL;
    switch (json_object_get_type(json)) {
    case json_type_null: out->kind = VALUE_UNDEFINED; return false;
    case json_type_boolean: out->real = json_object_get_boolean(json) ? 1 : 0; return true;
    case json_type_double:
    case json_type_int: out->real = json_object_get_double(json); return true;
    case json_type_string: ScriptValue_InitString(out, json_object_get_string(json)); return true;
    case json_type_object:
        out->real = ObjectToMap(json);
        out->kind |= VALUE_MARK_MAP;
        return true;
    case json_type_array:
        out->real = ArrayToList(json);
        out->kind |= VALUE_MARK_LIST;
        return true;
    }
    out->kind = VALUE_UNDEFINED;
    return false;
}

void FillMap(CDS_Map* map, json_object* object)
{
    json_object_object_foreach(object, name, member)
    {
        ScriptValue value;
        if (!JsonToValue(member, &value)) continue;
        ScriptValue key{};
        ScriptValue_InitString(&key, name);
        map->Add(&key, &value);
        ScriptValue_Release(&key);
        ScriptValue_Release(&value);
    }
}

int32_t ObjectToMap(json_object* object)
{
    auto* map = new CDS_Map();
    FillMap(map, object);
    int32_t id = DS_NewMapSlot();
    DS_GetTable(DS_TYPE_MAP)->entries[id] = map;
    return id;
}

int32_t ArrayToList(json_object* array)
{
    auto* list = new CDS_List();
    size_t count = json_object_array_length(array);
    for (size_t i = 0; i < count; i++) {
        ScriptValue value;
        JsonToValue(json_object_array_get_idx(array, i), &value);
        list->Add(&value);
        ScriptValue_Release(&value);
    }
    int32_t id = DS_NewListSlot();
    DS_GetTable(DS_TYPE_LIST)->entries[id] = list;
    return id;
}

// The parsed object, or null when the text does not begin with one JSON object.
json_object* ParseObject(const std::string& text)
{
    json_object* parsed = nullptr;
    size_t end = 0;
    if (!Json_ReadValue(text.c_str(), &parsed, &end)) return nullptr;
    if (parsed && json_object_get_type(parsed) != json_type_object) {
        json_object_put(parsed);
        parsed = nullptr;
    }
    return parsed;
}

int32_t NewMapFrom(json_object* object)
{
    int32_t id;
    {
        DsLockScope lock;
        id = ObjectToMap(object);
    }
    json_object_put(object);
    return id;
}

std::string AsDefaultText(const std::string& text) { return "{ \"default\" : \"" + text + "\" }"; }
} // namespace

bool DS_MapToJsonText(int32_t mapId, std::string& out)
{
    DsLockScope lock;
    auto* map = static_cast<CDS_Map*>(DS_SlotGet(DS_GetTable(DS_TYPE_MAP), mapId));
    if (!map) return false;
    json_object* object = MapToJson(map, g_writePath);
    out = json_object_to_json_string_ext(object, JSON_C_TO_STRING_SPACED);
    json_object_put(object);
    return true;
}

int32_t DS_MapFromJsonText(const char* text, int32_t mapId)
{
    json_object* object = text ? ParseObject(text) : nullptr;
    if (!object) return -1;
    if (mapId < 0) return NewMapFrom(object);
    {
        DsLockScope lock;
        if (auto* map = static_cast<CDS_Map*>(DS_SlotGet(DS_GetTable(DS_TYPE_MAP), mapId))) FillMap(map, object);
    }
    json_object_put(object);
    return -1;
}

json_object* Json_ValueToObject(const ScriptValue* value)
{
    DsLockScope lock;
    return ValueToJson(value, g_writePath);
}

bool Json_ReadValue(const char* text, json_object** value, size_t* end)
{
    *value = nullptr;
    std::vector<Shift> shifts;
    const std::string readable = ReadableText(text, shifts);
    if (readable.size() >= size_t(INT32_MAX)) return false;
    json_tokener* tokener = json_tokener_new_ex(JSON_READ_DEPTH);
    if (!tokener) return false;
    // With its terminating zero the text ends there, so that a lone number is a whole
    // value and an unfinished one an error, never a wait for more.
    json_object* parsed = json_tokener_parse_ex(tokener, readable.c_str(), int(readable.size() + 1));
    const bool whole = json_tokener_get_error(tokener) == json_tokener_success;
    size_t at = json_tokener_get_parse_end(tokener);
    json_tokener_free(tokener);
    if (!whole) {
        json_object_put(parsed);
        return false;
    }
    ptrdiff_t growth = 0;
    for (const Shift& shift : shifts)
        if (shift.end <= at) growth += shift.growth;
    *end = std::min(size_t(ptrdiff_t(at) - growth), std::strlen(text));
    *value = parsed;
    return true;
}

int32_t Json_Decode(const char* text)
{
    std::string framed = text ? text : "";
    if (framed.size() > 2 && !framed.compare(0, 3, "\xEF\xBB\xBF")) framed.erase(0, 3);
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    size_t first = 0, last = framed.size();
    while (first < framed.size() && blank(framed[first])) first++;
    while (last > 0 && blank(framed[last - 1])) last--;
    bool framedAlready = first < last && framed[first] == '{' && framed[last - 1] == '}';
    if (!framedAlready) {
        if (first < last && framed[first] == '[' && framed[last - 1] == ']') framed = "{ \"default\" : " + framed + " }";
        else framed = AsDefaultText(framed);
    }
    json_object* object = ParseObject(framed);
    // What does not parse is taken as one text, as it stands.
    if (!object) object = ParseObject(AsDefaultText(framed));
    return object ? NewMapFrom(object) : -1;
}
