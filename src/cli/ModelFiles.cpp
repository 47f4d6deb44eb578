// SPDX-License-Identifier: GPL-3.0-or-later
// Channel files of the two radios differ only in size, so the size names the model: a command
// that reads a file works on the radio the file belongs to, and --model, when given, is a check.
#include "Cli.h"
#include "model/ModelTable.h"
#include "plan/Plan.h"
#include "text/Fill.h"
#include "text/Quoted.h"

#include <filesystem>

namespace norvik::cli {

namespace {

// Turns a path from the command line into a ChannelFile, a radio model with its image, and words
// the errors when that fails. ReadChannelFile does the work: a plan goes through ReadPlanText and
// ImageFromPlan, while a channel file or standard input is sized first, and a size that fits a
// model settles the model and the length of the image. LoadChannelFile and LoadIntoFile wrap it
// for commands, print the error and return an exit status. LoadIntoFile is for a file that is to
// be changed, so it takes no plan and asks for the exact size.
constexpr BiText kStandardInput{"standard input", "标准输入"};
constexpr BiText kModelOption{
    "%1 holds %2 bytes: it is a %3 channel file (%4), not one of --model %5; leave --model out "
    "or give --model %6",
    "%1 有 %2 字节：这是 %3 的频道文件（%4），不是 --model %5 的文件；请去掉 --model，或给出 "
    "--model %6"};
constexpr BiText kModelOtherFile{
    "%1 holds %2 bytes: it is a %3 channel file (%4), but %5 is a %6 channel file (%7); give "
    "files of one radio model",
    "%1 有 %2 字节：这是 %3 的频道文件（%4），而 %5 是 %6 的频道文件（%7）；请给出同一机型的文件"};
// Starts with a semicolon because LoadIntoFile appends it to an error that is already worded.
constexpr BiText kMakeOne{"; make one with norvik-cli new -o %1 (norvik-cli --model nav new -o %1 "
                          "for norvik-nav)",
                          "；可用 norvik-cli new -o %1 新建一个（norvik-nav 的文件用 norvik-cli "
                          "--model nav new -o %1）"};
constexpr BiText kStdinTooLarge{"standard input holds more than a channel file",
                                "标准输入的内容超过一个频道文件的大小"};

constexpr BiText kPlanNotTaken{"%1 is not taken and nothing was done (%2):",
                               "未采用 %1，未做任何操作（%2）："};
constexpr BiText kErrorCount{"1 error", "1 个错误"};
constexpr BiText kErrorsCount{"%1 errors", "%1 个错误"};
constexpr BiText kPlanInto{"%1 is a plan; a file to change is a channel file (%2): store the plan "
                           "into one with norvik-cli apply-plan %1 --into FILE",
                           "%1 是计划；要修改的文件须是频道文件（%2）：请用 norvik-cli apply-plan "
                           "%1 --into 文件 把计划存入频道文件"};

} // namespace

std::string ChannelExtensions()
{
    std::string all;
    for (const ModelInfo *info : AllModels())
        all += (all.empty() ? "" : ", ") + info->extension;
    return all;
}

// Each line ends with a newline, the last one too, and an empty list gives an empty string.
// PlanNotTakenText counts on that last newline.
std::string PlanErrorLines(const std::string &path, const std::vector<PlanMessage> &messages,
                           Lang lang)
{
    const std::string shown = ShownPath(path, lang);
    std::string lines;
    for (const PlanMessage &m : messages)
        lines += PlanMessageLine(shown, m, lang) + '\n';
    return lines;
}

// Needs at least one error, because pop_back must not be called on an empty string. Two errors
// give a header with "2 errors" and then two lines.
std::string PlanNotTakenText(const std::string &path, const std::vector<PlanMessage> &errors,
                             Lang lang)
{
    const std::string count = errors.size() == 1
                                  ? std::string(kErrorCount.pick(lang))
                                  : Fill(kErrorsCount.pick(lang), std::to_string(errors.size()));
    std::string lines = PlanErrorLines(path, errors, lang);
    lines.pop_back(); // PrintError ends the message
    return Fill(kPlanNotTaken.pick(lang), ShownPath(path, lang), count) + '\n' + lines;
}

void PrintPlanWarnings(const std::string &path, const std::vector<PlanMessage> &warnings, Lang lang)
{
    for (const PlanMessage &m : warnings)
        PrintError(PlanMessageLine(ShownPath(path, lang), m, lang));
}

bool ReadPlanText(const std::string &path, std::string &text, std::string &error, Lang lang)
{
    if (path == kStandardStream)
        return ReadStandardInput(text, kMaxPlanSize, error, lang);
    if (const auto failure = ReadWholeFile(path, text, kMaxPlanSize)) {
        error = FileReadErrorText(*failure, lang);
        return false;
    }
    return true;
}

bool ImageFromPlan(const std::string &path, const std::string &text, const ModelWanted &wanted,
                   ChannelFile &file, std::string &error, Lang lang)
{
    // With no model wanted, ApplyPlan gets a null base and DefaultModel(), and the model stored in
    // file is the one in its result.
    std::vector<std::uint8_t> base;
    if (wanted.model)
        base = FreshImageFor(*wanted.model);
    const PlanResult plan =
        ApplyPlan(text, wanted.model ? &base : nullptr, wanted.model.value_or(DefaultModel()));
    // Warnings are printed before the outcome is checked, so a refused plan shows them as well.
    // file is set only once the plan is ok.
    PrintPlanWarnings(path, plan.warnings, lang);
    if (!plan.ok) {
        error = PlanNotTakenText(path, plan.errors, lang);
        return false;
    }
    file.model = plan.model;
    file.image = plan.image;
    return true;
}

std::string ShownPath(const std::string &path, Lang lang)
{
    return path == kStandardStream ? std::string(kStandardInput.pick(lang)) : EscapedText(path);
}

bool ReadChannelFile(const std::string &path, const ModelWanted &wanted, ChannelFile &file,
                     std::string &error, Lang lang, ReadLength length)
{
    std::string bytes;
    std::optional<std::uint64_t> size;
    // A plan stands for the image it makes of its model's fresh image, where a file is only read.
    if (IsPlanFileName(path)) {
        if (length == ReadLength::Exactly) {
            error = Fill(kPlanInto.pick(lang), EscapedText(path), ChannelExtensions());
            return false;
        }
        std::string text;
        return ReadPlanText(path, text, error, lang) &&
               ImageFromPlan(path, text, wanted, file, error, lang);
    }
    if (path == kStandardStream) {
        // A little more than the larger image, so that a longer input is seen to be longer.
        constexpr std::size_t kMaxBytes = 1u << 16;
        // A false return covers both a failed read and too much input. Only when more than 65536
        // bytes arrived is the message replaced; otherwise the one from ReadStandardInput stands.
        if (!ReadStandardInput(bytes, kMaxBytes, error, lang)) {
            if (bytes.size() > kMaxBytes)
                error = kStdinTooLarge.pick(lang);
            return false;
        }
        size = bytes.size();
        // On standard input a plan is told by its text: no image's size, and a model named.
        if (length == ReadLength::AtLeast && !ModelOfImageSize(*size) &&
            PlanModel(bytes).has_value())
            return ImageFromPlan(path, bytes, wanted, file, error, lang);
    } else {
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec))
            size = std::filesystem::file_size(path, ec);
        // file_size returns a value even when it fails, so size has to be cleared, or that value
        // would be looked up as an image size.
        if (ec)
            size.reset(); // the read that follows reports it
    }
    const std::optional<RadioModel> sized = size ? ModelOfImageSize(*size) : std::nullopt;
    // Refused only when both models are known and differ. A size that fits no model gets past here
    // and is left to the length checks below.
    if (sized && wanted.model && *sized != *wanted.model) {
        // What the messages call a model's files: the program that edits them and their
        // extension.
        const ModelInfo &is = ModelInfoFor(*sized);
        const ModelInfo &other = ModelInfoFor(*wanted.model);
        const std::string shown = ShownPath(path, lang);
        // An empty wanted.file means that the model came from --model. Otherwise it names the file
        // the model was taken from, and the message compares the two files.
        if (wanted.file.empty())
            error = Fill(kModelOption.pick(lang),
                         {shown, std::to_string(*size), is.program, is.extension,
                          ProfileFor(*wanted.model).name, ProfileFor(*sized).name});
        else
            error = Fill(kModelOtherFile.pick(lang),
                         {shown, std::to_string(*size), is.program, is.extension,
                          ShownPath(wanted.file, lang), other.program, other.extension});
        return false;
    }
    // The size decides first, then the wanted model, then the default. The image gets its length
    // here because the checks below compare the input with it.
    file.model = sized ? *sized : wanted.model.value_or(DefaultModel());
    file.image.assign(ProfileFor(file.model).imageSize, 0);
    if (path != kStandardStream)
        return ReadImageFile(path, file.image, error, length, lang);
    const std::string shown = ShownPath(path, lang);
    // Input that is too short is refused in either mode, but input that is too long only for
    // Exactly. With AtLeast, extra bytes at the end are dropped by copy_n, which takes just the
    // image's length.
    if (bytes.size() < file.image.size() ||
        (length == ReadLength::Exactly && bytes.size() != file.image.size())) {
        const FileProblem problem =
            bytes.size() < file.image.size() ? FileProblem::TooShort : FileProblem::WrongSize;
        error = FileReadErrorText(
            FileError{problem, shown, {}, bytes.size(), file.image.size(), false}, lang);
        return false;
    }
    std::copy_n(bytes.begin(), file.image.size(), file.image.begin());
    return true;
}

// Leaves model empty without --model, so that ReadChannelFile can tell a model asked for from the
// default.
ModelWanted WantedModel(const Options &options)
{
    ModelWanted wanted;
    if (options.modelGiven())
        wanted.model = options.radioModel();
    return wanted;
}

int LoadChannelFile(const Options &options, const std::string &path, ChannelFile &file,
                    ReadLength length)
{
    std::string error;
    if (ReadChannelFile(path, WantedModel(options), file, error, options.language(), length))
        return kExitOk;
    PrintError(error);
    return kExitFile;
}

int LoadIntoFile(const Options &options, const std::string &path, ChannelFile &file)
{
    std::string error;
    if (ReadChannelFile(path, WantedModel(options), file, error, options.language(),
                        ReadLength::Exactly))
        return kExitOk;
    std::error_code ec;
    // symlink_status does not follow links, so a link to a missing target counts as present and
    // gets no advice to make a new file.
    if (path != kStandardStream && !path.empty() &&
        !std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        error += Fill(kMakeOne.pick(options.language()), EscapedText(path));
    PrintError(error);
    return kExitFile;
}

} // namespace norvik::cli
