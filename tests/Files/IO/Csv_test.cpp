// The CSV reader: row counting over CR, LF and CR LF, quoted fields with doubled quotes,
// rows wider or narrower than the first, and grids read from the save area.
#include "Files/IO/Csv.h"

#include "Files/Support/DataStructures.h"
#include "support/CapturedConsole.h"
#include "support/SaveAreaFixture.h"

#include <gtest/gtest.h>

namespace csv_test {
class CsvTest : public SaveAreaFixture {
protected:
    void SetUp() override
    {
        SaveAreaFixture::SetUp();
        DS_FreeAll();
    }
    void TearDown() override
    {
        DS_FreeAll();
        SaveAreaFixture::TearDown();
    }

    // The grid's cells row by row, "-" for a cell that holds no text.
    std::vector<std::vector<std::string>> Cells(int32_t id)
    {
        auto* grid = static_cast<CDS_Grid*>(DS_SlotGet(DS_GetTable(DS_TYPE_GRID), id));
        std::vector<std::vector<std::string>> rows;
        if (!grid) return rows;
        for (int32_t y = 0; y < grid->GetHeight(); y++) {
            rows.emplace_back();
            for (int32_t x = 0; x < grid->GetWidth(); x++) {
                const char* text = ScriptValue_GetStringPtr(grid->Cell(x, y));
                rows.back().push_back(text ? text : "-");
            }
        }
        return rows;
    }
};

TEST_F(CsvTest, RowsAndFields)
{
    using Rows = std::vector<std::vector<std::string>>;
    struct Case {
        std::string text;
        Rows cells;
    } cases[] = {
        {"a,b\r\nc\r\n", {{"a", "b"}, {"c", "-"}}},
        {"a,b\nc\n", {{"a", "b"}, {"c", "-"}, {"", "-"}}},
        {"\"say \"\"hi\"\"\",x", {{"say \"hi\"", "x"}}},
        {"\"a,b\",c", {{"a,b", "c"}}},
        {"a\nb,c,d", {{"a"}, {"b"}}},
        {"a,b\r\rc,d", {{"a", "b"}, {"c", "d"}}},
        {"x\r\n\r\ny", {{"x"}, {"y"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Cells(CSV_ReadText(c.text)), c.cells) << c.text;
    EXPECT_EQ(CSV_ReadText(""), -1);
    EXPECT_EQ(CSV_CountLines("a\r\n\r\nb"), 2) << "a blank line after CR LF is not a row";
}

TEST_F(CsvTest, FilesComeFromTheSaveAreaFirst)
{
    WriteFile(root / "prog" / "table.csv", "shipped");
    EXPECT_EQ(Cells(CSV_Load("table.csv")), (std::vector<std::vector<std::string>>{{"shipped"}}));
    WriteFile(SaveFolder() / "table.csv", "saved,2");
    EXPECT_EQ(Cells(CSV_Load("table.csv")), (std::vector<std::vector<std::string>>{{"saved", "2"}}));
    EXPECT_EQ(CSV_Load("missing.csv"), -1);
}

TEST_F(CsvTest, AGridFarLargerThanItsFileIsRefused)
{
    // 60 KB: a first row of 20,001 fields over 20,000 short rows asks for 400 million cells.
    std::string text(20000, ',');
    text += std::string(20000, '\n');
    CapturedConsole console(DebugConsole);
    EXPECT_EQ(CSV_ReadText(text), -1);
    EXPECT_NE(console.text.find("load_csv - a grid of 20001 x 20001 cells is more than a file of 40000 bytes fills"),
              std::string::npos)
        << console.text;
    EXPECT_EQ(DS_CountGrids(), 0);

    // A long first row over a few short ones still reads.
    text = std::string(999, ',') + std::string(1000, '\n');
    const int32_t grid = CSV_ReadText(text);
    ASSERT_GE(grid, 0);
    EXPECT_EQ(static_cast<CDS_Grid*>(DS_SlotGet(DS_GetTable(DS_TYPE_GRID), grid))->GetWidth(), 1000);
}

}  // namespace csv_test
