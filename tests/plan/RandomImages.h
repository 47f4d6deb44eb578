// SPDX-License-Identifier: GPL-3.0-or-later
// Images for the plan tests: the demonstration images, and random images a radio can hold (every
// value one the dialogs and the grid can produce, stored through their checks).
#pragma once

#include "edit/ChannelSheet.h"
#include "edit/FieldText.h"
#include "image/ChannelRecord.h"
#include "image/ToneTable.h"
#include "model/ModelTable.h"
#include "model/SettingsTable.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace norvik::test {

inline std::vector<std::uint8_t> DemoOf(RadioModel model)
{
    const ModelInfo &info = ModelInfoFor(model);
    return info.demoImage ? info.demoImage() : info.freshImage();
}

// A frequency the grid takes in band (MHz), on one of the steps, as the grid writes it.
inline std::string RandomFrequency(std::mt19937 &rng, BandLimits band)
{
    const long low = std::max<long>(band.low * 100000L, 6700000L);
    const long high = std::min<long>(band.high * 100000L, 52100000L);
    const long step = std::array<long, 3>{625, 500, 250}[rng() % 3];
    const long first = (low + step - 1) / step;
    const long last = high / step;
    if (last < first)
        return {};
    const long n = step * (first + long(rng() % std::uint32_t(last - first + 1)));
    char text[32];
    std::snprintf(text, sizeof text, "%ld.%05ld", n / 100000, n % 100000);
    return text;
}

inline std::string RandomName(std::mt19937 &rng)
{
    static const std::string alphabet = [] {
        std::string chars;
        for (int code = 0; code < 256; ++code)
            if (const char c = NameCodeChar(std::uint8_t(code)); c != 0)
                chars += c;
        return chars;
    }();
    std::string name;
    const std::size_t length = rng() % (kNameEntryLength + 1);
    for (std::size_t i = 0; i < length; ++i)
        name += alphabet[rng() % alphabet.size()];
    // The grid keeps no blanks at the ends of a name.
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    while (!name.empty() && name.front() == ' ')
        name.erase(name.begin());
    return name;
}

// A text the field's editor can give, in either language.
inline std::string RandomFieldText(std::mt19937 &rng, Field field, BandLimits band)
{
    const FieldInfo &info = FieldInfoOf(field);
    const Lang lang = rng() % 4 == 0 ? Lang::Chinese : Lang::English;
    switch (info.kind) {
    case FieldKind::Frequency:
        return RandomFrequency(rng, band);
    case FieldKind::Tone: {
        const std::vector<std::string> &tones = ToneTexts();
        return tones[rng() % tones.size()];
    }
    case FieldKind::Name:
        return RandomName(rng);
    case FieldKind::List: {
        const std::vector<BiText> &entries = info.entries;
        return entries[rng() % entries.size()].pick(lang);
    }
    default:
        return {};
    }
}

inline std::string RandomId(std::mt19937 &rng, const SettingRow &row)
{
    const char *chars = row.high <= 4 ? "0123456789" : "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::size_t count = row.high <= 4 ? 10 : 36;
    std::string id;
    const int length = int(rng() % std::uint32_t(row.high + 1));
    for (int i = 0; i < length; ++i)
        id += chars[rng() % count];
    // A four-digit group ID lies between 0000 and 1999.
    if (row.high <= 4 && length == 4 && id[0] > '1')
        id[0] = '1';
    return id;
}

// An image as the dialogs and the grid can leave it: random values of every setting, then random
// channels within the band those settings gave, stored through the stores that check them.
inline std::vector<std::uint8_t> RandomImage(RadioModel model, std::mt19937 &rng)
{
    const ModelInfo &info = ModelInfoFor(model);
    std::vector<std::uint8_t> image = info.freshImage();
    for (const SettingRow &row : info.settings->rows) {
        const Lang lang = rng() % 4 == 0 ? Lang::Chinese : Lang::English;
        std::vector<std::string> texts = SettingTexts(row, lang);
        std::string text = texts.empty() ? std::string() : texts[rng() % texts.size()];
        if (row.kind == SettingKind::Id && rng() % 2)
            text = RandomId(rng, row);
        EXPECT_FALSE(StoreSetting(row, text, image)) << row.key << " " << text;
    }
    const GridModel &grid = *info.grid;
    const BandLimits band = ImageBand(grid, image);
    ChannelSheet sheet(grid);
    sheet.FromImage(image, Lang::English);
    const int used = int(rng() % 129);
    for (int k = 0; k < used; ++k) {
        const int ch = 1 + int(rng() % 128);
        for (int col = 1; col < grid.cols(); ++col) {
            const Field f = grid.field(col);
            std::string text = RandomFieldText(rng, f, band);
            // Now and then a channel that only receives or only transmits.
            if (FieldInfoOf(f).kind == FieldKind::Frequency && col == 2 && rng() % 8 == 0)
                text.clear();
            if (f != Field::RxFrequency && !RowInUse(sheet.table(), ch))
                continue;
            StoreSheetField(sheet, band, ch, f, text);
        }
        if (rng() % 10 == 0) // a channel cleared again
            StoreSheetField(sheet, band, ch, Field::TxFrequency, ""),
                StoreSheetField(sheet, band, ch, Field::RxFrequency, "");
    }
    const std::vector<std::uint8_t> stored = sheet.ToImage(image);
    for (int ch = 1; ch <= kChannelCount; ++ch)
        CopyChannelBytes(grid, stored, image, ch);
    return image;
}

} // namespace norvik::test
