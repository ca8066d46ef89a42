// Zip unpacking into the save area through libzip. Entry names come from outside: a
// name that is absolute, climbs with "..", or uses backslashes is refused, so nothing
// lands outside the destination folder. Zip_Unzip is declared in FileSystem.h.
#include "Files/IO/Win32/FileSystem.h"

#include "Files/Debug/Console.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Support/Stream.h"
#include "Host/System/System.h"

#include <string>
#include <vector>
#include <zip.h>

namespace {
constexpr size_t kPathLimit = 1023;

bool SafeEntryName(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

void ExtractEntry(zip_t* archive, zip_uint64_t index, const std::string& destination)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) return;
    std::string name = stat.name;
    std::string target = destination + "/" + name;
    if (!SafeEntryName(name) || target.size() > kPathLimit) {
        DebugConsole->Output("UNZIP: refusing entry %s\n", name.c_str());
        return;
    }
    if (name.back() == '/') {
        char folder[2048];
        File_ResolveSavePath(folder, sizeof folder, target.c_str());
        if (*folder) Host::Files_MakeDirectories(folder);
        return;
    }
    if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > zip_uint64_t(STREAM_INFLATE_LIMIT)) {
        DebugConsole->Output("UNZIP: refusing entry %s\n", name.c_str());
        return;
    }
    std::vector<uint8_t> bytes(size_t(stat.size));
    zip_int64_t read = -1;
    if (zip_file_t* entry = zip_fopen_index(archive, index, 0)) {
        read = bytes.empty() ? 0 : zip_fread(entry, bytes.data(), stat.size);
        zip_fclose(entry);
    }
    if (read < zip_int64_t(stat.size)) {
        DebugConsole->Output("read underflow detected");
        bytes.resize(size_t(read > 0 ? read : 0));
    }
    const void* data = bytes.empty() ? static_cast<const void*>("") : bytes.data();
    if (!File_WriteToSaveArea(target.c_str(), data, bytes.size()))
        DebugConsole->Output("UNZIP: Failed to write compressed file entry :o");
}
} // namespace

int32_t Zip_Unzip(const char* archivePath, const char* destination)
{
    int error = 0;
    zip_t* archive = archivePath && *archivePath ? zip_open(archivePath, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        DebugConsole->Output("Unable to open %s for decompression\n", archivePath ? archivePath : "");
        return 0;
    }
    zip_int64_t count = zip_get_num_entries(archive, 0);
    // Without a destination every entry would be an absolute path.
    if (destination && *destination)
        for (zip_int64_t i = 0; i < count; i++) ExtractEntry(archive, zip_uint64_t(i), destination);
    zip_discard(archive);
    return int32_t(count > INT32_MAX ? INT32_MAX : count);
}
