// Source parameters before each block: distance attenuation, cones, doppler and the
// gains per output slot from a device's panning table; and the speaker layouts that
// the table is built from.
#include "Files/Sound/DURavoRO/ALCdevice.h"
#include "Files/Sound/DURavoRO/ALu.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;

struct Speaker {
    int32_t id;
    float degrees;
};

// Speakers in ascending angle; `slots` is the output order (slot -> speaker id). The
// low-frequency channel has a slot but no angle: it always gets the source gain. Quad
// carries front left, front right, back left, back right and 6.1 front left, front
// right, centre, low frequency, side left, side right, back centre, so that the left
// stereo weights land on left speakers and the right ones on right speakers.
struct Layout {
    Speaker speakers[8];
    int32_t speakerCount;
    int32_t slots[8];
    int32_t channelCount;
};

constexpr Layout kMono = {{{SPEAKER_FRONT_CENTRE, 0}}, 1, {SPEAKER_FRONT_CENTRE}, 1};
constexpr Layout kStereo = {{{SPEAKER_FRONT_LEFT, -90}, {SPEAKER_FRONT_RIGHT, 90}},
                            2,
                            {SPEAKER_FRONT_LEFT, SPEAKER_FRONT_RIGHT},
                            2};
constexpr Layout kQuad = {{{SPEAKER_BACK_LEFT, -135}, {SPEAKER_FRONT_LEFT, -45}, {SPEAKER_FRONT_RIGHT, 45},
                           {SPEAKER_BACK_RIGHT, 135}},
                          4,
                          {SPEAKER_FRONT_LEFT, SPEAKER_FRONT_RIGHT, SPEAKER_BACK_LEFT, SPEAKER_BACK_RIGHT},
                          4};
constexpr Layout k51 = {{{SPEAKER_BACK_LEFT, -110}, {SPEAKER_FRONT_LEFT, -30}, {SPEAKER_FRONT_CENTRE, 0},
                         {SPEAKER_FRONT_RIGHT, 30}, {SPEAKER_BACK_RIGHT, 110}},
                        5,
                        {SPEAKER_FRONT_LEFT, SPEAKER_FRONT_RIGHT, SPEAKER_FRONT_CENTRE, SPEAKER_LOW_FREQUENCY,
                         SPEAKER_BACK_LEFT, SPEAKER_BACK_RIGHT},
                        6};
constexpr Layout k61 = {{{SPEAKER_SIDE_LEFT, -90}, {SPEAKER_FRONT_LEFT, -30}, {SPEAKER_FRONT_CENTRE, 0},
                         {SPEAKER_FRONT_RIGHT, 30}, {SPEAKER_SIDE_RIGHT, 90}, {SPEAKER_BACK_CENTRE, 180}},
                        6,
                        {SPEAKER_FRONT_LEFT, SPEAKER_FRONT_RIGHT, SPEAKER_FRONT_CENTRE, SPEAKER_LOW_FREQUENCY,
                         SPEAKER_SIDE_LEFT, SPEAKER_SIDE_RIGHT, SPEAKER_BACK_CENTRE},
                        7};
constexpr Layout k71 = {{{SPEAKER_BACK_LEFT, -150}, {SPEAKER_SIDE_LEFT, -90}, {SPEAKER_FRONT_LEFT, -30},
                         {SPEAKER_FRONT_CENTRE, 0}, {SPEAKER_FRONT_RIGHT, 30}, {SPEAKER_SIDE_RIGHT, 90},
                         {SPEAKER_BACK_RIGHT, 150}},
                        7,
                        {SPEAKER_FRONT_LEFT, SPEAKER_FRONT_RIGHT, SPEAKER_FRONT_CENTRE, SPEAKER_LOW_FREQUENCY,
                         SPEAKER_SIDE_LEFT, SPEAKER_SIDE_RIGHT, SPEAKER_BACK_LEFT, SPEAKER_BACK_RIGHT},
                        8};

const Layout* LayoutFor(int32_t format)
{
    switch (format) {
    case AL_FORMAT_MONO8: case AL_FORMAT_MONO16: case AL_FORMAT_MONO_FLOAT32: return &kMono;
    case AL_FORMAT_STEREO8: case AL_FORMAT_STEREO16: case AL_FORMAT_STEREO_FLOAT32: return &kStereo;
    case AL_FORMAT_QUAD8: case AL_FORMAT_QUAD16: case AL_FORMAT_QUAD32: return &kQuad;
    case AL_FORMAT_51CHN8: case AL_FORMAT_51CHN16: case AL_FORMAT_51CHN32: return &k51;
    case AL_FORMAT_61CHN8: case AL_FORMAT_61CHN16: case AL_FORMAT_61CHN32: return &k61;
    case AL_FORMAT_71CHN8: case AL_FORMAT_71CHN16: case AL_FORMAT_71CHN32: return &k71;
    default: return nullptr;
    }
}

// Stereo weights by channel count: [count][source channel][slot]. Mono output takes
// half of each side; every layout sends a side to its own speakers in full and half of
// it to the centre, the low-frequency channel and (6.1) the back centre.
constexpr float kWeights[9][2][9] = {
    {},
    {{0.5f}, {0.5f}},
    {{1, 0}, {0, 1}},
    {},
    {{1, 0, 1, 0}, {0, 1, 0, 1}},
    {},
    {{1, 0, 0.5f, 0.5f, 1, 0}, {0, 1, 0.5f, 0.5f, 0, 1}},
    {{1, 0, 0.5f, 0.5f, 1, 0, 0.5f}, {0, 1, 0.5f, 0.5f, 0, 1, 0.5f}},
    {{1, 0, 0.5f, 0.5f, 1, 0, 1, 0}, {0, 1, 0.5f, 0.5f, 0, 1, 0, 1}},
};

struct Vec {
    float x, y, z;
};

Vec Of(const float* v) { return {v[0], v[1], v[2]}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator-(Vec a) { return {-a.x, -a.y, -a.z}; }
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Length(Vec v) { return float(std::sqrt(double(Dot(v, v)))); }

// A zero vector has no direction and stays as it is.
Vec Normalised(Vec v)
{
    float length = Length(v);
    if (length == 0.0f) return v;
    return {v.x / length, v.y / length, v.z / length};
}

// The listener-space image of a world vector.
Vec ToListener(Vec u, Vec v, Vec n, Vec w) { return {Dot(u, w), Dot(v, w), -Dot(n, w)}; }

bool IsClamped(int32_t model)
{
    return model == AL_INVERSE_DISTANCE_CLAMPED || model == AL_LINEAR_DISTANCE_CLAMPED ||
           model == AL_EXPONENT_DISTANCE_CLAMPED;
}

float Attenuation(int32_t model, float r, float ref, float max, float roll)
{
    if (IsClamped(model)) {
        if (ref > max) return 1.0f;
        r = std::min(std::max(r, ref), max);
    }
    switch (model) {
    case AL_INVERSE_DISTANCE:
    case AL_INVERSE_DISTANCE_CLAMPED: {
        if (!(ref > 0)) return 1.0f;
        float q = ref + roll * (r - ref);
        return q > 0 ? ref / q : 1.0f;
    }
    case AL_LINEAR_DISTANCE:
    case AL_LINEAR_DISTANCE_CLAMPED:
        if (max == ref) return 1.0f;
        return 1.0f - roll * (std::min(r, max) - ref) / (max - ref);
    case AL_EXPONENT_DISTANCE:
    case AL_EXPONENT_DISTANCE_CLAMPED:
        if (r > 0 && ref > 0) return float(std::pow(double(r / ref), double(-roll)));
        return 1.0f;
    default:
        return 1.0f;
    }
}

float ConeGain(const CALSource* source, Vec toListener, Vec direction)
{
    float angle = float(std::acos(double(Dot(toListener, direction)))) * 180.0f / kPi;
    float inner = source->coneInnerAngle;
    float outer = source->coneOuterAngle;
    if (inner <= angle && angle <= outer) {
        // Equal angles leave no band to fade over; the edge counts as inside.
        if (!(outer > inner)) return 1.0f;
        return 1.0f + (source->coneOuterGain - 1.0f) * (angle - inner) / (outer - inner);
    }
    if (angle > outer) return source->coneOuterGain;
    return 1.0f;
}

float DopplerPitch(const CALSource* source, const CALContext* context, Vec toListener, Vec sourceVelocity,
                   Vec listenerVelocity)
{
    float factor = source->dopplerFactor * context->dopplerFactor;
    if (factor == 0.0f) return 1.0f;
    float c = context->speedOfSound * context->dopplerVelocity;
    float vmax = c / factor;
    auto limit = [vmax](float v) {
        if (v >= vmax) return vmax - 1.0f;
        if (v <= -vmax) return 1.0f - vmax;
        return v;
    };
    float vs = limit(Dot(toListener, sourceVelocity));
    float vl = limit(Dot(toListener, listenerVelocity));
    return (c - factor * vl) / (c - factor * vs);
}

// The panning row for a listener-space position already scaled by the distance.
int32_t PanningRow(float x, float z)
{
    int32_t p = 0;
    float sum = std::fabs(x) + std::fabs(z);
    if (sum > 0) {
        double row = double(std::fabs(x) * 128.0f / sum) + 0.5;
        // Infinite coordinates give no ratio; they pan to the front.
        if (row >= 0 && row < 129) p = int32_t(row);
    }
    if (z > 0) p = 256 - p;
    if (x < 0) p = 512 - p;
    return p % ALU_PANNING_ROWS;
}
} // namespace

float ALu_LutPosToAngle(int32_t p)
{
    auto arc = [](int32_t from, int32_t to) { return float(std::atan(double(float(from) / float(to)))); };
    if (p < 128) return arc(p, 128 - p);
    if (p < 256) return kHalfPi + arc(p - 128, 256 - p);
    if (p < 384) return arc(p - 256, 384 - p) - kPi;
    return arc(p - 384, 512 - p) - kHalfPi;
}

void ALu_InitPanning(ALCdevice_struct* device)
{
    std::memset(device->panning, 0, sizeof device->panning);
    std::memset(device->speakerOrder, 0, sizeof device->speakerOrder);
    const Layout* layout = LayoutFor(device->format);
    if (!layout) {
        device->channelCount = 2;
        return;
    }
    device->channelCount = layout->channelCount;
    std::memcpy(device->speakerOrder, layout->slots, sizeof(int32_t) * size_t(layout->channelCount));

    int32_t count = layout->speakerCount;
    float angles[8];
    for (int32_t i = 0; i < count; i++)
        angles[i] = float(double(layout->speakers[i].degrees) * 3.14159265358979323846 / 180.0);
    int32_t last = count - 1;
    for (int32_t p = 0; p < ALU_PANNING_ROWS; p++) {
        float* row = device->panning[p];
        if (count == 1) {
            row[layout->speakers[0].id] = 1.0f;
            continue;
        }
        float a = ALu_LutPosToAngle(p);
        int32_t k = 0;
        while (k < last && !(angles[k] <= a && a < angles[k + 1])) k++;
        if (k < last) {
            float t = (a - angles[k]) * kHalfPi / (angles[k + 1] - angles[k]);
            row[layout->speakers[k].id] = float(std::cos(double(t)));
            row[layout->speakers[k + 1].id] = float(std::sin(double(t)));
        } else {
            // Across the back, from the last speaker round to the first.
            if (angles[0] > a) a += kTwoPi;
            float t = (a - angles[last]) * kHalfPi / (angles[0] + kTwoPi - angles[last]);
            row[layout->speakers[last].id] = float(std::cos(double(t)));
            row[layout->speakers[0].id] = float(std::sin(double(t)));
        }
    }
}

float ALu_ChannelWeight(int32_t channelCount, int32_t sourceChannel, int32_t slot)
{
    if (channelCount < 1 || channelCount > 8 || sourceChannel < 0 || sourceChannel > 1 || slot < 0 ||
        slot >= AL_MAX_CHANNELS)
        return 0.0f;
    return kWeights[channelCount][sourceChannel][slot];
}

void ALu_CalcSourceParams(const CALSource* source, const CALContext* context, const ALCdevice_struct* device,
                          float gain, ALuSourceParams* out)
{
    const CALListener& listener = context->listener;
    Vec position, direction, velocity, listenerVelocity;
    if (!source->relative) {
        Vec n = Normalised(Of(listener.at));
        Vec v = Normalised(Of(listener.up));
        Vec u = Normalised(Cross(n, v));
        position = ToListener(u, v, n, Of(source->position) - Of(listener.position));
        direction = ToListener(u, v, n, Of(source->direction));
        velocity = ToListener(u, v, n, Of(source->velocity));
        listenerVelocity = ToListener(u, v, n, Of(listener.velocity));
    } else {
        position = Of(source->position);
        direction = Of(source->direction);
        velocity = Of(source->velocity);
        listenerVelocity = {0, 0, 0};
    }
    Vec toListener = Normalised(-position);
    direction = Normalised(direction);
    float distance = Length(position);

    float attenuation = Attenuation(source->distanceModel, distance, source->referenceDistance,
                                    source->maxDistance, source->rolloffFactor);
    float g = attenuation * ConeGain(source, toListener, direction) * gain;
    // Not std::clamp: the minimum wins when it lies above the maximum.
    g = std::max(std::min(g, source->maxGain), source->minGain);
    g *= listener.gain;

    std::fill(std::begin(out->gains), std::end(out->gains), 0.0f);
    int32_t channels = std::min(device->channelCount, int32_t(AL_MAX_CHANNELS));
    if (source->unpanned) {
        out->pitchFactor = 1.0f;
        std::fill(out->gains, out->gains + channels, g);
        return;
    }
    out->pitchFactor = DopplerPitch(source, context, toListener, velocity, listenerVelocity);

    float scale = std::max(distance, source->referenceDistance);
    float x = position.x;
    float z = position.z;
    if (scale > 0) {
        x /= scale;
        z /= scale;
    }
    const float* row = device->panning[PanningRow(x, z)];
    float direct = float(std::sqrt(double(x * x + z * z)));
    float ambient = (1.0f - direct) / float(std::sqrt(double(device->channelCount)));
    for (int32_t i = 0; i < channels; i++) {
        int32_t speaker = device->speakerOrder[i];
        out->gains[i] = speaker == SPEAKER_LOW_FREQUENCY ? g : (row[speaker] * direct + ambient) * g;
    }
}
