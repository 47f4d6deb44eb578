// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/UndoHistory.h"

#include <algorithm>

namespace norvik {

// Keeps whole images in a list, with m_current as the position in it and m_saved as the index of
// the state on disk. Undo and redo only move the position, while record cuts off what follows it
// and appends. Whenever states are erased, m_saved is shifted or cleared to match. reset must run
// before current is used, as an empty list has no state to give.
void UndoHistory::reset(std::span<const std::uint8_t> image)
{
    m_states.clear();
    m_states.push_back({BiText{"", ""}, {image.begin(), image.end()}});
    m_current = 0;
    m_saved = 0;
}

bool UndoHistory::record(const BiText &name, std::span<const std::uint8_t> image)
{
    if (m_states.empty()) {
        reset(image);
        return false;
    }
    const std::vector<std::uint8_t> &now = m_states[m_current].image;
    if (std::equal(now.begin(), now.end(), image.begin(), image.end()))
        return false;
    m_states.erase(m_states.begin() + static_cast<std::ptrdiff_t>(m_current) + 1, m_states.end());
    if (m_saved && *m_saved > m_current)
        m_saved.reset(); // the saved state was among the steps dropped
    // The oldest state makes room; a dropped previous state cannot be reached again.
    if (m_states.size() > kMaxSteps) {
        // At 1001 states, the start and 1000 steps, the first one goes. A saved index of 5 becomes
        // 4, and 0 becomes none; m_current is set anew after the append.
        m_states.erase(m_states.begin());
        if (m_saved)
            m_saved = *m_saved == 0 ? std::optional<std::size_t>() : *m_saved - 1;
    }
    m_states.push_back({name, {image.begin(), image.end()}});
    m_current = m_states.size() - 1;
    return true;
}

std::optional<BiText> UndoHistory::undoName() const
{
    if (!canUndo())
        return std::nullopt;
    // A name is kept with the state its step led to, so undo reads the current state and redo the
    // next.
    return m_states[m_current].name;
}

std::optional<BiText> UndoHistory::redoName() const
{
    if (!canRedo())
        return std::nullopt;
    return m_states[m_current + 1].name;
}

std::optional<std::span<const std::uint8_t>> UndoHistory::undo()
{
    if (!canUndo())
        return std::nullopt;
    --m_current;
    // The span views the stored image and holds only until record or reset changes the list.
    return current();
}

std::optional<std::span<const std::uint8_t>> UndoHistory::redo()
{
    if (!canRedo())
        return std::nullopt;
    ++m_current;
    return current();
}

void UndoHistory::markSaved()
{
    if (!m_states.empty())
        m_saved = m_current;
}

std::size_t UndoHistory::memoryBytes() const
{
    std::size_t bytes = sizeof(*this) + m_states.capacity() * sizeof(State);
    for (const State &state : m_states)
        bytes += state.image.capacity();
    return bytes;
}

} // namespace norvik
