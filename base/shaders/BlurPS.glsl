#version 110
// Seven-tap Gaussian blur along (texOffset.z, texOffset.w), taps texOffset.xy apart.

uniform vec4 texOffset;
uniform sampler2D decal;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec2 step = texOffset.xy * texOffset.zw;
    vec3 sum = texture2D(decal, uv).rgb * 0.3125;
    sum += (texture2D(decal, uv + step).rgb + texture2D(decal, uv - step).rgb) * 0.234375;
    sum += (texture2D(decal, uv + 2.0 * step).rgb + texture2D(decal, uv - 2.0 * step).rgb) * 0.09375;
    sum += (texture2D(decal, uv + 3.0 * step).rgb + texture2D(decal, uv - 3.0 * step).rgb) * 0.015625;
    gl_FragColor = vec4(sum, 1.0);
}
