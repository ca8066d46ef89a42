// The rules a chunk template keeps: its text format, row width and characters, and the
// layout of side rooms, shops and end chunks. Empty when the template keeps them, else
// the first rule it breaks.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

// Room: a 19-column template held only to its width and characters.
enum class ChunkKind { Well, End, Right, Shop, Left, Room };

struct ChunkRule {
    ChunkKind kind;
    std::string_view allowed;    // the characters besides "."
    int wideRow = -1;            // a row (0-based) that may run past the kind's width
    bool openBrace = true;       // a side room opens with "{"
    int width = 0;               // 0: the kind's own, 9 or 19
    int closeGap = -1;           // rows below a side room's "}"; -1: any number
    std::string_view wallAlso;   // what the wall may hold besides "1", the "O" and the "." above it
    std::string_view once;       // characters the template holds exactly once
    bool roomMarkers = true;     // a right or left room holds one "v" and one "@"
    bool blankLast = false;      // an empty row follows the last: two CR LF close the template
};

// The rows of a template text, or an error when its breaks are not CR LF or it does not
// open with one. `closed` tells whether a CR LF follows the last row.
inline std::string SplitChunk(std::string_view text, std::vector<std::string>* rows, bool* closed)
{
    if (text.substr(0, 2) != "\r\n") return "does not open with CR LF";
    rows->assign(1, "");
    for (size_t n = 2; n < text.size(); ++n) {
        if (text[n] == '\n') return "a LF without its CR";
        if (text[n] != '\r') {
            rows->back() += text[n];
            continue;
        }
        if (n + 1 >= text.size() || text[n + 1] != '\n') return "a CR without its LF";
        ++n;
        rows->emplace_back();
    }
    *closed = rows->size() > 1 && rows->back().empty();
    if (*closed) rows->pop_back();
    if (rows->size() == 1 && rows->front().empty()) return "no rows";
    return "";
}

inline std::string CheckChunk(std::string_view text, const ChunkRule& rule)
{
    std::vector<std::string> rows;
    bool closed = false;
    if (std::string error = SplitChunk(text, &rows, &closed); !error.empty()) return error;
    if (rule.blankLast) {
        if (!closed || rows.size() < 2 || !rows.back().empty()) return "no empty row after the last";
        rows.pop_back();
    }
    const bool room = rule.kind == ChunkKind::Right || rule.kind == ChunkKind::Shop || rule.kind == ChunkKind::Left;
    const size_t width = rule.width ? size_t(rule.width) : room || rule.kind == ChunkKind::Room ? 19 : 9;
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::string& row = rows[r];
        if (row.size() != width && !(int(r) == rule.wideRow && row.size() > width))
            return "row " + std::to_string(r + 1) + " is " + std::to_string(row.size()) + " wide";
        for (char c : row)
            if (c != '.' && rule.allowed.find(c) == std::string_view::npos)
                return std::string("stray '") + c + "' in row " + std::to_string(r + 1);
    }
    for (char c : rule.once) {
        size_t n = 0;
        for (const std::string& row : rows) n += size_t(std::count(row.begin(), row.end(), c));
        if (n != 1) return std::string("not one '") + c + "'";
    }
    const auto at = [&](size_t r, size_t column) { return column <= rows[r].size() ? rows[r][column - 1] : '\0'; };
    const auto count = [&](char c, size_t from, size_t to, size_t* row) {
        int n = 0;
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t column = from; column <= to; ++column)
                if (at(r, column) == c) ++n, *row = r;
        return n;
    };
    if (rule.kind == ChunkKind::End) {
        const std::string& last = rows.back();
        if (last.substr(0, 3) != "111" || last[4] != '=' || last.substr(6, 3) != "111")
            return "the last row is not 111 = 111";
        size_t row = 0;
        if (count('=', 1, 9, &row) != 1) return "more than one =";
        return "";
    }
    if (!room) return "";
    const bool left = rule.kind == ChunkKind::Left;
    const size_t edge = left ? 1 : 11;  // the column of "{" and "}"
    const size_t roomFrom = left ? 1 : 11, roomTo = left ? 9 : 19;
    size_t opening = 0, row = 0;
    if (count('O', 10, 10, &opening) != 1) return "the wall does not hold one O";
    for (size_t r = 0; r < rows.size(); ++r)
        if (r != opening && at(r, 10) != '1' && !(r + 1 == opening && at(r, 10) == '.') &&
            rule.wallAlso.find(at(r, 10)) == std::string_view::npos)
            return "the wall has a gap in row " + std::to_string(r + 1);
    if (rule.openBrace && at(0, edge) != '{') return "no { at the room's first row";
    if (count('{', 1, 19, &row) != (rule.openBrace ? 1 : 0)) return "a stray {";
    size_t close = 0;
    if (count('}', 1, 21, &close) != 1 || close == 0) return "no single } below the first row";
    if (int(close) != rule.wideRow && at(close, edge) != '}') return "the } is out of its column";
    if (rule.closeGap >= 0 && close + size_t(rule.closeGap) + 1 != rows.size())
        return std::to_string(rows.size() - close - 1) + " rows below the }";
    if (count('_', roomFrom, roomTo, &row) != 1) return "the room has no single _";
    if (rule.kind == ChunkKind::Shop) {
        if (at(opening, 13) != '$' || count('$', 1, 21, &row) != 1) return "the $ is not beside the O";
        size_t sign = 0;
        if (count('\\', 6, 9, &sign) != 1 || count('\\', 1, 21, &row) != 1 || sign >= opening)
            return "no single \\ in the well above the O";
        return "";
    }
    if (rule.roomMarkers && (count('v', roomFrom, roomTo, &row) != 1 || count('@', roomFrom, roomTo, &row) != 1))
        return "the room has no single v and @";
    return "";
}
