#version 110
// Four downward lamps with a focus cone, a fifth far light, ambient and
// material terms; the texture modulates, the reflection image is added.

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
uniform vec3 cameraOri;
uniform sampler2D decal;
uniform sampler2D decal2;
uniform float RefInt;

varying vec3 objectPosition;
varying vec3 objectNormal;

// Reach of a lamp in world units: light falls to a quarter at this distance.
const float lampReach = 40.0;
// Lamps outshine the far light; their sum is eased toward 2.5 so that lamps
// close together (the garage) light the car without burning it out.
const float lampGain = 1.6;

vec3 lamp(vec3 n, vec4 position, vec4 color, vec3 axis, int focus)
{
    // The squared distance gives both the direction and the fade, so no
    // square root or division per lamp; the game hands the axis in as a unit
    // vector.
    vec3 toLight = position.xyz - objectPosition;
    float distance2 = dot(toLight, toLight);
    vec3 l = toLight * inversesqrt(max(distance2, 1.0e-8));
    float facing = max(dot(n, l), 0.0);
    // The cone: cosine off the lamp's axis raised to a third of the focus,
    // a pool about twice as wide as the lamp is high.
    float cosine = max(-dot(l, axis), 0.0);
    float cone = pow(cosine, 0.3 * float(focus));
    float fade = 1.0 / (1.0 + distance2 * (3.0 / (lampReach * lampReach)));
    return color.rgb * (lampGain * facing * cone * fade);
}

void main()
{
    vec3 n = normalize(objectNormal);
    vec3 lit = lamp(n, lightPos, lightColor, lightOri, lightFocus);
    lit += lamp(n, light2Pos, light2Color, light2Ori, light2Focus);
    lit += lamp(n, light3Pos, light3Color, light3Ori, light3Focus);
    lit += lamp(n, light4Pos, light4Color, light4Ori, light4Focus);
    lit = lit / (1.0 + 0.4 * lit);

    vec3 toFifth = normalize(light5Pos.xyz - objectPosition);
    lit += light5Color.rgb * max(dot(n, toFifth), 0.0);

    vec3 toEye = normalize(cameraOri - objectPosition);
    vec3 halfway = normalize(toEye + toFifth);
    float shine = pow(max(dot(n, halfway), 0.0), max(shininess, 1.0));

    vec3 colour = ambientColor.rgb * matAmbient.rgb + lit * matDiffuse.rgb + emissive.rgb;
    colour += matSpecular.rgb * light5Color.rgb * shine;
    vec4 texel = texture2D(decal, gl_TexCoord[0].st);
    vec3 result = colour * texel.rgb;

    // The reflection image is laid on like a sphere map, seen along the
    // mirrored view ray; grazing angles reflect more.
    vec3 r = reflect(-toEye, n);
    float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
    vec2 mirror = r.xy / max(m, 0.0001) + 0.5;
    float fresnel = 0.25 + 0.35 * pow(1.0 - max(dot(n, toEye), 0.0), 2.0);
    result += texture2D(decal2, mirror).rgb * (RefInt * fresnel);

    gl_FragColor = vec4(result, texel.a);
}
