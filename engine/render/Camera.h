#pragma once
// An orthographic camera looking along +z. It sees orthographicSize world units from the
// centre of the screen to its top edge; screen points are pixels from the bottom-left corner.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
public:
    static constexpr const char* kTypeName = "Camera";

    float orthographicSize = 5;
    bool orthographic = true;  // the only projection drawn
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0;           // cameras draw in rising depth
    int cullingMask = -1;      // object layers this camera draws, one bit each
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // Set: the camera draws its whole view into this texture (scaled to its size) instead of the
    // frame, before the cameras of higher depth that may show it.
    TexturePtr targetTexture;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras of active objects in drawing order.
    static std::vector<Camera*> allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;   // z: distance in front of the camera
    Vector3 ScreenToWorldPoint(Vector3 screen) const;  // z: distance in front of the camera
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    bool Sees(int objectLayer) const { return (cullingMask & (1 << (objectLayer & 31))) != 0; }

    void OnCreated() override;
    void ReadFields(FieldReader& fields) override;
};

}  // namespace engine
