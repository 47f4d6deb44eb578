// SPDX-License-Identifier: GPL-3.0-or-later
// dump's format both ways, and what apply does with a table, apart from the command line and the
// files: norvik-cli's dump and apply run on it, and so does the fuzzer of the table reader.
#pragma once

#include "grid/ChannelTable.h"
#include "model/ModelTable.h"
#include "text/Language.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace norvik::cli {

// A table as dump writes it is about 10 KB; anything far larger is not one.
inline constexpr std::size_t kMaxTableBytes = 1u << 20;

// The channel grid as dump prints it: the header row, then channels 1-128, one line each of
// tab-separated fields.
std::string TableText(const ChannelTable &table);

// Stores the table as saving from the grid does: a model with a type bar (norvik) also stores
// it as the image shows it.
void StoreTable(const ChannelTable &table, RadioModel model, std::vector<std::uint8_t> &image);

// What apply made of a table: not read, with the error of the table as a whole (its charset,
// its lines); or read, with one message per refused cell; or applied: the image holds it.
struct AppliedTable
{
    bool read = false;
    std::string error;
    std::vector<std::string> refusals;
    bool applied() const { return read && refusals.empty(); }
};

// apply: the channels of image (of model) replaced by the table in bytes, every changed cell
// checked as typing it into the grid does. The table is named path in the messages about its
// lines and shown in those about its charset; encoding is --encoding's charset (empty: found
// out). A table that is not taken leaves image as it was.
AppliedTable ApplyTable(const std::string &bytes, const std::string &path, const std::string &shown,
                        const std::string &encoding, RadioModel model,
                        std::vector<std::uint8_t> &image, Lang lang);

} // namespace norvik::cli
