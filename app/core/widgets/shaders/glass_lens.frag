#version 440
// One glass lens: what lies behind it (the backdrop layer), bent near the rim, magnified,
// blurred, made more vivid, filled with the glass colour and lit along the rim.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 regionOrigin;     // the sampled region's top-left corner in backdrop pixels
    vec2 regionSize;       // the sampled region's size in backdrop pixels
    vec2 lensOrigin;       // the lens's top-left corner in backdrop pixels
    vec2 lensSize;         // the lens's size in pixels
    float radius;          // corner radius (clamped to a circle/capsule)
    vec4 fill;             // glass colour, straight alpha
    float blurRadius;      // pixels
    float refractionIndex;
    float refractionWidth; // pixels from the rim over which the glass bends
    float magnification;
    float appearance;      // saturation of what is seen through the glass
    float lightAngle;      // degrees, light coming from the top left
    float lightIntensity;
    float lightOpposite;
    float lightThickness;  // pixels
    float lightSpread;
    float lightSharpness;
    float strength;        // 0..1: how much of the glass is shown
    float frostRadius;     // the blur the frost texture carries, in pixels (0: none)
};

layout(binding = 1) uniform sampler2D source;
layout(binding = 2) uniform sampler2D frost; // the region blurred some 10 px (the source itself where there is none)

float roundedBox(vec2 p, vec2 halfSize, float r)
{
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

// Premultiplied, as the texture holds it: a backdrop with see-through parts (a capsule-shaped
// bar) has no colour there, and read as opaque that would be black.
vec4 backdropAt(vec2 px, float lod)
{
    vec2 uv = clamp((px - regionOrigin) / regionSize, vec2(0.0), vec2(1.0));
    return textureLod(source, uv, lod);
}

void main()
{
    vec2 halfSize = lensSize * 0.5;
    vec2 p = qt_TexCoord0 * lensSize - halfSize;
    float r = min(radius, min(halfSize.x, halfSize.y));
    float d = roundedBox(p, halfSize, r);
    float mask = clamp(0.5 - d, 0.0, 1.0);
    if (mask <= 0.0 || strength <= 0.0) {
        fragColor = vec4(0.0);
        return;
    }

    // Only near the rim does the glass bend or catch the light: deeper inside, the distance
    // field's normal is not needed at all.
    float rimBand = max(max(2.0 * refractionWidth, 1.0), max(lightThickness, 1.5));
    bool nearRim = -d < rimBand;
    vec2 n = vec2(0.0);
    if (nearRim) {
        vec2 e = vec2(0.5, 0.0);
        n = vec2(roundedBox(p + e.xy, halfSize, r) - roundedBox(p - e.xy, halfSize, r),
                 roundedBox(p + e.yx, halfSize, r) - roundedBox(p - e.yx, halfSize, r));
        n = length(n) > 1e-4 ? normalize(n) : vec2(0.0);
    }

    // Refraction: the glass is thickest inside and curves down toward the rim, so light
    // near the rim is bent inward, pulling in what lies further out.
    float depth = clamp(-d / max(2.0 * refractionWidth, 1.0), 0.0, 1.0);
    float bend = (1.0 - depth) * (1.0 - depth);
    vec2 offset = n * bend * refractionWidth * (refractionIndex - 1.0) * 14.0;
    vec2 local = p / max(magnification, 0.01) + offset;
    vec2 px = lensOrigin + halfSize + local;

    // Frost: the backdrop's frost texture carries a blur of frostRadius already, so a lens
    // reads one texel of it, mixed with the sharp region for lighter frost. Without one (a
    // layer that is not a GlassBackdrop's), a spiral of taps over the source.
    vec4 seen;
    if (blurRadius > 0.5 && frostRadius > 0.0) {
        vec2 uv = clamp((px - regionOrigin) / regionSize, vec2(0.0), vec2(1.0));
        vec4 soft = texture(frost, uv);
        seen = mix(texture(source, uv), soft, clamp(blurRadius / frostRadius, 0.0, 1.0));
    } else if (blurRadius > 0.5) {
        float lod = max(log2(blurRadius / 3.0), 0.0);
        int taps = blurRadius > 6.0 ? 12 : 5;
        vec4 sum = vec4(0.0);
        float total = 0.0;
        for (int i = 0; i < taps; ++i) {
            float f = (float(i) + 0.5) / float(taps);
            float a = float(i) * 2.39996323;
            vec2 o = vec2(cos(a), sin(a)) * sqrt(f) * blurRadius * 1.6;
            float w = exp(-2.0 * f);
            sum += backdropAt(px + o, lod) * w;
            total += w;
        }
        seen = sum / total;
    } else {
        seen = backdropAt(px, 0.0);
    }

    // Where the backdrop is see-through the glass shows what lies under it, uncoloured: the
    // lens keeps only its fill and its light there.
    vec3 colour = seen.a > 0.001 ? seen.rgb / seen.a : vec3(0.0);
    float luma = dot(colour, vec3(0.2126, 0.7152, 0.0722));
    colour = clamp(mix(vec3(luma), colour, appearance), 0.0, 1.0);
    float body = mix(seen.a, 1.0, fill.a);
    colour = body > 0.001 ? (colour * seen.a * (1.0 - fill.a) + fill.rgb * fill.a) / body : fill.rgb;

    // From here on premultiplied: white laid over the glass, which may be see-through.
    vec4 glass = vec4(colour * body, body);
    if (nearRim) {
        // Rim light: bright where the rim faces the light, a softer echo on the opposite side.
        float rim = 1.0 - clamp(-d / max(lightThickness, 0.5), 0.0, 1.0);
        rim = pow(rim, 1.0 + 3.0 * lightSharpness);
        float a = radians(lightAngle);
        vec2 toLight = vec2(-cos(a), -sin(a));
        float facing = dot(n, toLight);
        float lobe = pow(max(facing, 0.0), 1.0 / max(lightSpread, 0.05)) * lightIntensity
                   + pow(max(-facing, 0.0), 1.0 / max(lightSpread, 0.05)) * lightOpposite * 0.5;
        glass = mix(glass, vec4(1.0), clamp(rim * lobe * 0.8, 0.0, 1.0));
        // A hairline all around the outline, so that dark glass over dark content still shows
        // where it ends.
        float hairline = 1.0 - clamp(-d / 1.5, 0.0, 1.0);
        glass = mix(glass, vec4(1.0), hairline * (0.08 + 0.16 * lightIntensity));
    }

    fragColor = glass * (mask * strength * qt_Opacity);
}
