/*
 * Brings the renderer up once a GL context is current: entry points, fixed state, textures, fonts,
 * render targets, car effects and the three shader programs. initRenderer runs these in an order
 * where later steps use what earlier ones stored in shared structs, and returns false if the
 * shader support or one of the programs is missing. Entry points are fetched by name and tested
 * for null before use. Shader sources pass from readTextFile through attachShader to buildProgram,
 * after which lookUpUniforms stores the uniform locations.
 */
#include "graphics/renderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "assets/bmp_textures.h"
#include "assets/tga_texture.h"
#include "graphics/bitmap_font.h"
#include "graphics/car_effects.h"
#include "platform/gl_entry_points.h"
#include "graphics/particle_emitter.h"
#include "graphics/render_targets.h"
#include "graphics/shader_programs.h"
#include "menus/game_screen.h"
#include "menus/menu_drawing.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "race/career.h"
#include "shell/settings.h"
#include "shell/frame_clock.h"

namespace {

constexpr int kReadLineLength = 128;  // readTextFile's line buffer, NUL included
constexpr int kInfoLogSize = 4096;

// The cast checks nothing: T must be the pointer type that belongs to the named function. A null
// address stays a null pointer, which is what the callers test for.
template <typename T>
T fetch(const char* name) {
    return reinterpret_cast<T>(getGlProcAddress(name));
}

void setFixedState() {
    glColor4f(1, 1, 1, 0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glLightfv(GL_LIGHT1, GL_AMBIENT, fixedLight.ambient);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, fixedLight.diffuse);
    glLightfv(GL_LIGHT1, GL_SPECULAR, fixedLight.specular);
    // Transformed by the modelview in force now; lightRaceScene sets the position again with the
    // race camera loaded.
    glLightfv(GL_LIGHT1, GL_POSITION, fixedLight.racePosition);
    glEnable(GL_LIGHT1);
    // Chosen before GL_COLOR_MATERIAL is enabled, since enabling it first would make the current
    // colour overwrite the default ambient and diffuse material.
    glColorMaterial(GL_FRONT, GL_SPECULAR);
    glEnable(GL_COLOR_MATERIAL);
    // Rescales normals to unit length after the modelview, so scaled models are not lit too bright
    // or too dark.
    glEnable(GL_NORMALIZE);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    static const float fogColor[4] = {0.07f, 0.07f, 0.07f, 0.55f};
    // GL_EXP2 uses the density alone; the start and end distances set below count only in
    // GL_LINEAR mode. At a distance of 100 a surface keeps exp(-(0.012 * 100)^2), about 24
    // percent, of its own colour.
    glFogi(GL_FOG_MODE, GL_EXP2);
    glFogfv(GL_FOG_COLOR, fogColor);
    glFogf(GL_FOG_DENSITY, 0.012f);
    glFogf(GL_FOG_START, 20.0f);
    glFogf(GL_FOG_END, 250.0f);
    glHint(GL_FOG_HINT, GL_DONT_CARE);
    glEnable(GL_FOG);

    // Texture name 0 means "no texture". The fixed pipeline draws it untextured,
    // but a GLSL sampler reads an empty texture as black; one white texel in
    // the default texture keeps untextured meshes lit under the shaders too.
    static const unsigned char white[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Fetches every pointer first and then demands all of them, because the program code calls them
// without testing each one.
bool fetchShaderEntryPoints() {
    ShaderEntryPoints& e = shaderEntryPoints;
    e.glCreateProgramObjectARB = fetch<PFNGLCREATEPROGRAMOBJECTARBPROC>("glCreateProgramObjectARB");
    e.glCreateShaderObjectARB = fetch<PFNGLCREATESHADEROBJECTARBPROC>("glCreateShaderObjectARB");
    e.glCompileShaderARB = fetch<PFNGLCOMPILESHADERARBPROC>("glCompileShaderARB");
    e.glLinkProgramARB = fetch<PFNGLLINKPROGRAMARBPROC>("glLinkProgramARB");
    e.glGetInfoLogARB = fetch<PFNGLGETINFOLOGARBPROC>("glGetInfoLogARB");
    e.glDeleteObjectARB = fetch<PFNGLDELETEOBJECTARBPROC>("glDeleteObjectARB");
    e.glUseProgramObjectARB = fetch<PFNGLUSEPROGRAMOBJECTARBPROC>("glUseProgramObjectARB");
    e.glShaderSourceARB = fetch<PFNGLSHADERSOURCEARBPROC>("glShaderSourceARB");
    e.glAttachObjectARB = fetch<PFNGLATTACHOBJECTARBPROC>("glAttachObjectARB");
    e.glGetObjectParameterivARB = fetch<PFNGLGETOBJECTPARAMETERIVARBPROC>("glGetObjectParameterivARB");
    e.glGetUniformLocationARB = fetch<PFNGLGETUNIFORMLOCATIONARBPROC>("glGetUniformLocationARB");
    e.glUniform4fARB = fetch<PFNGLUNIFORM4FARBPROC>("glUniform4fARB");
    e.glUniform3fARB = fetch<PFNGLUNIFORM3FARBPROC>("glUniform3fARB");
    e.glUniform2fARB = fetch<PFNGLUNIFORM2FARBPROC>("glUniform2fARB");
    e.glUniform1fARB = fetch<PFNGLUNIFORM1FARBPROC>("glUniform1fARB");
    e.glUniform1iARB = fetch<PFNGLUNIFORM1IARBPROC>("glUniform1iARB");
    e.glUniformMatrix4fvARB = fetch<PFNGLUNIFORMMATRIX4FVARBPROC>("glUniformMatrix4fvARB");
    return e.glCreateProgramObjectARB && e.glCreateShaderObjectARB && e.glCompileShaderARB &&
           e.glLinkProgramARB && e.glGetInfoLogARB && e.glDeleteObjectARB && e.glUseProgramObjectARB &&
           e.glShaderSourceARB && e.glAttachObjectARB && e.glGetObjectParameterivARB &&
           e.glGetUniformLocationARB && e.glUniform4fARB && e.glUniform3fARB && e.glUniform2fARB &&
           e.glUniform1fARB && e.glUniform1iARB && e.glUniformMatrix4fvARB;
}

// Returns false only when the source file can't be opened. The compile result is not looked at
// here; buildProgram meets it at link time.
bool attachShader(GLhandleARB program, const char* path, GLenum type) {
    char* text = readTextFile(path);
    if (!text) return false;
    const ShaderEntryPoints& e = shaderEntryPoints;
    GLhandleARB shader = e.glCreateShaderObjectARB(type);
    const GLcharARB* source = text;
    // The null length array tells GL that the source ends at its NUL. GL copies the text during
    // this call, so the buffer can be freed below.
    e.glShaderSourceARB(shader, 1, &source, nullptr);
    e.glCompileShaderARB(shader);
    e.glAttachObjectARB(program, shader);
    delete[] text;
    return true;
}

// Compile errors surface here, as a failed link with the program's log.
bool buildProgram(GLhandleARB& program, const char* vertexPath, const char* fragmentPath) {
    const ShaderEntryPoints& e = shaderEntryPoints;
    program = e.glCreateProgramObjectARB();
    if (!attachShader(program, vertexPath, GL_VERTEX_SHADER_ARB)) return false;
    if (!attachShader(program, fragmentPath, GL_FRAGMENT_SHADER_ARB)) return false;
    e.glLinkProgramARB(program);
    GLint linked = 0;
    e.glGetObjectParameterivARB(program, GL_OBJECT_LINK_STATUS_ARB, &linked);
    if (linked == 0) {
        // Static, to keep 4096 bytes off the stack. It is terminated before and after the query,
        // so the message box gets a proper string even if the driver writes nothing.
        static char log[kInfoLogSize];
        GLsizei length = 0;
        log[0] = '\0';
        e.glGetInfoLogARB(program, kInfoLogSize, &length, log);
        log[kInfoLogSize - 1] = '\0';
        messageBox(log, "Error linking shaders...", MB_OK);
        return false;
    }
    return true;
}

// Writes count consecutive GLints. The callers pass the address of a struct's first field, so the
// fields from there on must be GLints in the same order as the names. A name the program doesn't
// use gets -1, which GL ignores when a uniform is set.
void lookUpUniforms(GLhandleARB program, const char* const* names, GLint* locations, int count) {
    for (int i = 0; i < count; ++i) locations[i] = shaderEntryPoints.glGetUniformLocationARB(program, names[i]);
}

}  // namespace

// Looks for name in a list whose entries are separated by newlines; a null list or name gives
// false. matched counts the characters of name met so far, in order, in the current entry and
// starts again at each newline. An entry is accepted only at its last character, when a newline
// follows.
bool hasExtension(const char* list, const char* name) {
    if (!list || !name) return false;
    const size_t nameLength = strlen(name);
    size_t matched = 0;
    bool examined = true;
    for (size_t i = 0; list[i] != '\0'; ++i) {
        const char c = list[i];
        if (c == '\n') {
            matched = 0;
            // The entry right after a newline in the very first place is skipped.
            examined = (i != 0);
            continue;
        }
        if (examined && matched < nameLength && c == name[matched]) ++matched;
        if (examined && list[i + 1] == '\n' && matched == nameLength) return true;
    }
    return false;
}

bool setupMultitexture() {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // glGetString's text must not be written to, so the spaces are turned into the newlines
    // hasExtension expects in a copy. A null string becomes an empty list, in which nothing is
    // found.
    char* list = strdup(extensions ? extensions : "");
    if (!list) return false;
    for (char* p = list; *p; ++p)
        if (*p == ' ') *p = '\n';
    const bool found = hasExtension(list, "GL_ARB_multitexture") && hasExtension(list, "GL_EXT_texture_env_combine");
    free(list);
    // The function pointers are left as they were in this case, so callers have to go by the
    // flags.
    if (!found) {
        multitexture.enabled = 0;
        return false;
    }
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &multitexture.maxTextureUnits);
    multitexture.glMultiTexCoord1fARB = fetch<PFNGLMULTITEXCOORD1FARBPROC>("glMultiTexCoord1fARB");
    multitexture.glMultiTexCoord2fARB = fetch<PFNGLMULTITEXCOORD2FARBPROC>("glMultiTexCoord2fARB");
    multitexture.glMultiTexCoord3fARB = fetch<PFNGLMULTITEXCOORD3FARBPROC>("glMultiTexCoord3fARB");
    multitexture.glMultiTexCoord4fARB = fetch<PFNGLMULTITEXCOORD4FARBPROC>("glMultiTexCoord4fARB");
    multitexture.glActiveTextureARB = fetch<PFNGLACTIVETEXTUREARBPROC>("glActiveTextureARB");
    multitexture.glClientActiveTextureARB = fetch<PFNGLCLIENTACTIVETEXTUREARBPROC>("glClientActiveTextureARB");
    return true;
}

// Reads one line piece of at most 127 characters; false at the end of the file.
// A longer line is read in several pieces, so the count always moves on.
static bool readLinePiece(FILE* file) {
    char line[kReadLineLength];
    return fgets(line, sizeof line, file) != nullptr;
}

// Reads the file twice: once to count line pieces for the buffer size, once to fill it. Null means
// the first open failed; if only the second fails, the result is an empty string. The caller frees
// the text with delete[].
char* readTextFile(const char* path) {
    FILE* file = fopen(path, "r");
    if (!file) return nullptr;
    size_t count = 0;
    do {
        // Counted before the read, so even an empty file gives 1 and a buffer of 128. Three lines
        // that each end in a newline give 4, as the fourth read is the one that fails; without the
        // final newline they give 3.
        ++count;
    } while (readLinePiece(file) && !feof(file));
    fclose(file);

    // A piece holds at most 127 characters, so 128 for each leaves room for the whole text and its
    // NUL.
    const size_t capacity = count * kReadLineLength;
    char* text = new char[capacity];
    file = fopen(path, "r");
    size_t length = 0;
    if (file) {
        int c;
        // The room is tested before a character is read, which keeps the last place free for the
        // terminator. A NUL byte in the file ends the text early.
        while (length < capacity - 1 && (c = fgetc(file)) != EOF && c != '\0') {
            // Text mode: CR LF reads as LF.
            if (c == '\r') {
                // Looks one character ahead. A CR without a LF is kept, and the character after it
                // is pushed back to be read in its turn.
                const int next = fgetc(file);
                if (next == '\n') {
                    c = '\n';
                } else if (next != EOF) {
                    ungetc(next, file);
                }
            }
            text[length++] = static_cast<char>(c);
        }
        fclose(file);
    }
    text[length] = '\0';
    return text;
}

bool loadTgaTextures() {
    bool result = false;
    for (int i = 0; i < kTgaTextureCount; ++i) {
        char path[64];
        // Numbers are padded to two digits: index 7 loads base/textures/tex07.tga.
        snprintf(path, sizeof path, "base/textures/tex%02d.tga", i);
        result = tgaTextures[i].loadFile(path, 0);
    }
    return result;
}

// All five or none: a partial set leaves the post passes on their copies.
static void fetchFramebufferEntryPoints() {
    // Filled as a local and stored in one go, so the shared struct is either complete or empty.
    // That is why the render target code can test glGenFramebuffers alone.
    FramebufferEntryPoints e;
    e.glGenFramebuffers = fetch<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
    e.glDeleteFramebuffers = fetch<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers");
    e.glBindFramebuffer = fetch<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
    e.glFramebufferTexture2D = fetch<PFNGLFRAMEBUFFERTEXTURE2DPROC>("glFramebufferTexture2D");
    e.glCheckFramebufferStatus = fetch<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
    const bool all = e.glGenFramebuffers && e.glDeleteFramebuffers && e.glBindFramebuffer &&
                     e.glFramebufferTexture2D && e.glCheckFramebufferStatus;
    framebufferEntryPoints = all ? e : FramebufferEntryPoints();
}

// Textures, fonts, render targets and effects are made before the shader checks, so they already
// exist when this returns false.
bool initRenderer() {
    srand(static_cast<unsigned>(time(nullptr)));
    initFrameTimer();
    // Stores the answer only; missing multitexture does not stop the start-up.
    multitexture.available = setupMultitexture() ? 1 : 0;
    loadTgaTextures();
    setFixedState();
    loadScreenTextures();
    buildSmallFont();
    buildLargeFont();
    screenId = GameScreen::MainMenu;
    selectedCar = 0;
    selectedRace = 1;
    menuClock = 40.0f;
    // Must come before createRenderTargets, which decides from these pointers whether to make the
    // spare glow image and the framebuffers.
    fetchFramebufferEntryPoints();
    // Reads postTargetSize for the glow and luminance images, so that size has to be set before
    // initRenderer is called.
    createRenderTargets(settings.screenWidth, settings.screenHeight);

    for (int i = 0; i < 4; ++i) firePipeEmitters[i].load("base/effects/firepipe.eff");
    for (int i = 0; i < 4; ++i) smokePipeEmitters[i].load("base/effects/smokepipe.eff");
    for (int i = 0; i < 4; ++i) dustEmitters[i].load("base/effects/dust.eff");
    resetCarEffectSteering();

    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions || !strstr(extensions, "GL_ARB_shading_language_100") ||
        !strstr(extensions, "GL_ARB_shader_objects"))
        return false;
    // Needed before the first buildProgram, which calls through these pointers.
    if (!fetchShaderEntryPoints()) return false;

    if (!buildProgram(shaderPrograms.light, "base/shaders/LightVS.glsl", "base/shaders/LightPS.glsl")) return false;
    // lightPos is the first of kLightUniformCount locations that get filled, in the order of
    // kLightUniformNames. Adding a uniform means changing the struct, the names and the count
    // together.
    lookUpUniforms(shaderPrograms.light, kLightUniformNames, &lightUniforms.lightPos, kLightUniformCount);
    if (!buildProgram(shaderPrograms.blur, "base/shaders/BlurVS.glsl", "base/shaders/BlurPS.glsl")) return false;
    static const char* const blurNames[2] = {"texOffset", "decal"};
    lookUpUniforms(shaderPrograms.blur, blurNames, &blurUniforms.texOffset, 2);
    if (!buildProgram(shaderPrograms.hdr, "base/shaders/HDRVS.glsl", "base/shaders/HDRPS.glsl")) return false;
    // The order has to match the fields of hdrUniforms from exposure on.
    static const char* const hdrNames[4] = {"exposure", "gamma", "decal", "decal2"};
    lookUpUniforms(shaderPrograms.hdr, hdrNames, &hdrUniforms.exposure, 4);
    return true;
}
