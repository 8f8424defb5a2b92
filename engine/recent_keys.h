#pragma once
// A set of keys held to a fixed size: once full, the key least recently
// inserted or touched goes first, so a session of days keeps what it sees now.

#include <cstddef>
#include <list>
#include <optional>
#include <unordered_map>

namespace corvane::engine {

template <class Key, class Hash = std::hash<Key>> class RecentKeys {
public:
    explicit RecentKeys(size_t limit) : limit(limit > 0 ? limit : 1) {}

    // True when the key was not held. Either way it becomes the most recent;
    // a new key beyond the limit pushes out the least recent one.
    bool insert(const Key& key) {
        if (auto found = index.find(key); found != index.end()) {
            order.splice(order.begin(), order, found->second);
            return false;
        }
        order.push_front(key);
        index.emplace(key, order.begin());
        if (order.size() > limit) {
            index.erase(order.back());
            order.pop_back();
        }
        return true;
    }
    bool contains(const Key& key) const { return index.contains(key); }
    void erase(const Key& key) {
        if (auto found = index.find(key); found != index.end()) {
            order.erase(found->second);
            index.erase(found);
        }
    }
    size_t size() const { return order.size(); }

private:
    size_t limit;
    std::list<Key> order; // most recent first
    std::unordered_map<Key, typename std::list<Key>::iterator, Hash> index;
};

} // namespace corvane::engine
