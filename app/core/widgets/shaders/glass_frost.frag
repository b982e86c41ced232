#version 440
// The frost every lens reads: the region behind the glass, already drawn at half size, blurred
// once for all of them (a spiral of taps, some 10 window pixels wide), drawn at a quarter size.
// A lens then reads one texel of it where it read a dozen of the sharp region.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 texel;        // one texel of the sharp region, in texture coordinates
};

layout(binding = 1) uniform sampler2D source;

void main()
{
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = 0; i < 16; ++i) {
        float f = (float(i) + 0.5) / 16.0;
        float a = float(i) * 2.39996323;
        vec2 o = vec2(cos(a), sin(a)) * sqrt(f) * 5.0 * texel;
        float w = exp(-2.0 * f);
        sum += texture(source, clamp(qt_TexCoord0 + o, vec2(0.0), vec2(1.0))) * w;
        total += w;
    }
    fragColor = sum / total * qt_Opacity;
}
