/*
 * Holds the GLSL text of four vertex and fragment pairs: lit surfaces, depth only, sky and
 * particles. The lit pair has no #version line and tests three macros, so the version line and the
 * macro definitions must be put in front of it before compiling; the other pairs begin with their
 * own #version and compile as they stand. Within a pair, each input of the fragment stage must
 * match an output of the vertex stage in name, type and #if condition, or the program fails to
 * link. Attribute locations are fixed in the text, so vertex arrays have to follow them.
 */
#pragma once

// GLSL ES 3.00 sources of the renderer's programs.
namespace engine::desktop::shaders {

// Light, fog and (below the high quality level) the sun's highlight are worked out per vertex:
// a software rasteriser pays dearly for every fragment instruction and every interpolated value,
// and on flat faces the result is the same. Per fragment are only the texture, the shadow lookup
// and the high level's highlight. Both stages are built with SHADOWS, SPECULAR (the highlight
// per fragment) and TEXTURED defined to 0 or 1.
inline constexpr const char* kLitVertex = R"(
#define PLAIN (SHADOWS == 0 && SPECULAR == 0 && TEXTURED == 0)
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec4 uColor;
uniform vec4 uUvTransform;  // scale xy, offset zw
uniform vec3 uWave;         // height, length, speed
uniform float uTime;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, end; end <= start: no fog
uniform float uSpecular;
uniform float uShininess;
uniform int uUnlit;
// The colour is vLit (times the texel) plus vAdd: the light is already scaled by what the fog
// leaves of it, and vAdd holds the fog's part and the highlight.
out vec4 vLit;
#if !PLAIN
out vec3 vAdd;
#endif
#if TEXTURED
out vec2 vUv;
#endif
#if SHADOWS
out vec3 vSun;  // surface colour times the sun's part
out vec4 vShadow;
#endif
#if SPECULAR
out vec3 vWorld;
out vec3 vNormal;
out float vClear;  // what the fog leaves
#endif
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vec3 normal = uNormalMatrix * aNormal;
  if (uWave.x > 0.0) {
    // Two crossing swells; the normal follows their slopes.
    float k = 6.2831853 / max(uWave.y, 0.01);
    float t = uTime * uWave.z;
    vec2 d1 = vec2(0.8, 0.6), d2 = vec2(-0.35, 0.94);
    float p1 = dot(world.xz, d1) * k + t;
    float p2 = dot(world.xz, d2) * k * 1.7 + t * 1.3;
    world.y += uWave.x * (sin(p1) + 0.5 * sin(p2)) / 1.5;
    vec2 slope = uWave.x * (cos(p1) * d1 * k + 0.5 * cos(p2) * d2 * k * 1.7) / 1.5;
    normal = vec3(-slope.x, 1.0, -slope.y);
  }
  normal = normalize(normal);
  vec4 surface = aColor * uColor;
  vec3 ambient = uUnlit == 1 ? vec3(1.0) : mix(uAmbientGround, uAmbientSky, normal.y * 0.5 + 0.5);
  vec3 sun = uUnlit == 1 ? vec3(0.0) : uLightColor * max(dot(normal, -uLightDirection), 0.0);
  vec3 toEye = uCameraPosition - world.xyz;
  float distance = length(toEye);
  float fog = uFogRange.y > uFogRange.x ? clamp((distance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0) : 0.0;
  float clear = 1.0 - fog;
  vec3 highlight = vec3(0.0);
#if !SPECULAR
  if (uSpecular > 0.0 && uUnlit == 0) {
    vec3 halfway = normalize(toEye / max(distance, 1e-4) - uLightDirection);
    highlight = uLightColor * (uSpecular * pow(max(dot(normal, halfway), 0.0), uShininess));
  }
#endif
#if SHADOWS
  vLit = vec4(surface.rgb * ambient * clear, surface.a);
  vSun = surface.rgb * sun * clear;
  vShadow = uShadowMatrix * world;
#else
  vLit = vec4(surface.rgb * (ambient + sun) * clear, surface.a);
#endif
#if PLAIN
  vLit.rgb += highlight * clear + uFogColor * fog;
#else
  vAdd = highlight * clear + uFogColor * fog;
#endif
#if SPECULAR
  vWorld = world.xyz;
  vNormal = normal;
  vClear = clear;
#endif
#if TEXTURED
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
  gl_Position = uViewProjection * world;
}
)";

// PLAIN must be defined exactly as in the vertex stage: there vLit already includes fog and
// highlight, and no vAdd exists. Otherwise the texel multiplies only the lit colour, so a dark
// texture does not darken the fog in vAdd. The shadow is the mean of four comparisons half a texel
// off centre: three fully lit and one dark give 0.75. It dims the sun and its highlight, never the
// ambient part. Points outside the map keep 1.0 and stay sunlit. uShadowMatrix must therefore map
// to 0..1, not -1..1, and the 0.0015 keeps a surface from shadowing itself through rounding.
inline constexpr const char* kLitFragment = R"(
#define PLAIN (SHADOWS == 0 && SPECULAR == 0 && TEXTURED == 0)
precision highp float;
precision highp sampler2DShadow;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uCameraPosition;
uniform float uSpecular;
uniform float uShininess;
uniform float uShadowTexel;
in vec4 vLit;
#if !PLAIN
in vec3 vAdd;
#endif
#if TEXTURED
in vec2 vUv;
#endif
#if SHADOWS
in vec3 vSun;
in vec4 vShadow;
#endif
#if SPECULAR
in vec3 vWorld;
in vec3 vNormal;
in float vClear;
#endif
out vec4 fragColor;

void main() {
#if PLAIN
  fragColor = vLit;
#else
#if TEXTURED
  vec4 texel = texture(uTexture, vUv);
#else
  const vec4 texel = vec4(1.0);
#endif
  float shadow = 1.0;
#if SHADOWS
  vec3 p = vShadow.xyz / vShadow.w;
  if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) {
    shadow = 0.0;
    for (int x = -1; x <= 1; x += 2)
      for (int y = -1; y <= 1; y += 2)
        shadow += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * 0.5 * uShadowTexel, p.z - 0.0015));
    shadow *= 0.25;
  }
  vec3 color = texel.rgb * (vLit.rgb + vSun * shadow) + vAdd;
#else
  vec3 color = texel.rgb * vLit.rgb + vAdd;
#endif
#if SPECULAR
  vec3 n = normalize(vNormal);
  vec3 toEye = normalize(uCameraPosition - vWorld);
  float highlight = pow(max(dot(n, normalize(toEye - uLightDirection)), 0.0), uShininess);
  color += uLightColor * (uSpecular * highlight * shadow * vClear);
#endif
  fragColor = vec4(color, texel.a * vLit.a);
#endif
}
)";

// Reads only the position, at the same location as the lit program, so a mesh's vertex array can
// serve both. The caller chooses whose view uViewProjection stands for. There is no wave
// displacement here: depth is recorded for the vertices as uModel places them.
inline constexpr const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (uModel * vec4(aPos, 1.0)); }
)";

// The empty main is enough, because the rasteriser writes the depth itself and no colour output is
// declared. Adding a discard or a gl_FragDepth write here would change what the depth pass
// records.
inline constexpr const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The sky is a dome around the camera whose colours are worked out per vertex: a software
// rasteriser then only interpolates them over the open sky.
inline constexpr const char* kSkyVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform float uRadius;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;
out vec3 vColor;
void main() {
  vec3 d = normalize(aPos);
  float h = d.y;
  vec3 color = h >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(h, 0.55)) : mix(uSkyHorizon, uSkyBottom, pow(-h, 0.4));
  float sun = max(dot(d, uSunDirection), 0.0);
  vColor = color + uSunColor * (pow(sun, 24.0) * 0.45 + pow(sun, 5.0) * 0.1);
  vec4 p = uViewProjection * vec4(uCameraPosition + d * uRadius, 1.0);
  gl_Position = p.xyww;  // on the far plane
}
)";

// The colour arrives finished and is written opaque. As the vertex stage sets z equal to w, each
// fragment has a depth of exactly 1.0 after the division, so the sky stays behind nearer geometry;
// against a buffer cleared to 1.0 it passes a GL_LEQUAL test but fails GL_LESS.
inline constexpr const char* kSkyFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// Corners arrive already in world space, so there is no model matrix. Fog goes on as a separate
// factor because the fragment stage applies it differently for each blend mode. With a range of 10
// to 50, a corner 20 away gets (20 - 10) / 40 = 0.25; an end not beyond the start gives 0 and also
// avoids dividing by zero.
inline constexpr const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec2 uFogRange;
out vec2 vUv;
out vec4 vColor;
out float vFog;
void main() {
  vUv = aUv;
  vColor = aColor;
  float distance = length(aPos - uCameraPosition);
  vFog = uFogRange.y > uFogRange.x ? clamp((distance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0) : 0.0;
  gl_Position = uViewProjection * vec4(aPos, 1.0);
}
)";

// With uSoftDot the shape is computed and uTexture is not sampled. The distance d is 0 at the
// centre and 1 at the middle of each side, so the corners clamp to transparent; the cubic eases
// both ends, giving alpha 0.5 at d = 0.5 and about 0.84 at d = 0.25. Additive particles fade by
// alpha, since mixing in the fog colour would add its light to the picture once per particle. That
// relies on a blend function that weights the source by its alpha. Other particles turn towards
// the fog colour and keep their alpha.
inline constexpr const char* kParticleFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform int uSoftDot;
uniform int uAdditive;
uniform vec3 uFogColor;
in vec2 vUv;
in vec4 vColor;
in float vFog;
out vec4 fragColor;
void main() {
  vec4 t;
  if (uSoftDot == 1) {
    float d = length(vUv * 2.0 - 1.0);
    float a = clamp(1.0 - d, 0.0, 1.0);
    t = vec4(1.0, 1.0, 1.0, a * a * (3.0 - 2.0 * a));
  } else {
    t = texture(uTexture, vUv);
  }
  vec4 c = t * vColor;
  if (uAdditive == 1) c.a *= 1.0 - vFog;
  else c.rgb = mix(c.rgb, uFogColor, vFog);
  fragColor = c;
}
)";

}  // namespace engine::desktop::shaders
