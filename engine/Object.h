#pragma once
// Base of everything the engine creates (game objects and components) and Ref<T>, the
// liveness-aware reference the game holds to them: a Ref to a destroyed object reads as null.
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
struct LifeBlock {
    Object* object = nullptr;  // null once the object is destroyed
};
// While an object tree is being copied, Refs that are copied register here so that the ones
// pointing into the original tree can be pointed at the copy afterwards.
struct CloneFixups;
CloneFixups* ActiveCloneFixups();
void RecordRefCopy(CloneFixups* fixups, void* refSlot, void (*retarget)(void*, Object*), Object* target);
}  // namespace detail

class Object {
public:
    Object() : life_(std::make_shared<detail::LifeBlock>(detail::LifeBlock{this})) {}
    // A copy is a new object with its own life; nothing of the original's identity is copied.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->object = nullptr; }

    bool Alive() const { return life_->object != nullptr; }
    const std::shared_ptr<detail::LifeBlock>& Life() const { return life_; }

protected:
    // Called when the engine destroys the object: from here on every Ref reads null.
    void Kill() { life_->object = nullptr; }
    friend class Engine;
    friend class GameObject;

private:
    std::shared_ptr<detail::LifeBlock> life_;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Set(p); }
    Ref(T& r) { Set(&r); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {
        Set(o.Get());
    }
    Ref(const Ref& o) : ptr_(o.ptr_), life_(o.life_) { RecordCopy(); }
    Ref& operator=(const Ref& o) {
        ptr_ = o.ptr_;
        life_ = o.life_;
        return *this;
    }
    Ref(Ref&&) noexcept = default;
    Ref& operator=(Ref&&) noexcept = default;

    T* Get() const { return (life_ && life_->object) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    template <typename U>
    bool operator==(const Ref<U>& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { ptr_ = nullptr; life_.reset(); }

private:
    void Set(T* p) {
        ptr_ = p;
        if (p) life_ = static_cast<const Object*>(p)->Life();
        else life_.reset();
    }
    void RecordCopy() {
        if (auto* fixups = detail::ActiveCloneFixups(); fixups && Get())
            detail::RecordRefCopy(fixups, this, &Ref::Retarget, static_cast<Object*>(const_cast<std::remove_const_t<T>*>(ptr_)));
    }
    static void Retarget(void* slot, Object* copy) {
        auto* self = static_cast<Ref*>(slot);
        self->Set(dynamic_cast<T*>(copy));
    }

    T* ptr_ = nullptr;
    std::shared_ptr<detail::LifeBlock> life_;
};

}  // namespace engine
