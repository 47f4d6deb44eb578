// SPDX-License-Identifier: GPL-3.0-or-later
// A plan: the whole radio as one YAML text, to keep in version control and review as a diff. It
// names its model and format, then every radio-wide value of the model's settings table by key
// (the type bar's included), as the dialogs show it in English, then the channels in use, one flow
// mapping a line, keyed by the field table's keys ("ch", "rx_frequency", ..., "name"). Texts and
// frequencies are quoted, so a YAML reader never takes OFF for a boolean or 446.10 for a number.
//
// Reading a plan checks every value as its dialog or the grid checks what is typed into it (the
// band of the plan's own type bar included), Chinese texts too; any error refuses the whole plan.
// A setting the plan leaves out keeps the base's value; a channel it does not list is cleared
// (unless kept). Bytes no setting or field describes are not in the text and keep the base's.
#pragma once

#include "radio/ModelProfile.h" // RadioModel
#include "text/Language.h"      // BiString, Lang

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norvik {

// A plan's message: 1-based line and column of the YAML text (0 when it is about the whole
// file), the key it is about (may be empty) and the text in both languages.
struct PlanMessage
{
    int line = 0;
    int column = 0;
    std::string key;
    BiString text;
};

struct PlanOptions
{
    bool keepChannels = false; // a channel not listed is kept, not cleared
};

struct PlanResult
{
    bool ok = false;                 // no errors: image holds the plan
    RadioModel model{};              // the plan's model
    std::vector<std::uint8_t> image; // the base with the plan's values stored
    std::vector<PlanMessage> errors; // every error; none stored when there is one
    // What was taken but is worth saying (a read-only value that differs from the base's).
    std::vector<PlanMessage> warnings;
};

// The plan text (UTF-8, LF line ends) of an image of model.
std::string ExportPlan(RadioModel model, std::span<const std::uint8_t> image);
// Reads a plan and stores it over base (an image of baseModel) or, with base null, over the
// fresh image of the plan's own model. A plan of another model than baseModel is an error.
PlanResult ApplyPlan(std::string_view text, const std::vector<std::uint8_t> *base,
                     RadioModel baseModel, const PlanOptions &options = {});
// The model a plan text names, without checking the rest (nullopt when it names none).
std::optional<RadioModel> PlanModel(std::string_view text);
// "plan.yaml:14:3: squelch_level: 12 is not one of 0-10" (fileName as it is to be shown).
std::string PlanMessageLine(std::string_view fileName, const PlanMessage &message, Lang lang);
// A file name that names a plan: it ends in .yaml or .yml (any case).
bool IsPlanFileName(std::string_view fileName);

// The format version this program writes and reads.
inline constexpr int kPlanFormat = 1;
// The longest plan text read: a whole radio's plan is some 30 KB.
inline constexpr std::size_t kMaxPlanSize = 1024 * 1024;

} // namespace norvik
