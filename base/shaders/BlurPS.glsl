#version 110
// Nine-tap Gaussian blur along (texOffset.z, texOffset.w), taps texOffset.xy apart.

uniform vec4 texOffset;
uniform sampler2D decal;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec2 step = texOffset.xy * texOffset.zw;
    vec4 sum = texture2D(decal, uv) * 0.2270270;
    sum += (texture2D(decal, uv + step) + texture2D(decal, uv - step)) * 0.1945946;
    sum += (texture2D(decal, uv + 2.0 * step) + texture2D(decal, uv - 2.0 * step)) * 0.1216216;
    sum += (texture2D(decal, uv + 3.0 * step) + texture2D(decal, uv - 3.0 * step)) * 0.0540540;
    sum += (texture2D(decal, uv + 4.0 * step) + texture2D(decal, uv - 4.0 * step)) * 0.0162162;
    gl_FragColor = vec4(sum.rgb, 1.0);
}
