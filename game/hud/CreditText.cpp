// The ending credits' text: the title, four role blocks (a role over one to five lines, a
// blank and one name), the publisher's list, the thanks and a closing line, one line per
// row of the scroll; each blank line is one line height of scrolling distance, so the runs
// of blank lines space the sections apart. The names are neutral stand-ins.
#include "GameNames.h"

#include <string>

namespace game::credit_text {

// A row, or a run of blank rows: {nullptr, n}.
struct Row {
    const char* text;
    int32_t blanks;
};

constexpr Row kRows[] = {
    {"QUORVANE", 0}, {nullptr, 32},
    {"a game by", 0}, {nullptr, 1}, {"QUORVANE TEAM", 0}, {nullptr, 26},
    {"sound design", 0}, {"by", 0}, {nullptr, 1}, {"SOUND DESK", 0}, {nullptr, 21},
    {"music", 0}, {"&", 0}, {"sound design", 0}, {"by", 0}, {nullptr, 1}, {"MUSIC ROOM", 0}, {nullptr, 24},
    {"additional", 0}, {"artwork", 0}, {"&", 0}, {"japanese font", 0}, {"by", 0}, {nullptr, 1}, {"ART DESK", 0},
    {nullptr, 14},
    {"PRODUCTIONS", 0}, {nullptr, 1},
    {"PLAYTESTER 01", 0}, {"PLAYTESTER 02", 0}, {"PLAYTESTER 03", 0}, {"PLAYTESTER 04", 0}, {"PLAYTESTER 05", 0},
    {"PLAYTESTER 06", 0}, {"PLAYTESTER 07", 0}, {"PLAYTESTER 08", 0}, {"PLAYTESTER 09", 0}, {"PLAYTESTER 10", 0},
    {"PLAYTESTER 11", 0}, {"PLAYTESTER 12", 0}, {"PLAYTESTER 13", 0}, {"PLAYTESTER 14", 0}, {"PLAYTESTER 15", 0},
    {"PLAYTESTER 16", 0}, {"PLAYTESTER 17", 0}, {nullptr, 1}, {"AND EVERY PLAYER", 0}, {nullptr, 3},
    {"special thanks", 0}, {nullptr, 1}, {"TRANSLATOR ONE", 0}, {"TRANSLATOR TWO", 0}, {"TRANSLATOR THREE", 0},
    {nullptr, 2},
    {"SUPPORTER 01", 0}, {"SUPPORTER 02", 0}, {"SUPPORTER 03", 0}, {"SUPPORTER 04", 0}, {"SUPPORTER 05", 0},
    {"SUPPORTER 06", 0}, {"SUPPORTER 07", 0}, {"SUPPORTER 08", 0}, {"SUPPORTER 09", 0}, {"SUPPORTER 10", 0},
    {"SUPPORTER 11", 0}, {"SUPPORTER 12", 0}, {"SUPPORTER 13", 0}, {"SUPPORTER 14", 0}, {"SUPPORTER 15", 0},
    {"SUPPORTER 16", 0}, {"SUPPORTER 17", 0}, {"SUPPORTER 18", 0}, {"SUPPORTER 19", 0}, {"SUPPORTER 20", 0},
    {"SUPPORTER 21", 0}, {"SUPPORTER 22", 0}, {"SUPPORTER 23", 0}, {"SUPPORTER 24", 0}, {"SUPPORTER 25", 0},
    {"SUPPORTER 26", 0}, {"SUPPORTER 27", 0}, {"SUPPORTER 28", 0}, {"SUPPORTER 29", 0}, {"SUPPORTER 30", 0},
    {"SUPPORTER 31", 0}, {"SUPPORTER 32", 0}, {"SUPPORTER 33", 0}, {"SUPPORTER 34", 0}, {"SUPPORTER 35", 0},
    {"SUPPORTER 36", 0}, {nullptr, 1}, {"THE COMMUNITY", 0}, {"EVERY VISITOR", 0},
    {nullptr, 32}, {"and YOU!", 0},
};

// The rows joined by CR LF, with no break after the last.
std::string CreditLines()
{
    std::string text;
    bool first = true;
    const auto add = [&](const char* line) {
        if (!first) text += "\r\n";
        text += line;
        first = false;
    };
    for (const Row& row : kRows) {
        if (row.text) add(row.text);
        for (int32_t n = 0; n < row.blanks; n++) add("");
    }
    return text;
}

GAME_SCRIPT(scrCreditText)
{
    static const std::string text = CreditLines();
    return Value(text.c_str());
}

} // namespace game::credit_text
