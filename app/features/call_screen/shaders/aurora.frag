#version 440
// The aurora look of a ringing call: three curtains of light in the caller's colours, waving
// slowly across a night sky, fading into black towards the bottom.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 size;     // pixels
    float time;    // seconds
    vec3 second;   // the name's second colour
    vec3 first;    // the name's first colour
    vec3 turned;   // the second colour with its hue turned by 35 degrees
};

void main()
{
    vec2 uv = qt_TexCoord0;
    float aspect = size.x / max(size.y, 1.0);
    float x = uv.x * aspect;
    float t = time * 0.12;

    vec3 col = mix(second, first, uv.x) * 0.10 * (1.0 - uv.y);
    for (int i = 0; i < 3; ++i) {
        float fi = float(i);
        float wave = sin(x * (1.6 + fi * 0.7) + t * (1.0 + fi * 0.3) + fi * 2.1) * 0.11
                   + sin(x * 3.7 - t * 1.3 + fi) * 0.04;
        float d = uv.y - (0.26 + fi * 0.13 + wave);
        // a curtain: bright at its lower edge, long and soft above it
        float band = d > 0.0 ? exp(-d * d * 90.0) : exp(-d * d * (14.0 - fi * 3.0));
        float rays = 0.7 + 0.3 * sin(x * 21.0 + t * 2.5 + fi * 5.0);
        vec3 c = i == 0 ? first : (i == 1 ? second : turned);
        col += c * band * rays * (0.85 - fi * 0.15);
    }
    col *= 0.72 * smoothstep(1.1, 0.2, uv.y);
    fragColor = vec4(min(col, vec3(1.0)), 1.0) * qt_Opacity;
}
