#version 300 es
// A picture's colour sweeping in from the bottom: rows below "_Reveal" (0..1 of the height) show
// "_ColorAlbedo", the rest "_MainTex" (the grey picture). v runs down the picture.
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform sampler2D _ColorAlbedo;
uniform float _Reveal;
out vec4 fragColor;
void main() {
    vec4 grey = texture(_MainTex, vUv);
    vec4 colour = texture(_ColorAlbedo, vUv);
    float shown = 1.0 - vUv.y < _Reveal ? 1.0 : 0.0;
    fragColor = mix(grey, colour, shown) * vColor;
}
