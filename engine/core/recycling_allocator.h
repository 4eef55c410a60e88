#pragma once
// An allocator for node-based containers (a hash map's entries) that keeps the nodes it is given back
// and hands them out again, so that a table whose entries come and go allocates nothing once it has
// grown to its usual size. Arrays (a hash map's buckets) go to the heap as usual. Not thread-safe.
// (std::pmr's pool would do, but the browser build's standard library has no <memory_resource>.)
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace eng {

// The blocks given back, by size; freed with it. It must outlive every container using it.
class RecycledBlocks {
 public:
  RecycledBlocks() = default;
  RecycledBlocks(const RecycledBlocks&) = delete;
  RecycledBlocks& operator=(const RecycledBlocks&) = delete;
  ~RecycledBlocks() {
    for (auto& [bytes, blocks] : lists_)
      for (void* p : blocks) ::operator delete(p);
  }
  void* take(std::size_t bytes) {
    std::vector<void*>& list = listOf(bytes);
    if (list.empty()) return ::operator new(bytes);
    void* p = list.back();
    list.pop_back();
    return p;
  }
  void giveBack(void* p, std::size_t bytes) { listOf(bytes).push_back(p); }

 private:
  std::vector<void*>& listOf(std::size_t bytes) {
    for (auto& [b, blocks] : lists_)
      if (b == bytes) return blocks;
    return lists_.emplace_back(bytes, std::vector<void*>{}).second;
  }
  std::vector<std::pair<std::size_t, std::vector<void*>>> lists_;  // a node size or two
};

template <class T>
class RecyclingAllocator {
 public:
  using value_type = T;
  explicit RecyclingAllocator(RecycledBlocks* blocks) : blocks_(blocks) {}
  template <class U>
  RecyclingAllocator(const RecyclingAllocator<U>& other) : blocks_(other.blocks()) {}
  T* allocate(std::size_t n) {
    if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
    return static_cast<T*>(blocks_->take(sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) {
    if (n != 1) return ::operator delete(p);
    blocks_->giveBack(p, sizeof(T));
  }
  RecycledBlocks* blocks() const { return blocks_; }
  template <class U>
  bool operator==(const RecyclingAllocator<U>& o) const {
    return blocks_ == o.blocks();
  }

 private:
  RecycledBlocks* blocks_;
};

}  // namespace eng
