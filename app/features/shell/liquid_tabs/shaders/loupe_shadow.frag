#version 440
// The lifted loupe's shadow: a soft dark ring drawn only outside the loupe's rounded shape, so
// that the clear glass above it stays clear.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 effectSize; // this effect's size
    vec4 shape;      // the loupe inside it: x, y, width, height
    float strength;  // the shadow's opacity at the loupe's edge is half of this
    float sigma;     // pixels
};

float capsule(vec2 p, vec4 r)
{
    vec2 h = r.zw * 0.5;
    float radius = min(h.x, h.y);
    vec2 q = abs(p - (r.xy + h)) - h + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

// 1 - erf(x) for x >= 0 (Abramowitz and Stegun 7.1.26).
float erfc(float x)
{
    float t = 1.0 / (1.0 + 0.3275911 * x);
    float poly = t * (0.254829592 + t * (-0.284496736 + t * (1.421413741 + t * (-1.453152027 + t * 1.061405429))));
    return poly * exp(-x * x);
}

void main()
{
    float d = capsule(qt_TexCoord0 * effectSize, shape);
    if (d <= 0.0) {
        fragColor = vec4(0.0);
        return;
    }
    float a = strength * 0.5 * erfc(d / (sigma * 1.41421356));
    fragColor = vec4(0.0, 0.0, 0.0, a) * qt_Opacity;
}
