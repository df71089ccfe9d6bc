#pragma once
// A map that iterates in insertion order. The game's maps keyed by animal ID or
// costume follow the order in which their entries were added (the catalogue order,
// the order of purchases), and that order shows in the collection book and in the
// save file. The maps hold a few dozen entries at most, so lookups walk the list.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace mc {

template <class K, class V>
class OrderedDict {
  public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    // Adds the entry at the end; false (and nothing changes) when the key exists.
    bool Add(K key, V value) {
        if (Contains(key)) return false;
        _entries.emplace_back(std::move(key), std::move(value));
        return true;
    }
    // Replaces the value of an existing key in place, or adds it at the end.
    void Set(const K& key, V value) {
        if (auto it = find(key); it != end()) {
            it->second = std::move(value);
        } else {
            _entries.emplace_back(key, std::move(value));
        }
    }
    bool Contains(const K& key) const { return find(key) != end(); }
    // The value under `key`, or nullptr.
    V* Find(const K& key) {
        auto it = find(key);
        return it == end() ? nullptr : &it->second;
    }
    const V* Find(const K& key) const {
        auto it = find(key);
        return it == end() ? nullptr : &it->second;
    }

    iterator find(const K& key) {
        return std::find_if(begin(), end(), [&](const value_type& e) { return e.first == key; });
    }
    const_iterator find(const K& key) const {
        return std::find_if(begin(), end(), [&](const value_type& e) { return e.first == key; });
    }
    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    void clear() { _entries.clear(); }

    bool operator==(const OrderedDict& other) const = default;

  private:
    std::vector<value_type> _entries;
};

}  // namespace mc
