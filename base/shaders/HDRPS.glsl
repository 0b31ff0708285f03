#version 110
// Bright pass: keeps only what stands out above a threshold, so the blurred
// result can be added over the scene as bloom without washing it out. The
// threshold rises where last frame's glow (the luminance image) was bright.

uniform float exposure;
uniform float gamma;
uniform sampler2D decal;
uniform sampler2D decal2;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec3 colour = texture2D(decal, uv).rgb;
    float adapted = texture2D(decal2, uv).r;
    float threshold = 0.45 + 0.3 * adapted;
    vec3 over = max(colour - vec3(threshold), 0.0) / (1.0 - threshold);
    vec3 bright = pow(over, vec3(gamma)) * (exposure * 7.0);
    gl_FragColor = vec4(min(bright, 1.0), 1.0);
}
