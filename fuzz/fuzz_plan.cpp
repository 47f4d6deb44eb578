// SPDX-License-Identifier: GPL-3.0-or-later
// The plan reader on any bytes, for every model of the model table: a plan that is not taken
// leaves the image as it was and says why; one that is taken leaves an image whose plan, read
// again, is taken and changes nothing, and exports as the same text. The first byte chooses the
// image the plan goes into (fresh, demonstration, none) and whether unlisted channels are kept.
#include "model/ModelTable.h"
#include "plan/Plan.h"

#include <cstdlib>
#include <string>

using namespace norvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0 || size > kMaxPlanSize + 1)
        return 0;
    const std::uint8_t how = data[0];
    const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
    PlanOptions options;
    options.keepChannels = (how & 4) != 0;
    for (const ModelInfo *info : AllModels()) {
        const RadioModel model = info->model();
        std::vector<std::uint8_t> image =
            (how & 1) && info->demoImage ? info->demoImage() : info->freshImage();
        const bool none = (how & 2) != 0;
        const PlanResult result = ApplyPlan(text, none ? nullptr : &image, model, options);
        if (!result.ok) {
            if (result.errors.empty() || (!none && result.image != image))
                std::abort();
            for (const PlanMessage &m : result.errors)
                if (m.text.en.empty() || m.text.zh.empty())
                    std::abort();
            continue;
        }
        const std::string plan = ExportPlan(result.model, result.image);
        const PlanResult again = ApplyPlan(plan, &result.image, result.model);
        if (!again.ok || again.image != result.image || ExportPlan(result.model, again.image) != plan)
            std::abort();
    }
    return 0;
}
