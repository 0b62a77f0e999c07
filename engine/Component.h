#pragma once
// Component: something attached to a GameObject. Behaviour: a component the engine calls back.
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

class GameObject;
class Transform;
class FieldReader;
class Collider2D;
struct Routine;
class RoutineHandle;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o) {}
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    template <typename T> T* GetComponent() const;

    // Reads designer-set values from a template; types that templates name override it.
    virtual void ReadFields(FieldReader& fields) {}

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
};

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_) {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Starts a routine owned by this behaviour: it stops when the object is deactivated or
    // destroyed. The routine has already run up to its first wait when this returns.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    virtual void OnCreated() {}
    virtual void OnStarted() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnFixedFrame() {}
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    virtual void OnRemoved() {}
    virtual void OnAppPause(bool paused) {}
    virtual void OnAppQuit() {}
    // A trigger collider of this object, or a collider touching another's trigger, starts or
    // stops overlapping `other`. Sent also to disabled behaviours, so they can react.
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}
    // The primary pointer pressed a collider of this object, was released after such a press
    // (wherever it is now), or moved off the collider it was over.
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseExit() {}

private:
    friend class GameObject;
    friend class Engine;
    bool enabled_ = true;
    bool created_ = false;   // OnCreated has run
    bool started_ = false;   // OnStarted has run
    bool active_ = false;    // OnActivated has run without a matching OnDeactivated
};

}  // namespace engine
