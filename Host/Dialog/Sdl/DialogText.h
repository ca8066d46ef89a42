// Text measures of the host's own dialogs, whose glyphs all have one width: lines
// wrapped to a number of columns, and the height a prompt grows its dialog to.
#pragma once

#include <string>
#include <vector>

namespace Host {

// The number of characters (code points) of a UTF-8 text.
int DialogText_Length(const std::string& text);
// The text broken at its line feeds, each piece wrapped at blanks to the columns (a word
// longer than a line is cut); an empty text is one empty line.
std::vector<std::string> DialogText_Wrap(const std::string& text, int columns);
// The lines a prompt's box is given: the prompt is split after each line feed, and each
// piece counts the lines it wraps to plus one.
int DialogText_PromptLines(const std::string& prompt, int columns);

} // namespace Host
