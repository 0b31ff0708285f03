/*
 * Gives the three entry-point tables their single storage, with every pointer starting null.
 */
#include "platform/gl_entry_points.h"

MultitextureState multitexture;
ShaderEntryPoints shaderEntryPoints;
FramebufferEntryPoints framebufferEntryPoints;
