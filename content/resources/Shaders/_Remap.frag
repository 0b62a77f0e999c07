#version 300 es
// The hint pulse of a slot: the picture's colours move towards "_RemapColor" (white when the
// material has none) by "_Remap" (0 leaves the picture as it is); its shape stays.
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform vec4 _RemapColor;
uniform float _Remap;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, vUv) * vColor;
    fragColor = vec4(mix(c.rgb, _RemapColor.rgb, clamp(_Remap, 0.0, 1.0)), c.a);
}
