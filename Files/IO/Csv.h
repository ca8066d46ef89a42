// The CSV reader behind load_csv: a file of comma-separated, optionally quoted fields
// read into a new grid of texts, as wide as its first row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CDS_Grid;

// The id of a new grid, or -1 when the file is in neither area or holds no row.
int32_t CSV_Load(const char* name);
// The same from the file's bytes (read as they are, up to a zero byte).
int32_t CSV_ReadText(std::string text);

// The steps, for the reader and its tests.
int32_t CSV_CountLines(const char* text);
// Ends each row in place; rows the walk does not reach stay null.
std::vector<char*> CSV_SplitLines(char* text, int32_t rows);
int32_t CSV_CountFields(const char* line);
bool CSV_FillGrid(const std::vector<char*>& lines, int32_t columns, int32_t gridId);
// Stores the text in the cell as a string; nothing for a missing grid, text or cell.
void Grid_SetCellText(CDS_Grid* grid, int32_t column, int32_t row, const char* text);
