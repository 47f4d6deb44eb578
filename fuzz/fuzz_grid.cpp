// SPDX-License-Identifier: GPL-3.0-or-later
// Image -> grid -> image, for both models' grids: whatever bytes an image holds, what the grid
// shows must store back to an image that shows the same, and storing that again must change
// nothing. Texts typed into cells go through the same conversions and must never crash them.
#include "NorvikColumns.h"
#include "grid/ChannelTable.h"
#include "grid/FrequencyEntry.h"
#include "image/NavImage.h"
#include "image/ToneTable.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

using namespace norvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] & 1) {
        // Typed texts: every conversion a cell text goes through.
        const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);
        (void)TextToTone(text);
        (void)CheckFrequencyEntry(text, {static_cast<int>(data[0]), 480}, EntryEvent::Enter,
                                  Lang::Chinese);
        ChannelTable table;
        for (int col = 1; col < kGridCols; ++col)
            table.setText(1 + data[0] % 128, col, std::string(text));
        RadioImage image = FreshImage();
        GridToImage(table, TypeBar{data[0] % 4 - 1, data[0] % 3 - 1, {data[0], 999}}, image);
        (void)CommitFrequency(table, 1, kColRxFreq, text, {400, 480}, EntryEvent::LeaveCell,
                              Lang::English);
        ChannelTable navTable(NavGrid());
        for (int col = 1; col < navTable.cols(); ++col)
            navTable.setText(1 + data[0] % 128, col, std::string(text));
        NavImage nav = FreshNavImage();
        GridToImage(navTable, nav);
        (void)CommitFrequency(navTable, 2, kColTxFreq, text, kWholeBand, EntryEvent::Enter,
                              Lang::Chinese);
        (void)EntryFrequencyFromText(text);
        (void)EntryToneFromText(text);
        return 0;
    }
    RadioImage image;
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = data[(i + 1) % size];
    for (Lang lang : {Lang::English, Lang::Chinese}) {
        const ChannelTable shown = ImageTable(image, lang);
        RadioImage stored = image;
        GridToImage(shown, TypeBarFromImage(image), stored);
        if (!(ImageTable(stored, lang) == shown))
            std::abort();
        RadioImage again = stored;
        GridToImage(ImageTable(stored, lang), TypeBarFromImage(stored), again);
        if (!(again == stored))
            std::abort();

        // norvik-nav: the same bytes as its smaller image, through its own grid model.
        NavImage nav;
        std::copy_n(image.begin(), nav.size(), nav.begin());
        const ChannelTable navShown = ImageTable(NavGrid(), nav, lang);
        NavImage navStored = nav;
        GridToImage(navShown, navStored);
        if (!(ImageTable(NavGrid(), navStored, lang) == navShown))
            std::abort();
        NavImage navAgain = navStored;
        GridToImage(ImageTable(NavGrid(), navStored, lang), navAgain);
        if (!(navAgain == navStored))
            std::abort();
        // Only channel records and names are written.
        if (!std::equal(nav.begin() + 0x800, nav.begin() + 0x850, navStored.begin() + 0x800) ||
            !std::equal(nav.begin() + 0xC50, nav.end(), navStored.begin() + 0xC50))
            std::abort();
    }
    return 0;
}
