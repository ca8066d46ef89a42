// Writes the C++ source of the built-in image table: fifteen 64 x 64 and one 256 x 128
// "RAW " images, and two PNG images. Images 1 to 14 are the particle shapes, drawn here
// from their names; image 15 is the debug overlay's glyph sheet, the built-in font's
// sheet (Files/Font/BuiltinFontData.cpp); the others are placeholder pictures of the right
// kinds and sizes.
//   qv_builtin_images OUT.cpp
#include "Files/Font/BuiltinFont.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <png.h>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<uint8_t>;

void PutU32(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; i++) out.push_back(uint8_t(v >> (8 * i)));
}

// White, with alpha from the shape function (0..1) of the pixel centre.
template <typename Shape> Bytes Pixels(int width, int height, Shape shape)
{
    Bytes pixels;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            double a = shape((x + 0.5) / width * 2 - 1, (y + 0.5) / height * 2 - 1);
            pixels.insert(pixels.end(), {255, 255, 255, uint8_t(std::lround(255 * std::fmin(1, std::fmax(0, a))))});
        }
    return pixels;
}

Bytes RawImage(int width, int height, const Bytes& pixels)
{
    Bytes out = {'R', 'A', 'W', ' '};
    PutU32(out, uint32_t(width));
    PutU32(out, uint32_t(height));
    PutU32(out, 0); // 32-bit pixels
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

void AppendPng(png_structp png, png_bytep data, size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

Bytes PngImage(int width, int height, const Bytes& pixels)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        std::fprintf(stderr, "qv_builtin_images: PNG encoding failed\n");
        std::exit(1);
    }
    png_set_write_fn(png, &out, AppendPng, nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; y++) png_write_row(png, pixels.data() + size_t(y) * size_t(width) * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}
// ---- the particle shapes, in the order of their constants (pixel 0 to snow 13) ----
// Each maps a point of the image (x and y from -1 to 1, y down) to its alpha.

using Shape = double (*)(double x, double y);

constexpr double kPi = 3.14159265358979323846;

double Ramp(double edge, double width, double d) { return (edge - d) / width; }
double Radius(double x, double y) { return std::sqrt(x * x + y * y); }

// Smooth value noise in 0..1 from a fixed lattice, so the picture is the same every build.
double Lattice(int i, int j)
{
    uint32_t h = uint32_t(i) * 374761393u + uint32_t(j) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}
double Noise(double x, double y)
{
    const double fx = std::floor(x), fy = std::floor(y);
    const int i = int(fx), j = int(fy);
    const double u = x - fx, v = y - fy;
    const double su = u * u * (3 - 2 * u), sv = v * v * (3 - 2 * v);
    const double top = Lattice(i, j) + (Lattice(i + 1, j) - Lattice(i, j)) * su;
    const double bottom = Lattice(i, j + 1) + (Lattice(i + 1, j + 1) - Lattice(i, j + 1)) * su;
    return top + (bottom - top) * sv;
}
double Turbulence(double x, double y)
{
    return 0.5 * Noise(x * 4 + 11, y * 4 + 7) + 0.5 * Noise(x * 8 + 3, y * 8 + 19);
}

// One pixel's worth at the centre.
double PixelShape(double x, double y) { return std::fabs(x) < 1.0 / 32 && std::fabs(y) < 1.0 / 32 ? 1 : 0; }
double DiskShape(double x, double y) { return Ramp(0.95, 0.08, Radius(x, y)); }
double SquareShape(double x, double y) { return Ramp(0.95, 0.05, std::fmax(std::fabs(x), std::fabs(y))); }
// Across the image, along x: motion turns it when the orientation follows the direction.
double LineShape(double x, double y) { return Ramp(1.0, 0.05, std::fabs(x)) * Ramp(0.06, 0.04, std::fabs(y)); }
// Five points, the first upwards: straight edges from each tip to the inner corners.
double StarShape(double x, double y)
{
    const double tip = 0.95, inner = 0.38, half = kPi / 5;
    const double angle = std::atan2(x, -y);
    const double theta = std::fabs(std::fmod(angle + 2 * kPi + half, 2 * half) - half);
    const double edge = tip * inner * std::sin(half) / (tip * std::sin(theta) + inner * std::sin(half - theta));
    return Ramp(edge, 0.04, Radius(x, y));
}
double CircleShape(double x, double y) { return Ramp(0.05, 0.05, std::fabs(Radius(x, y) - 0.88)); }
double RingShape(double x, double y)
{
    const double d = std::fabs(Radius(x, y) - 0.7) / 0.28;
    return d < 1 ? std::pow(1 - d * d, 2) : 0;
}
double SphereShape(double x, double y)
{
    const double r = Radius(x, y);
    return r < 0.95 ? std::sqrt(1 - (r / 0.95) * (r / 0.95)) : 0;
}
// A bright core with a glow that fades fast.
double FlareShape(double x, double y)
{
    const double r = Radius(x, y);
    return r < 1 ? std::pow(1 - r, 3) + 0.6 * std::exp(-r * r * 60) : 0;
}
// Four thin rays from a small core.
double SparkShape(double x, double y)
{
    const double r = Radius(x, y);
    if (r >= 1) return 0;
    const double fade = 1 - r;
    const double rays = std::fmax(Ramp(0.05, 0.05, std::fabs(x)), Ramp(0.05, 0.05, std::fabs(y)));
    return std::fmin(1, fade * fade * rays + std::exp(-r * r * 40));
}
double ExplosionShape(double x, double y)
{
    const double r = Radius(x, y) + 0.35 * (Turbulence(x, y) - 0.5);
    return Ramp(0.8, 0.25, r);
}
double CloudShape(double x, double y)
{
    const double r = Radius(x, y);
    return r < 1 ? std::pow(1 - r, 1.5) * (0.55 + 0.45 * Turbulence(x * 0.7, y * 0.7)) : 0;
}
double SmokeShape(double x, double y)
{
    const double r = Radius(x, y);
    return r < 1 ? 0.75 * (1 - r) * (0.3 + 0.7 * Turbulence(x + 5, y + 2)) : 0;
}
// Six arms with short branches.
double SnowShape(double x, double y)
{
    const double r = Radius(x, y);
    if (r >= 0.95) return 0;
    double best = 0;
    for (int arm = 0; arm < 6; arm++) {
        const double a = arm * kPi / 3, c = std::cos(a), s = std::sin(a);
        const double along = x * c + y * s, across = -x * s + y * c;
        if (along < 0) continue;
        best = std::fmax(best, Ramp(0.05, 0.04, std::fabs(across)));
        // A branch either side at 60% of the arm.
        for (double side : {-1.0, 1.0}) {
            const double bx = along - 0.55, by = across * side;
            if (bx < 0 || bx > 0.25) continue;
            best = std::fmax(best, Ramp(0.04, 0.04, std::fabs(by - bx * 0.9)));
        }
    }
    return std::fmax(best, Ramp(0.12, 0.05, r));
}

const Shape kParticleShapes[] = {PixelShape,  DiskShape,  SquareShape, LineShape,      StarShape,
                                 CircleShape, RingShape,  SphereShape, FlareShape,     SparkShape,
                                 ExplosionShape, CloudShape, SmokeShape, SnowShape};
static_assert(std::size(kParticleShapes) == 14);

// The built-in font's PNG sheet as 256 x 128 RGBA pixels.
bool FontSheet(Bytes* out)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, g_BuiltinFontPng, g_BuiltinFontPngSize)) return false;
    image.format = PNG_FORMAT_RGBA;
    if (image.width != 256 || image.height != 128) {
        png_image_free(&image);
        return false;
    }
    out->resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out->data(), 0, nullptr) != 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qv_builtin_images OUT.cpp\n");
        return 2;
    }
    auto square = [](double, double) { return 1.0; };
    auto disk = [](double x, double y) { return (1 - std::sqrt(x * x + y * y)) * 8; };

    std::vector<Bytes> images;
    images.push_back(RawImage(64, 64, Pixels(64, 64, square)));
    for (const Shape& shape : kParticleShapes) images.push_back(RawImage(64, 64, Pixels(64, 64, shape)));
    Bytes sheet;
    if (!FontSheet(&sheet)) {
        std::fprintf(stderr, "qv_builtin_images: the built-in font's sheet does not decode\n");
        return 1;
    }
    images.push_back(RawImage(256, 128, sheet));
    images.push_back(PngImage(64, 64, Pixels(64, 64, square)));
    images.push_back(PngImage(64, 64, Pixels(64, 64, disk)));

    Bytes table;
    PutU32(table, uint32_t(images.size()));
    uint32_t offset = uint32_t(4 + 8 * images.size());
    for (const Bytes& image : images) {
        PutU32(table, uint32_t(image.size()));
        PutU32(table, offset);
        offset += uint32_t(image.size());
    }
    for (const Bytes& image : images) table.insert(table.end(), image.begin(), image.end());

    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Generated by qv_builtin_images: the built-in image table.\n"
                      "#include \"Files/Graphics/BuiltinImages.h\"\n\n"
                      "alignas(16) const uint8_t g_BuiltinImageTable[] = {\n");
    for (size_t i = 0; i < table.size(); i++)
        std::fprintf(out, "%u,%s", table[i], i % 32 == 31 ? "\n" : "");
    std::fprintf(out, "};\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
