#version 440
// The great-bear look of a ringing call: the seven stars of the bear twinkling over a field of
// faint stars and two slow clouds in the caller's colours.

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

float hash(vec2 p)
{
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}

const vec2 bear[7] = vec2[7](vec2(0.08, 0.14), vec2(0.26, 0.11), vec2(0.40, 0.16), vec2(0.54, 0.23),
                             vec2(0.60, 0.40), vec2(0.86, 0.43), vec2(0.90, 0.26));

void main()
{
    vec2 uv = qt_TexCoord0;
    float aspect = size.x / max(size.y, 1.0);
    vec2 p = vec2(uv.x * aspect, uv.y);
    float t = time;

    vec3 col = second * 0.32 * (1.0 - smoothstep(0.0, 0.95, uv.y));
    vec2 c1 = vec2(aspect * (0.30 + 0.08 * sin(t * 0.05)), 0.34 + 0.05 * cos(t * 0.07));
    vec2 c2 = vec2(aspect * (0.74 + 0.06 * cos(t * 0.04)), 0.62 + 0.05 * sin(t * 0.06));
    col += first * 0.42 * exp(-dot(p - c1, p - c1) * 5.0);
    col += turned * 0.32 * exp(-dot(p - c2, p - c2) * 6.0);

    // faint stars, one chance per cell
    vec2 grid = p * 48.0;
    vec2 cell = floor(grid);
    float h = hash(cell);
    if (h > 0.92) {
        vec2 o = vec2(hash(cell + 1.3), hash(cell + 7.1)) - 0.5;
        float d = length(fract(grid) - 0.5 - o * 0.6);
        float twinkle = 0.55 + 0.45 * sin(t * (0.8 + h * 2.5) + h * 40.0);
        col += vec3(smoothstep(0.14, 0.0, d) * twinkle * (h - 0.92) * 6.0);
    }

    // the bear, across the upper middle of the screen
    float scale = min(aspect, 1.4);
    vec2 origin = vec2((aspect - scale) * 0.5, 0.0);
    for (int i = 0; i < 7; ++i) {
        vec2 s = origin + vec2(bear[i].x * scale, bear[i].y);
        vec2 d = p - s;
        float r2 = dot(d, d);
        float twinkle = 0.75 + 0.25 * sin(t * 1.7 + float(i) * 1.3);
        // a sharp white core in a faint halo of the first colour
        col += (vec3(0.9) * 0.000012 / (r2 + 0.000012) + first * 0.0012 / (r2 + 0.0012) * 0.12) * twinkle;
    }
    fragColor = vec4(min(col, vec3(1.0)), 1.0) * qt_Opacity;
}
