// SPDX-License-Identifier: GPL-3.0-or-later
// Small fixtures of the widget tests that write radios: an image with a few channels in use, as
// typing their frequencies into the grid gives them, and a hand for the next modal dialog.
#pragma once

#include "grid/ChannelTable.h"
#include "grid/FrequencyEntry.h"
#include "model/ModelTable.h"

#include <QApplication>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace norvik::test {

// An image of model with the channels given (channel, Rx = Tx frequency), each with a new
// channel's settings as typing its frequency gives them; the rest empty.
inline std::vector<std::uint8_t>
PlanImage(RadioModel model, const std::vector<std::pair<int, const char *>> &channels)
{
    ChannelTable table(GridFor(model));
    std::vector<std::uint8_t> image = FreshImageFor(model);
    ImageToGrid(image, table, Lang::English);
    for (const auto &[channel, frequency] : channels) {
        table.setText(channel, 1, frequency);
        table.setText(channel, 2, frequency);
        FillNewChannel(table, channel, Lang::English, true);
    }
    GridToImage(table, image);
    return image;
}

// Runs fn on the first modal dialog of type T to come up (a command's exec()).
template <class T> void WhenModal(QObject *guard, std::function<void(T *)> fn)
{
    auto *timer = new QTimer(guard);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, guard, [timer, fn] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            fn(dialog);
        }
    });
    timer->start();
}

} // namespace norvik::test
