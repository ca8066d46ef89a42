// Model of a game data file and the writer that lays it out as a FORM container of chunks,
// for every format version the readers tell apart, and optionally broken on purpose.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace datafile {

class ChunkBuilder;
struct DataFile;

// The larger records declare their copies, moves and destructors, which are made once in
// DataFileModel.cpp: inline, every file that holds one would generate them again.
#define DATAFILE_DECLARE_SPECIAL_MEMBERS(Record)                                                                       \
    Record();                                                                                                          \
    Record(const Record&);                                                                                             \
    Record(Record&&) noexcept;                                                                                         \
    Record& operator=(const Record&);                                                                                  \
    Record& operator=(Record&&) noexcept;                                                                              \
    ~Record();

// General header (GEN8, GEN7, GENL). Which fields are written follows the format version.
struct Header {
    DATAFILE_DECLARE_SPECIAL_MEMBERS(Header)

    uint8_t debugByte = 1; // bit 0 set = not a debug build
    uint8_t formatVersion = 17;
    std::string fileName = "quorvane";
    std::string configName = "Default";
    uint32_t lastInstanceId = 100000;
    uint32_t lastTileId = 10000000;
    uint32_t gameId = 0;
    std::array<uint8_t, 16> guid{};
    std::string gameName = "Quorvane";
    uint32_t majorVersion = 2;
    uint32_t windowWidth = 800;  // version 8 and above
    uint32_t windowHeight = 480; // version 8 and above
    uint32_t infoFlags = 2;      // version 8 and above
    std::string displayName = "Quorvane"; // version 10 and above
    uint64_t featureMask = 0;             // version 12 and above
    uint32_t steamAppId = 0;              // version 13 and above
    std::vector<uint32_t> roomOrder;
    float frameRate = 60.0f; // version 14 and above with major version 2 or more
};

// Bits of the header's info flags.
enum InfoFlag : uint32_t {
    // The collector and the object runtime are on.
    kInfoObjectRuntime = 1u << 15,
};

// Bits of the new-layout OPTN flag word; the old layout stores each as its own word.
enum OptionFlag : uint32_t {
    kOptFullScreen = 1u << 0,
    kOptNewAudio = 1u << 2,
    kOptShowCursor = 1u << 4,
    kOptChangeDisplayMode = 1u << 7,
    kOptOption8 = 1u << 8,
    kOptAltEnterFullScreen = 1u << 9,
    kOptFreezeInactive = 1u << 15,
    kOptErrorsFatal = 1u << 21,
    kOptCollisionTree = 1u << 26,
    kOptBoundingBoxRule = 1u << 27,
    kOptFileAccessOutside = 1u << 28,
};

// Names of the extra values the option reader treats specially.
inline constexpr const char* kSleepMargin = "@@SleepMargin";
inline constexpr const char* kDrawColour = "@@DrawColour";
inline constexpr const char* kVersionMajor = "VersionMajor";
inline constexpr const char* kVersionMinor = "VersionMinor";

// OPTN in either layout.
struct Options {
    DATAFILE_DECLARE_SPECIAL_MEMBERS(Options)

    bool oldLayout = false;
    int32_t marker = INT32_MIN;  // new layout: must be negative
    uint32_t layoutVersion = 2;  // new layout: the reader accepts only 2
    // Defaults of the reader: show the cursor, Alt+Enter, bits 10-14, 16 and 18.
    uint32_t flags = (1u << 4) | (1u << 9) | (0x1fu << 10) | (1u << 16) | (1u << 18);
    int32_t valueAt16 = 100;
    int32_t windowColour = 0xffffff;
    int32_t colourDepth = 0;
    int32_t resolution = 0;
    int32_t frequency = 0;
    int32_t option8Value = 0;
    int32_t valueAt40 = 0;
    std::optional<std::string> text;
    uint32_t valueAt56 = 1;
    std::vector<std::pair<std::string, std::string>> constants; // {name, value}
};

// An instruction of some code entry whose operand word (at +4) is chained and patched by the loader.
struct Occurrence {
    uint32_t codeIndex = 0;
    uint32_t offset = 0; // byte offset of the instruction word in that entry's bytecode
};

struct Variable {
    std::string name;
    int32_t instanceKind = -1; // format 15 and above
    int32_t id = 0;            // format 15 and above
    std::vector<Occurrence> occurrences;
};

struct Function {
    std::string name;
    std::vector<Occurrence> occurrences;
};

// One script's local-variable names (FUNC, format 15 and above).
struct CodeLocals {
    std::string scriptName;
    std::vector<std::string> names;
};

struct CodeEntry {
    std::string name;
    std::vector<uint8_t> bytecode;
    uint16_t localsCount = 0;  // format 15 and above
    uint16_t argumentWord = 0; // low 13 bits argument count, top 3 bits flags
    // A function defined inside another entry's code: shares the parent's bytecode (format 15 and above).
    int32_t parent = -1;
    uint32_t offsetInParent = 0;
};

struct Script {
    std::string name;
    uint32_t codeIndex = 0;
    // When set, the record's second word points at this text instead of holding a code index.
    std::optional<std::string> sourceText;
};

struct Event {
    uint32_t type = 0;
    int32_t subtype = 0;
    int32_t codeIndex = 0; // index of the code entry, stored in the first action record
};

struct PhysicsPoint {
    float x = 0, y = 0;
};

struct Object {
    DATAFILE_DECLARE_SPECIAL_MEMBERS(Object)

    std::string name;
    int32_t sprite = -1;
    bool visible = true;
    bool solid = false;
    int32_t depth = 0;
    bool persistent = false;
    int32_t parent = -1;
    int32_t mask = -1;
    // Format 6 and above.
    bool usesPhysics = false;
    bool sensor = false;
    int32_t shape = 1;
    float density = 0.5f;
    float restitution = 0.1f;
    int32_t collisionGroup = 0;
    float linearDamping = 0.1f;
    float angularDamping = 0.1f;
    std::vector<PhysicsPoint> points;
    // Format 9 and above.
    float friction = 0.2f;
    bool awake = true;
    bool kinematic = false;
    std::vector<Event> events;
    // Number of event-type lists written; 0 means one past the highest type used, at least 15.
    uint32_t eventTypeCount = 0;
};

// ROOM: one entry per room slot. Lists are written in the entry layouts the reader takes;
// the background and view lists may hold more than the eight slots (for the bounds checks).
struct RoomBackground {
    bool visible = false;
    bool foreground = false;
    int32_t index = -1;
    int32_t x = 0, y = 0;
    bool htiled = true, vtiled = true;
    int32_t hspeed = 0, vspeed = 0;
    bool stretch = false;
};

struct RoomView {
    bool visible = false;
    int32_t viewX = 0, viewY = 0, viewW = 640, viewH = 480;
    int32_t portX = 0, portY = 0, portW = 640, portH = 480;
    int32_t hborder = 32, vborder = 32, hspeed = -1, vspeed = -1;
    int32_t object = -1;
};

struct RoomInstance {
    int32_t x = 0, y = 0;
    int32_t object = 0;
    int32_t id = 100001;
    int32_t creationCode = -1;
    float xscale = 1, yscale = 1;
    float imageSpeed = 1;
    int32_t imageIndex = 0;
    uint32_t colour = 0xFFFFFFFF; // bits 24-31 alpha x 255
    float angle = 0;
    int32_t preCreateCode = -1;
};

struct RoomTile {
    int32_t x = 0, y = 0;
    int32_t background = 0;
    int32_t left = 0, top = 0, width = 16, height = 16;
    int32_t depth = 0;
    int32_t id = 10000001;
    float xscale = 1, yscale = 1;
    uint32_t colour = 0xFFFFFFFF;
};

struct RoomSpriteElement {
    std::string name;
    int32_t sprite = 0;
    int32_t x = 0, y = 0;
    float xscale = 1, yscale = 1;
    uint32_t colour = 0xFFFFFFFF;
    float animationSpeed = 1;
    int32_t speedType = 0;
    float frame = 0;
    float angle = 0;
};

struct RoomLayerBackground {
    bool visible = true, foreground = false;
    int32_t sprite = -1;
    bool htiled = false, vtiled = false, stretch = false;
    uint32_t colour = 0xFFFFFFFF;
    float firstFrame = 0, animationSpeed = 15;
    int32_t speedType = 0;
};

// Layer types: 1 background, 2 instances, 3 assets, 4 tilemap; others carry no data.
struct RoomLayer {
    DATAFILE_DECLARE_SPECIAL_MEMBERS(RoomLayer)

    std::string name;
    int32_t id = 0;
    int32_t type = 2;
    int32_t depth = 0;
    float xoffset = 0, yoffset = 0, hspeed = 0, vspeed = 0;
    bool visible = true;
    RoomLayerBackground background;           // type 1
    std::vector<int32_t> instances;           // type 2
    std::vector<RoomTile> assetTiles;         // type 3
    std::vector<RoomSpriteElement> sprites;   // type 3
    int32_t tileset = -1;                     // type 4
    int32_t cellsWide = 0, cellsHigh = 0;     // type 4
    std::vector<uint32_t> cells;              // type 4, row by row; padded with 0 to wide x high
};

struct Room {
    DATAFILE_DECLARE_SPECIAL_MEMBERS(Room)

    std::string name = "room0";
    std::string caption;
    int32_t width = 640, height = 480, speed = 30;
    bool persistent = false;
    uint32_t colour = 0xC0C0C0;
    bool showColour = true;
    int32_t creationCode = -1;
    bool viewsEnabled = false;
    bool clearBeforeViews = false;
    bool clearDisplayBuffer = true;
    // Bits 16-31 of the flag word; 2 or more adds the layer list.
    int16_t entryVersion = 2;
    std::vector<RoomBackground> backgrounds;
    std::vector<RoomView> views;
    std::vector<RoomInstance> instances;
    std::vector<RoomTile> tiles;
    // Written from format 6, and whenever the entry carries a layer list (it lies behind them).
    bool physics = false;
    float gravityX = 0, gravityY = 10;
    float pixelsToMetres = 0.1f;
    std::vector<RoomLayer> layers;
};

// TPAG: where a frame lies on a texture page (eleven s16 fields, 22 bytes).
struct TexturePageEntry {
    int16_t x = 0, y = 0, width = 0, height = 0;
    int16_t xOffset = 0, yOffset = 0, cropWidth = 0, cropHeight = 0;
    int16_t frameWidth = 0, frameHeight = 0;
    int16_t page = 0;
};

// TXTR: one texture page. Png and Raw32 take RGBA pixels (4 bytes each, row by row),
// Raw16 two bytes each; no pixels gives opaque white (zero for Raw16). `image`, when
// set, is written as the image's bytes instead.
enum class PageFormat { Png, Raw32, Raw16 };
struct TexturePage {
    uint32_t flags = 0;
    uint32_t mipLevels = 0; // the record's second word with major version 2 or more
    PageFormat format = PageFormat::Png;
    uint32_t width = 1, height = 1;
    std::vector<uint8_t> pixels;
    std::optional<std::vector<uint8_t>> image;
};

// EMBI: a named image; an empty optional is written as offset 0. With `pageEntry` the
// image is TPAG entry N (as the particle shapes are), and `data` is not written.
struct EmbeddedImage {
    std::optional<std::string> name;
    std::optional<std::vector<uint8_t>> data;
    std::optional<uint32_t> pageEntry;
};

// TGIN: a texture group and its five lists.
struct TextureGroup {
    std::string name;
    std::vector<uint32_t> pages, sprites, skeletons, fonts, tilesets;
};

// LANG: the entry keys, then per language its name, region and one text per key (an
// empty optional is written as offset 0). The counts are the lists' sizes.
struct Language {
    std::optional<std::string> name, region;
    std::vector<std::optional<std::string>> texts;
};

// EXTN: extension packages, their library files and the functions scripts call in them.
// An empty package or file is written as offset 0; a function's argument types are
// written as given, their number as its argument count.
struct ExtensionFunction {
    std::string name;
    uint32_t id = 0;
    uint32_t callKind = 12; // 12 cdecl, any other stdcall
    uint32_t returnType = 2; // 1 text, 2 real
    std::string externalName;
    std::vector<uint32_t> argumentTypes; // 1 text, 2 real
};
struct ExtensionFile {
    std::string fileName;
    std::string finalName, initName; // empty: none
    uint32_t kind = 1;
    std::vector<ExtensionFunction> functions;
};
struct ExtensionPackage {
    std::string name, second, third;
    std::vector<std::optional<ExtensionFile>> files;
};
// The engine maker's own package, as games carry it: one library file with an
// initialisation function and a function that no library here exports.
ExtensionPackage ZoboGamesPackage();

// A PNG file of width x height RGBA pixels (4 bytes each, row by row).
std::vector<uint8_t> PngImage(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba);
// A "RAW " image: 16-byte header (kind 1 for 16-bit pixels, 0 for 32-bit), then the pixels.
std::vector<uint8_t> RawImage(uint32_t width, uint32_t height, bool sixteenBit, const std::vector<uint8_t>& pixels);
// A skeleton body (SPRT kind 2): version 0 or 1 carries the first page alone, version 2
// every page. The JSON and atlas texts are scrambled as the runtime unscrambles them.
struct SkeletonPage {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> bytes; // an image file
};
struct SkeletonBody {
    uint32_t version = 2;
    std::string json, atlas;
    std::vector<SkeletonPage> pages;
};
std::vector<uint8_t> SkeletonBodyBytes(const SkeletonBody& body);
// The data-file pipeline's scrambling of skeleton texts, in place.
void ScrambleSkeletonText(uint8_t* bytes, size_t length);

// Vector data: the body of an SPRT kind 1 entry after its frame list, and the whole of a
// ".zbs" file. Matrices are {a, b, tx, c, d, ty, 0, 0, 1} (x' = a x + b y + tx); positions
// are in twentieths of a pixel; colours are bytes red, green, blue, alpha from the low one.
// Counts are written from the arrays: edge pairs, fringe edges and triangles are
// flattened; stops are {ratio, colour}.
using VectorMatrix = std::array<float, 9>;
constexpr VectorMatrix kVectorIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
struct VectorFill {
    int32_t type = 1; // 1 solid, 2 gradient, 3 bitmap, other: empty
    uint32_t colour = 0xFFFFFFFF;
    int32_t kind = 0;
    int32_t pageEntry = -1; // gradients, with version 8 and above
    VectorMatrix matrix = kVectorIdentity;
    std::vector<std::pair<int32_t, uint32_t>> stops;
    int32_t bitmapId = 0;
};
struct VectorMesh {
    int32_t fillStyle = 0, lineStyle = -1;
    std::vector<float> fillPoints;
    std::vector<uint32_t> edges, fillTriangles;
    std::vector<float> linePoints;
    std::vector<uint32_t> lineTriangles, fillFringeEdges;
    std::vector<float> fillFringeOffsets;
    std::vector<uint32_t> lineFringeEdges;
    std::vector<float> lineFringeOffsets;
};
struct VectorSubshape {
    std::vector<VectorFill> fills;
    std::vector<uint32_t> lines;
    std::vector<VectorMesh> meshes;
};
struct VectorDefinition {
    int32_t type = 1, id = 0; // 1 shape, 2 bitmap
    std::array<int32_t, 4> bounds = {};
    std::vector<VectorSubshape> subshapes;
    int32_t format = 6, width = 0, height = 0;
    int32_t pageEntry = -1; // bitmaps with version 8 and above
    std::vector<uint8_t> image, alpha, table;
};
struct VectorObject {
    int32_t presence = 1, definition = 0, depth = 1, clipDepth = 0;
    std::array<int32_t, 4> multiply = {256, 256, 256, 256}; // stored words w4..w7
    std::array<int32_t, 4> offset = {};                     // w8..w11
    std::array<float, 4> bounds = {};
    VectorMatrix matrix = kVectorIdentity;
};
struct VectorFrame {
    std::array<float, 4> bounds = {}; // left, right, top, bottom
    std::vector<VectorObject> objects;
};
struct VectorData {
    int32_t version = 8;
    std::vector<uint8_t> headerBlob;
    std::vector<VectorDefinition> definitions;
    std::array<float, 4> bounds = {}; // left, right, top, bottom
    int32_t width = 0, height = 0;
    std::vector<VectorFrame> frames;
    std::vector<std::vector<uint8_t>> masks; // run-length bytes
};
std::vector<uint8_t> VectorDataBytes(const VectorData& data);

// SPRT: one entry per sprite slot. The classic form stores the frame count at +56; the
// extended form stores -1 there, then the format version, the kind and, with major version
// 2 or more, the playback speed and type. A bitmap body lists page entries (indexes into
// texturePageEntries, -1 for none; with major version 2 a count word goes first while the
// frame count read so far is 0) and the masks, packed by the writer. A kind 1 entry with
// `vector` writes its body version, with version 8 and above `frames` as its page entries,
// then the vector data; a kind 2 entry with `skeleton` writes that body. Otherwise kinds 1
// and 2 carry `body` as given.
struct Sprite {
    DATAFILE_DECLARE_SPECIAL_MEMBERS(Sprite)

    std::string name;
    int32_t width = 1, height = 1;
    int32_t left = 0, right = 0, bottom = 0, top = 0;
    bool transparent = true, smooth = false, preload = true;
    int32_t bboxMode = 0;
    int32_t collisionKind = 0; // 1 precise, 2 rotated box
    int32_t xOrigin = 0, yOrigin = 0;
    bool extended = false;
    uint32_t formatVersion = 1;
    int32_t kind = 0;
    float playbackSpeed = 30.0f;
    uint32_t playbackSpeedType = 0;
    std::vector<int32_t> frames;
    std::vector<std::vector<uint8_t>> masks; // width x height bytes each, non-zero = solid
    std::vector<uint8_t> body;
    std::optional<VectorData> vector;
    uint32_t vectorBodyVersion = 8;
    std::optional<SkeletonBody> skeleton;
};

// BGND: one entry per background slot: the three flags and a page entry (an index into
// texturePageEntries, -1 for none). With major version 2 or more the tile-set version
// follows, and above version 1 the tile-set fields, the 64-bit frame time and `tileTable`
// (written as given; the reader takes tileCount x framesPerTile words).
struct Background {
    std::string name;
    bool transparent = false, smooth = false, preload = true;
    int32_t pageEntry = -1;
    uint32_t tileSetVersion = 2;
    int32_t tileWidth = 0, tileHeight = 0, borderX = 0, borderY = 0, columns = 0;
    int32_t framesPerTile = 0, tileCount = 0;
    int64_t frameTime = 0; // microseconds
    std::vector<uint32_t> tileTable;
};

// FONT: one entry per font slot, pointing at a TPAG entry (an index into
// texturePageEntries, -1 for none) and at its glyph records. Format version 17 and above
// writes the vertical offset before the glyph count, and a size with a fraction (or
// sizeAsFloat) as the bits of the negated float; earlier versions write the size as an
// integer. The range word is first | charset << 16 | (antialias + 1) << 24, antialias 0
// leaving the top byte 0.
struct FontGlyph {
    uint16_t character = 0;
    int16_t x = 0, y = 0, width = 0, height = 0, shift = 0, offset = 0;
    std::vector<std::pair<uint16_t, int16_t>> kerning;
};
struct Font {
    std::string name;
    std::string fontName = "Sans";
    float size = 12;
    bool sizeAsFloat = false;
    bool bold = false, italic = false;
    uint16_t first = 32;
    uint8_t charset = 0;
    int32_t antialias = 0;
    int32_t last = 127;
    int32_t page = -1;
    float xScale = 1, yScale = 1;
    int32_t verticalOffset = 0; // version 17 and above
    std::vector<FontGlyph> glyphs;
};

// SOND: one entry of nine words per sound slot. Kinds: 100 streamed Ogg file, 101 WAVE
// in memory, 102 Ogg decoded while playing, 103 Ogg decoded when prepared.
struct Sound {
    std::string name;
    int32_t kind = 101;
    std::string type = ".wav";
    std::optional<std::string> fileName; // none: offset 0
    uint32_t effects = 0;
    float gain = 1.0f;
    float pan = 0.0f;
    int32_t group = 0; // word 7: the audio group, or the preload flag of the legacy table
    uint32_t audoIndex = 0;
};

// AUDO entries: the bytes of a WAVE or Ogg Vorbis image; an empty slot is offset 0.
using AudioData = std::vector<std::optional<std::vector<uint8_t>>>;

// SHDR: one stage's record, its reflection lists and its bytecode (dxbc::Reflect makes
// both from one shader).
struct ShaderStage {
    struct Buffer {
        std::string name;
        uint32_t registerIndex = 0;
        uint32_t size = 0;
    };
    struct Variable {
        std::string name;
        uint32_t buffer = 0, offset = 0, size = 0;
        int32_t kind = 0, columns = 1, rows = 1, elements = 0; // kind 5: matrix
    };
    struct Sampler {
        std::string name;
        uint32_t registerIndex = 0;
    };
    struct Input {
        std::string semantic;
        uint32_t index = 0;
    };
    uint32_t kind = 0;
    std::vector<Buffer> buffers;
    std::vector<Variable> variables;
    std::vector<Sampler> samplers;
    std::vector<std::string> fourth;
    std::vector<Input> inputs;
    std::vector<uint8_t> bytecode;
};

// SHDR: a shader entry. The GLSL ES texts go to words 2 and 3, the stage records to words
// 8 and 9. A shader that did not build has no records and one message, whose text takes
// the word of the stage that failed.
struct Shader {
    DATAFILE_DECLARE_SPECIAL_MEMBERS(Shader)

    std::string name;
    uint32_t type = 1;
    std::optional<std::string> vertexText, pixelText;
    std::optional<ShaderStage> vertex, pixel;
    std::optional<std::string> vertexMessage, pixelMessage;
    std::vector<std::string> attributes;
    int32_t extensionVersion = -1; // -1: no extension block; 1 or 2
};
// A pass-through shader of 24-byte vertices: lm_Matrices, the base texture, and a float
// uniform for each name given; its GLSL ES texts, and bytecode that draws the same.
Shader PassThroughShader(const std::string& name, const std::vector<std::string>& floatUniforms = {});

// The debug-information file (".zbdebug") that goes beside a data file.
struct DebugInfo {
    std::vector<std::optional<std::vector<uint32_t>>> lineTables; // per code entry: the words after the count
    std::vector<std::optional<std::string>> sources;              // per code entry
    std::vector<std::string> instanceNames;
};

// PATH: one entry per path slot; kind and precision are written as given.
struct PathPoint {
    float x = 0, y = 0, speed = 100;
};
struct Path {
    std::string name;
    int32_t kind = 0; // 1 smooth
    bool closed = true;
    int32_t precision = 4;
    std::vector<PathPoint> points;
};

// TMLN: one entry per timeline slot; each moment's event entry is laid out as OBJT's.
struct TimelineMoment {
    int32_t time = 0;
    int32_t codeIndex = 0;
};
struct Timeline {
    std::string name;
    std::vector<TimelineMoment> moments;
};

// A chunk given from outside: raw bytes, or a function that builds the body.
struct ExtraChunk {
    std::string tag;
    std::vector<uint8_t> bytes;
    std::function<void(ChunkBuilder&)> build;
    int position = -1; // index in the chunk sequence before which it goes; -1 appends
};

// Deliberate damage, applied while the file is assembled.
struct ChunkCut {
    std::string tag;
    uint32_t size; // the body keeps only this many bytes
};

struct Patch {
    std::string tag;
    uint32_t offset; // within the body
    uint32_t value;  // written as u32
    int occurrence = 0;
};

struct ChunkPlace {
    std::string tag;
    size_t offset;     // of the chunk's tag
    size_t bodyOffset; // of the body's first byte
    size_t size;       // body length
};

struct Layout {
    std::vector<ChunkPlace> chunks;
    const ChunkPlace* Find(const std::string& tag, int occurrence = 0) const;
};

struct Damage {
    std::optional<uint32_t> formLength; // replaces the FORM length
    uint32_t formLengthShortBy = 0;
    std::vector<std::string> emptyChunks; // written with a zero-length body
    std::vector<ChunkCut> cutChunks;
    std::vector<Patch> patches;
    std::function<void(std::vector<uint8_t>&, const Layout&)> corrupt; // runs last but one
    std::optional<size_t> truncateAt;                                  // runs last
};

struct Written {
    std::vector<uint8_t> bytes;
    Layout layout;
};

struct DataFile {
    DATAFILE_DECLARE_SPECIAL_MEMBERS(DataFile)

    Header header;
    Options options;
    std::vector<std::string> strings; // STRG entries by index; every other text follows them
    uint32_t globalCount = 0;         // VARI, format 15 and above
    uint32_t instanceCount = 0;
    uint32_t localCount = 0;
    std::vector<Variable> variables;
    std::vector<Function> functions;
    std::vector<CodeLocals> codeLocals;
    std::vector<CodeEntry> code;
    std::vector<std::optional<Script>> scripts; // empty slot = offset 0
    std::vector<std::optional<Object>> objects; // empty slot = offset 0
    std::vector<std::optional<Room>> rooms;     // ROOM, written when chunkOrder names it
    std::vector<std::optional<Sprite>> sprites;       // SPRT, written when chunkOrder names it
    std::vector<std::optional<Background>> backgrounds; // BGND, likewise
    std::vector<TexturePageEntry> texturePageEntries; // TPAG
    std::vector<TexturePage> texturePages;            // TXTR
    uint32_t embeddedImageVersion = 1;
    std::vector<EmbeddedImage> embeddedImages;        // EMBI
    uint32_t textureGroupVersion = 1;
    std::vector<TextureGroup> textureGroups;          // TGIN
    std::vector<uint32_t> globalInit;           // GLOB
    std::vector<uint32_t> gameEnd;              // GMEN
    std::vector<std::optional<Font>> fonts;           // FONT, written when chunkOrder names it
    std::vector<std::optional<Sound>> sounds;   // SOND, written when chunkOrder names it
    std::vector<std::string> audioGroups;       // AGRP, likewise
    AudioData audioData;                        // AUDO, likewise
    std::vector<std::optional<Shader>> shaders; // SHDR, likewise
    std::vector<std::optional<Path>> paths;         // PATH, written when chunkOrder names it
    std::vector<std::optional<Timeline>> timelines; // TMLN, likewise
    std::vector<std::optional<std::string>> languageKeys; // LANG, written when chunkOrder names it
    std::vector<Language> languages;                      // LANG
    std::vector<std::optional<ExtensionPackage>> extensions; // EXTN, written when chunkOrder names it
    DebugInfo debugInfo;

    std::vector<std::string> chunkOrder = DefaultChunkOrder();
    std::vector<ExtraChunk> extraChunks;
    Damage damage;

    static std::vector<std::string> DefaultChunkOrder();
    // A small valid game: one script, one object with Create and Step events, globals and game-end code.
    static DataFile Minimal(uint8_t formatVersion = 17);
    // The minimal game with the object runtime on: tests add their own assembled code
    // entries to it.
    static DataFile ObjectRuntime(uint8_t formatVersion = 17);
    // The object-runtime game: its scripts scrThrow, scrPoint, scrAdd and scrDispose, and a
    // first room whose creation code runs the object runtime's statements.
    static DataFile ObjectRuntimeGame(uint8_t formatVersion = 17);
    // Adds a room holding one instance of object 0 (the next instance id) and makes it the
    // whole room order, with the ROOM chunk written before the last chunk.
    void AddFirstRoom();
    // Adds the object objNetListener (bytecode): its Create sets the global net_events to
    // 0; each Async Networking event adds 1 to it and copies async_load's "type", "id",
    // "socket", "ip", "port", "other_port", "buffer", "size" and "succeeded" into the
    // globals net_type, net_id and so on (undefined for a key the event lacks).
    void AddNetworkListener();
    // Minimal plus the texture chunks: a 2x2 PNG page and a 4x4 RAW page, three page
    // entries, two embedded images and a texture group.
    static DataFile Textured(uint8_t formatVersion = 17);
    // Names TPAG, TXTR, EMBI and TGIN in the chunk order, before CODE (or STRG), where missing.
    void AddTextureChunks();
    // Every chunk the writer knows, with entries of each form its reader tells apart: the
    // textured game's five code entries (same names) with bytecode of the global, instance,
    // local and other scopes, builtin and script calls; objects with parents, physics and events; rooms with views,
    // legacy backgrounds and tiles and all four layer kinds; sprites, backgrounds, fonts,
    // sounds with audio groups and data, a shader, paths, timelines and debug information.
    static DataFile Rich(uint8_t formatVersion = 17);
    // Objects whose events call the legacy action builtins from bytecode, in one room:
    // objSender (100001) sent to (120, 100) and stopped there, objSpawner (100002)
    // making an objMoving 100 pixels below it that moves right at 3 pixels a step, and
    // drawing a text.
    static DataFile Actions(uint8_t formatVersion = 17);
    // Data without the version-2 flag: objBlock (100001) draws, in white, a block from
    // (100, 100, -10) to (200, 150, 10) textured with the yellow background bgYellow, in the
    // legacy 3D mode under an orthographic projection of the 640 x 480 room (and window), on
    // dark blue.
    static DataFile Legacy3D(uint8_t formatVersion = 17);

    Written Write() const;
    std::vector<uint8_t> WriteToBytes() const;
    bool WriteToFile(const std::string& path) const;
    std::vector<uint8_t> WriteDebugInfoToBytes() const;
    bool WriteDebugInfoToFile(const std::string& path) const;

    bool IsFormat15() const { return header.formatVersion >= 15; }
};

// An audio-group file: an 8-byte header, then AUDO with that group's entries, whose
// offsets count from the file's first byte. Its name is AudioGroupFileName(group).
std::vector<uint8_t> WriteAudioGroupFile(const AudioData& entries);
std::string AudioGroupFileName(int group);

// The data path with its extension replaced by ".zbdebug".
std::string DebugInfoPathFor(const std::string& dataPath);

// Chunk writers by tag. Adding a chunk: a function here, its model in DataFile, one table line.
using ChunkWriterFn = void (*)(const DataFile&, ChunkBuilder&);
ChunkWriterFn FindChunkWriter(const std::string& tag);

// Broken variants for the load-path checks and the fuzz seeds. Each is the minimal game
// with a first room, whose one builtin call names "string_length" (which the runtime
// registers), damaged one way; so a file stops on its own damage, or runs when the
// damage is one the runtime tolerates.
std::vector<std::string> BrokenKinds();
std::optional<DataFile> Broken(const std::string& kind);
// The shader kinds of Broken: the file gets a pass-through shader, then its damage.
std::vector<std::string> ShaderBrokenKinds();
bool ShaderBreak(const std::string& kind, DataFile* df);

} // namespace datafile
