// SPDX-License-Identifier: GPL-3.0-or-later
// The undo history: steps undone and redone in order, redo dropped by a new step, the saved
// state, the step limit and that a step changing nothing is no step.
#include "edit/UndoHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace norvik;

namespace {

std::vector<std::uint8_t> Image(std::uint8_t fill)
{
    return std::vector<std::uint8_t>(4096, fill);
}

constexpr BiText kA{"A", "甲"};
constexpr BiText kB{"B", "乙"};
constexpr BiText kC{"C", "丙"};

std::uint8_t Now(const UndoHistory &h)
{
    return h.current()[0];
}

} // namespace

TEST(UndoHistory, UndoAndRedoWalkTheStepsInOrder)
{
    UndoHistory h;
    h.reset(Image(0));
    EXPECT_FALSE(h.canUndo());
    EXPECT_FALSE(h.undo());
    ASSERT_TRUE(h.record(kA, Image(1)));
    ASSERT_TRUE(h.record(kB, Image(2)));
    ASSERT_TRUE(h.record(kC, Image(3)));
    EXPECT_STREQ(h.undoName()->en, "C");
    EXPECT_EQ((*h.undo())[0], 2);
    EXPECT_STREQ(h.undoName()->zh, "乙");
    EXPECT_STREQ(h.redoName()->en, "C");
    EXPECT_EQ((*h.undo())[0], 1);
    EXPECT_EQ((*h.undo())[0], 0);
    EXPECT_FALSE(h.canUndo());
    EXPECT_FALSE(h.undoName());
    EXPECT_EQ((*h.redo())[0], 1);
    EXPECT_EQ((*h.redo())[0], 2);
    EXPECT_EQ((*h.redo())[0], 3);
    EXPECT_FALSE(h.redo());
    EXPECT_EQ(h.stepCount(), 3u);
}

TEST(UndoHistory, ANewStepDropsWhatCouldBeRedone)
{
    UndoHistory h;
    h.reset(Image(0));
    h.record(kA, Image(1));
    h.record(kB, Image(2));
    h.undo();
    h.undo();
    ASSERT_TRUE(h.record(kC, Image(9)));
    EXPECT_FALSE(h.canRedo());
    EXPECT_STREQ(h.undoName()->en, "C");
    EXPECT_EQ((*h.undo())[0], 0);
    EXPECT_EQ((*h.redo())[0], 9);
    EXPECT_EQ(h.stepCount(), 1u);
}

TEST(UndoHistory, AStepThatChangesNothingIsNoStep)
{
    UndoHistory h;
    h.reset(Image(0));
    EXPECT_FALSE(h.record(kA, Image(0)));
    EXPECT_FALSE(h.canUndo());
    h.record(kA, Image(1));
    h.undo();
    // Nothing changed: what could be redone is still there.
    EXPECT_FALSE(h.record(kB, Image(0)));
    EXPECT_TRUE(h.canRedo());
}

// Each case: a sequence of actions, then whether the document is at its saved state.
struct SavedCase
{
    const char *name;
    std::string actions; // r record, u undo, y redo, s save
    bool saved;
};

class UndoHistorySaved : public testing::TestWithParam<SavedCase>
{
};

TEST_P(UndoHistorySaved, OnlyTheSavedStateIsUnmodified)
{
    UndoHistory h;
    h.reset(Image(0));
    std::uint8_t next = 1;
    for (char action : GetParam().actions) {
        switch (action) {
        case 'r':
            h.record(kA, Image(next++));
            break;
        case 'u':
            h.undo();
            break;
        case 'y':
            h.redo();
            break;
        case 's':
            h.markSaved();
            break;
        }
    }
    EXPECT_EQ(h.atSavedState(), GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, UndoHistorySaved,
    testing::Values(SavedCase{"Opened", "", true}, SavedCase{"OneEdit", "r", false},
                    SavedCase{"EditUndone", "ru", true}, SavedCase{"EditRedone", "ruy", false},
                    SavedCase{"SavedAfterEdit", "rs", true},
                    SavedCase{"UndoneBehindSave", "rsu", false},
                    SavedCase{"BackToSave", "rsuy", true},
                    SavedCase{"TwoUndoneBackToSave", "rsrruu", true},
                    SavedCase{"UndoRedoAroundSave", "rrsuuyy", true},
                    // The saved state was among the steps a new step dropped: it is gone.
                    SavedCase{"SavedStepDropped", "rrsuur", false},
                    SavedCase{"SavedStepDroppedThenUndone", "rrsuuru", false},
                    SavedCase{"SaveAfterUndo", "rrus", true}),
    [](const testing::TestParamInfo<SavedCase> &info) { return info.param.name; });

TEST(UndoHistory, TheOldestStepsGoBeyondTheLimit)
{
    UndoHistory h;
    h.reset(Image(0));
    for (std::size_t i = 0; i < UndoHistory::kMaxSteps + 5; ++i)
        h.record(kA, Image(std::uint8_t(i % 250 + 1)));
    EXPECT_EQ(h.stepCount(), UndoHistory::kMaxSteps);
    int undone = 0;
    while (h.undo())
        ++undone;
    EXPECT_EQ(undone, int(UndoHistory::kMaxSteps));
    // The file's state was forgotten: no state is the saved one now.
    EXPECT_FALSE(h.atSavedState());
    EXPECT_LT(h.memoryBytes(), std::size_t(10) << 20);
}

TEST(UndoHistory, ResetStartsANewHistory)
{
    UndoHistory h;
    h.reset(Image(0));
    h.record(kA, Image(1));
    h.reset(Image(7));
    EXPECT_FALSE(h.canUndo());
    EXPECT_FALSE(h.canRedo());
    EXPECT_TRUE(h.atSavedState());
    EXPECT_EQ(Now(h), 7);
}
