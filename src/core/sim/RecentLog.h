// SPDX-License-Identifier: GPL-3.0-or-later
// The newest entries of a log that would otherwise grow for as long as a program runs: the
// virtual radio logs what it receives for the tests that look at it, and the desktop's built-in
// radio and norvik-sim run the same code for a whole working day. A ring of fixed capacity:
// appending never allocates once it is full, and the oldest entries make room.
#pragma once

#include <cstddef>
#include <vector>

namespace norvik {

template <class T> class RecentLog
{
public:
    // The room for capacity entries is taken at once.
    explicit RecentLog(std::size_t capacity) : m_capacity(capacity > 0 ? capacity : 1)
    {
        m_items.reserve(m_capacity);
    }

    void push(const T &item)
    {
        if (m_items.size() < m_capacity) {
            m_items.push_back(item);
        } else {
            m_items[m_next] = item;
            m_next = (m_next + 1) % m_capacity;
        }
        ++m_total;
    }
    template <class It> void append(It first, It last)
    {
        for (; first != last; ++first)
            push(*first);
    }

    // The entries kept, oldest first.
    std::vector<T> items() const
    {
        std::vector<T> out;
        out.reserve(m_items.size());
        out.insert(out.end(), m_items.begin() + static_cast<long>(m_next), m_items.end());
        out.insert(out.end(), m_items.begin(), m_items.begin() + static_cast<long>(m_next));
        return out;
    }
    const T *newest() const
    {
        if (m_items.empty())
            return nullptr;
        return &m_items[(m_next + m_items.size() - 1) % m_items.size()];
    }
    std::size_t size() const { return m_items.size(); }
    std::size_t capacity() const { return m_capacity; }
    // Every entry ever appended, the ones dropped included.
    std::size_t total() const { return m_total; }

private:
    std::size_t m_capacity;
    std::vector<T> m_items; // a ring once full: m_next is the oldest
    std::size_t m_next = 0;
    std::size_t m_total = 0;
};

} // namespace norvik
