// SPDX-License-Identifier: GPL-3.0-or-later
// Plans at full size: a plan with all 128 channels in use and every setting, for each model,
// exported, stored into an image that holds other values (every channel rewritten) and into the
// fresh image. Prints the median of the runs; the goal is well under a second for the store.
#include "model/ModelTable.h"
#include "plan/Plan.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace norvik;

namespace {

// 128 channels, each with its own frequencies, tones and name.
std::string FullPlan(RadioModel model)
{
    std::string text = "model: " + ModelInfoFor(model).name() + "\nformat: 1\nchannels:\n";
    static const char *const kTones[] = {"67.0", "88.5", "D023N", "123.0", "D754I", "OFF"};
    for (int ch = 1; ch <= 128; ++ch) {
        char line[256];
        const int khz = 12500 * ch; // 446.0125 MHz and up, on the 6.25 kHz step
        std::snprintf(line, sizeof line,
                      "  - {ch: %d, rx_frequency: \"%d.%05d\", tx_frequency: \"%d.%05d\", "
                      "rx_tone: \"%s\", tx_tone: \"%s\", width: \"%s\", name: \"CH%d\"}\n",
                      ch, 430 + khz / 100000, khz % 100000, 435 + khz / 100000, khz % 100000,
                      kTones[ch % 6], kTones[(ch + 1) % 6], ch % 2 ? "Wide" : "Narrow", ch);
        text += line;
    }
    return text;
}

double MedianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main()
{
    for (const RadioModel model : {RadioModel::Norvik, RadioModel::Nav}) {
        const ModelInfo &info = ModelInfoFor(model);
        const PlanResult made = ApplyPlan(FullPlan(model), nullptr, model);
        if (!made.ok) {
            std::fprintf(stderr, "the full plan was refused: %s\n",
                         PlanMessageLine("plan", made.errors.at(0), Lang::English).c_str());
            return 1;
        }
        const std::string plan = ExportPlan(model, made.image);
        // Another radio's memory as the base: every channel's values change.
        const std::vector<std::uint8_t> base =
            info.demoImage ? info.demoImage() : info.freshImage();
        bool ok = true;
        const double exportMs =
            MedianMs(21, [&] { ok = ok && ExportPlan(model, made.image) == plan; });
        const double intoMs = MedianMs(21, [&] { ok = ok && ApplyPlan(plan, &base, model).ok; });
        const double freshMs = MedianMs(21, [&] { ok = ok && ApplyPlan(plan, nullptr, model).ok; });
        std::printf("%s: plan of 128 channels, %zu bytes, %zu lines\n", info.name().c_str(),
                    plan.size(), std::size_t(std::count(plan.begin(), plan.end(), '\n')));
        std::printf("  export-plan            %8.2f ms\n", exportMs);
        std::printf("  apply-plan --into      %8.2f ms (goal: well under 1000 ms)\n", intoMs);
        std::printf("  apply-plan --new       %8.2f ms\n", freshMs);
        if (!ok)
            return 1;
    }
    return 0;
}
