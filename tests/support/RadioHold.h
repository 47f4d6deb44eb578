// SPDX-License-Identifier: GPL-3.0-or-later
// Holds a virtual radio at a point of a transfer: once it has taken a given number of bytes, it
// stops before answering the last one until the test releases it. A test that must act while a
// transfer is under way (spoil its file, kill the program, press Cancel) then does so at a known
// point instead of racing a paced line. Released at the latest when the hold is destroyed, so that
// the radio's server can stop.
#pragma once

#include "sim/VirtualRadio.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

namespace norvik::test {

class RadioHold
{
public:
    // Holds radio when its byte count reaches atCount; or, with a rule, at the first count for
    // which rule(count) is true.
    RadioHold(VirtualRadio &radio, std::size_t atCount)
        : RadioHold(radio, [atCount](std::size_t count) { return count == atCount; })
    {}
    RadioHold(VirtualRadio &radio, std::function<bool(std::size_t)> rule)
        : m_radio(radio), m_state(std::make_shared<State>())
    {
        m_radio.setByteHandler([state = m_state, rule = std::move(rule)](std::size_t count) {
            std::unique_lock lock(state->mutex);
            if (state->reached || !rule(count))
                return;
            state->reached = true;
            state->changed.notify_all();
            state->changed.wait(lock, [&] { return state->released; });
        });
    }
    ~RadioHold()
    {
        release();
        m_radio.setByteHandler(nullptr);
    }
    RadioHold(const RadioHold &) = delete;
    RadioHold &operator=(const RadioHold &) = delete;

    // Waits until the radio is held; false when it did not get there within the time.
    bool waitUntilHeld(std::chrono::milliseconds within = std::chrono::seconds(30))
    {
        std::unique_lock lock(m_state->mutex);
        return m_state->changed.wait_for(lock, within, [&] { return m_state->reached; });
    }
    void release()
    {
        std::lock_guard lock(m_state->mutex);
        m_state->released = true;
        m_state->changed.notify_all();
    }

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool reached = false;
        bool released = false;
    };
    VirtualRadio &m_radio;
    std::shared_ptr<State> m_state;
};

} // namespace norvik::test
