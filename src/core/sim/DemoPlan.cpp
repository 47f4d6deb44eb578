// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/DemoPlan.h"

#include "model/ModelTable.h"

namespace norvik {

std::vector<std::uint8_t> DemoImage(RadioModel model)
{
    const ModelInfo &info = ModelInfoFor(model);
    // demoImage may be null and is tested; freshImage is called untested, so every model needs
    // one.
    return info.demoImage ? info.demoImage() : info.freshImage();
}

} // namespace norvik
