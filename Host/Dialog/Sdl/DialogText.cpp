// Wrapping and fitting of the dialogs' texts, counted in characters.
#include "Host/Dialog/Sdl/DialogText.h"

namespace Host {
namespace {
bool Continues(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The byte offset after `count` characters from `from`.
size_t Advance(const std::string& text, size_t from, int count)
{
    size_t at = from;
    for (; count > 0 && at < text.size(); count--) {
        at++;
        while (at < text.size() && Continues(static_cast<unsigned char>(text[at]))) at++;
    }
    return at;
}

void WrapPiece(const std::string& piece, int columns, std::vector<std::string>& lines)
{
    size_t at = 0;
    do {
        const size_t end = Advance(piece, at, columns);
        if (end >= piece.size()) {
            lines.push_back(piece.substr(at));
            return;
        }
        // Break at the last blank that fits, else in the word.
        size_t cut = piece.rfind(' ', end);
        if (cut == std::string::npos || cut < at || cut == at) cut = end;
        lines.push_back(piece.substr(at, cut - at));
        at = cut;
        while (at < piece.size() && piece[at] == ' ') at++;
    } while (at < piece.size());
}
} // namespace

int DialogText_Length(const std::string& text)
{
    int count = 0;
    for (unsigned char byte : text) count += !Continues(byte);
    return count;
}

std::vector<std::string> DialogText_Wrap(const std::string& text, int columns)
{
    if (columns < 1) columns = 1;
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t feed = text.find('\n', start);
        std::string piece = text.substr(start, feed == std::string::npos ? std::string::npos : feed - start);
        if (!piece.empty() && piece.back() == '\r') piece.pop_back();
        if (piece.empty()) lines.emplace_back();
        else WrapPiece(piece, columns, lines);
        if (feed == std::string::npos) return lines;
        start = feed + 1;
    }
}

int DialogText_PromptLines(const std::string& prompt, int columns)
{
    int lines = 0;
    size_t start = 0;
    for (;;) {
        const size_t feed = prompt.find('\n', start);
        const std::string piece = prompt.substr(start, feed == std::string::npos ? std::string::npos : feed - start);
        lines += int(DialogText_Wrap(piece, columns).size()) + 1;
        if (feed == std::string::npos || feed + 1 == prompt.size()) return lines;
        start = feed + 1;
    }
}

} // namespace Host
