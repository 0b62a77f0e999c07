#version 300 es
// A flash over the picture: "_OverlayColor" is added to its colours, so black leaves the picture
// as it is and white turns its shape white; its alpha stays the picture's.
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform vec4 _OverlayColor;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, vUv) * vColor;
    fragColor = vec4(min(c.rgb + _OverlayColor.rgb, vec3(1.0)), c.a);
}
