#include "tracks/track_models.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

#include "models/ms3d_writer.h"
#include "tracks/track_scenery.h"
#include "tracks/track_textures.h"
#include "writers/image.h"

namespace basegen {

namespace {

const Vec3 kUp{0, 1, 0};

// Section heights this far down stand for "down to the land": a road raised
// on a hill keeps its walls and posts reaching the ground (settleOnGround).
const float kToGround = -1000.0f;

float landHeight(const Centerline& line) { return line.at(line.gridS()).p.y - kGroundDrop; }

void settleOnGround(Mesh& mesh, float land) {
    for (MeshTriangle& t : mesh.triangles) {
        // Wall faces keep their texture's scale however far down they reach.
        const bool wall = mesh.materials.size() > static_cast<size_t>(t.material) &&
                          mesh.materials[t.material].name.compare(0, 4, "wall") == 0;
        for (MeshCorner& c : t.c) {
            if (c.p.y >= land - 100.0f) continue;
            if (wall) c.u += (land - c.p.y) / kWallHeight;
            c.p.y = land;
        }
    }
}

int useTexture(Mesh& mesh, TrackTexture t) { return mesh.material(trackTextureName(t), trackTexturePath(t)); }

// Sweep frames over the whole loop, the first repeated at the end so the
// texture closes on a whole number of repeats.
std::vector<SweepFrame> loopFrames(const std::vector<CenterSample>& samples, float length, float repeatLength) {
    const float repeats = std::max(1.0f, std::round(length / repeatLength));
    const float scale = repeats / length;
    std::vector<SweepFrame> frames;
    for (const CenterSample& c : samples) frames.push_back({c.p, c.right, kUp, c.s * scale});
    SweepFrame last = frames.front();
    last.v = repeats;
    frames.push_back(last);
    return frames;
}

// Whether the leg that starts at sample i lies in or near a corner.
std::vector<bool> cornerLegs(const Centerline& line, const std::vector<CenterSample>& samples) {
    std::vector<bool> legs(samples.size(), false);
    for (size_t i = 0; i < samples.size(); ++i) {
        const float s = samples[i].s;
        for (float d : {-8.0f, 0.0f, 8.0f})
            if (line.at(s + d).curvature != 0) legs[i] = true;
        if (samples[i].curvature != 0) legs[i] = true;
    }
    return legs;
}

void addLeg(Mesh& mesh, const SweepFrame& a, const SweepFrame& b, const std::vector<SectionPoint>& section) {
    addSweep(mesh, {a, b}, section, false);
}

// One leg of a sweep whose cross-section changes from frame a to frame b
// (both sections with the same number of points).
void addLegBetween(Mesh& mesh, const SweepFrame& a, const SweepFrame& b, const std::vector<SectionPoint>& sa,
                   const std::vector<SectionPoint>& sb) {
    auto at = [](const SweepFrame& f, const SectionPoint& p) { return f.origin + f.right * p.across + f.up * p.up; };
    for (size_t j = 0; j + 1 < sa.size() && j + 1 < sb.size(); ++j)
        mesh.flatQuad(at(a, sa[j]), at(a, sa[j + 1]), at(b, sb[j + 1]), at(b, sb[j]), {sa[j].u, a.v},
                      {sa[j + 1].u, a.v}, {sb[j + 1].u, b.v}, {sb[j].u, b.v});
}

// The heights of the banks at the left and right walls' feet, sample by
// sample (the loop's first sample repeated at the end, as loopFrames does).
// Only the inside of each corner is banked, and the straight leading into
// it: that is where a car turned round finds its next route point behind
// the wall and steers into it. An outside wall stays sheer, so a car that
// noses into it slides along instead of being held on a slope.
struct Banks {
    float left, right;
};
std::vector<Banks> bankHeights(const Centerline& line, const std::vector<CenterSample>& samples) {
    const std::vector<CenterSegment>& segments = line.segments();
    std::vector<Banks> banks;
    for (const CenterSample& c : samples) {
        size_t k = 0;
        while (k + 1 < segments.size() && segments[k + 1].start <= c.s) ++k;
        float turn = 0;
        for (size_t i = 0; i < segments.size() && turn == 0; ++i) turn = segments[(k + i) % segments.size()].curvature;
        banks.push_back({turn < 0 ? kBankHeight : 0.0f, turn > 0 ? kBankHeight : 0.0f});
    }
    if (!banks.empty()) banks.push_back(banks.front());
    return banks;
}

// The wall cross-section of one side (side -1 left, +1 right), from the top
// of its bank up, running so that every face looks away from the wall's
// solid inside. The texture's u runs one repeat up the inner face.
std::vector<SectionPoint> wallSection(int side, float groundY, float bank) {
    const float w = wallDistance(), o = w + kWallThickness, h = bank + kWallHeight;
    const float ground = 1 - (h - groundY) / kWallHeight;
    if (side < 0)
        return {{-o, groundY, ground}, {-o, h, 1}, {-w, h, 1}, {-w, bank, 0}};
    return {{w, bank, 0}, {w, h, 1}, {o, h, 1}, {o, groundY, ground}};
}

void buildCollision(const Centerline& line, const std::vector<CenterSample>& samples, Mesh& mesh) {
    mesh.material("collision", "");
    const float w = wallDistance(), o = w + kWallThickness, h = kWallHeight, g = kToGround, b = bankDistance();
    // One closed surface from the land outside the left wall, over it, down
    // its bank, across the road and up over the right wall: no seams a wheel
    // ray could fall through.
    const std::vector<SweepFrame> frames = loopFrames(samples, line.length(), 10.0f);
    const std::vector<Banks> banks = bankHeights(line, samples);
    auto section = [&](size_t i) {
        const float l = banks[i].left, r = banks[i].right;
        return std::vector<SectionPoint>{{-o, g, 0}, {-o, l + h, 0}, {-w, l + h, 0}, {-w, l, 0},    {-b, 0, 0},
                                         {b, 0, 0},  {w, r, 0},      {w, r + h, 0},  {o, r + h, 0}, {o, g, 0}};
    };
    for (size_t i = 0; i + 1 < frames.size(); ++i) addLegBetween(mesh, frames[i], frames[i + 1], section(i), section(i + 1));
}

// The land around the circuit, a little below the road, for both models.
void addGroundPlane(const Centerline& line, Mesh& mesh, float margin, float uvPerUnit) {
    Vec3 lo{1e30f, 0, 1e30f}, hi{-1e30f, 0, -1e30f};
    for (float s = 0; s < line.length(); s += 10.0f) {
        const Vec3 p = line.at(s).p;
        lo = {std::min(lo.x, p.x), 0, std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), 0, std::max(hi.z, p.z)};
    }
    const float y = landHeight(line);
    lo = {lo.x - margin, y, lo.z - margin};
    hi = {hi.x + margin, y, hi.z + margin};
    const float u = (hi.x - lo.x) * uvPerUnit, v = (hi.z - lo.z) * uvPerUnit;
    // Counter-clockwise seen from above.
    mesh.flatQuad({lo.x, y, lo.z}, {lo.x, y, hi.z}, {hi.x, y, hi.z}, {hi.x, y, lo.z}, {0, 0}, {0, v}, {u, v}, {u, 0});
}

const ThemeTextures& looks(const TrackLayout& layout) { return themeTextures(static_cast<int>(layout.theme)); }

void buildRoad(const TrackLayout& layout, const Centerline& line, const std::vector<CenterSample>& samples, Mesh& mesh) {
    const float hw = kRoadHalfWidth, kw = kKerbWidth, w = wallDistance(), b = bankDistance();
    const float L = line.length();
    useTexture(mesh, looks(layout).asphalt);
    addSweep(mesh, loopFrames(samples, L, 2 * hw), {{-hw, 0, 0}, {hw, 0, 1}}, false);

    const std::vector<SweepFrame> kerbFrames = loopFrames(samples, L, 4.0f);
    const std::vector<SweepFrame> runFrames = loopFrames(samples, L, 8.0f);
    const std::vector<SweepFrame> wallFrames = loopFrames(samples, L, 8.0f);
    const std::vector<bool> corner = cornerLegs(line, samples);
    const TrackTexture run = looks(layout).runoff;
    const float ru = 1.0f / 8.0f;
    const std::vector<Banks> banks = bankHeights(line, samples);
    // The bank's texture laid along its slope.
    auto bankU = [&](float height) { return (b + std::hypot(kBankWidth, height)) * ru; };
    for (size_t i = 0; i + 1 < runFrames.size(); ++i) {
        // The strip beside the asphalt is kerb in corners and run-off elsewhere.
        if (corner[i]) {
            useTexture(mesh, looks(layout).kerb);
            addLeg(mesh, kerbFrames[i], kerbFrames[i + 1], {{-hw - kw, 0, 0}, {-hw, 0, 1}});
            addLeg(mesh, kerbFrames[i], kerbFrames[i + 1], {{hw, 0, 1}, {hw + kw, 0, 0}});
            useTexture(mesh, run);
        } else {
            useTexture(mesh, run);
            addLeg(mesh, runFrames[i], runFrames[i + 1], {{-hw - kw, 0, (-hw - kw) * ru}, {-hw, 0, -hw * ru}});
            addLeg(mesh, runFrames[i], runFrames[i + 1], {{hw, 0, hw * ru}, {hw + kw, 0, (hw + kw) * ru}});
        }
        const Banks& b0 = banks[i];
        const Banks& b1 = banks[i + 1];
        if (b0.left == 0 && b1.left == 0) {
            addLeg(mesh, runFrames[i], runFrames[i + 1], {{-w, 0, -w * ru}, {-hw - kw, 0, (-hw - kw) * ru}});
        } else {
            addLeg(mesh, runFrames[i], runFrames[i + 1], {{-b, 0, -b * ru}, {-hw - kw, 0, (-hw - kw) * ru}});
            addLegBetween(mesh, runFrames[i], runFrames[i + 1], {{-w, b0.left, -bankU(b0.left)}, {-b, 0, -b * ru}},
                          {{-w, b1.left, -bankU(b1.left)}, {-b, 0, -b * ru}});
        }
        if (b0.right == 0 && b1.right == 0) {
            addLeg(mesh, runFrames[i], runFrames[i + 1], {{hw + kw, 0, (hw + kw) * ru}, {w, 0, w * ru}});
        } else {
            addLeg(mesh, runFrames[i], runFrames[i + 1], {{hw + kw, 0, (hw + kw) * ru}, {b, 0, b * ru}});
            addLegBetween(mesh, runFrames[i], runFrames[i + 1], {{b, 0, b * ru}, {w, b0.right, bankU(b0.right)}},
                          {{b, 0, b * ru}, {w, b1.right, bankU(b1.right)}});
        }
    }
    useTexture(mesh, looks(layout).wall);
    for (size_t i = 0; i + 1 < wallFrames.size(); ++i)
        for (int side : {-1, 1}) {
            const float bank0 = side < 0 ? banks[i].left : banks[i].right;
            const float bank1 = side < 0 ? banks[i + 1].left : banks[i + 1].right;
            addLegBetween(mesh, wallFrames[i], wallFrames[i + 1], wallSection(side, kToGround, bank0),
                          wallSection(side, kToGround, bank1));
        }
}

// The chequered line across the road at route point 0 and a white bar in
// front of each grid slot.
void buildStartMarks(const TrackLayout& layout, const Centerline& line, Mesh& mesh) {
    useTexture(mesh, kTexStartLine);
    const float hw = kRoadHalfWidth;
    const CenterSample c = line.at(line.gridS() + 20.0f);
    const Vec3 up = kUp * 0.03f;
    const Vec3 f = c.forward * 1.5f;
    const Vec3 l = c.p - c.right * hw + up, r = c.p + c.right * hw + up;
    mesh.flatQuad(l - f, l + f, r + f, r - f, {0, 0}, {0, 0.25f}, {2.25f, 0.25f}, {2.25f, 0});
    // A gantry over the line, standing outside the walls.
    const Transform place = Transform::basis(c.forward, kUp, c.right, c.p);
    const float out = wallDistance() + kWallThickness + 1.0f, ground = kToGround;
    addBox(mesh, {-0.6f, 6.8f, -out}, {0.6f, 7.9f, out}, 0.25f, place);
    useTexture(mesh, kTexMetal);
    for (float side : {-1.0f, 1.0f})
        addBox(mesh, {-0.4f, ground, side * out - 0.4f}, {0.4f, 6.8f, side * out + 0.4f}, 0.5f, place);
    const float y = layout.startY - kGridRoadDrop + 0.03f;
    for (int i = 0; i < 4; ++i) {
        const float x = layout.startX + 3.6f, z = layout.startZ + kGridSpacing * i;
        // Plain white: the first square of the chequer.
        mesh.flatQuad({x, y, z - 1.4f}, {x, y, z + 1.4f}, {x + 0.6f, y, z + 1.4f}, {x + 0.6f, y, z - 1.4f}, {0.01f, 0.01f},
                      {0.01f, 0.1f}, {0.1f, 0.1f}, {0.1f, 0.01f});
    }
}

// Lamps at an even spacing along the loop, on alternate sides, each with its
// post in the display model and its marker triangle in the lamp model.
void buildLamps(const TrackLayout& layout, const Centerline& line, TrackModels* out, std::vector<Vec3>* postBases) {
    const float L = line.length();
    const int count = std::min(kMaxLamps, std::max(4, static_cast<int>(L / 30.0f)));
    const float spacing = L / count;
    const float w = wallDistance();
    const float headAcross = kRoadHalfWidth + 0.5f, postAcross = w + kWallThickness + 0.8f;  // heads over the road edge
    const float headY = 8.4f;
    out->lights.lampMaterial("lamp", layout.lampColor[0], layout.lampColor[1], layout.lampColor[2]);
    for (int k = 0; k < count; ++k) {
        const CenterSample c = line.at(line.gridS() + spacing * (k + 0.5f));
        const float side = (k % 2) ? 1.0f : -1.0f;
        // Local frame: x along the road, z across it towards the post's side.
        const Vec3 across = c.right * side;
        const Transform place = Transform::basis(c.forward, kUp, across, c.p);
        const float ground = kToGround;
        useTexture(out->visual, kTexMetal);
        addBox(out->visual, {-0.2f, ground, postAcross - 0.2f}, {0.2f, headY + 0.5f, postAcross + 0.2f}, 0.5f, place);
        addBox(out->visual, {-0.12f, headY + 0.3f, headAcross}, {0.12f, headY + 0.5f, postAcross}, 0.5f, place);
        useTexture(out->visual, kTexLampHead);
        addBox(out->visual, {-0.5f, headY - 0.15f, headAcross - 0.7f}, {0.5f, headY + 0.3f, headAcross + 0.7f}, 0, place);
        const Vec3 head = place.point({0, headY - 0.2f, headAcross});
        out->lampPositions.push_back(head);
        postBases->push_back(place.point({0, 0, postAcross}));
        // A small flat triangle; its centroid is the lamp.
        out->lights.flatTriangle(head + Vec3{0.3f, 0, 0}, head + Vec3{-0.15f, 0, -0.26f}, head + Vec3{-0.15f, 0, 0.26f}, {},
                                 {}, {});
    }
}

// The scenery's lamps that never light the frame instead of a road lamp,
// after the road's in the lamp model, under a material of their own.
void addSceneryLamps(const Centerline& line, const std::vector<SceneryLamp>& offered, TrackModels* out) {
    std::vector<SceneryLamp> kept = unlitSceneryLamps(line, out->lampPositions, offered);
    // The glows go to the 30 lamps nearest the viewer: a few for the scenery,
    // the rest for the road ahead.
    const size_t room = std::min(kMaxLamps - out->lampPositions.size(), out->lampPositions.size() / 4);
    if (kept.size() > room) kept.resize(room);
    if (kept.empty()) return;
    // One kind of lamp per look: the colour of the first stands for all.
    out->lights.lampMaterial("lamp_scenery", kept[0].colour[0], kept[0].colour[1], kept[0].colour[2]);
    for (const SceneryLamp& l : kept)
        out->lights.flatTriangle(l.p + Vec3{0.3f, 0, 0}, l.p + Vec3{-0.15f, 0, -0.26f}, l.p + Vec3{-0.15f, 0, 0.26f}, {}, {},
                                 {});
}

}  // namespace

bool buildTrackModels(const TrackLayout& layout, const Centerline& line, TrackModels* out, std::string* error) {
    *out = TrackModels{};
    const std::vector<CenterSample> samples = line.sweepSamples(0.08f, 6.0f, 30.0f);
    buildCollision(line, samples, out->collision);
    settleOnGround(out->collision, landHeight(line));
    addGroundPlane(line, out->collision, 1200.0f, 0.0f);

    buildRoad(layout, line, samples, out->visual);
    buildStartMarks(layout, line, out->visual);
    std::vector<Vec3> postBases;
    buildLamps(layout, line, out, &postBases);
    settleOnGround(out->visual, landHeight(line));
    useTexture(out->visual, looks(layout).ground);
    addGroundPlane(line, out->visual, 1200.0f, 1.0f / 24.0f);
    std::vector<SceneryLamp> offered;
    addScenery(layout, line, postBases, &out->visual, &offered);
    addSceneryLamps(line, offered, out);

    out->route = line.routePoints(20.0f, 0.3f, 80.0f, kBodyHeight);
    if (out->route.size() > static_cast<size_t>(kMaxRoutePoints)) {
        if (error) *error = std::to_string(out->route.size()) + " route points";
        return false;
    }
    return true;
}

bool writeTrack(const std::string& baseDir, int n) {
    const TrackLayout& layout = trackLayout(n);
    Centerline line;
    std::string error;
    if (!buildCenterline(layout, &line, &error)) {
        std::fprintf(stderr, "basegen: track %d: %s\n", n, error.c_str());
        return false;
    }
    TrackModels models;
    if (!buildTrackModels(layout, line, &models, &error)) {
        std::fprintf(stderr, "basegen: track %d: %s\n", n, error.c_str());
        return false;
    }
    const std::string dir = baseDir + "/maps/" + std::to_string(n) + "/";
    return writeMesh(dir + "map.ms3d", models.collision) && writeMesh(dir + "mapvisual.ms3d", models.visual) &&
           writeMesh(dir + "light.ms3d", models.lights) && writeLevelAi(dir + "points/level.ai", models.route);
}

bool generateTracks(const std::string& baseDir) {
    if (!writeTrackTextures(baseDir)) return false;
    // One thread per track; each writes only its own folder.
    bool ok[kTrackCount];
    std::vector<std::thread> workers;
    for (int n = 1; n <= kTrackCount; ++n) workers.emplace_back([&, n] { ok[n - 1] = writeTrack(baseDir, n); });
    for (std::thread& t : workers) t.join();
    return std::all_of(ok, ok + kTrackCount, [](bool b) { return b; });
}

}  // namespace basegen
