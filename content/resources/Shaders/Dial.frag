#version 300 es
// A dial that empties clockwise from twelve o'clock: only the first "_Arc2" whole degrees of the
// picture's disc stay drawn.
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform int _Arc2;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, vUv) * vColor;
    // vUv's v runs downwards: up is -v.
    vec2 p = vec2(vUv.x - 0.5, 0.5 - vUv.y);
    float degrees = degrees(atan(p.x, p.y));
    if (degrees < 0.0) degrees += 360.0;
    if (degrees >= float(_Arc2)) discard;
    fragColor = c;
}
