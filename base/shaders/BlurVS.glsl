#version 110
// Screen quad of the blur passes.

uniform vec4 texOffset;
uniform sampler2D decal;

void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
