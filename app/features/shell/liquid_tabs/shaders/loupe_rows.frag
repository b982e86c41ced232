#version 440
// The loupe tab bar's two tab rows: the resting platter under them, the plain row everywhere
// outside the loupe's shape, and inside it the row drawn selected, magnified about the loupe's
// centre with each tab grown about its own centre. At rest one pass draws both parts; under a
// lifted loupe one pass draws the outside part below its glass and another the inside part
// over it. The springs only move the uniforms; the rows' textures are drawn again only when
// the tabs change.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 areaSize;       // the rows' area (the bar inside its padding)
    float margin;        // this effect reaches this far beyond the area on every side
    vec4 mask;           // the loupe's clip: x, y, width, height in area pixels
    vec4 platter;        // the platter's rectangle
    vec4 platterColor;   // premultiplied, at full strength
    float platterOpacity;
    vec2 tintCentre;     // the magnification's centre
    float tintScale;
    float iconGrowth;
    float slot;          // one tab's width
    float tabCount;
    float shown;         // 1 while a selection is shown
    float outside;       // 1: the platter and the plain row outside the loupe's shape
    float inside;        // 1: the magnified row inside it
};

layout(binding = 1) uniform sampler2D plainRow;
layout(binding = 2) uniform sampler2D selectedRow;

// Signed distance to a capsule-cornered rectangle (radius half its shorter side).
float capsule(vec2 p, vec4 r)
{
    vec2 h = r.zw * 0.5;
    float radius = min(h.x, h.y);
    vec2 q = abs(p - (r.xy + h)) - h + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

vec4 rowAt(sampler2D row, vec2 p)
{
    if (p.x < 0.0 || p.y < 0.0 || p.x > areaSize.x || p.y > areaSize.y)
        return vec4(0.0);
    return texture(row, p / areaSize);
}

vec4 magnifiedAt(vec2 p)
{
    vec2 q = tintCentre + (p - tintCentre) / tintScale;
    float at = clamp(floor(q.x / slot), 0.0, tabCount - 1.0);
    vec4 sum = vec4(0.0);
    // A grown tab may reach into its neighbours' slots.
    for (int k = -1; k <= 1; ++k) {
        float t = at + float(k);
        if (t < 0.0 || t > tabCount - 1.0)
            continue;
        vec2 c = vec2((t + 0.5) * slot, areaSize.y * 0.5);
        vec2 s = c + (q - c) / iconGrowth;
        if (s.x < t * slot || s.x > (t + 1.0) * slot)
            continue;
        vec4 col = rowAt(selectedRow, s);
        sum = col + sum * (1.0 - col.a);
    }
    return sum;
}

void main()
{
    vec2 p = qt_TexCoord0 * (areaSize + 2.0 * margin) - margin;
    vec4 plain = rowAt(plainRow, p) * outside;
    vec4 colour = plain;
    if (shown > 0.5) {
        float within = clamp(0.5 - capsule(p, mask), 0.0, 1.0);
        if (within > 0.0)
            colour = mix(plain, inside > 0.5 ? magnifiedAt(p) : vec4(0.0), within);
        float under = clamp(0.5 - capsule(p, platter), 0.0, 1.0) * platterOpacity * outside;
        colour = colour + platterColor * under * (1.0 - colour.a);
    }
    fragColor = colour * qt_Opacity;
}
