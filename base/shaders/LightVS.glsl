#version 110
// Per-pixel lighting: the light vectors arrive in the drawn object's own
// coordinates, so the vertex and normal go to the fragment stage untransformed.

uniform vec4 lightPos;
uniform vec4 lightColor;
uniform vec3 lightOri;
uniform int lightFocus;
uniform vec4 light2Pos;
uniform vec4 light2Color;
uniform vec3 light2Ori;
uniform int light2Focus;
uniform vec4 light3Pos;
uniform vec4 light3Color;
uniform vec3 light3Ori;
uniform int light3Focus;
uniform vec4 light4Pos;
uniform vec4 light4Color;
uniform vec3 light4Ori;
uniform int light4Focus;
uniform vec4 light5Pos;
uniform vec4 light5Color;
uniform vec4 ambientColor;
uniform vec4 matAmbient;
uniform vec4 matDiffuse;
uniform vec4 matSpecular;
uniform vec4 emissive;
uniform float shininess;
uniform vec3 cameraPos;
uniform vec3 cameraOri;
uniform sampler2D decal;
uniform sampler2D decal2;
uniform float RefInt;

varying vec3 objectPosition;
varying vec3 objectNormal;

void main()
{
    objectPosition = gl_Vertex.xyz;
    objectNormal = gl_Normal;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
