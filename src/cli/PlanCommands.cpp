// SPDX-License-Identifier: GPL-3.0-or-later
// norvik-cli export-plan and apply-plan: the whole radio as a YAML plan (plan/Plan.h) and back.
// A plan that is refused leaves the file it was to go into as it was, and names every error on a
// line of its own by its line and column, as a compiler does, so that an editor can jump to it.
#include "Cli.h"

#include "plan/Plan.h"
#include "text/Fill.h"
#include "text/Quoted.h"

#include <filesystem>
#include <iostream>
#include <memory>

namespace norvik::cli {

namespace {

// Registers two commands that carry a whole radio between a channel file and a YAML plan.
// export-plan loads the file and writes the text from ExportPlan; apply-plan settles a base image,
// reads the plan, applies it in memory and writes the result last. A failure on the way returns
// before that write. CLI11 fills the argument variables while parsing, and the functions put into
// the command list read them when they run.
constexpr BiText kBothStandard{"the plan and --into cannot both be - (standard input)",
                               "计划和 --into 不能都是 -（标准输入）"};
constexpr BiText kIntoPlan{"--into %1: that is a plan's name; --into takes the channel file to "
                           "store the plan into (%2)",
                           "--into %1：这是计划的文件名；--into 应为存入计划的频道文件（%2）"};

int FileError(const std::string &message)
{
    PrintError(message);
    return kExitFile;
}

struct ApplyArgs
{
    std::string plan;
    // Read as the base and then written over; with fresh set it is only written.
    std::string into;
    bool fresh = false;
    bool keepChannels = false;
};

int RunApplyPlan(const Options &options, const ApplyArgs &args)
{
    const Lang lang = options.language();
    // Standard input can be read only once. With --new nothing is read from --into, so this check
    // does not apply.
    if (args.plan == kStandardStream && args.into == kStandardStream && !args.fresh)
        return FileError(kBothStandard.pick(lang));
    // Checked with --new as well, where image bytes would otherwise be written under a plan's
    // name.
    if (IsPlanFileName(args.into))
        return FileError(Fill(kIntoPlan.pick(lang), EscapedText(args.into), ChannelExtensions()));
    // The base first: a missing or wrong file is told before the plan is read.
    ChannelFile base;
    // Stays false for --new without --model: the plan has not been read yet, so no fresh image can
    // be chosen here, and ApplyPlan gets a null base with DefaultModel().
    bool haveBase = false;
    if (!args.fresh) {
        if (int rc = LoadIntoFile(options, args.into, base))
            return rc;
        haveBase = true;
    } else if (options.modelGiven()) {
        base.model = options.radioModel();
        base.image = FreshImageFor(base.model);
        haveBase = true;
    } else if (args.into != kStandardStream) {
        // With no base to load, a bad output path would otherwise show only after the plan had
        // been read and applied.
        std::string error;
        if (!CheckOutputPath(args.into, error, lang))
            return FileError(error);
    }
    std::string text;
    std::string error;
    if (!ReadPlanText(args.plan, text, error, lang))
        return FileError(error);
    PlanOptions planOptions;
    planOptions.keepChannels = args.keepChannels;
    const PlanResult result = ApplyPlan(text, haveBase ? &base.image : nullptr,
                                        haveBase ? base.model : DefaultModel(), planOptions);
    // Printed before the result is checked, so that warnings come out for a refused plan too.
    PrintPlanWarnings(args.plan, result.warnings, lang);
    if (!result.ok)
        return FileError(PlanNotTakenText(args.plan, result.errors, lang));
    if (!WriteFileAtomically(args.into, result.image.data(), result.image.size(), error, lang))
        return FileError(error);
    return kExitOk;
}

} // namespace

void AddPlanCommands(CLI::App &app, const Options &options, CommandList &commands)
{
    // Static because CLI11 keeps references to them and writes them during parsing, after this
    // function has returned.
    static std::string exportFile, exportOut;
    CLI::App *cmdExport = app.add_subcommand(
        "export-plan", "write the whole radio of a file as a YAML plan: model, type bar, every "
                       "radio-wide value and the channels in use, one line each");
    cmdExport->add_option("file", exportFile, "the channel file (- for standard input)")
        ->required();
    cmdExport->add_option("-o,--output", exportOut, "the plan to write (- for standard output)")
        ->required()
        ->check(NonEmptyName(kChannelFileNeeded));
    commands.push_back({cmdExport, [&options] {
                            const Lang lang = options.language();
                            ChannelFile file;
                            if (int rc = LoadChannelFile(options, exportFile, file))
                                return rc;
                            // UTF-8 whatever the locale: a plan is a file of its own format.
                            const std::string text = ExportPlan(file.model, file.image);
                            if (exportOut == kStandardStream)
                                return WriteStandardOutput(text, lang);
                            std::string error;
                            if (!WriteFileAtomically(
                                    exportOut, reinterpret_cast<const std::uint8_t *>(text.data()),
                                    text.size(), error, lang))
                                return FileError(error);
                            // The cast is there because a lambda with no declared return type
                            // needs the same type from each return, here int.
                            return int(kExitOk);
                        }});

    // CLI11 holds references into this object, and the command's function holds a copy of the
    // pointer, which keeps the object alive after this function returns. options is captured by
    // reference and has to outlive the commands.
    auto applyArgs = std::make_shared<ApplyArgs>();
    CLI::App *cmdApply = app.add_subcommand(
        "apply-plan", "store a YAML plan into a channel file, every value checked as its dialog "
                      "or the grid checks it; any error refuses the whole plan (exit 2)");
    cmdApply->add_option("plan", applyArgs->plan, "the plan (- for standard input)")->required();
    cmdApply
        ->add_option("--into", applyArgs->into,
                     "the channel file to change (the base: bytes the plan does not describe are "
                     "kept); with --new the file to write")
        ->required()
        ->check(NonEmptyName(kChannelFileNeeded));
    cmdApply->add_flag("--new", applyArgs->fresh,
                       "start from the fresh image of the plan's model instead of the file");
    cmdApply->add_flag("--keep-channels", applyArgs->keepChannels,
                       "keep the channels the plan does not list (default: they are cleared)");
    commands.push_back(
        {cmdApply, [&options, applyArgs] { return RunApplyPlan(options, *applyArgs); }});
}

} // namespace norvik::cli
