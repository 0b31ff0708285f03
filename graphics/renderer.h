#pragma once
// The renderer's one-time start-up and its small helpers.

// Runs once the GL context is current and the viewport set; false on the first
// failure (GLSL missing, an entry point or shader file missing, a link error).
bool initRenderer();
// Multitexture extensions and entry points; true when both extensions are there.
bool setupMultitexture();
// list: the extension string with every blank turned into a newline. True when
// an entry holds the name's characters in order, others allowed between them;
// the entry must be followed by a newline.
bool hasExtension(const char* list, const char* name);
// A new[] buffer with the file's text and a NUL, or null when it cannot be
// opened; the caller deletes it.
char* readTextFile(const char* path);
// tex00.tga .. tex10.tga into tgaTextures; the result of the last load.
bool loadTgaTextures();
