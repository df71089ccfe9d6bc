/*
 * Hands out inactive children of the pool's object and fills up from the template when none is
 * left. The active flag of a child is the sole record of whether it is free, so deactivating a
 * pooled child frees it for the next GetObj.
 */
#include "world/object_pool.h"

#include "platform/runtime/log.h"

namespace mc {

void ObjectPoolObj::Spawn() {
    Owner()->SetActive(true);
}

void ObjectPoolObj::BackTrans() {
    GameObject* self = Owner();
    self->SetActive(false);
    if (GameObject* parent = _parent.Get()) self->SetParent(parent, false);
    self->SetAsFirstSibling();
    self->SetLocalPosition({0.f, 0.f, 0.f});
}

void ObjectPool::Awake() {
    // With no template yet, the first filling is left to GetObj, which finds the pool empty.
    if (_prefab) CreateObjs();
}

void ObjectPool::CreateObjs() {
    if (!_prefab) return;
    for (int i = 0; i < _count; ++i) {
        GameObject* copy = _prefab(Owner());
        if (copy == nullptr) continue;
        // GetObj looks through the pool's children, so a copy that the factory placed elsewhere
        // has to be moved here or it would not be found.
        if (copy->Parent() != Owner()) copy->SetParent(Owner(), false);
        if (auto* pooled = copy->GetComponent<ObjectPoolObj>()) pooled->Init(Owner());
        // An active copy would count as in use and be passed over.
        copy->SetActive(false);
        ++_created;
    }
    Log::Info("对象池初始化");
    Log::Info(Fmt("ObjectPool: {0} holds {1}", Owner()->Name(), _created));
}

GameObject* ObjectPool::GetObj() {
    GameObject* pool = Owner();
    if (pool->ChildCount() == 0) CreateObjs();
    for (int i = 0;; ++i) {
        // Reached when every child is active. With 10 children in use, i is 10; the filling
        // appends new copies, and child 10 is then the first free one, so the scan goes on without
        // starting over.
        if (i >= pool->ChildCount()) {
            const int before = pool->ChildCount();
            CreateObjs();
            // Without a template the pool cannot grow: refuse rather than loop for ever.
            if (pool->ChildCount() <= before) {
                Log::Error("ObjectPool: no template to fill the pool with");
                return nullptr;
            }
        }
        GameObject* obj = pool->Child(i);
        if (obj->ActiveSelf()) continue;
        if (auto* pooled = obj->GetComponent<ObjectPoolObj>()) {
            pooled->Spawn();
        } else {
            obj->SetActive(true);
        }
        return obj;
    }
}

}  // namespace mc
