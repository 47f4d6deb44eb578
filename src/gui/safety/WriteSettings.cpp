// SPDX-License-Identifier: GPL-3.0-or-later
#include "safety/WriteSettings.h"

#include "document/AppGlobals.h"

#include <optional>

namespace {

// Keeps each choice in two places, the settings file and an optional value in memory, through one
// pair of helpers. Writing sets both; reading takes a "0" or "1" from the file first, then this
// run's value.
constexpr const char *kSection = "PROGRAMMING";

// Without a settings file (it could not be loaded) a choice still holds for this run.
std::optional<bool> g_verifyThisRun;
std::optional<bool> g_backupThisRun;

bool setting(const char *key, const std::optional<bool> &thisRun)
{
    const std::string value = g_IniFile.GetString(kSection, key);
    if (value == "0")
        return false;
    if (value == "1")
        return true;
    // Reached when the file gives neither "0" nor "1"; a choice not made in this run either counts
    // as on.
    return thisRun.value_or(true);
}

void setSetting(const char *key, bool on, std::optional<bool> &thisRun)
{
    thisRun = on;
    g_IniFile.SetString(kSection, key, on ? "1" : "0");
}

} // namespace

bool VerifyAfterWriting()
{
    return setting("VERIFY_AFTER_WRITE", g_verifyThisRun);
}

void SetVerifyAfterWriting(bool on)
{
    setSetting("VERIFY_AFTER_WRITE", on, g_verifyThisRun);
}

bool BackUpBeforeWriting()
{
    return setting("BACKUP_BEFORE_WRITE", g_backupThisRun);
}

void SetBackUpBeforeWriting(bool on)
{
    setSetting("BACKUP_BEFORE_WRITE", on, g_backupThisRun);
}
