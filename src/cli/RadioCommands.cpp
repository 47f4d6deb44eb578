#include "Cli.h"

namespace norvik::cli {

// Radio commands (read, write, ports) are registered here.
void AddRadioCommands(CLI::App &, const Options &, CommandList &) {}

} // namespace norvik::cli
