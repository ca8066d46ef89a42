// The chunk templates of the pattern sets, kept as tables of rows, and their storing into
// the builder's chunk arrays.
#pragma once

#include <span>
#include <string>

namespace kit {
class Ref;
}

namespace game {

constexpr bool kClosed = true;  // a row break follows the last row
constexpr bool kOpen = false;
constexpr bool kOurs = true;    // level content written here, held to its set's rules
constexpr bool kGiven = false;

struct ChunkTemplate {
    bool closed;
    bool ours;
    const char* rows;  // the rows, top first, each followed by one space but the last
};

// The arrays of one pattern set, in the order its chunk scripts store them.
struct ChunkSet {
    std::span<const ChunkTemplate> start, main, end, right, shop, left;
};

const ChunkSet& CavernChunks();

// The builder's text of a template: CR LF, the rows joined by CR LF, and a closing CR LF
// when the template has one.
std::string ChunkText(const ChunkTemplate& chunk);

// A chunk script's work on the builder (self): the templates at entries 0 to N-1 of
// `array`, `i` left at N-1, and N-1 at entry 100.
void StoreChunks(const kit::Ref& array, std::span<const ChunkTemplate> templates);

} // namespace game
