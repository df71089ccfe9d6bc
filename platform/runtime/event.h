#pragma once
// Typed multicast events.
//
//   Event<int> OnGoldChanged;
//   Subscription s = OnGoldChanged.Subscribe([](int g) { ... });
//   OnGoldChanged.Raise(42);
//
// Handlers run synchronously, in subscription order. A raise walks the list as it
// stood when the raise began: a handler added during a raise is first called by
// the next raise. A handler removed during a raise is not called afterwards, even
// by the raise in progress, so a handler may safely unsubscribe another whose
// owner is about to be destroyed. Removing during a raise is safe, and so is
// destroying the event, which ends the raise in progress.
//
// Subscribe returns a Subscription, a move-only handle that removes the handler
// when it is destroyed or Reset; Release() keeps the handler for the event's life.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace mc {

namespace detail {
struct EventSlotBase {
    bool Alive = true;
};
struct EventListBase {
    virtual ~EventListBase() = default;
    virtual void Remove(std::uint64_t id) = 0;
};
}  // namespace detail

class Subscription {
  public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventListBase> list, std::uint64_t id)
        : _list(std::move(list)), _id(id) {}
    Subscription(Subscription&& o) noexcept : _list(std::move(o._list)), _id(o._id) { o._id = 0; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            _list = std::move(o._list);
            _id = o._id;
            o._id = 0;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Removes the handler now (no-op when already removed or the event is gone).
    void Reset() {
        if (_id != 0) {
            if (auto l = _list.lock()) l->Remove(_id);
        }
        _id = 0;
        _list.reset();
    }
    // Forgets the handle; the handler stays subscribed.
    void Release() {
        _id = 0;
        _list.reset();
    }
    bool Connected() const { return _id != 0 && !_list.expired(); }

  private:
    std::weak_ptr<detail::EventListBase> _list;
    std::uint64_t _id = 0;
};

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() : _list(std::make_shared<List>()) {}
    // Destroying the event ends a raise in progress: the handlers not yet called are not
    // called, since whatever owned the event (and often they themselves) is going away.
    ~Event() { Clear(); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        auto slot = std::make_shared<Slot>();
        slot->Id = ++_list->NextId;
        slot->Fn = std::move(handler);
        _list->Slots.push_back(slot);
        return Subscription(_list, slot->Id);
    }

    void Raise(Args... args) {
        // Keep the list alive even if the owner of the event is destroyed by a handler.
        std::shared_ptr<List> keep = _list;
        std::vector<std::shared_ptr<Slot>> snapshot = keep->Slots;
        for (auto& slot : snapshot) {
            if (slot->Alive) slot->Fn(args...);
        }
    }

    void Clear() {
        for (auto& s : _list->Slots) s->Alive = false;
        _list->Slots.clear();
    }
    std::size_t Count() const { return _list->Slots.size(); }

  private:
    struct Slot : detail::EventSlotBase {
        std::uint64_t Id = 0;
        Handler Fn;
    };
    struct List : detail::EventListBase {
        std::vector<std::shared_ptr<Slot>> Slots;
        std::uint64_t NextId = 0;
        void Remove(std::uint64_t id) override {
            for (auto it = Slots.begin(); it != Slots.end(); ++it) {
                if ((*it)->Id == id) {
                    (*it)->Alive = false;
                    Slots.erase(it);
                    return;
                }
            }
        }
    };
    std::shared_ptr<List> _list;
};

}  // namespace mc
