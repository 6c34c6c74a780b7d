// A table of objects named by 16-bit handles, as the platform hands them out:
// 0 is never a handle, and a freed handle is not reused while others are free.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace win16 {

template <class T> class HandleTable {
  public:
    // base keeps handles of different tables apart, so that a handle of the
    // wrong kind is not mistaken for a valid one.
    explicit HandleTable(uint16_t base) : base_(base) {}

    uint16_t add(std::unique_ptr<T> object) {
        for (std::size_t n = 0; n < slots_.size(); ++n) {
            std::size_t i = (next_ + n) % slots_.size();
            if (!slots_[i]) {
                slots_[i] = std::move(object);
                next_ = i + 1;
                return handleOf(i);
            }
        }
        if (slots_.size() >= 0xFFFFu - base_) return 0; // the table is full
        slots_.push_back(std::move(object));
        next_ = slots_.size();
        return handleOf(slots_.size() - 1);
    }

    T *get(uint16_t handle) const {
        if (handle <= base_) return nullptr;
        std::size_t i = handle - base_ - 1u;
        return i < slots_.size() ? slots_[i].get() : nullptr;
    }

    std::unique_ptr<T> remove(uint16_t handle) {
        if (!get(handle)) return nullptr;
        return std::move(slots_[handle - base_ - 1u]);
    }

    template <class F> void forEach(F f) const {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i]) f(handleOf(i), *slots_[i]);
    }

  private:
    uint16_t handleOf(std::size_t i) const { return static_cast<uint16_t>(base_ + i + 1); }

    uint16_t base_;
    std::vector<std::unique_ptr<T>> slots_;
    std::size_t next_ = 0;
};

} // namespace win16
