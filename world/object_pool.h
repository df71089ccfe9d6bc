#pragma once
// A pool of reusable effect objects (the wallet's "+N" income labels), so that an effect
// shown for every income of every animal does not create an object each time.
//
// The pool's own object is the parent of the pooled objects. A pooled object is free
// (inactive, under the pool) or in use (active), from GetObj until it calls BackTrans. The
// pool fills `_count` copies of its template at a time: once when it is created, and again
// whenever every object is in use, so it never refuses and never shrinks. A returned object
// becomes the first child, so it is the first one handed out again.
//
// Every filling also logs how many objects the pool has made in all ("ObjectPool: <name>
// holds <n>"), so a long run shows from its log that the pool stops growing.
//
// Scene set-up: the builder gives the template (a factory that builds one pooled object
// under a parent; the object carries an ObjectPoolObj) and the count before the pool wakes.
#include <functional>

#include "platform/runtime/object.h"

namespace mc {

// The base of pooled objects: where to go back to, and the two steps of a use.
class ObjectPoolObj : public Component {
  public:
    // The pool object to return to.
    void Init(GameObject* parent) { _parent = parent; }
    GameObject* PoolParent() const { return _parent.Get(); }
    // Activates the object (the pool calls it when handing the object out).
    virtual void Spawn();
    // Deactivates it, puts it back under its pool as the first child, at local (0, 0, 0).
    virtual void BackTrans();

  private:
    Weak<GameObject> _parent;
};

class ObjectPool : public Component {
  public:
    static constexpr int DEFAULT_COUNT = 10;
    using Prefab = std::function<GameObject*(GameObject* parent)>;

    // Scene settings.
    void SetPrefab(Prefab prefab) { _prefab = std::move(prefab); }
    void SetCount(int count) { _count = count > 0 ? count : 1; }
    int Count() const { return _count; }

    // Adds `_count` inactive copies of the template after the existing children, each told
    // its pool; logs "对象池初始化" and the pool's size.
    void CreateObjs();
    // How many objects the pool has made since it was created (free and in use).
    int Created() const { return _created; }
    // The first free object in child order, activated (Spawn); fills once more first when
    // every object is in use. Null only without a template (an error is logged).
    GameObject* GetObj();

    // The first filling.
    void Awake() override;

  private:
    Prefab _prefab;
    int _count = DEFAULT_COUNT;
    int _created = 0;
};

}  // namespace mc
