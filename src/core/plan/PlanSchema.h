// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON Schema of plans (Plan.h), made from the model, settings and field tables, so that an
// editor with a YAML language server checks a plan as it is typed. It is shipped as
// norvik-plan.schema.json; a test holds the shipped file to what the tables give.
#pragma once

#include <string>

namespace norvik {

// The schema (JSON Schema draft-07) of a plan of any model: one branch per model, each with its
// settings' keys and values and its channels' fields. What it accepts, the plan reader takes (it
// also takes a few spellings more: letter case, a tone without ".0").
std::string PlanJsonSchema();

// The file name the schema is shipped under.
inline constexpr const char *kPlanSchemaFileName = "norvik-plan.schema.json";

} // namespace norvik
