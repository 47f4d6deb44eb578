// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped JSON Schema of plans is what the tables give, and exported plans of both models
// (demonstration, fresh, random) pass it in a real validator (python3-jsonschema), read as an
// editor's YAML language server reads them; a plan with a wrong value does not.
#include "plan/Plan.h"
#include "plan/PlanSchema.h"

#include "RandomImages.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

using namespace norvik;
using namespace norvik::test;

namespace {

namespace fs = std::filesystem;

// Opened as binary so that line ends are compared as they stand on every platform. A file that
// cannot be opened gives an empty text, so a missing schema counts as a different one rather than
// raising an error of its own.
std::string ReadText(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The quote and the backslash are escaped, so A"B becomes "A\"B"; other bytes, UTF-8 among them,
// go through as they are. The text must hold no control characters, which JSON does not allow raw
// inside a string.
std::string JsonString(const std::string &text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// The node as JSON, typed as YAML 1.2's core schema types it: a quoted scalar is a string, a
// plain one a number, boolean or null where it looks like one.
std::string ToJson(const YAML::Node &node)
{
    switch (node.Type()) {
    case YAML::NodeType::Map: {
        std::string out = "{";
        for (auto it = node.begin(); it != node.end(); ++it)
            out += std::string(out.size() > 1 ? ", " : "") + JsonString(it->first.Scalar()) +
                   ": " + ToJson(it->second);
        return out + "}";
    }
    case YAML::NodeType::Sequence: {
        std::string out = "[";
        for (const YAML::Node &item : node)
            out += std::string(out.size() > 1 ? ", " : "") + ToJson(item);
        return out + "]";
    }
    case YAML::NodeType::Scalar: {
        const std::string &text = node.Scalar();
        // yaml-cpp tags a plain scalar "?" and a quoted one "!", so a quoted "12" skips the tests
        // below and stays a string while a plain 12 becomes a number.
        if (node.Tag() == "?") {
            if (std::regex_match(text, std::regex("[-+]?[0-9]+")))
                return text;
            // The second alternative needs no decimal point, so a plain 1E3 is a number here as
            // well. The match must cover the whole text: 12#4 stays a string.
            if (std::regex_match(text, std::regex("[-+]?([0-9]*\\.[0-9]+|[0-9]+\\.?)([eE][-+]?[0-9]+)?")))
                return text;
            if (text == "true" || text == "false")
                return text;
            if (text == "null" || text == "~" || text.empty())
                return "null";
        }
        return JsonString(text);
    }
    // A key with nothing after it comes here as a null node.
    default:
        return "null";
    }
}

} // namespace

TEST(PlanSchema, TheShippedFileIsWhatTheTablesGive)
{
    const fs::path shipped = fs::path(NORVIK_SOURCE_DIR) / "resources" / kPlanSchemaFileName;
    const std::string schema = PlanJsonSchema();
    if (ReadText(shipped) != schema) {
        // The new text goes to the build tree and not over the shipped file, so a second run fails
        // as well until somebody copies it.
        const fs::path made = fs::path(NORVIK_BINARY_DIR) / kPlanSchemaFileName;
        std::ofstream(made, std::ios::binary) << schema;
        FAIL() << shipped << " is not what the tables give: the tables changed. Copy " << made
               << " over it (it was just written) and commit it.";
    }
}

TEST(PlanSchema, ExportedPlansOfBothModelsPassAValidator)
{
#ifdef _WIN32
    GTEST_SKIP() << "the validator runs on the build machine";
#else
    if (std::system("python3 -c 'import jsonschema' 2>/dev/null") != 0)
        GTEST_SKIP() << "NO python3-jsonschema (scripts/setup installs it): NOT VALIDATED";
    // The process id keeps test runs going on at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("norvik-plan-schema-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the script reads it. The other files here rely on the same.
    std::ofstream(dir / "schema.json", std::ios::binary) << PlanJsonSchema();
    std::vector<std::string> plans;
    for (const RadioModel model : {RadioModel::Norvik, RadioModel::Nav}) {
        plans.push_back(ExportPlan(model, DemoOf(model)));
        plans.push_back(ExportPlan(model, FreshImageFor(model)));
        // A fixed seed for each model gives the same plans on every run. With 22 plans a model,
        // "good plan 24" in the script's output is nav's third one, its first random image.
        std::mt19937 rng(40 + unsigned(model));
        for (int i = 0; i < 20; ++i)
            plans.push_back(ExportPlan(model, RandomImage(model, rng)));
    }
    // All plans go into one array, so Python starts once and names a failing plan by its index
    // from 0.
    std::string good = "[";
    for (const std::string &plan : plans)
        good += std::string(good.size() > 1 ? ",\n" : "") + ToJson(YAML::Load(plan));
    std::ofstream(dir / "good.json", std::ios::binary) << good << "]";
    // Wrong values a reader refuses: out of the list, not a frequency, an unknown key, a
    // number where a text is needed.
    const std::string bad[] = {
        "model: norvik\nformat: 1\nsettings:\n  squelch_level: 12\n",
        "model: norvik\nformat: 1\nchannels:\n  - {ch: 1, rx_frequency: \"abc\"}\n",
        "model: nav\nformat: 1\nsettings:\n  squelch_levle: 3\n",
        "model: nav\nformat: 1\nchannels:\n  - {ch: 1, scram: \"1\"}\n",
        "model: norvik\nformat: 1\nfirmware_version: 1\n",
        "model: norvik\nformat: 1\nsettings:\n  beep: true\n",
    };
    std::string badJson = "[";
    for (const std::string &plan : bad)
        badJson += std::string(badJson.size() > 1 ? ",\n" : "") + ToJson(YAML::Load(plan));
    std::ofstream(dir / "bad.json", std::ios::binary) << badJson << "]";
    // The schema itself is checked first; an invalid one raises an exception, which also ends
    // Python with a status other than 0. After that the first good plan refused or bad plan
    // accepted ends the run with status 1.
    const std::string script =
        "import json, sys, jsonschema\n"
        "schema = json.load(open(sys.argv[1]))\n"
        "jsonschema.Draft7Validator.check_schema(schema)\n"
        "v = jsonschema.Draft7Validator(schema)\n"
        "for i, plan in enumerate(json.load(open(sys.argv[2]))):\n"
        "    for e in v.iter_errors(plan):\n"
        "        print('good plan', i, 'refused:', e.message[:300]); sys.exit(1)\n"
        "for i, plan in enumerate(json.load(open(sys.argv[3]))):\n"
        "    if v.is_valid(plan):\n"
        "        print('bad plan', i, 'passed'); sys.exit(1)\n";
    std::ofstream(dir / "check.py", std::ios::binary) << script;
    const std::string command = "python3 " + (dir / "check.py").string() + " " +
                                (dir / "schema.json").string() + " " + (dir / "good.json").string() +
                                " " + (dir / "bad.json").string() + " >" +
                                (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    // The script's output is read here, so the directory must still exist. EXPECT and not ASSERT
    // lets a failing run go on to remove it.
    EXPECT_EQ(status, 0) << ReadText(dir / "out.txt");
    fs::remove_all(dir);
#endif
}
