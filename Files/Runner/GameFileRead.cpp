// Reading the data file: all of it at once, or, for a big code chunk, everything else
// first and the code body afterwards in pieces, each piece's occurrence patches done
// while it is still in the cache.
#include "Files/Runner/GameFile.h"

#include "Files/Debug/Console.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

uint32_t GameFile_ReadEnd = 0;
uint32_t GameFile_PendingEnd = 0;

namespace {
std::FILE* g_file = nullptr; // open while part of the file is still to be read
std::string g_path;
uint8_t* g_block = nullptr;
uint32_t g_pieceShift = 21; // 2 MB: what stays in the cache between its read and its patches
bool g_failed = false;

bool ReadAt(int fd, uint8_t* to, uint64_t at, size_t length)
{
    while (length > 0) {
        ssize_t got = pread(fd, to, length, off_t(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        to += got;
        at += uint64_t(got);
        length -= size_t(got);
    }
    return true;
}

// The body of the first CODE chunk, found from the chunk headers alone; false when there
// is none or the container is not whole enough to tell (the one read then serves).
bool FindCodeBody(int fd, uint32_t size, uint32_t* body, uint32_t* length)
{
    uint32_t pos = 8;
    while (size >= 8 && pos <= size - 8) {
        uint8_t header[8];
        if (!ReadAt(fd, header, pos, 8)) return false;
        uint32_t chunkLength = GameFile_U32(header + 4);
        if (chunkLength > size - pos - 8) return false;
        if (std::memcmp(header, "CODE", 4) == 0) {
            *body = pos + 8;
            *length = chunkLength;
            return true;
        }
        pos += 8 + chunkLength;
    }
    return false;
}

void Close()
{
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
    GameFile_ReadEnd = GameFile_PendingEnd = 0;
}
} // namespace

void GameFile_SetReadPiece(uint32_t bytes)
{
    g_pieceShift = 3;
    while ((uint32_t(1) << (g_pieceShift + 1)) <= bytes && g_pieceShift < 30) g_pieceShift++;
}

bool GameFile_StartRead(const char* path, std::FILE* file, uint8_t* block, uint32_t size)
{
    GameFile_CancelRead();
    uint32_t body = 0;
    uint32_t length = 0;
    const int fd = fileno(file);
    // The pre-scan reads the code chunk's count word; the rest of the body can wait.
    if (FindCodeBody(fd, size, &body, &length) && length > 4 &&
        ((body + length - 1) >> g_pieceShift) > ((body + 4) >> g_pieceShift)) {
        const uint32_t start = body + 4;
        const uint32_t end = body + length;
        if (!ReadAt(fd, block, 0, start) || !ReadAt(fd, block + end, end, size - end)) {
            std::fclose(file);
            return false;
        }
        g_file = file;
        g_path = path;
        g_block = block;
        GameFile_ReadEnd = start;
        GameFile_PendingEnd = end;
        return true;
    }
    size_t got = std::fread(block, 1, size, file);
    std::fclose(file);
    return got == size;
}

bool GameFile_ReadPending() { return g_file != nullptr; }

uint32_t GameFile_PieceFor(uint32_t offset, uint32_t length)
{
    return std::min(offset + length - 1, GameFile_PendingEnd - 1) >> g_pieceShift;
}

bool GameFile_FinishRead()
{
    if (!g_file) return !g_failed;
    const int fd = fileno(g_file);
    while (GameFile_ReadEnd < GameFile_PendingEnd) {
        const uint32_t from = GameFile_ReadEnd;
        const uint32_t end =
            uint32_t(std::min<uint64_t>(GameFile_PendingEnd, (uint64_t(from >> g_pieceShift) + 1) << g_pieceShift));
        if (!ReadAt(fd, g_block + from, from, end - from)) {
            DebugConsole->Output("FAILED to load File %s\n", g_path.c_str());
            g_failed = true;
            break;
        }
        GameFile_ReadEnd = end;
        // After the last piece nothing is pending: a link across its end is whole too.
        if (end == GameFile_PendingEnd) GameFile_ReadEnd = GameFile_PendingEnd = 0;
        Code_ContinueChains((end - 1) >> g_pieceShift);
    }
    Close();
    return !g_failed;
}

void GameFile_CancelRead()
{
    Close();
    Code_ForgetChains();
    g_block = nullptr;
    g_failed = false;
}

void GameFile_EndReadUnless(const uint8_t* block)
{
    if (!g_block || block == g_block) return;
    GameFile_FinishRead();
    GameFile_CancelRead();
}
