// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the settings file and answering lookups: line rules, comments, case rules, lists.
#include "TempDir.h"
#include "settings/IniFile.h"

#include <filesystem>
#include <optional>

namespace norvik {
namespace {

using test::TempDirTest;

// Passed to GetString as the default, so a row that expects it proves the lookup found nothing. An
// empty default could not tell that from a stored empty value, such as the one of the line "flag".
constexpr const char *kMissing = "<missing>";

// One file text, one lookup and its answer. The name becomes part of the test name, so it has to
// be unique in the table and made of letters, digits or underscores, as GoogleTest demands.
struct LookupCase
{
    const char *name;
    const char *fileText;
    // Goes to Load as its fourth argument. When true, ASCII letters in section and key names match
    // in either case; values keep their case.
    bool noCase;
    const char *section;
    const char *key;
    const char *expected; // kMissing: the default comes back
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// LookupCase. Without it a failure report would show the raw bytes of the struct, which are mere
// pointers.
void PrintTo(const LookupCase &c, std::ostream *os)
{
    *os << c.name;
}

// The rows pin down how duplicates and comments resolve. With "[S] K=1 k=2" and no case, asking
// for K gives 2, as the last key wins; among sections of one name the first wins and hides the
// keys of the later one. "v=1 // note" gives "1 " with its blank, while a tab before ";" goes away
// with the comment. The UTF-8 literals are split after \x9F because a hex escape takes in every
// hex digit that follows, and the next letter, e or E, is one.
const LookupCase kLookupCases[] = {
    {"MissingKeyInEmptyFile", "", true, "MAIN", "LANGUAGE", kMissing},
    {"UpperAndLowerHeaderAreOneSectionWithoutCase", "[main]\nLANGUAGE=Chinese\n", true, "MAIN",
     "LANGUAGE", "Chinese"},
    {"KeyNameIgnoresCaseWithoutCase", "[MAIN]\nlanguage=Chinese\n", true, "MAIN", "LANGUAGE",
     "Chinese"},
    {"HeaderCaseCountsWithCase", "[main]\nLANGUAGE=Chinese\n", false, "MAIN", "LANGUAGE", kMissing},
    {"KeyCaseCountsWithCase", "[MAIN]\nlanguage=Chinese\n", false, "MAIN", "LANGUAGE", kMissing},
    {"FirstSectionOfANameWins", "[MAIN]\nA=1\n[main]\nA=2\n", true, "main", "A", "1"},
    {"SecondSectionHiddenEvenForItsOwnKeys", "[MAIN]\nA=1\n[main]\nB=2\n", true, "MAIN", "B",
     kMissing},
    {"SecondSectionReachableWithCase", "[MAIN]\nA=1\n[main]\nA=2\n", false, "main", "A", "2"},
    {"LastKeyWins", "[S]\nk=1\nk=2\n", true, "S", "k", "2"},
    {"LastKeyWinsAcrossCase", "[S]\nK=1\nk=2\n", true, "S", "K", "2"},
    {"OnlyAsciiLettersFold",
     "[S]\nGr\xC3\xB6\xC3\x9F"
     "e=1\n",
     true, "S",
     "GR\xC3\xB6\xC3\x9F"
     "E",
     "1"},
    {"OtherUtf8BytesCompareExactly",
     "[S]\nGr\xC3\xB6\xC3\x9F"
     "e=1\n",
     true, "S",
     "GR\xC3\x96\xC3\x9F"
     "E",
     kMissing},
    {"SlashCommentCutBlankKept", "[S]\nv=1 // note\n", true, "S", "v", "1 "},
    {"SemicolonAfterBlankIsPartOfValue", "[S]\nv=1 ;note\n", true, "S", "v", "1 ;note"},
    {"SemicolonAfterTabStartsComment", "[S]\nv=1\t;note\n", true, "S", "v", "1"},
    {"BlockCommentCut", "[S]\nv=1 /* note */\n", true, "S", "v", "1 "},
    {"AllCommentMarkersApply", "[S]\nv=a\t;b//c\n", true, "S", "v", "a"},
    {"HeaderKeepsInnerBlanks", "[ My Section ]\nk=v\n", true, " My Section ", "k", "v"},
    {"HeaderBlanksAreNotTrimmedAway", "[ My Section ]\nk=v\n", true, "My Section", "k", kMissing},
    {"HeaderLineItselfIsTrimmed", "   [S]   \nk=v\n", true, "S", "k", "v"},
    {"OpenBracketWithoutCloseIsAKey", "[S]\n[broken\n", true, "S", "[broken", ""},
    {"OpenBracketWithoutCloseOpensNoSection", "[broken\nk=v\n", true, "broken", "k", kMissing},
    {"LineWithoutEqualsIsEmptyValue", "[S]\nflag\n", true, "S", "flag", ""},
    {"KeyAndValueTrimmed", "[S]\n \t key \t = \t value \t \n", true, "S", "key", "value"},
    {"ValueKeepsFurtherEquals", "[S]\nk=a=b\n", true, "S", "k", "a=b"},
    {"SemicolonLineIsComment", "[S]\n;k=1\n", true, "S", ";k", kMissing},
    {"SlashLineIsComment", "[S]\n/k=1\n", true, "S", "/k", kMissing},
    {"BackslashLineIsComment", "[S]\n\\k=1\n", true, "S", "\\k", kMissing},
    {"StarLineIsComment", "[S]\n*k=1\n", true, "S", "*k", kMissing},
    {"HashLineIsAnOrdinaryKey", "[S]\n#k=1\n", true, "S", "#k", "1"},
    {"EmptyKeySkipped", "[S]\n=v\n", true, "S", "", kMissing},
    {"PairsBeforeFirstHeaderAreTopSection", "k=top\n[S]\nk=s\n", true, "", "k", "top"},
    {"CrLfLineEnds", "[S]\r\nk=v\r\nj=w\r\n", true, "S", "j", "w"},
    {"LastLineWithoutLineEnd", "[S]\nk=v", true, "S", "k", "v"},
    {"ByteOrderMarkIgnored", "\xEF\xBB\xBF[S]\nk=v\n", true, "S", "k", "v"},
    {"EmptyHeaderIsItsOwnSectionAfterTop", "k=top\n[]\nk=second\n", true, "", "k", "top"},
};

// Takes the parameter through WithParamInterface because TempDirTest already brings in the
// GoogleTest base class; TestWithParam would add a second one.
class IniLookup : public TempDirTest, public ::testing::WithParamInterface<LookupCase>
{
};

// Writes the text of the row to a real file and loads it, so splitting into lines, trimming and
// comment rules are tested together with the lookup.
TEST_P(IniLookup, ReadsValue)
{
    const LookupCase &c = GetParam();
    writeFile("settings.ini", c.fileText);
    CIniFile ini;
    // Auto-save and backup are off here, so the object has no reason to write to the file. A
    // failed load ends the test, since the lookup after it would only give the default.
    ASSERT_TRUE(ini.Load(path("settings.ini"), false, true, c.noCase, false));
    EXPECT_EQ(ini.GetString(c.section, c.key, kMissing), c.expected);
    // Loading and reading must not count as a change, or a later save would rewrite the file and
    // drop its comment lines.
    EXPECT_FALSE(ini.IsDirty());
}

// The lambda names the tests after the rows, as in Cases/IniLookup.ReadsValue/LastKeyWins, in
// place of a running number.
INSTANTIATE_TEST_SUITE_P(Cases, IniLookup, ::testing::ValuesIn(kLookupCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The value is the text after "items=" in the file. These rows carry no name, so GoogleTest
// numbers the tests.
struct ListCase
{
    const char *value;
    // Counts from 0. A negative index or one past the last item is expected to give an empty
    // string, not an error.
    int index;
    char separator;
    const char *expected;
};

class IniListItem : public TempDirTest, public ::testing::WithParamInterface<ListCase>
{
};

// For "a, b ,c" with index 1, the split at the comma leaves " b ", and trimming makes it "b".
TEST_P(IniListItem, PicksTrimmedItem)
{
    const ListCase &c = GetParam();
    writeFile("settings.ini", std::string("[L]\nitems=") + c.value + "\n");
    CIniFile ini;
    ASSERT_TRUE(ini.Load(path("settings.ini"), false, true, true, false));
    EXPECT_EQ(ini.GetListItem("L", "items", c.index, c.separator), c.expected);
}

// Empty items keep their place: in "a,,c" index 1 is empty and index 2 is "c". A separator that
// does not occur leaves one item, the whole text. The comment is cut before the item is taken, so
// index 1 of "a,b // c,d" is "b" and not "b // c". The literal text "(null)" gives an empty item.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniListItem,
    ::testing::Values(ListCase{"a, b ,c", 0, ',', "a"}, ListCase{"a, b ,c", 1, ',', "b"},
                      ListCase{"a, b ,c", 2, ',', "c"}, ListCase{"a, b ,c", 3, ',', ""},
                      ListCase{"a, b ,c", -1, ',', ""}, ListCase{"a,,c", 1, ',', ""},
                      ListCase{"a,,c", 2, ',', "c"}, ListCase{"a,", 1, ',', ""},
                      ListCase{"single", 0, ',', "single"}, ListCase{"single", 1, ',', ""},
                      ListCase{"x | y", 1, '|', "y"}, ListCase{"x | y", 0, ',', "x | y"},
                      ListCase{"(null)", 0, ',', ""}, ListCase{"a,b // c,d", 1, ',', "b"},
                      ListCase{"", 0, ',', ""}));

using IniLoad = TempDirTest;

// No file is written first: Load succeeds on the missing path, and the lookup then runs on empty
// content.
TEST_F(IniLoad, MissingListKeyHasNoItems)
{
    CIniFile ini;
    ASSERT_TRUE(ini.Load(path("settings.ini"), false, true, true, false));
    EXPECT_EQ(ini.GetListItem("L", "items", 0, ','), "");
}

// An empty file has to appear at Load itself, before any save, and creating it must not mark the
// object as changed. The one-argument GetString takes just a key and gives an empty string when
// there is none.
TEST_F(IniLoad, MissingFileIsCreatedEmptyAndLookupsGiveDefaults)
{
    CIniFile ini;
    ASSERT_TRUE(ini.Load(path("settings.ini"), true, true, true, false));
    EXPECT_TRUE(std::filesystem::exists(path("settings.ini")));
    EXPECT_EQ(std::filesystem::file_size(path("settings.ini")), 0u);
    EXPECT_EQ(ini.GetPath(), path("settings.ini"));
    EXPECT_EQ(ini.GetString("MAIN", "LANGUAGE", ""), "");
    EXPECT_EQ(ini.GetString("MAIN", "LANGUAGE_FORCE", "0"), "0");
    EXPECT_EQ(ini.GetString("LANGUAGE"), "");
    EXPECT_FALSE(ini.IsDirty());
}

// The blanks around a default survive if the section is missing, but are trimmed if the section is
// there and just the key is missing. A caller that needs the blanks cannot rely on getting them
// back.
TEST_F(IniLoad, DefaultIsTrimmedOnlyWhenTheSectionExists)
{
    writeFile("settings.ini", "[MAIN]\n");
    CIniFile ini;
    ASSERT_TRUE(ini.Load(path("settings.ini"), false, true, true, false));
    EXPECT_EQ(ini.GetString("OTHER", "k", "  d  "), "  d  ");
    EXPECT_EQ(ini.GetString("MAIN", "k", "  d  "), "d");
}

// The path exists but is a folder. After the refusal the object counts as not loaded: it has no
// path and turns changes down.
TEST_F(IniLoad, RefusesWhatIsNotARegularFile)
{
    std::filesystem::create_directory(path("folder.ini"));
    CIniFile ini;
    EXPECT_FALSE(ini.Load(path("folder.ini"), false, true, true, false));
    EXPECT_TRUE(ini.GetPath().empty());
    EXPECT_FALSE(ini.SetString("MAIN", "k", "v"));
}

// The missing file would have to be created, but its parent folder does not exist and Load does
// not make it.
TEST_F(IniLoad, FailsWhenTheFileCannotBeCreated)
{
    CIniFile ini;
    EXPECT_FALSE(ini.Load(path("no-such-folder/settings.ini"), false, true, true, false));
    EXPECT_TRUE(ini.GetPath().empty());
}

// Without a loaded file, SetString returns false, reads fall back to the default and Save has
// nothing to write.
TEST_F(IniLoad, NothingLoadedIgnoresChanges)
{
    CIniFile ini;
    EXPECT_FALSE(ini.SetString("MAIN", "k", "v"));
    EXPECT_EQ(ini.GetString("MAIN", "k", "d"), "d");
    EXPECT_FALSE(ini.IsDirty());
    EXPECT_EQ(ini.Save(false), "");
}

// One object can be used for several files in turn, so Load has to deal with the changes still
// pending from the one before.
TEST_F(IniLoad, LoadingAnotherFileSavesAndForgetsTheFirst)
{
    writeFile("a.ini", "[A]\nk=1\n");
    writeFile("b.ini", "[B]\nk=2\n");
    CIniFile ini;
    ASSERT_TRUE(ini.Load(path("a.ini"), false, true, true, false));
    ASSERT_TRUE(ini.SetString("A", "k", "changed"));
    // This writes the change to a.ini although auto-save was off for it, then drops its content,
    // so section A is unknown afterwards.
    ASSERT_TRUE(ini.Load(path("b.ini"), false, true, true, false));
    EXPECT_EQ(readFile("a.ini"), "[A]\nk=changed\n");
    EXPECT_EQ(ini.GetString("A", "k", "d"), "d");
    EXPECT_EQ(ini.GetString("B", "k", "d"), "2");
    EXPECT_FALSE(ini.IsDirty());
}

// The directory is taken from the text of the program path; bin/norvik itself is never created
// here.
TEST_F(IniLoad, OpenBesideProgramUsesTheProgramsDirectory)
{
    std::filesystem::create_directory(path("bin"));
    writeFile("bin/norvik.ini", "[MAIN]\nLANGUAGE=Chinese\n");
    CIniFile ini;
    ASSERT_TRUE(ini.OpenBesideProgram(path("bin/norvik"), "norvik.ini", true, true, true, false));
    EXPECT_EQ(ini.GetPath(), path("bin") + "/norvik.ini");
    EXPECT_EQ(ini.GetString("main", "language", ""), "Chinese");
    EXPECT_TRUE(ini.GetAutoSave());
}

// A program name without a directory part, as when it is started through the search path, means
// the current directory.
TEST_F(IniLoad, OpenBesideProgramWithoutDirectoryUsesTheCurrentOne)
{
    writeFile("MAIN.ini", "[MAIN]\nLANGUAGE=English\n");
    // The current directory belongs to the whole process, so it is put back before any check runs.
    // The results wait in locals because a failing ASSERT would leave the test with the directory
    // still changed.
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(m_dir);
    CIniFile ini;
    const bool loaded = ini.OpenBesideProgram("norvik", "MAIN.ini", false, true, true, false);
    const std::string value = ini.GetString("MAIN", "LANGUAGE", "");
    std::filesystem::current_path(before);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(value, "English");
    // By now the old directory is current again, so the stored path has to lead to the file
    // without depending on it. The comparison goes by file, not by text, since the same folder can
    // be spelled in more than one way.
    EXPECT_TRUE(std::filesystem::equivalent(ini.GetPath(), path("MAIN.ini")));
}

// With case ignored, [A] and [a] are one name for lookups, yet both are listed, and so are the
// keys x and X.
TEST_F(IniLoad, NamesListSkipsTheTopSectionAndKeepsRepeats)
{
    writeFile("settings.ini", "t=1\n[A]\nx=1\nX=2\ny\n[B]\n[a]\nz=3\n");
    CIniFile ini;
    ASSERT_TRUE(ini.Load(path("settings.ini"), false, true, true, false));
    // The entry put in beforehand shows that names are appended and the vector is not cleared.
    std::vector<std::string> names{"before"};
    ini.GetSectionNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"before", "A", "B", "a"}));
    std::vector<std::string> keys{"before"};
    ini.GetKeyNames("a", keys); // the first section of the name
    EXPECT_EQ(keys, (std::vector<std::string>{"before", "x", "X", "y"}));
    keys.clear();
    // The empty name stands for the pairs before the first header, which GetSectionNames leaves
    // out.
    ini.GetKeyNames("", keys);
    EXPECT_EQ(keys, (std::vector<std::string>{"t"}));
    keys.clear();
    ini.GetKeyNames("missing", keys);
    EXPECT_TRUE(keys.empty());
}

} // namespace
} // namespace norvik
