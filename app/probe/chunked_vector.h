#pragma once
// A vector that grows a chunk at a time: what it holds never moves, so a long
// series grows without copying the rows it has, and a frame never waits for a
// whole series to be moved to a buffer twice its size.

#include <compare>
#include <cstddef>
#include <iterator>
#include <vector>

namespace corvane::app {

template <class T, size_t ChunkBits = 12> class ChunkedVector {
public:
    static constexpr size_t kChunk = size_t(1) << ChunkBits;

    using value_type = T;
    using size_type = size_t;

    // By index, so that it stays valid as the vector grows.
    template <bool Const> class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<Const, const T&, T&>;
        using pointer = std::conditional_t<Const, const T*, T*>;
        using Owner = std::conditional_t<Const, const ChunkedVector, ChunkedVector>;

        Iterator() = default;
        Iterator(Owner* owner, size_t at) : owner_(owner), at_(at) {}
        operator Iterator<true>() const { return {owner_, at_}; }

        reference operator*() const { return (*owner_)[at_]; }
        pointer operator->() const { return &(*owner_)[at_]; }
        reference operator[](difference_type n) const {
            return (*owner_)[size_t(difference_type(at_) + n)];
        }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator was = *this;
            ++at_;
            return was;
        }
        Iterator& operator--() {
            --at_;
            return *this;
        }
        Iterator operator--(int) {
            Iterator was = *this;
            --at_;
            return was;
        }
        Iterator& operator+=(difference_type n) {
            at_ = size_t(difference_type(at_) + n);
            return *this;
        }
        Iterator& operator-=(difference_type n) { return *this += -n; }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) {
            return difference_type(a.at_) - difference_type(b.at_);
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.at_ <=> b.at_; }

    private:
        Owner* owner_ = nullptr;
        size_t at_ = 0;
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    const T& operator[](size_t i) const { return chunks_[i >> ChunkBits][i & (kChunk - 1)]; }
    T& operator[](size_t i) { return chunks_[i >> ChunkBits][i & (kChunk - 1)]; }
    const T& front() const { return (*this)[0]; }
    T& front() { return (*this)[0]; }
    const T& back() const { return (*this)[size_ - 1]; }
    T& back() { return (*this)[size_ - 1]; }

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size_}; }

    void push_back(const T& value) {
        room().push_back(value);
        ++size_;
    }
    void push_back(T&& value) {
        room().push_back(std::move(value));
        ++size_;
    }
    void clear() {
        chunks_.clear();
        size_ = 0;
    }

private:
    // The chunk the next element goes into; a full one is never grown, so
    // its elements stay where they are.
    std::vector<T>& room() {
        if (chunks_.empty() || chunks_.back().size() == kChunk) {
            chunks_.emplace_back();
            chunks_.back().reserve(kChunk);
        }
        return chunks_.back();
    }

    std::vector<std::vector<T>> chunks_;
    size_t size_ = 0;
};

} // namespace corvane::app
