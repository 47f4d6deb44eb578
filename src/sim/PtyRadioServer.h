// SPDX-License-Identifier: GPL-3.0-or-later
// norvik-sim's server: a virtual radio behind a pseudo-terminal (POSIX only), which norvik-sim,
// the serial tests and the benchmarks talk to as to a radio on a serial cable.
#pragma once

#include "sim/RadioServer.h"
#include "sim/VirtualRadio.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace norvik {

// A virtual radio behind a pseudo-terminal, served on a thread of its own.
class PtyRadioServer
{
public:
    // nullptr with error set when no pseudo-terminal could be made.
    static std::unique_ptr<PtyRadioServer> start(std::shared_ptr<VirtualRadio> radio,
                                                 bool wireDelay, std::string &error);
    ~PtyRadioServer();
    PtyRadioServer(const PtyRadioServer &) = delete;
    PtyRadioServer &operator=(const PtyRadioServer &) = delete;

    // The device path a program opens to talk to the radio; a new one after a hang-up.
    std::string devicePath() const;
    // Called (on the server's thread) with the new path after the line dropped.
    void setLineChangedHandler(std::function<void(const std::string &)> handler);
    // Stops serving; bytes the host sent that were not answered yet are logged.
    void stop();

private:
    class Link;
    PtyRadioServer() = default;

    std::shared_ptr<VirtualRadio> m_radio;
    std::unique_ptr<Link> m_link;
    std::thread m_thread;
    bool m_stopped = false;
};

} // namespace norvik
