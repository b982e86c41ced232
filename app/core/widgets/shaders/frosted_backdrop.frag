#version 440
// The plain sheet's backdrop: what lies behind it, blurred and passed through a colour
// matrix that deepens its colours, inside a rounded rectangle.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 regionOrigin;   // the sampled region's top-left corner in backdrop pixels
    vec2 regionSize;     // the sampled region's size in backdrop pixels
    vec2 origin;         // this item's top-left corner in backdrop pixels
    vec2 itemSize;       // this item's size in pixels
    float radius;        // corner radius
    float sigma;         // blur, pixels
    vec4 rowRed;         // the colour matrix, one row per output channel
    vec4 rowGreen;
    vec4 rowBlue;
};

layout(binding = 1) uniform sampler2D source;

float roundedBox(vec2 p, vec2 halfSize, float r)
{
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

vec3 backdropAt(vec2 px, float lod)
{
    // Past the region's edges the picture is mirrored, so the edges do not darken.
    vec2 uv = (px - regionOrigin) / regionSize;
    uv = 1.0 - abs(1.0 - abs(uv));
    return textureLod(source, clamp(uv, vec2(0.0), vec2(1.0)), lod).rgb;
}

void main()
{
    vec2 halfSize = itemSize * 0.5;
    vec2 p = qt_TexCoord0 * itemSize - halfSize;
    float d = roundedBox(p, halfSize, min(radius, min(halfSize.x, halfSize.y)));
    float mask = clamp(0.5 - d, 0.0, 1.0);
    if (mask <= 0.0) {
        fragColor = vec4(0.0);
        return;
    }
    vec2 px = origin + qt_TexCoord0 * itemSize;
    // The region is drawn at half size: its first level already halves the blur asked of it.
    float lod = max(log2(sigma / 2.0) - 1.0, 0.0);
    vec3 sum = vec3(0.0);
    float total = 0.0;
    for (int i = 0; i < 16; ++i) {
        float f = (float(i) + 0.5) / 16.0;
        float a = float(i) * 2.39996323;
        vec2 o = vec2(cos(a), sin(a)) * sqrt(f) * sigma * 2.0;
        float w = exp(-2.0 * f);
        sum += backdropAt(px + o, lod) * w;
        total += w;
    }
    vec3 c = sum / total;
    vec3 graded = clamp(vec3(dot(rowRed.rgb, c), dot(rowGreen.rgb, c), dot(rowBlue.rgb, c)), 0.0, 1.0);
    float alpha = mask * qt_Opacity;
    fragColor = vec4(graded * alpha, alpha);
}
