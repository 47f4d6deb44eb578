// SPDX-License-Identifier: GPL-3.0-or-later
// Changing and writing the settings file: change tracking, removal, file format, backup copies,
// saving on destruction and the atomic replacement of the file.
#include "TempDir.h"
#include "settings/IniFile.h"

#include <filesystem>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace norvik {
namespace {

namespace fs = std::filesystem;
using test::TempDirTest;

// Already in the form Save writes, without comments or extra blanks, so a saved text differs from
// it just by the change under test.
constexpr const char *kLanguageFile = "[MAIN]\nLANGUAGE=English\n";

// One SetString call on kLanguageFile, with what it returns, whether it marks a change and what
// the file holds after saving.
struct SetCase
{
    const char *name;
    bool noCase;
    const char *section;
    const char *key;
    const char *value;
    // The return value of SetString. It is true for a value that was already there too, so it does
    // not tell whether anything changed; dirty does.
    bool stored;
    bool dirty;
    const char *savedText; // nullptr: the file stays as it was
};

// Has to stay in the namespace of SetCase for GoogleTest to find it; it keeps failure reports down
// to the row name.
void PrintTo(const SetCase &c, std::ostream *os)
{
    *os << c.name;
}

// A key found under another case keeps its spelling from the file: setting "language" to Chinese
// writes "LANGUAGE=Chinese". With case on, the same call shape adds a second key or section. Pairs
// for the empty section go to the front, because after a header they would belong to that section.
// Line breaks are refused since they would be read back as further lines: "English\n[X]" would
// open a section X.
const SetCase kSetCases[] = {
    {"SameValueIsNoChange", true, "MAIN", "LANGUAGE", "English", true, false, nullptr},
    {"SameValueUnderOtherNameCaseIsNoChange", true, "main", "language", "English", true, false,
     nullptr},
    {"ValueCaseChangeIsAChange", true, "MAIN", "LANGUAGE", "english", true, true,
     "[MAIN]\nLANGUAGE=english\n"},
    {"OtherNameCaseReplacesTheExistingKey", true, "main", "language", "Chinese", true, true,
     "[MAIN]\nLANGUAGE=Chinese\n"},
    {"NewKeyIsAppended", true, "MAIN", "LANGUAGE_FORCE", "1", true, true,
     "[MAIN]\nLANGUAGE=English\nLANGUAGE_FORCE=1\n"},
    {"NewSectionIsAppended", true, "OTHER", "k", "v", true, true,
     "[MAIN]\nLANGUAGE=English\n[OTHER]\nk=v\n"},
    {"TopSectionGoesFirst", true, "", "k", "v", true, true, "k=v\n[MAIN]\nLANGUAGE=English\n"},
    {"EmptyValueIsStored", true, "MAIN", "LANGUAGE", "", true, true, "[MAIN]\nLANGUAGE=\n"},
    {"SectionCaseCountsWithCase", false, "main", "LANGUAGE", "English", true, true,
     "[MAIN]\nLANGUAGE=English\n[main]\nLANGUAGE=English\n"},
    {"KeyCaseCountsWithCase", false, "MAIN", "language", "English", true, true,
     "[MAIN]\nLANGUAGE=English\nlanguage=English\n"},
    {"LineBreakInValueRefused", true, "MAIN", "LANGUAGE", "English\n[X]", false, false, nullptr},
    {"CarriageReturnInKeyRefused", true, "MAIN", "A\rB", "1", false, false, nullptr},
    {"LineBreakInSectionRefused", true, "A\nB", "k", "1", false, false, nullptr},
};

class IniSetString : public TempDirTest, public ::testing::WithParamInterface<SetCase>
{
};

// Follows one change through its stages: the return value, the change flag, the value read back
// from memory and the text on disk.
TEST_P(IniSetString, TracksChangesAndSaves)
{
    const SetCase &c = GetParam();
    writeFile("settings.ini", kLanguageFile);
    CIniFile ini;
    ASSERT_TRUE(ini.Load(path("settings.ini"), false, true, c.noCase, false));
    EXPECT_EQ(ini.SetString(c.section, c.key, c.value), c.stored);
    EXPECT_EQ(ini.IsDirty(), c.dirty);
    // Skipped for refused rows, where the value was never taken over.
    if (c.stored) {
        EXPECT_EQ(ini.GetString(c.section, c.key, "<missing>"), c.value);
    }
    // Save returns the path of the backup copy, not a success flag. No copy is asked for, so the
    // empty string is expected whether or not anything was written.
    EXPECT_EQ(ini.Save(false), "");
    EXPECT_EQ(readFile("settings.ini"), c.savedText ? c.savedText : kLanguageFile);
    // A successful save clears the flag, and a row without a change never set it.
    EXPECT_FALSE(ini.IsDirty());
}

INSTANTIATE_TEST_SUITE_P(Cases, IniSetString, ::testing::ValuesIn(kSetCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Holds the duplicates that make removal tricky: k twice in [A], and [a], which is the same
// section name when case is ignored. The pair t=0 in front belongs to the section without a
// header.
constexpr const char *kRemoveFile = "t=0\n[A]\nk=1\nk=2\n[B]\nj=3\n[a]\nk=9\n";

// One removal on kRemoveFile. The key is nullptr in rows that remove a section, where it is not
// used.
struct RemoveCase
{
    const char *name;
    bool section; // RemoveSection, else RemoveKey
    const char *sectionName;
    const char *key;
    // Both the expected return value and the expected change flag, as a removal that finds nothing
    // must not count as a change.
    bool found;
    const char *savedText;
};

void PrintTo(const RemoveCase &c, std::ostream *os)
{
    *os << c.name;
}

// Removal hits the same entry a lookup would find. For section "a" and key "K" that is k=2: the
// first section of the name is [A], and the last k in it wins. So k=1 stays, and so does k=9 in
// [a]. Removing the empty section takes just its pairs, as it has no header to lose.
const RemoveCase kRemoveCases[] = {
    {"KeyLastOccurrence", false, "A", "k", true, "t=0\n[A]\nk=1\n[B]\nj=3\n[a]\nk=9\n"},
    {"KeyInFirstSectionOfName", false, "a", "K", true, "t=0\n[A]\nk=1\n[B]\nj=3\n[a]\nk=9\n"},
    {"KeyOfTopSection", false, "", "t", true, "[A]\nk=1\nk=2\n[B]\nj=3\n[a]\nk=9\n"},
    {"MissingKey", false, "A", "nothing", false, kRemoveFile},
    {"KeyOfMissingSection", false, "C", "k", false, kRemoveFile},
    {"SectionFirstOfName", true, "a", nullptr, true, "t=0\n[B]\nj=3\n[a]\nk=9\n"},
    {"SectionInTheMiddle", true, "B", nullptr, true, "t=0\n[A]\nk=1\nk=2\n[a]\nk=9\n"},
    {"TopSectionOnlyLosesItsPairs", true, "", nullptr, true, "[A]\nk=1\nk=2\n[B]\nj=3\n[a]\nk=9\n"},
    {"MissingSection", true, "C", nullptr, false, kRemoveFile},
};

class IniRemove : public TempDirTest, public ::testing::WithParamInterface<RemoveCase>
{
};

// Case is ignored for all rows, so the names in the table need not match the spelling in the file.
TEST_P(IniRemove, RemovesAndMarksDirtyOnlyWhenFound)
{
    const RemoveCase &c = GetParam();
    writeFile("settings.ini", kRemoveFile);
    CIniFile ini;
    ASSERT_TRUE(ini.Load(path("settings.ini"), false, true, true, false));
    const bool found =
        c.section ? ini.RemoveSection(c.sectionName) : ini.RemoveKey(c.sectionName, c.key);
    EXPECT_EQ(found, c.found);
    // The file text alone could not show a needless write here: kRemoveFile is already in the form
    // Save writes, so rewriting it would give the same text.
    EXPECT_EQ(ini.IsDirty(), c.found);
    ini.Save(false);
    EXPECT_EQ(readFile("settings.ini"), c.savedText);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniRemove, ::testing::ValuesIn(kRemoveCases),
                         [](const auto &info) { return std::string(info.param.name); });

using IniSave = TempDirTest;

// Each removal takes away one entry, and lookups then see the one it was hiding. The value of k
// goes from 2 to 1 when the last pair is removed, to 9 when [A] is gone and [a] becomes the first
// of the name, and to the default when that is gone too.
TEST_F(IniSave, RemovedKeyRevealsTheEarlierOccurrenceAndRemovedSectionTheLaterOne)
{
    writeFile("settings.ini", kRemoveFile);
    CIniFile ini;
    ASSERT_TRUE(ini.Load(path("settings.ini"), false, true, true, false));
    ASSERT_TRUE(ini.RemoveKey("A", "k"));
    EXPECT_EQ(ini.GetString("A", "k", "d"), "1");
    ASSERT_TRUE(ini.RemoveSection("A"));
    EXPECT_EQ(ini.GetString("A", "k", "d"), "9");
    // Guards the neighbour: taking out a section ahead of [B] must not mix up where B is found.
    EXPECT_EQ(ini.GetString("B", "j", "d"), "3");
    ASSERT_TRUE(ini.RemoveSection("A"));
    EXPECT_EQ(ini.GetString("A", "k", "d"), "d");
    EXPECT_FALSE(ini.RemoveSection("A"));
}

// A save writes the file anew from what was loaded, so comment lines, blank lines, CRLF line ends
// and the blanks around "=" are lost.
TEST_F(IniSave, WritesOnlySectionsAndPairs)
{
    writeFile("settings.ini", "; settings\r\n"
                              "top = 1\r\n"
                              "\r\n"
                              "[A]   \r\n"
                              "  x  =  1 // note\r\n"
                              "// old=2\r\n"
                              "flag\r\n"
                              "\r\n"
                              "[ B ]\r\n"
                              "y=2\r\n");
    CIniFile ini;
    ASSERT_TRUE(ini.Load(path("settings.ini"), false, true, true, false));
    // The blanks inside the brackets are part of the section name, so "B" would have added a new
    // section.
    ASSERT_TRUE(ini.SetString(" B ", "z", "3"));
    EXPECT_EQ(ini.Save(false), "");
    // The text after "//" on a value line is stored with the value and just hidden from GetString,
    // which is why it comes back here. The line "flag" is written with an equals sign.
    EXPECT_EQ(readFile("settings.ini"), "top=1\n[A]\nx=1 // note\nflag=\n[ B ]\ny=2\nz=3\n");
}

// Auto-save and backup are both on, yet without a change neither may touch the disk.
TEST_F(IniSave, UnchangedFileIsLeftAlone)
{
    // The comment, the empty line and the blanks around "=" would vanish in a rewrite, so any
    // write shows up in the comparison.
    const std::string text = "; comment\n\n[MAIN]\nLANGUAGE = English\n";
    writeFile("settings.ini", text);
    CIniFile ini;
    ASSERT_TRUE(ini.Load(path("settings.ini"), true, true, true, true));
    EXPECT_EQ(ini.Save(true), "");
    EXPECT_EQ(readFile("settings.ini"), text);
    // No backup copy was made either.
    EXPECT_EQ(fileNames(), std::set<std::string>{"settings.ini"});
}

// An empty section name is used both for the pairs at the top and for a "[]" header further down.
// Only the first may be written without a header.
TEST_F(IniSave, EmptySectionNameAfterTheTopKeepsItsHeader)
{
    writeFile("settings.ini", "k=top\n[X]\nk=x\n[]\nk=empty\n");
    CIniFile ini;
    ASSERT_TRUE(ini.Load(path("settings.ini"), false, true, true, false));
    ASSERT_TRUE(ini.SetString("X", "n", "1"));
    ini.Save(false);
    EXPECT_EQ(readFile("settings.ini"), "k=top\n[X]\nk=x\nn=1\n[]\nk=empty\n");
    CIniFile again;
    ASSERT_TRUE(again.Load(path("settings.ini"), false, true, true, false));
    // Had "[]" been lost in saving, k=empty would now follow [X] and win there as the last k.
    EXPECT_EQ(again.GetString("X", "k", ""), "x");
}

// Loads with case on, so S1 and s1 stay two sections. The content is picked to be awkward for a
// writer: an equals sign in a value, a repeated key, brackets inside a header, a key that starts
// with a bracket and UTF-8 bytes.
TEST_F(IniSave, SavedFileLoadsToTheSameContent)
{
    writeFile("settings.ini", "a=1\n[S1]\nk=v=w\nk=second\n[s1]\nx\n[ odd [name] ]\n"
                              "[unclosed=3\nutf=\xE4\xB8\xAD\xE6\x96\x87\n");
    CIniFile ini;
    ASSERT_TRUE(ini.Load(path("settings.ini"), false, true, false, false));
    // A semicolon after a blank does not start a comment, so this value comes back whole.
    ASSERT_TRUE(ini.SetString("S1", "new", "value ; kept"));
    ini.Save(false);
    const std::string first = readFile("settings.ini");
    CIniFile again;
    ASSERT_TRUE(again.Load(path("settings.ini"), false, true, false, false));
    std::vector<std::string> sections;
    again.GetSectionNames(sections);
    EXPECT_EQ(sections, (std::vector<std::string>{"S1", "s1", " odd [name] "}));
    EXPECT_EQ(again.GetString("S1", "k", ""), "second");
    EXPECT_EQ(again.GetString(" odd [name] ", "[unclosed", ""), "3");
    EXPECT_EQ(again.GetString(" odd [name] ", "utf", ""), "\xE4\xB8\xAD\xE6\x96\x87");
    // Changing the value and changing it back gives the object something to save while its content
    // is as loaded. The second save then has to produce the same bytes as the first.
    ASSERT_TRUE(again.SetString("S1", "new", "other"));
    ASSERT_TRUE(again.SetString("S1", "new", "value ; kept"));
    again.Save(false);
    EXPECT_EQ(readFile("settings.ini"), first);
}

// One mark at the start of a file is skipped on loading. In b.ini the second mark is therefore
// part of the key, and saving that key first in the file must not let the next load take its bytes
// for a file mark.
TEST_F(IniSave, ByteOrderMarkIsDroppedButKeyBytesLikeItSurvive)
{
    const std::string mark = "\xEF\xBB\xBF";
    writeFile("a.ini", mark + "[S]\nk=v\n");
    writeFile("b.ini", mark + mark + "k=v\n");
    CIniFile a;
    ASSERT_TRUE(a.Load(path("a.ini"), false, true, true, false));
    a.SetString("S", "n", "1");
    a.Save(false);
    EXPECT_EQ(readFile("a.ini"), "[S]\nk=v\nn=1\n");
    CIniFile b;
    ASSERT_TRUE(b.Load(path("b.ini"), false, true, true, false));
    // The one-argument form looks in the pairs before the first header, the only ones b.ini has.
    EXPECT_EQ(b.GetString(mark + "k"), "v");
    b.SetString("n", "1");
    b.Save(false);
    CIniFile again;
    ASSERT_TRUE(again.Load(path("b.ini"), false, true, true, false));
    EXPECT_EQ(again.GetString(mark + "k"), "v");
}

// The paths are relative to the temporary folder. The existing files are created before loading,
// and expected is the path Save has to return.
struct BackupCase
{
    const char *name;
    const char *iniFile;
    std::vector<std::string> existing;
    const char *expected;
};

void PrintTo(const BackupCase &c, std::ostream *os)
{
    *os << c.name;
}

// Joins the temporary folder with the row, like the fixtures above; the files differ per row, so
// each test needs a folder of its own.
class IniBackupName : public TempDirTest, public ::testing::WithParamInterface<BackupCase>
{
};

TEST_P(IniBackupName, ChoosesNextFreeNumber)
{
    const BackupCase &c = GetParam();
    // Needed for "conf.d/settings". For names without a folder the parent is the temporary folder
    // itself, which create_directories accepts as it is.
    fs::create_directories(fs::path(path(c.iniFile)).parent_path());
    writeFile(c.iniFile, "[MAIN]\nk=old\n");
    // Each file holds its own name, so the loop at the end can tell an untouched copy from an
    // overwritten one.
    for (const std::string &name : c.existing)
        writeFile(name, "copy " + name);
    CIniFile ini;
    // The last argument turns backup on, and the SetString after it is needed because Save makes
    // no copy without a change.
    ASSERT_TRUE(ini.Load(path(c.iniFile), false, true, true, true));
    ASSERT_TRUE(ini.SetString("MAIN", "k", "new"));
    EXPECT_EQ(ini.Save(true), path(c.expected));
    // The copy holds the file as it was before the save, not the new content.
    EXPECT_EQ(readFile(c.expected), "[MAIN]\nk=old\n");
    for (const std::string &name : c.existing)
        EXPECT_EQ(readFile(name), "copy " + name) << "overwrote " << name;
}

// The number is one above the largest found on files whose name starts like the settings file up
// to its last dot. So "settings.bak.007" leads to "settings.ini.008", while "other.ini.050" does
// not count. It is a matter of the largest number, not of how many copies there are: 041 alone
// leads to 042. Numbers are padded to three digits and grow to four after 999. A dot in the folder
// name or at the very start of the file name does not split off an extension.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniBackupName,
    ::testing::Values(
        BackupCase{"First", "settings.ini", {}, "settings.ini.001"},
        BackupCase{"AfterTwo",
                   "settings.ini",
                   {"settings.ini.001", "settings.ini.002"},
                   "settings.ini.003"},
        BackupCase{
            "AfterLargestNotAfterCount", "settings.ini", {"settings.ini.041"}, "settings.ini.042"},
        BackupCase{
            "AnyNameStartingLikeTheFile", "settings.ini", {"settings.bak.007"}, "settings.ini.008"},
        BackupCase{"OtherFilesIgnored",
                   "settings.ini",
                   {"other.ini.050", "settings.bak"},
                   "settings.ini.001"},
        BackupCase{"NoDotUsesWholeName", "settings", {"settings.004", "settingsX"}, "settings.005"},
        BackupCase{"DotInFolderNameIsNotTheExtension",
                   "conf.d/settings",
                   {"conf.099", "conf.d/settings.002"},
                   "conf.d/settings.003"},
        BackupCase{"LeadingDotIsNoExtension", ".norvik", {".norvik.003"}, ".norvik.004"},
        BackupCase{
            "PastNineHundredNinetyNine", "settings.ini", {"settings.ini.999"}, "settings.ini.1000"},
        BackupCase{"NeverOverAFourDigitCopy",
                   "settings.ini",
                   {"settings.ini.999", "settings.ini.1000", "settings.ini.1001"},
                   "settings.ini.1002"}),
    [](const auto &info) { return std::string(info.param.name); });

// The number is picked once per loaded file, so repeated saves reuse one copy and do not fill the
// folder with new ones.
TEST_F(IniSave, BackupNameIsChosenOnceAndKeepsThePreviousVersion)
{
    writeFile("settings.ini", "[MAIN]\nk=v0\n");
    CIniFile ini;
    ASSERT_TRUE(ini.Load(path("settings.ini"), false, true, true, true));
    ini.SetString("MAIN", "k", "v1");
    EXPECT_EQ(ini.Save(true), path("settings.ini.001"));
    // Nothing changed: the copy of the original must survive.
    EXPECT_EQ(ini.Save(true), "");
    EXPECT_EQ(readFile("settings.ini.001"), "[MAIN]\nk=v0\n");
    ini.SetString("MAIN", "k", "v2");
    // The same name again: the copy now holds v1, the content just before this save, and v0 is
    // gone.
    EXPECT_EQ(ini.Save(true), path("settings.ini.001"));
    EXPECT_EQ(readFile("settings.ini.001"), "[MAIN]\nk=v1\n");
    EXPECT_EQ(readFile("settings.ini"), "[MAIN]\nk=v2\n");
}

// A name set by the caller takes the place of the numbered one. It is set before Load, so Load
// must not clear it, even with its own backup argument false.
TEST_F(IniSave, GivenBackupNameIsUsed)
{
    writeFile("settings.ini", "[MAIN]\nk=v0\n");
    CIniFile ini;
    ini.SetBackupName(path("mine.bak"));
    ASSERT_TRUE(ini.Load(path("settings.ini"), false, true, true, false));
    ini.SetString("MAIN", "k", "v1");
    EXPECT_EQ(ini.Save(true), path("mine.bak"));
    EXPECT_EQ(readFile("mine.bak"), "[MAIN]\nk=v0\n");
}

// The copy cannot be made because its folder is missing. The change matters more than the copy, so
// the file is still written. The empty return value thus does not mean that nothing was saved;
// IsDirty tells that.
TEST_F(IniSave, FailedBackupCopyStillSaves)
{
    writeFile("settings.ini", "[MAIN]\nk=v0\n");
    CIniFile ini;
    ini.SetBackupName(path("missing/settings.bak"));
    ASSERT_TRUE(ini.Load(path("settings.ini"), false, true, true, false));
    ini.SetString("MAIN", "k", "v1");
    EXPECT_EQ(ini.Save(true), "");
    EXPECT_FALSE(ini.IsDirty());
    EXPECT_EQ(readFile("settings.ini"), "[MAIN]\nk=v1\n");
}

// The settings and actions before the object goes out of scope, and whether its destructor is
// expected to write.
struct DestroyCase
{
    const char *name;
    bool autoSave;
    bool backup;
    bool change;
    // True just for rows that have both autoSave and change.
    bool written;
};

void PrintTo(const DestroyCase &c, std::ostream *os)
{
    *os << c.name;
}

class IniDestroy : public TempDirTest, public ::testing::WithParamInterface<DestroyCase>
{
};

// The inner block ends the life of the object, so the checks after it see what the destructor did.
TEST_P(IniDestroy, SavesOnlyWhenAskedAndChanged)
{
    const DestroyCase &c = GetParam();
    // The comment line is lost in any rewrite, so it shows whether the destructor wrote at all.
    const std::string original = "; keep me\n[MAIN]\nLANGUAGE=English\n";
    writeFile("settings.ini", original);
    {
        CIniFile ini(4);
        ASSERT_TRUE(ini.Load(path("settings.ini"), c.autoSave, true, true, c.backup));
        if (c.change)
            ini.SetString("MAIN", "LANGUAGE", "Chinese");
    }
    EXPECT_EQ(readFile("settings.ini"), c.written ? "[MAIN]\nLANGUAGE=Chinese\n" : original);
    // A copy is expected only together with a write; turning backup on without a change leaves no
    // file behind.
    EXPECT_EQ(fs::exists(path("settings.ini.001")), c.written && c.backup);
    if (c.written && c.backup) {
        EXPECT_EQ(readFile("settings.ini.001"), original);
    }
}

// The NoAutoSave row drops its change silently: without auto-save, a caller has to call Save
// before the object goes away.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniDestroy,
    ::testing::Values(DestroyCase{"AutoSaveChanged", true, false, true, true},
                      DestroyCase{"AutoSaveUnchanged", true, false, false, false},
                      DestroyCase{"NoAutoSave", false, false, true, false},
                      DestroyCase{"AutoSaveWithBackup", true, true, true, true},
                      DestroyCase{"BackupUnchanged", true, true, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// The explicit save leaves nothing pending, so the destructor must not save again. A second round
// would copy v1 over settings.ini.001 and lose v0.
TEST_F(IniSave, AutoSaveAfterAnExplicitSaveKeepsTheBackupOfTheOriginal)
{
    writeFile("settings.ini", "[MAIN]\nk=v0\n");
    {
        CIniFile ini;
        ASSERT_TRUE(ini.Load(path("settings.ini"), true, true, true, true));
        ini.SetString("MAIN", "k", "v1");
        EXPECT_EQ(ini.Save(true), path("settings.ini.001"));
    }
    EXPECT_EQ(readFile("settings.ini.001"), "[MAIN]\nk=v0\n");
    EXPECT_EQ(readFile("settings.ini"), "[MAIN]\nk=v1\n");
}

// The value given to Load is just the starting one. The destructor goes by the last setting, which
// here turns saving on before the change is made.
TEST_F(IniSave, SetAutoSaveDecidesAtDestruction)
{
    writeFile("settings.ini", kLanguageFile);
    {
        CIniFile ini;
        ASSERT_TRUE(ini.Load(path("settings.ini"), false, true, true, false));
        EXPECT_FALSE(ini.GetAutoSave());
        ini.SetAutoSave(true);
        EXPECT_TRUE(ini.GetAutoSave());
        ini.SetString("MAIN", "LANGUAGE", "Chinese");
    }
    EXPECT_EQ(readFile("settings.ini"), "[MAIN]\nLANGUAGE=Chinese\n");
}

// Free throws pending changes away even with auto-save on, unlike loading another file, which
// saves them first. It also clears the path, so the destructor has nothing left to write.
TEST_F(IniSave, FreeForgetsChanges)
{
    writeFile("settings.ini", kLanguageFile);
    {
        CIniFile ini;
        ASSERT_TRUE(ini.Load(path("settings.ini"), true, true, true, false));
        ini.SetString("MAIN", "LANGUAGE", "Chinese");
        ini.Free();
        EXPECT_FALSE(ini.IsDirty());
        EXPECT_TRUE(ini.GetPath().empty());
        EXPECT_EQ(ini.GetString("MAIN", "LANGUAGE", "d"), "d");
    }
    EXPECT_EQ(readFile("settings.ini"), kLanguageFile);
}

#ifndef _WIN32
// POSIX file modes and symbolic links.
TEST_F(IniSave, LeavesNoTemporaryFileAndKeepsPermissions)
{
    writeFile("settings.ini", kLanguageFile);
    // Narrower than what a new file gets under a common umask, so a replacement file that did not
    // take over the old mode would show up below.
    fs::permissions(path("settings.ini"), fs::perms::owner_read | fs::perms::owner_write);
    CIniFile ini;
    ASSERT_TRUE(ini.Load(path("settings.ini"), false, true, true, false));
    ini.SetString("MAIN", "LANGUAGE", "Chinese");
    ini.Save(false);
    // The new content goes through a second file that replaces the old one; after the save that
    // file must be gone.
    EXPECT_EQ(fileNames(), std::set<std::string>{"settings.ini"});
    EXPECT_EQ(fs::status(path("settings.ini")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

// Replacing the path as given would turn the link into a regular file and leave real.ini with the
// old text. The save has to work on the file the link points to.
TEST_F(IniSave, ThroughASymbolicLinkReplacesTheTarget)
{
    writeFile("real.ini", kLanguageFile);
    // The target is relative, so it is resolved from the folder of the link and not from the
    // current directory.
    fs::create_symlink("real.ini", path("settings.ini"));
    CIniFile ini;
    ASSERT_TRUE(ini.Load(path("settings.ini"), false, true, true, false));
    ini.SetString("MAIN", "LANGUAGE", "Chinese");
    ini.Save(false);
    EXPECT_TRUE(fs::is_symlink(path("settings.ini")));
    EXPECT_EQ(readFile("real.ini"), "[MAIN]\nLANGUAGE=Chinese\n");
    EXPECT_EQ(fileNames(), (std::set<std::string>{"real.ini", "settings.ini"}));
}

#endif

// The folder vanishes between loading and saving, so the write has to fail without losing the
// change in memory.
TEST_F(IniSave, FolderGoneKeepsTheChangesPending)
{
    fs::create_directory(path("sub"));
    writeFile("sub/settings.ini", kLanguageFile);
    CIniFile ini;
    ASSERT_TRUE(ini.Load(path("sub/settings.ini"), false, true, true, false));
    ini.SetString("MAIN", "LANGUAGE", "Chinese");
    fs::remove_all(path("sub"));
    // An empty result here stands for a failed save, the same value a save without a backup gives.
    EXPECT_EQ(ini.Save(false), "");
    // The flag is what reveals the failure, and it lets a later Save try again. The folder is not
    // created anew.
    EXPECT_TRUE(ini.IsDirty());
    EXPECT_FALSE(fs::exists(path("sub")));
}

#ifndef _WIN32
// Runs body where file permissions apply: in a child process without root's privileges when the
// tests run as root. The result is what body returned.
template <typename Body> bool runWithFilePermissions(Body body)
{
    // Permission bits do not hold root back, so just a root run needs the detour through a child
    // process.
    if (::geteuid() != 0)
        return body();
    // Privileges given up with setuid cannot be taken back, so a child gives them up and the test
    // process keeps its own.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group has to change first, because after setuid the process no longer has the right
        // to do it. The child leaves through _exit, which skips the exit handlers and static
        // destructors it shares with the test process.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit code counts only if the child ended by itself. Death by a signal, a false result
    // (1) and failed privilege calls (2) all come out as false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Without write permission on the folder, no file can be created or replaced in it, so neither the
// backup copy nor the new content can get there.
TEST_F(IniSave, ReadOnlyFolderLeavesTheOldFileIntact)
{
    fs::create_directory(path("ro"));
    writeFile("ro/settings.ini", kLanguageFile);
    // The child runs under another user ID when the tests run as root, so others need to be able
    // to enter the temporary folder and read the file.
    fs::permissions(m_dir, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(path("ro/settings.ini"), fs::perms::others_read, fs::perm_options::add);
    // Without a perm_options argument this replaces the mode, which takes the write bit away from
    // the owner too.
    fs::permissions(path("ro"), fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    const std::string file = path("ro/settings.ini");
    // The checks are returned as one bool because a failed EXPECT inside the child would be
    // recorded there and never reach this process.
    const bool failedAsExpected = runWithFilePermissions([&file] {
        CIniFile ini;
        if (!ini.Load(file, false, true, true, true) || !ini.SetString("MAIN", "LANGUAGE", "x"))
            return false;
        // The save fails, but the change stays in memory and still counts as pending.
        return ini.Save(true).empty() && ini.IsDirty() && ini.GetString("MAIN", "LANGUAGE") == "x";
    });
    EXPECT_TRUE(failedAsExpected);
    EXPECT_EQ(readFile("ro/settings.ini"), kLanguageFile);
    // Lists the folder to show that the failed save left neither a half-written file nor a backup
    // copy.
    std::set<std::string> left;
    for (const auto &entry : fs::directory_iterator(path("ro")))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, std::set<std::string>{"settings.ini"});
}
#endif

} // namespace
} // namespace norvik
