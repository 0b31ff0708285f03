#version 110
// Screen quad of the tone-mapping passes.

uniform float exposure;
uniform float gamma;
uniform sampler2D decal;
uniform sampler2D decal2;

void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
