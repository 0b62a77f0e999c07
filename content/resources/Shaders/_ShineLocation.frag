#version 300 es
// A bright diagonal band crossing the picture from its lower left (0) to its upper right (1) as
// "_ShineLocation" runs; at both ends the band lies off the picture. Transparent pixels stay so.
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform float _ShineLocation;
out vec4 fragColor;
const float kHalfWidth = 0.15;
const float kStrength = 0.7;
void main() {
    vec4 c = texture(_MainTex, vUv) * vColor;
    float along = (vUv.x + 1.0 - vUv.y) * 0.5;
    float centre = mix(-kHalfWidth, 1.0 + kHalfWidth, _ShineLocation);
    float band = 1.0 - smoothstep(0.0, kHalfWidth, abs(along - centre));
    fragColor = vec4(mix(c.rgb, vec3(1.0), band * kStrength), c.a);
}
