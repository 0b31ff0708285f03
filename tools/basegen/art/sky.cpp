#include "art/sky.h"

#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "random.h"

namespace basegen {

namespace {

struct Vec {
    double x, y, z;
};

Vec normalised(Vec v) {
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}

double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct Colour {
    double r, g, b;
};

Colour lerp(Colour a, Colour b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Colour add(Colour a, Colour b, double k) { return {a.r + b.r * k, a.g + b.g * k, a.b + b.b * k}; }

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Smoothstep. The edges may be given in falling order: with e0 > e1 the result is 1 below e1 and 0
// above e0, which the moon's disc and shadow rely on.
double smooth(double e0, double e1, double x) {
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// The box of the sky: x and z -4000..4000, y -1000..2000, seen from the origin.
Vec facePoint(int face, double s, double t) {
    // Seen from inside the box, s runs left to right and t bottom to top on the walls. faceCoords
    // must mirror any change made here, or the stars drift away from the background.
    switch (face) {
    case 0: return {-4000 + s * 8000, -1000 + t * 3000, -4000};
    case 1: return {4000 - s * 8000, -1000 + t * 3000, 4000};
    case 2: return {4000 - s * 8000, 2000, 4000 - t * 8000};
    case 3: return {-4000, -1000 + t * 3000, 4000 - s * 8000};
    default: return {4000, -1000 + t * 3000, -4000 + s * 8000};
    }
}

// Where direction d meets a face, as (s, t); false when it misses it.
bool faceCoords(int face, Vec d, double* s, double* t) {
    // Scales d until it touches the face's plane, then inverts facePoint. For face 0 and d = (0,
    // 0, -1), k is 4000 and the result is s = 0.5, t = 1/3. The sign tests reject faces behind the
    // viewer and also keep the division away from zero.
    double k;
    Vec p;
    switch (face) {
    case 0:
        if (d.z >= 0) return false;
        k = -4000 / d.z;
        p = {d.x * k, d.y * k, d.z * k};
        *s = (p.x + 4000) / 8000;
        *t = (p.y + 1000) / 3000;
        break;
    case 1:
        if (d.z <= 0) return false;
        k = 4000 / d.z;
        p = {d.x * k, d.y * k, d.z * k};
        *s = (4000 - p.x) / 8000;
        *t = (p.y + 1000) / 3000;
        break;
    case 2:
        if (d.y <= 0) return false;
        k = 2000 / d.y;
        p = {d.x * k, d.y * k, d.z * k};
        *s = (4000 - p.x) / 8000;
        *t = (4000 - p.z) / 8000;
        break;
    case 3:
        if (d.x >= 0) return false;
        k = -4000 / d.x;
        p = {d.x * k, d.y * k, d.z * k};
        *s = (4000 - p.z) / 8000;
        *t = (p.y + 1000) / 3000;
        break;
    default:
        if (d.x <= 0) return false;
        k = 4000 / d.x;
        p = {d.x * k, d.y * k, d.z * k};
        *s = (p.z + 4000) / 8000;
        *t = (p.y + 1000) / 3000;
        break;
    }
    // The ranges are half open, so a point on s = 1 is left to the neighbouring face. s and t have
    // been written even when this returns false.
    return *s >= 0 && *s < 1 && *t >= 0 && *t < 1;
}

uint32_t hash3(int x, int y, int z, uint32_t seed) {
    // Unsigned casts make negative lattice coordinates wrap in a defined way before they are
    // multiplied.
    uint32_t h = seed ^ (static_cast<uint32_t>(x) * 0x8DA6B343u) ^ (static_cast<uint32_t>(y) * 0xD8163841u) ^
                 (static_cast<uint32_t>(z) * 0xCB1AB31Fu);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Blends the hashed values of the eight surrounding lattice corners, along x, then y, then z. The
// result lies in 0..1.
double valueNoise(double x, double y, double z, uint32_t seed) {
    // floor, not truncation, keeps the fractions in 0..1 for negative input: x = -0.3 gives xi =
    // -1 and fx = 0.7.
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y)),
              zi = static_cast<int>(std::floor(z));
    const double fx = x - xi, fy = y - yi, fz = z - zi;
    const double u = fx * fx * (3 - 2 * fx), v = fy * fy * (3 - 2 * fy), w = fz * fz * (3 - 2 * fz);
    double c[2][2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k) c[i][j][k] = hash3(xi + i, yi + j, zi + k, seed) * (1.0 / 4294967296.0);
    const double x00 = c[0][0][0] + (c[1][0][0] - c[0][0][0]) * u, x10 = c[0][1][0] + (c[1][1][0] - c[0][1][0]) * u;
    const double x01 = c[0][0][1] + (c[1][0][1] - c[0][0][1]) * u, x11 = c[0][1][1] + (c[1][1][1] - c[0][1][1]) * u;
    const double y0 = x00 + (x10 - x00) * v, y1 = x01 + (x11 - x01) * v;
    return y0 + (y1 - y0) * w;
}

// Sums five octaves, each half as strong as the one before. The weights add up to 0.96875, so
// dividing by norm brings the sum back to the full 0..1 range.
double fbm(double x, double y, double z, uint32_t seed) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int o = 0; o < 5; ++o) {
        sum += amp * valueNoise(x, y, z, seed + o * 101);
        norm += amp;
        amp *= 0.5;
        // A factor slightly off 2 keeps the lattices of successive octaves from lining up.
        x *= 2.03;
        y *= 2.03;
        z *= 2.03;
    }
    return sum / norm;
}

// styleFor fills this by position, so the order of the fields must match its initialisers.
struct SkyStyle {
    Colour zenith, upper, horizon, ground;
    Colour glow;          // light of towns under the horizon
    double glowAzimuth;   // radians
    double glowStrength;
    Vec moon;             // direction
    double moonSize;      // radians of the disc
    // Scales the disc, the halo and the moonlight on the clouds alike.
    double moonBright;
    double cloudCover;    // 0 clear .. 1 overcast
    Colour cloudLit;      // cloud colour near the moon and the glow
    Colour cloudDark;
    int stars;
    double ridge;         // height of the hills, radians
};

SkyStyle styleFor(int set) {
    // The horizon bands are light enough that what stands round a circuit
    // (trees, cranes, towers, stands, rocks) shows dark against them, and stay
    // under the race's bright pass so that they do not bloom.
    switch (set) {
    case 0:  // clear, moonlit
        return {{0.005, 0.010, 0.035}, {0.03, 0.06, 0.15}, {0.27, 0.35, 0.50}, {0.016, 0.020, 0.034},
                {0.55, 0.45, 0.40}, 2.2, 0.30, normalised({0.6, 0.3, -0.7}), 0.022, 1.0,
                0.30, {0.45, 0.50, 0.62}, {0.07, 0.09, 0.15}, 2600, 0.022};
    case 1:  // town glow under broken cloud
        return {{0.008, 0.010, 0.030}, {0.06, 0.05, 0.09}, {0.48, 0.31, 0.20}, {0.022, 0.017, 0.018},
                {1.00, 0.55, 0.22}, 3.6, 0.60, normalised({-0.6, 0.28, 0.7}), 0.018, 0.7,
                0.55, {0.55, 0.38, 0.28}, {0.10, 0.08, 0.09}, 1300, 0.018};
    case 2:  // violet afterglow, low crescent moon
        return {{0.010, 0.012, 0.045}, {0.07, 0.06, 0.19}, {0.46, 0.26, 0.48}, {0.020, 0.015, 0.032},
                {0.85, 0.35, 0.55}, 5.2, 0.40, normalised({-0.75, 0.2, -0.62}), 0.026, 0.9,
                0.38, {0.50, 0.38, 0.60}, {0.10, 0.07, 0.15}, 2000, 0.03};
    default:  // overcast, a dim moon behind the clouds
        return {{0.010, 0.012, 0.018}, {0.05, 0.055, 0.07}, {0.36, 0.35, 0.37}, {0.018, 0.019, 0.023},
                {0.60, 0.62, 0.70}, 0.8, 0.35, normalised({0.25, 0.3, 0.9}), 0.02, 0.5,
                0.82, {0.40, 0.38, 0.40}, {0.09, 0.09, 0.10}, 700, 0.02};
    }
}

// Keeps the sky under the race's bright pass (a threshold of 0.45): a soft
// knee from 0.34 toward 0.42.
double underBloom(double v) { return v < 0.34 ? v : 0.34 + 0.08 * (1 - std::exp(-(v - 0.34) / 0.08)); }

// Hill line above the horizon for an azimuth; integer frequencies keep it periodic.
double ridgeHeight(const SkyStyle& st, double azimuth, int set) {
    // Shifts the waves so that each set has its own skyline. The sines add up to at most 0.5
    // either way, so the height stays between 0.05 and 1.05 times st.ridge and never drops to the
    // horizon.
    const double p = set * 1.7;
    return st.ridge * (0.55 + 0.25 * std::sin(3 * azimuth + p) + 0.15 * std::sin(7 * azimuth + 2 * p) +
                       0.07 * std::sin(17 * azimuth + p) + 0.03 * std::sin(41 * azimuth));
}

// Sky colour and how much of it is cloud (which hides the stars) for a direction.
Colour skyColour(const SkyStyle& st, int set, Vec d, double* starVisibility) {
    const double elevation = std::asin(d.y < -1 ? -1 : (d.y > 1 ? 1 : d.y));
    const double azimuth = std::atan2(d.x, -d.z);
    const uint32_t seed = 1000 + set * 7919;
    const double ridge = ridgeHeight(st, azimuth, set);
    *starVisibility = 0;
    if (elevation < ridge) {
        // Hills and plain, darkest near the bottom; a little haze at the ridge.
        const double haze = std::exp(-(ridge - elevation) / 0.03);
        return lerp(st.ground, st.horizon, haze * 0.35);
    }
    const double e = elevation / (M_PI / 2);
    Colour c = lerp(st.horizon, st.upper, smooth(0.0, 0.22, e));
    c = lerp(c, st.zenith, smooth(0.2, 0.9, e));
    const double towards = 0.5 + 0.5 * std::cos(azimuth - st.glowAzimuth);
    const double glow = st.glowStrength * std::exp(-elevation / 0.09) * towards * towards;
    c = add(c, st.glow, glow * 0.35);
    // Moon and its halo.
    const double moonAngle = std::acos(std::fmin(1.0, dot(d, st.moon)));
    const double halo = std::exp(-moonAngle / 0.18) * 0.12 + std::exp(-moonAngle / 0.04) * 0.25;
    // Clouds on a plane above, so they flatten towards the horizon.
    const double k = 1.0 / (d.y + 0.08);
    const double n = fbm(d.x * k * 1.6, d.z * k * 1.6, 0.37 * set, seed);
    const double cover = smooth(0.62 - 0.3 * st.cloudCover, 0.85 - 0.25 * st.cloudCover, n) *
                         smooth(0.0, 0.06, elevation) * (0.6 + 0.4 * st.cloudCover);
    const double lit = clamp01(std::exp(-moonAngle / 0.5) * st.moonBright + glow * 1.2);
    Colour cloud = lerp(st.cloudDark, st.cloudLit, lit * (0.4 + 0.6 * n));
    // Low clouds take the band's light, so the band stays unbroken behind the scenery.
    cloud = lerp(cloud, {c.r * 0.8, c.g * 0.8, c.b * 0.8}, 0.9 * std::exp(-elevation / 0.16));
    const double disc = smooth(st.moonSize, st.moonSize * 0.8, moonAngle);
    Colour moon = {0.95 * st.moonBright, 0.93 * st.moonBright, 0.85 * st.moonBright};
    if (set == 2) {
        // A crescent: the lit side faces the afterglow.
        const Vec off = normalised({st.moon.x + 0.012, st.moon.y + 0.010, st.moon.z});
        const double shadow = smooth(st.moonSize * 0.9, st.moonSize * 0.7, std::acos(std::fmin(1.0, dot(d, off))));
        moon = lerp(moon, c, shadow);
    }
    c = add(c, {0.7, 0.75, 0.85}, halo * st.moonBright);
    c = {underBloom(c.r), underBloom(c.g), underBloom(c.b)};
    c = lerp(c, moon, disc);
    c = lerp(c, cloud, cover);
    *starVisibility = (1 - cover) * (1 - disc) * smooth(ridge, ridge + 0.12, elevation);
    return c;
}

uint8_t toByte(double v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255)); }

// A point light one pixel in size, used for the stars and for the lights on the ground.
struct Star {
    Vec d;
    double brightness;
    Colour tint;
};

std::vector<Star> starsFor(int set) {
    const SkyStyle st = styleFor(set);
    Random random(700 + set);
    std::vector<Star> stars;
    // Equal steps in height cover equal areas of a sphere, so drawing y uniformly spreads the
    // stars evenly. Drawing the elevation uniformly would crowd them at the zenith.
    for (int i = 0; i < st.stars; ++i) {
        // Uniform on the upper hemisphere.
        const double y = random.uniform(), a = random.range(0, 2 * M_PI), r = std::sqrt(1 - y * y);
        // Cubing makes most stars faint: a draw of 0.5 gives about 0.23, while the brightest
        // approach 0.97.
        const double b = std::pow(random.uniform(), 3.0) * 0.85 + 0.12;
        const double warm = random.range(-1, 1);
        stars.push_back({{r * std::cos(a), y, r * std::sin(a)}, b,
                         {0.85 + 0.15 * warm, 0.9, 1.0 - 0.15 * warm}});
    }
    return stars;
}

// Lights of farms and towns on the land just below the hill line; most of
// them towards the town glow.
std::vector<Star> groundLightsFor(int set) {
    const SkyStyle st = styleFor(set);
    Random random(900 + set);
    std::vector<Star> lights;
    const int count = set == 1 ? 900 : 260;
    for (int i = 0; i < count; ++i) {
        double azimuth = random.range(-M_PI, M_PI);
        // The product of two draws gathers the lights close to the glow. The azimuth may leave
        // -pi..pi, which does no harm because only sines and cosines of it are taken.
        if (random.chance(0.6)) azimuth = st.glowAzimuth + random.range(-0.6, 0.6) * random.uniform();
        // Again a product, so the lights crowd just under the hill line and lie at most 0.05
        // radians below it.
        const double elevation = ridgeHeight(st, azimuth, set) - random.range(0.004, 0.05) * random.uniform();
        const double c = std::cos(elevation);
        // Azimuth 0 looks along -z, increasing towards +x.
        const Vec d = {c * std::sin(azimuth), std::sin(elevation), -c * std::cos(azimuth)};
        const double warm = random.uniform();
        lights.push_back({d, random.range(0.15, 0.6), {1.0, 0.65 + 0.25 * warm, 0.3 + 0.3 * warm}});
    }
    return lights;
}

}  // namespace

Image skyFace(int set, int face) {
    const int width = face == 2 ? 512 : 1024, height = 512;
    const SkyStyle st = styleFor(set);
    Image image(width, height);
    // Kept for each pixel because the stars are added in a later pass and must be dimmed by the
    // clouds, moon and hills already drawn there.
    std::vector<double> visibility(static_cast<size_t>(width) * height);
    std::vector<Colour> colours(visibility.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows run from the top (t = 1) down.
            const double s = (x + 0.5) / width, t = 1 - (y + 0.5) / height;
            const Vec d = normalised(facePoint(face, s, t));
            double v;
            colours[static_cast<size_t>(y) * width + x] = skyColour(st, set, d, &v);
            visibility[static_cast<size_t>(y) * width + x] = v;
        }
    for (const Star& star : starsFor(set)) {
        double s, t;
        if (!faceCoords(face, star.d, &s, &t)) continue;
        const int x = static_cast<int>(s * width), y = static_cast<int>((1 - t) * height);
        // t = 0 passes faceCoords but gives y = height, one row past the end, so this test is
        // needed.
        if (x < 0 || x >= width || y < 0 || y >= height) continue;
        const size_t i = static_cast<size_t>(y) * width + x;
        colours[i] = add(colours[i], star.tint, star.brightness * visibility[i]);
    }
    for (const Star& light : groundLightsFor(set)) {
        double s, t;
        if (!faceCoords(face, light.d, &s, &t)) continue;
        const int x = static_cast<int>(s * width), y = static_cast<int>((1 - t) * height);
        if (x < 0 || x >= width || y < 0 || y >= height) continue;
        const size_t i = static_cast<size_t>(y) * width + x;
        // Not scaled by visibility, which is 0 below the ridge and would wipe these lights out.
        colours[i] = add(colours[i], light.tint, light.brightness);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Colour c = colours[static_cast<size_t>(y) * width + x];
            uint8_t* p = image.pixel(x, y);
            p[0] = toByte(c.r);
            p[1] = toByte(c.g);
            p[2] = toByte(c.b);
            p[3] = 255;
        }
    return image;
}

bool generateSky(const std::string& baseDir) {
    Image faces[20];
    std::vector<std::thread> workers;
    // i is captured by value because the loop goes on changing it. Each thread writes only its own
    // slot, so no lock is needed, and faces outlives the threads because all are joined below. i =
    // 13 gives set 2, face 3.
    for (int i = 0; i < 20; ++i) workers.emplace_back([&faces, i]() { faces[i] = skyFace(i / 5, i % 5); });
    for (std::thread& w : workers) w.join();
    char path[512];
    for (int i = 0; i < 20; ++i) {
        std::snprintf(path, sizeof path, "%s/sky/tex%02d.bmp", baseDir.c_str(), i);
        // The first failed write ends the run and leaves the files already written in place.
        if (!writeBmp(path, faces[i])) return false;
    }
    return true;
}

}  // namespace basegen
