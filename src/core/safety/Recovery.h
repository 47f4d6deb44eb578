// SPDX-License-Identifier: GPL-3.0-or-later
// Unsaved work kept for the next start: while a desktop program's document holds changes that
// are not in its file, the image as a save would write it is kept in a recovery file in the data
// folder (UserDataDirectory()/recovery, files/UserFolders.h), written atomically after each change;
// a save or a deliberate discard removes it. After a kill, a crash or a signal the file is still
// there and the next start offers to restore it.
//
//   offset 0              the image, exactly as a channel file holds it (so File > Open reads
//                         a recovery file as the channel file it is)
//   offset image size     "\nNORVIK-RECOVERY 1\n" then "path " and the document's file (UTF-8,
//                         empty for a new document) and "\n"
#pragma once

#include "radio/ModelProfile.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace norvik {

// The folder recovery files are kept in; empty when there is no data folder.
std::string RecoveryDirectory();

// The bytes of a recovery file for image, the document of documentPath.
std::string RecoveryFileBytes(std::span<const std::uint8_t> image, const std::string &documentPath);

struct RecoveredDocument
{
    std::vector<std::uint8_t> image;
    std::string documentPath; // empty for a document that had no file
};

// The document a recovery file of model holds; nullopt when bytes are not one (another model's,
// cut short, anything else).
std::optional<RecoveredDocument> ParseRecoveryFile(const std::string &bytes, RadioModel model);

} // namespace norvik
