// SPDX-License-Identifier: GPL-3.0-or-later
// The field table: a row for every field at its place, keys that name the fields in a text plan,
// list texts that store back the value they show, and record layouts whose places do not
// overlap.
#include "grid/ChannelFields.h"
#include "grid/CellTexts.h"
#include "grid/GridModel.h"

#include <gtest/gtest.h>

#include <set>

using namespace norvik;

TEST(FieldTable, EveryFieldHasItsRowAndKey)
{
    std::set<std::string> keys;
    ASSERT_EQ(AllFields().size(), std::size_t(kFieldCount));
    for (int i = 0; i < kFieldCount; ++i) {
        const FieldInfo &info = AllFields()[std::size_t(i)];
        EXPECT_EQ(int(info.field), i);
        EXPECT_TRUE(keys.insert(info.key).second) << info.key;
        EXPECT_EQ(FieldFromKey(info.key), info.field) << info.key;
        EXPECT_STRNE(info.header.en, "");
        EXPECT_STRNE(info.header.zh, "");
        if (info.kind != FieldKind::Number)
            EXPECT_STRNE(info.editorName, "") << info.key;
    }
    EXPECT_EQ(FieldFromKey("no_such_field"), std::nullopt);
}

// Each value a list field shows is stored back as that value, in either language; a value the
// list does not name shows empty, or as the highest entry where the field says so.
TEST(FieldTable, ListTextsStoreTheValueTheyShow)
{
    for (const FieldInfo &info : AllFields()) {
        if (info.kind != FieldKind::List)
            continue;
        EXPECT_FALSE(info.entries.empty()) << info.key;
        for (const FieldValue &v : info.values) {
            for (Lang lang : {Lang::English, Lang::Chinese}) {
                const std::string text = ListText(info, v.value, lang);
                EXPECT_EQ(ValueOfText(info, text), v.value) << info.key << " " << text;
                // The editor offers it, so a cell can be given the value.
                const auto entries = EditorEntries(info.field, lang);
                EXPECT_NE(std::find(entries.begin(), entries.end(), text), entries.end())
                    << info.key << " " << text;
            }
        }
    }
    const FieldInfo &busy = FieldInfoOf(Field::BusyLock);
    EXPECT_EQ(ListText(busy, 3, Lang::English), "QT/DQT");
    const FieldInfo &scram = FieldInfoOf(Field::Scram);
    EXPECT_EQ(ListText(scram, 12, Lang::English), "8");
    const FieldInfo &signal = FieldInfoOf(Field::OptSignal);
    EXPECT_EQ(ListText(signal, 3, Lang::English), "");
    EXPECT_EQ(ValueOfText(signal, "MDC1200"), 0u); // the switched list's entry stores MSK's code
}

// The bits of a record byte belong to one field each, in every built-in layout.
TEST(FieldTable, RecordPlacesDoNotOverlap)
{
    for (const GridModel *grid : {&NorvikGrid(), &NavGrid()}) {
        std::array<std::uint8_t, 16> used{};
        for (Field field : grid->fields) {
            const FieldInfo &info = FieldInfoOf(field);
            const FieldPlace &place = grid->record.place(field);
            const std::size_t width = info.kind == FieldKind::Frequency ? 4
                                      : info.kind == FieldKind::Tone    ? 2
                                      : info.kind == FieldKind::List    ? 1
                                                                        : 0;
            for (std::size_t k = 0; k < width; ++k) {
                const std::uint8_t bits = width == 1 ? place.mask : 0xFF;
                EXPECT_EQ(used[place.offset + k] & bits, 0) << info.key;
                used[place.offset + k] |= bits;
            }
            if (info.kind == FieldKind::List) {
                std::array<std::uint8_t, 16> record{};
                record.fill(0xFF);
                StoreListValue(place, 1, record.data());
                EXPECT_EQ(ListValue(place, record.data()), 1u) << info.key;
                EXPECT_EQ(record[place.offset] | place.mask, 0xFF) << info.key; // others kept
            }
        }
    }
}
