#include "Cli.h"

namespace norvik::cli {

void AddFileCommands(CLI::App &, const Options &, CommandList &) {}

} // namespace norvik::cli
