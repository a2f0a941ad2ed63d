// Checked tables of one to three dimensions. Each dimension is declared from
// index 0 to an inclusive upper bound; an index outside the bounds, or the use of
// a table that was never sized, stops the program with "Subscript out of range".
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "base/stop.h"

namespace vx {

template <class T>
class Table {
public:
    void size(int hi1) { resize({hi1, -1, -1}, 1); }
    void size(int hi1, int hi2) { resize({hi1, hi2, -1}, 2); }
    void size(int hi1, int hi2, int hi3) { resize({hi1, hi2, hi3}, 3); }

    bool sized() const { return dims_ > 0; }
    int dims() const { return dims_; }
    // Inclusive upper bound of dimension d (0-based dimension number); -1 when unsized.
    int upper(int d = 0) const { return dims_ > d ? hi_[d] : -1; }
    bool inRange(int i) const { return dims_ == 1 && i >= 0 && i <= hi_[0]; }
    bool inRange(int i, int j) const {
        return dims_ == 2 && i >= 0 && i <= hi_[0] && j >= 0 && j <= hi_[1];
    }
    bool inRange(int i, int j, int k) const {
        return dims_ == 3 && i >= 0 && i <= hi_[0] && j >= 0 && j <= hi_[1] && k >= 0 && k <= hi_[2];
    }

    T& operator()(int i) { return v_[index(i)]; }
    const T& operator()(int i) const { return v_[index(i)]; }
    T& operator()(int i, int j) { return v_[index(i, j)]; }
    const T& operator()(int i, int j) const { return v_[index(i, j)]; }
    T& operator()(int i, int j, int k) { return v_[index(i, j, k)]; }
    const T& operator()(int i, int j, int k) const { return v_[index(i, j, k)]; }

    // Every element in storage order (for clearing and for state dumps).
    std::vector<T>& raw() { return v_; }
    const std::vector<T>& raw() const { return v_; }

private:
    void resize(std::array<int, 3> hi, int dims) {
        std::size_t n = 1;
        for (int d = 0; d < dims; ++d) {
            if (hi[d] < 0) stopProgram(kSubscriptOutOfRange);
            n *= static_cast<std::size_t>(hi[d]) + 1;
        }
        hi_ = hi;
        dims_ = dims;
        v_.assign(n, T{});
    }
    std::size_t index(int i) const {
        if (!inRange(i)) stopProgram(kSubscriptOutOfRange);
        return static_cast<std::size_t>(i);
    }
    std::size_t index(int i, int j) const {
        if (!inRange(i, j)) stopProgram(kSubscriptOutOfRange);
        return static_cast<std::size_t>(i) * (hi_[1] + 1) + j;
    }
    std::size_t index(int i, int j, int k) const {
        if (!inRange(i, j, k)) stopProgram(kSubscriptOutOfRange);
        return (static_cast<std::size_t>(i) * (hi_[1] + 1) + j) * (hi_[2] + 1) + k;
    }

    std::array<int, 3> hi_{-1, -1, -1};
    int dims_ = 0;
    std::vector<T> v_;
};

}  // namespace vx
