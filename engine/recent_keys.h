#pragma once
// Sets and maps of keys held to a fixed size: once full, the key least
// recently inserted or touched goes first, so a session of days keeps what it
// sees now.

#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

namespace corvane::engine {

template <class Key, class Value, class Hash = std::hash<Key>> class RecentMap {
public:
    explicit RecentMap(size_t limit) : limit(limit > 0 ? limit : 1) {}

    // The value under the key, which becomes the most recent; null when none.
    Value* find(const Key& key) {
        const auto found = index.find(key);
        if (found == index.end()) return nullptr;
        order.splice(order.begin(), order, found->second);
        return &found->second->second;
    }
    // The same without touching the key.
    const Value* peek(const Key& key) const {
        const auto found = index.find(key);
        return found == index.end() ? nullptr : &found->second->second;
    }
    bool contains(const Key& key) const { return index.contains(key); }
    // The value under the key, made when new; either way the key becomes the
    // most recent, and a new key beyond the limit pushes out the least recent.
    Value& operator[](const Key& key) {
        if (Value* value = find(key)) return *value;
        order.emplace_front(key, Value{});
        index.emplace(key, order.begin());
        if (order.size() > limit) {
            index.erase(order.back().first);
            order.pop_back();
        }
        return order.front().second;
    }
    void erase(const Key& key) {
        if (const auto found = index.find(key); found != index.end()) {
            order.erase(found->second);
            index.erase(found);
        }
    }
    size_t size() const { return order.size(); }

private:
    size_t limit;
    std::list<std::pair<Key, Value>> order; // most recent first
    std::unordered_map<Key, typename std::list<std::pair<Key, Value>>::iterator, Hash> index;
};

template <class Key, class Hash = std::hash<Key>> class RecentKeys {
public:
    explicit RecentKeys(size_t limit) : keys(limit) {}

    // True when the key was not held. Either way it becomes the most recent;
    // a new key beyond the limit pushes out the least recent one.
    bool insert(const Key& key) {
        if (keys.find(key) != nullptr) return false;
        keys[key];
        return true;
    }
    bool contains(const Key& key) const { return keys.contains(key); }
    void erase(const Key& key) { keys.erase(key); }
    size_t size() const { return keys.size(); }

private:
    struct Nothing {};
    RecentMap<Key, Nothing, Hash> keys;
};

} // namespace corvane::engine
