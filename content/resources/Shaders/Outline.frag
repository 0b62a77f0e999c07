#version 300 es
// A sprite's silhouette in one colour (the vertex colour): the outline highlight draws it around
// the sprite.
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(_MainTex, vUv).a);
}
