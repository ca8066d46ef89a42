// EXTN: a package list, each package {name, second, third, file list}, each file {name,
// finalisation and initialisation names, kind, function list}, each function {name, id,
// call kind, return type, external name, argument count, argument types}.
#include "tools/datafile/ChunkBuilder.h"
#include "tools/datafile/ChunkWriters.h"
#include "tools/datafile/DataFile.h"

namespace datafile {

namespace {
// A count, then an offset per entry (0 for an empty one); `entry` writes each filled one.
template <typename T, typename WriteEntry>
void WriteList(ChunkBuilder& b, const std::vector<T>& entries, bool (*filled)(const T&), WriteEntry entry)
{
    std::vector<Label> labels;
    b.U32(uint32_t(entries.size()));
    for (const T& e : entries) {
        labels.push_back(b.NewLabel());
        if (filled(e)) b.Offset(labels.back());
        else b.U32(0);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!filled(entries[i])) continue;
        b.Bind(labels[i]);
        entry(entries[i]);
    }
}

template <typename T>
bool Present(const std::optional<T>& entry)
{
    return entry.has_value();
}
bool Always(const ExtensionFunction&) { return true; }
} // namespace

ExtensionPackage ZoboGamesPackage()
{
    ExtensionFunction function{"zobo_platform_call", 1, 12, 2, "ZoboPlatformCall", {2, 1}};
    return {"ZoboGames", "", "", {ExtensionFile{"ZoboGames.dll", "zobo_final", "zobo_init", 1, {function}}}};
}

void WriteExtensionChunk(const DataFile& df, ChunkBuilder& b)
{
    WriteList(b, df.extensions, Present<ExtensionPackage>, [&](const std::optional<ExtensionPackage>& package) {
        b.Text(package->name);
        b.Text(package->second);
        b.Text(package->third);
        WriteList(b, package->files, Present<ExtensionFile>, [&](const std::optional<ExtensionFile>& file) {
            b.Text(file->fileName);
            b.Text(file->finalName);
            b.Text(file->initName);
            b.U32(file->kind);
            WriteList(b, file->functions, Always, [&](const ExtensionFunction& function) {
                b.Text(function.name);
                b.U32(function.id);
                b.U32(function.callKind);
                b.U32(function.returnType);
                b.Text(function.externalName);
                b.U32(uint32_t(function.argumentTypes.size()));
                for (uint32_t type : function.argumentTypes) b.U32(type);
            });
        });
    });
}

} // namespace datafile
