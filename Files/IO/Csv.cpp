// CSV reading: rows end at CR, LF or CR LF; a field that starts with a double quote runs
// to a quote before a comma or the line's end, and a doubled quote inside it is one.
#include "Files/IO/Csv.h"

#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Support/DataStructures.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace {
// Cells any file may make, cells per byte of a larger one, and the most a grid holds in
// one block sized in 32 bits.
constexpr int64_t kCellsAlways = int64_t(1) << 20;
// A filled row spends about one byte per cell, on its comma or line end, so sixteen leaves room
// for uneven rows. Past 65,536 bytes this allowance outgrows the fixed 1,048,576 cells and takes
// over.
constexpr int64_t kCellsPerByte = 16;
constexpr int64_t kMostCells = int64_t(UINT32_MAX / sizeof(ScriptValue));

// Reads one character past i. The callers pass the index of a nonzero character, so i + 1 is at
// most the terminator.
bool QuoteEnds(const char* line, size_t i) { return line[i + 1] == ',' || line[i + 1] == '\0'; }
} // namespace

// The flag a CR sets survives the LF after it, so the pair counts once: "a\r\nb" gives 2. Text
// ending in CR or CR LF has no further row, while a final bare LF opens an empty one: "a\nb\n"
// gives 3.
int32_t CSV_CountLines(const char* text)
{
    if (!text || !*text) return 0;
    bool afterCR = false;
    int32_t count = 0;
    for (const char* p = text; *p; p++) {
        if (*p == '\r') {
            if (!afterCR) count++;
            afterCR = true;
        } else if (*p == '\n') {
            if (!afterCR) count++;
        } else {
            afterCR = false;
        }
    }
    return afterCR ? count : count + 1;
}

// The result points into the text, so the buffer must stay alive and unchanged while the rows are
// in use.
std::vector<char*> CSV_SplitLines(char* text, int32_t rows)
{
    std::vector<char*> lines(size_t(rows > 0 ? rows : 0), nullptr);
    bool afterCR = false;
    bool atLineStart = true;
    int32_t i = 0;
    char* p = text;
    for (; p && *p && i < rows; p++) {
        if (*p == '\r' || *p == '\n') {
            bool cr = *p == '\r';
            *p = '\0';
            // Only a line end that closes a row with characters moves on; a blank line does not.
            // "a\n\nb" counts as 3 rows but yields "a", "b" and a null.
            if (!afterCR && !atLineStart) i++;
            else if (cr) atLineStart = false;
            else afterCR = false;
            if (cr) afterCR = true;
            else atLineStart = true;
        } else {
            if (afterCR || atLineStart) lines[size_t(i)] = p;
            afterCR = atLineStart = false;
        }
    }
    // When the text ends on a line end and a row is still due, that row becomes the empty string
    // at the terminator.
    if (p && (afterCR || atLineStart) && i < rows) lines[size_t(i)] = p;
    return lines;
}

// Commas inside quotes do not separate: a,"b,c",d gives 3. An empty line still has one field. The
// quote rules must match those of CSV_FillGrid, or the width would not fit the fields it stores.
int32_t CSV_CountFields(const char* line)
{
    int32_t count = 1;
    bool inQuotes = false, afterComma = false;
    for (size_t i = 0; line[i]; i++) {
        char c = line[i];
        if (c == ',' && !inQuotes) {
            count++;
            afterComma = true;
            continue;
        }
        if (c == '"' && inQuotes && QuoteEnds(line, i)) inQuotes = false;
        else if (c == '"' && !inQuotes && (i == 0 || afterComma)) inQuotes = true;
        afterComma = false;
    }
    return count;
}

// The checks come before the value is made, so the early return has nothing to release.
void Grid_SetCellText(CDS_Grid* grid, int32_t column, int32_t row, const char* text)
{
    if (!grid || !text || !grid->Contains(column, row)) return;
    ScriptValue value{};
    ScriptValue_InitString(&value, text);
    grid->SetCell(column, row, &value);
    ScriptValue_Release(&value);
}

bool CSV_FillGrid(const std::vector<char*>& lines, int32_t columns, int32_t gridId)
{
    auto* grid = static_cast<CDS_Grid*>(DS_SlotGet(DS_GetTable(DS_TYPE_GRID), gridId));
    if (!grid) return false;
    for (size_t row = 0; row < lines.size(); row++) {
        const char* line = lines[row];
        // A null row leaves its cells as the grid was created.
        if (!line) continue;
        std::string field;
        int32_t column = 0;
        bool inQuotes = false, afterComma = false, quotePending = false;
        for (size_t i = 0; line[i]; i++) {
            char c = line[i];
            if (c == ',' && !inQuotes) {
                // Fields beyond the first row's width are parsed but not stored.
                if (column < columns) Grid_SetCellText(grid, column, int32_t(row), field.c_str());
                field.clear();
                column++;
                afterComma = true;
                continue;
            }
            if (c == '"' && inQuotes && QuoteEnds(line, i)) {
                inQuotes = false;
            } else if (c == '"') {
                if (afterComma || i == 0) {
                    inQuotes = true;
                } else if (quotePending) {
                    // The second quote of a pair adds the one character; the first only sets the
                    // flag, so "" inside a quoted field becomes a single quote.
                    field += '"';
                    quotePending = false;
                } else {
                    quotePending = true;
                }
            } else {
                field += c;
            }
            afterComma = false;
        }
        // The last field has no comma to trigger its store.
        if (column < columns) Grid_SetCellText(grid, column, int32_t(row), field.c_str());
    }
    return true;
}

int32_t CSV_Load(const char* name)
{
    std::string text;
    bool read = false;
    // A file in the save area hides the bundled one, and if reading it fails the bundle is not
    // tried.
    if (File_ExistsInSaveArea(name)) read = File_LoadFromSaveArea(name, text);
    else if (File_ExistsInBundle(name)) read = File_LoadFromBundle(name, text);
    return read ? CSV_ReadText(std::move(text)) : -1;
}

int32_t CSV_ReadText(std::string text)
{
    // Counting must precede splitting, which writes zeros over the line ends; a count made
    // afterwards would stop at the first row.
    int32_t rows = CSV_CountLines(text.c_str());
    std::vector<char*> lines = CSV_SplitLines(text.data(), rows);
    if (lines.empty() || !lines[0]) return -1;
    int32_t columns = CSV_CountFields(lines[0]);
    // Short rows under a long first one could ask a small file for a grid far beyond what
    // it fills: a grid is refused past a few million cells unless the file is that large.
    const int64_t cells = int64_t(columns) * rows;
    const int64_t fillable = std::max<int64_t>(kCellsAlways, int64_t(text.size()) * kCellsPerByte);
    // Ten thousand fields over ten thousand one-character rows take about 30,000 bytes but ask for
    // 100 million cells, so they are refused.
    if (cells > std::min<int64_t>(fillable, kMostCells)) {
        DebugConsole->Output("load_csv - a grid of %d x %d cells is more than a file of %zu bytes fills\n", columns,
                             rows, text.size());
        return -1;
    }
    int32_t id = DS_CreateGrid(columns, rows);
    if (!CSV_FillGrid(lines, columns, id)) {
        DS_DestroySlot(DS_TYPE_GRID, id);
        return -1;
    }
    return id;
}
