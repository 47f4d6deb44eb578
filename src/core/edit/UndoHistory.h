// SPDX-License-Identifier: GPL-3.0-or-later
// The undo history of a document: the whole image after each user action, with the action's
// name. An image is a few kilobytes, so a snapshot per step is cheaper and safer than recording
// inverse operations: undo is a copy, and no step can be undone into a state that never was.
// The history knows which step matches the file on disk, so undoing or redoing back to it
// leaves the document unmodified again.
#pragma once

#include "text/Language.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace norvik {

// Names of the steps the desktop programs record, as Edit > Undo names them.
namespace step_names {
inline constexpr BiText kEditCell{"Cell Edit", "单元格编辑"};
inline constexpr BiText kEdit{"Edit", "编辑"};
inline constexpr BiText kTypeSetting{"Type Setting", "类型设置"};
inline constexpr BiText kCut{"Cut", "剪切"};
inline constexpr BiText kPaste{"Paste", "粘贴"};
inline constexpr BiText kInsert{"Insert Channel", "插入频道"};
inline constexpr BiText kDelete{"Delete Channels", "删除频道"};
inline constexpr BiText kMoveUp{"Move Up", "上移"};
inline constexpr BiText kMoveDown{"Move Down", "下移"};
inline constexpr BiText kClear{"Clear", "清除"};
inline constexpr BiText kSortFrequency{"Sort by Rx Frequency", "按接收频率排序"};
inline constexpr BiText kSortName{"Sort by Name", "按名称排序"};
inline constexpr BiText kFillDown{"Fill Down", "向下填充"};
inline constexpr BiText kImport{"Import Channels", "导入频道"};
inline constexpr BiText kImportPlan{"Import Plan", "导入计划"};
inline constexpr BiText kRead{"Read From Radio", "从对讲机读取"};
inline constexpr BiText kOptionalFeatures{"Optional Features", "可选功能"};
inline constexpr BiText kSideKey{"Side Key", "侧键"};
inline constexpr BiText kSettings{"Settings", "设置"};
inline constexpr BiText kRestore{"Restore Unsaved Changes", "恢复未保存的修改"};
} // namespace step_names

class UndoHistory
{
public:
    // Steps kept at most; the oldest are forgotten beyond it.
    static constexpr std::size_t kMaxSteps = 1000;

    // A new history whose only state is image, which is also the saved state (open, new).
    void reset(std::span<const std::uint8_t> image);
    // image, as an action named name left it, becomes the current state; the steps that could
    // be redone are dropped. False (nothing recorded) when image equals the current state.
    bool record(const BiText &name, std::span<const std::uint8_t> image);

    bool canUndo() const { return m_current > 0; }
    bool canRedo() const { return m_current + 1 < m_states.size(); }
    // The name of the step Undo (Redo) would take back (do again); nullopt when there is none.
    std::optional<BiText> undoName() const;
    std::optional<BiText> redoName() const;
    // Moves one step back (forward) and returns the image of the state reached; nullopt when
    // there is nothing to undo (redo).
    std::optional<std::span<const std::uint8_t>> undo();
    std::optional<std::span<const std::uint8_t>> redo();

    // The current state is the one the file holds now (after a save).
    void markSaved();
    // True when the current state is the saved one; false when no state is (never saved and
    // the start was forgotten, or the saved step was dropped by a new step after an undo).
    bool atSavedState() const { return m_saved && *m_saved == m_current; }

    std::span<const std::uint8_t> current() const { return m_states[m_current].image; }
    std::size_t stepCount() const { return m_states.empty() ? 0 : m_states.size() - 1; }
    // Bytes the history holds: snapshots and bookkeeping.
    std::size_t memoryBytes() const;

private:
    struct State
    {
        BiText name; // the step that led to this state
        std::vector<std::uint8_t> image;
    };
    std::vector<State> m_states; // m_states[0] is the start; each later one a step
    std::size_t m_current = 0;
    std::optional<std::size_t> m_saved;
};

} // namespace norvik
