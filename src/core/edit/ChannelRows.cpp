// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/ChannelRows.h"

#include "grid/TableEdits.h"
#include "image/ChannelRecord.h"

#include <algorithm>
#include <array>
#include <set>

namespace norvik {

namespace {

// Edits the channels of a radio image in place. Edits of whole channels lift them out as raw bytes
// with Take and write them to their new places with Put, so no cell text is involved. Filling and
// pasting work on text instead: they build the grid from the image in both languages, enter the
// cells through the column rules, and let Finish store the touched rows. Channel numbers count
// from 0 and grid rows from 1, below the header row, hence the + 1 and - 1 between them.
constexpr BiText kLastInUse{
    "Channel 128 is not empty, and inserting a channel would push it off the table. Delete or "
    "clear channel 128 first.",
    "频道 128 不是空的，插入频道会把它挤出表格。请先删除或清除频道 128。"};
constexpr BiText kFirstSelected{"Channel 1 is selected: the channels cannot move further up.",
                                "已选中频道 1：这些频道不能再上移。"};
constexpr BiText kLastSelected{"Channel 128 is selected: the channels cannot move further down.",
                               "已选中频道 128：这些频道不能再下移。"};
// A fragment, not a sentence: it is handed to RefusalText as the reason for a cell outside the
// grid.
constexpr BiText kBeyondTable{"lies beyond the table", "超出了表格范围"};

// Everything the image keeps of one channel.
struct Channel
{
    std::array<std::uint8_t, kRecordSize> record{};
    std::array<std::uint8_t, kNameSize> name{};
    // Stays false for a model without a scan bitmap; Put then leaves the image's bits alone.
    bool scan = false;
};

// Copies the bytes rather than pointing at them, so a channel taken stays intact while its place
// is overwritten; swapping and sorting depend on that. The channel must lie in 0 to kChannelCount
// - 1, which callers see to with Selected or bounds of their own.
Channel Take(const GridModel &grid, std::span<const std::uint8_t> image, int channel)
{
    Channel c;
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(RecordAddress(channel)), kRecordSize,
                c.record.begin());
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(NameAddress(channel)), kNameSize,
                c.name.begin());
    c.scan = grid.scanBitmap && ScanBit(image, channel);
    return c;
}

void Put(const GridModel &grid, std::span<std::uint8_t> image, int channel, const Channel &c)
{
    std::copy(c.record.begin(), c.record.end(),
              image.begin() + static_cast<std::ptrdiff_t>(RecordAddress(channel)));
    std::copy(c.name.begin(), c.name.end(),
              image.begin() + static_cast<std::ptrdiff_t>(NameAddress(channel)));
    if (grid.scanBitmap)
        SetScanBit(image, channel, c.scan);
}

// A channel as File New leaves it.
Channel Empty(RadioModel model)
{
    // This builds a whole fresh image for one channel, so callers fetch the empty channel once,
    // before their loops.
    const std::vector<std::uint8_t> fresh = FreshImageFor(model);
    return Take(GridFor(model), fresh, kChannelCount - 1);
}

bool InUse(const Channel &c)
{
    // One frequency is enough. A name does not count, which is why InsertChannel compares the name
    // as well.
    return FrequencyPresent(c.record.data() + kOffRxFreq) ||
           FrequencyPresent(c.record.data() + kOffTxFreq);
}

// The selection as distinct channel numbers of the table, in order.
std::vector<int> Selected(const std::vector<int> &channels)
{
    // The set both sorts and drops duplicates: 5, 2, 5, 200 becomes 2, 5. Callers rely on the
    // order for binary_search, for front and back as the ends of the selection, and for the source
    // row of a fill.
    std::set<int> set;
    for (int c : channels) {
        if (c >= 0 && c < kChannelCount)
            set.insert(c);
    }
    return {set.begin(), set.end()};
}

// Stores the rows of table into image, leaving every other channel's bytes as they were.
void StoreRows(RadioModel model, std::span<std::uint8_t> image, const ChannelTable &table,
               const std::set<int> &rows)
{
    const GridModel &grid = GridFor(model);
    // GridToImage writes the whole table, so it works on a copy, from which just the listed rows
    // are taken over. Rows are grid rows, hence row - 1 for the channel.
    std::vector<std::uint8_t> stored(image.begin(), image.end());
    GridToImage(table, stored);
    for (int row : rows)
        Put(grid, image, row - 1, Take(grid, stored, row - 1));
}

std::string Trim(const std::string &text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A line of headers of any model's grid, in either language: a copy from the other program
// may carry columns this model does not have.
bool IsHeaderLine(const std::vector<std::string> &fields)
{
    for (const std::string &field : fields) {
        const std::string text = Trim(field);
        bool header = false;
        for (const GridModel *grid : AllGrids()) {
            for (GridColumn f : grid->fields) {
                for (const auto *headers : {&kHeaders, &kSwitchHeaders}) {
                    const BiText &h = (*headers)[static_cast<std::size_t>(f)];
                    header = header || text == Trim(h.en) || text == Trim(h.zh);
                }
            }
        }
        // One field that is no header makes the line data. The fields may match headers of
        // different models and stand in any order.
        if (!header)
            return false;
    }
    return true;
}

bool IsChannelNumber(const std::string &text)
{
    // At most three characters, all digits, so std::stoi can neither throw nor overflow. "007"
    // passes as 7; "0" and "129" do not.
    if (text.empty() || text.size() > 3 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const int n = std::stoi(text);
    return n >= 1 && n <= kChannelCount;
}

// The model whose whole channel line (the channel number, then every column of its grid) the
// fields are: this grid's first, then the others', so that lines copied in either program paste
// by their columns' meaning. Null for a line of plain cells.
const GridModel *LineModel(const GridModel &grid, const std::vector<std::string> &fields)
{
    // The number serves to recognise the line and does not say where it goes: PasteText places
    // lines by their position in the text.
    if (!IsChannelNumber(fields.front()))
        return nullptr;
    if (static_cast<int>(fields.size()) == grid.cols())
        return &grid;
    // Just the count of fields tells the models apart; the first grid with that many columns wins.
    for (const GridModel *other : AllGrids()) {
        if (static_cast<int>(fields.size()) == other->cols())
            return other;
    }
    return nullptr;
}

// Puts text into a cell as typing it would: a text the cell shows in either language stays as
// it is, anything else passes the column's entry rules.
void EnterCell(ChannelTable &table, const ChannelTable (&shown)[2], int row, int col,
               const std::string &text, BandLimits band, Lang lang, CellsResult &result,
               std::set<int> &rows)
{
    const GridColumn field = table.model().field(col);
    // shown holds the grid of the unedited image, English first, then Chinese. A match skips the
    // entry rules, so a value already in the image can be pasted back even where they would refuse
    // it as new input.
    if (text == shown[0].text(row, col) || text == shown[1].text(row, col)) {
        // The table holds one language, so a match with the other one still differs here and marks
        // the row. Finish compares bytes, so that alone need not count as a change.
        if (table.text(row, col) != text) {
            table.setText(row, col, text);
            rows.insert(row);
        }
        ++result.stored;
        return;
    }
    const CellEntry entry = CheckCellEntry(field, text, band, lang);
    if (!entry.text) {
        result.refused.push_back({row, col, RefusalText(row, field, text, entry.reason, lang)});
        return;
    }
    // The text kept is the one the entry check returned, which need not be spelled as it was
    // typed.
    table.setText(row, col, *entry.text);
    rows.insert(row);
    ++result.stored;
}

// The cells changed: new channels take their defaults, the rows reach the image.
void Finish(RadioModel model, std::span<std::uint8_t> image, const ChannelTable &before,
            ChannelTable &table, std::set<int> &rows, Lang lang, CellsResult &result)
{
    // The defaults must be in the table before StoreRows runs, or they would not reach the image.
    GiveNewChannelsDefaults(before, table, lang);
    if (rows.empty())
        return;
    std::vector<std::uint8_t> old(image.begin(), image.end());
    StoreRows(model, image, table, rows);
    // A touched row can encode to the same bytes as before, so the images are compared instead of
    // trusting rows.
    result.changed = !std::equal(old.begin(), old.end(), image.begin(), image.end());
}

} // namespace

std::vector<std::string> SplitTabs(const std::string &line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // For the last field tab is npos, and the huge length left after subtracting start makes
        // substr take the rest. There is at least one field: an empty line gives one empty field,
        // and "a" followed by a tab gives "a" and an empty one.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

RowRefusal InsertChannel(RadioModel model, std::span<std::uint8_t> image, int at, Lang lang)
{
    // A place outside the table changes nothing and returns no refusal, just as a successful
    // insert does.
    if (at < 0 || at >= kChannelCount)
        return std::nullopt;
    const GridModel &grid = GridFor(model);
    const Channel last = Take(grid, image, kChannelCount - 1);
    // A name alone is still the user's data: only a channel as File New leaves it may go.
    const Channel empty = Empty(model);
    if (InUse(last) || last.name != empty.name)
        return std::string(kLastInUse.pick(lang));
    // Runs from the end so that each channel is read before it is overwritten. With at = 125, 127
    // takes 126, 126 takes 125, and then 125 becomes empty.
    for (int c = kChannelCount - 1; c > at; --c)
        Put(grid, image, c, Take(grid, image, c - 1));
    Put(grid, image, at, empty);
    return std::nullopt;
}

void DeleteChannels(RadioModel model, std::span<std::uint8_t> image,
                    const std::vector<int> &channels)
{
    const GridModel &grid = GridFor(model);
    const std::vector<int> gone = Selected(channels);
    // The channels kept are all copied out before the first write. Deleting 1 and 3 leaves 0 in
    // place, moves 2 to 1 and 4 to 2, and empties the last two places.
    std::vector<Channel> kept;
    for (int c = 0; c < kChannelCount; ++c) {
        if (!std::binary_search(gone.begin(), gone.end(), c))
            kept.push_back(Take(grid, image, c));
    }
    const Channel empty = Empty(model);
    for (int c = 0; c < kChannelCount; ++c)
        Put(grid, image, c, c < static_cast<int>(kept.size()) ? kept[std::size_t(c)] : empty);
}

RowRefusal MoveChannels(RadioModel model, std::span<std::uint8_t> image,
                        const std::vector<int> &channels, int direction, Lang lang)
{
    const GridModel &grid = GridFor(model);
    std::vector<int> moving = Selected(channels);
    if (moving.empty())
        return std::nullopt;
    // Both edges are checked before anything is written, so a refused move leaves the image
    // untouched.
    if (direction < 0 && moving.front() == 0)
        return std::string(kFirstSelected.pick(lang));
    if (direction > 0 && moving.back() == kChannelCount - 1)
        return std::string(kLastSelected.pick(lang));
    // Moving down must start with the highest channel. For 3 and 4, 4 trades with 5 and then 3
    // with 4, so the block lands on 4 and 5 in order; the other way round, the first trade would
    // put channel 3 where the second picks it up again.
    if (direction > 0)
        std::reverse(moving.begin(), moving.end());
    // The size of direction does not matter: -5 moves up one place, as -1 does.
    const int step = direction < 0 ? -1 : 1;
    // Each channel trades places with its neighbour; a block moves one place as a whole.
    for (int c : moving) {
        const Channel here = Take(grid, image, c);
        Put(grid, image, c, Take(grid, image, c + step));
        Put(grid, image, c + step, here);
    }
    return std::nullopt;
}

void ClearChannels(RadioModel model, std::span<std::uint8_t> image,
                   const std::vector<int> &channels)
{
    const GridModel &grid = GridFor(model);
    const Channel empty = Empty(model);
    // Unlike DeleteChannels, the channels after a cleared one keep their places.
    for (int c : Selected(channels))
        Put(grid, image, c, empty);
}

void SortChannels(RadioModel model, std::span<std::uint8_t> image, std::vector<int> channels,
                  SortKey key)
{
    const GridModel &grid = GridFor(model);
    // The sorted channels go back into these same places, so channels outside the selection do not
    // move. Selecting 2, 5 and 9 reorders those three among 2, 5 and 9.
    const std::vector<int> places = Selected(channels);
    struct Entry
    {
        Channel channel;
        int group; // 0 keyed, 1 in use without a key, 2 empty
        // Stays 0 when there is no receive frequency; such an entry is never in group 0 when
        // sorting by frequency, so the 0 is not compared.
        std::uint32_t frequency;
        std::string name;
    };
    std::vector<Entry> entries;
    for (int c : places) {
        Entry e{Take(grid, image, c), 0, 0, DecodeName(image, c)};
        const std::uint8_t *rx = e.channel.record.data() + kOffRxFreq;
        if (FrequencyPresent(rx))
            e.frequency = DecodeFrequency(rx);
        // Emptiness is tested first, so an unused channel that still has a name goes to the end,
        // not among the named ones.
        if (!InUse(e.channel))
            e.group = 2;
        else if (key == SortKey::RxFrequency ? !FrequencyPresent(rx) : e.name.empty())
            e.group = 1;
        entries.push_back(std::move(e));
    }
    std::stable_sort(entries.begin(), entries.end(), [key](const Entry &a, const Entry &b) {
        if (a.group != b.group)
            return a.group < b.group;
        // Entries without a key compare as equal, and the stable sort then keeps them in their
        // former order.
        if (a.group != 0)
            return false;
        // Names compare byte by byte, so "B" comes before "a".
        return key == SortKey::RxFrequency ? a.frequency < b.frequency : a.name < b.name;
    });
    for (std::size_t i = 0; i < places.size(); ++i)
        Put(grid, image, places[i], entries[i].channel);
}

CellsResult FillDown(RadioModel model, std::span<std::uint8_t> image, int col,
                     const std::vector<int> &channels, Lang lang)
{
    CellsResult result;
    const GridModel &grid = GridFor(model);
    const std::vector<int> rows = Selected(channels);
    // Filling needs a source and at least one target; column 0 holds the channel number and cannot
    // be filled.
    if (rows.size() < 2 || col < 1 || col >= grid.cols())
        return result;
    // EnterCell and the choice of before both count on this order: English, then Chinese.
    const ChannelTable shown[] = {ImageTable(grid, image, Lang::English),
                                  ImageTable(grid, image, Lang::Chinese)};
    const ChannelTable &before = shown[lang == Lang::English ? 0 : 1];
    ChannelTable table = before;
    // The topmost selected row is the source, whatever order the channels were given in; the loop
    // below starts after it.
    const std::string text = table.text(rows.front() + 1, col);
    const BandLimits band = ImageBand(model, image);
    std::set<int> changed;
    for (std::size_t i = 1; i < rows.size(); ++i)
        EnterCell(table, shown, rows[i] + 1, col, text, band, lang, result, changed);
    Finish(model, image, before, table, changed, lang, result);
    return result;
}

CellsResult PasteText(RadioModel model, std::span<std::uint8_t> image, const std::string &text,
                      int row, int col, Lang lang)
{
    CellsResult result;
    const GridModel &grid = GridFor(model);
    std::vector<std::vector<std::string>> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        start = end + 1;
        std::vector<std::string> fields = SplitTabs(line);
        // Header lines are dropped wherever they stand and take up no row, so the next line moves
        // up into their place.
        if (IsHeaderLine(fields))
            continue;
        lines.push_back(std::move(fields));
    }
    // A last line break ends the last line; it starts no empty one.
    while (!lines.empty() && lines.back().size() == 1 && lines.back().front().empty())
        lines.pop_back();
    if (lines.empty())
        return result;

    const ChannelTable shown[] = {ImageTable(grid, image, Lang::English),
                                  ImageTable(grid, image, Lang::Chinese)};
    const ChannelTable &before = shown[lang == Lang::English ? 0 : 1];
    ChannelTable table = before;
    const BandLimits band = ImageBand(model, image);
    std::set<int> changed;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> &fields = lines[i];
        const int r = row + static_cast<int>(i);
        // The state before this line, so that dropIfFrequencyRefused can take back this line's
        // share alone.
        const int storedBefore = result.stored;
        const std::size_t refusedBefore = result.refused.size();
        const bool wasChanged = changed.count(r) > 0;
        // A line that carries a channel (a field beyond the frequencies) whose frequency is
        // refused is not pasted at all: its tones, name and flags without it would make a half
        // channel that a save keeps. Frequencies alone stay cells, each stored or refused.
        const auto dropIfFrequencyRefused = [&](bool carriesChannel) {
            // The search starts at refusedBefore, so a frequency refused on an earlier line does
            // not drop this one.
            const bool frequencyRefused =
                std::any_of(result.refused.begin() + static_cast<std::ptrdiff_t>(refusedBefore),
                            result.refused.end(), [&](const CellRefusal &refusal) {
                                // Refusals beyond the table are listed with their outside column,
                                // so the bounds must be tested before grid.field is asked.
                                return refusal.row == r && refusal.col >= 1 &&
                                       refusal.col < grid.cols() &&
                                       (grid.field(refusal.col) == kColRxFreq ||
                                        grid.field(refusal.col) == kColTxFreq);
                            });
            if (!frequencyRefused || !carriesChannel)
                return;
            // The cells go back to their texts of before, but the refusals stay listed, so the
            // caller can still show why the row was dropped.
            for (int c = 1; c < grid.cols(); ++c)
                table.setText(r, c, before.text(r, c));
            if (!wasChanged)
                changed.erase(r);
            result.stored = storedBefore;
            result.droppedRows.push_back(r);
        };
        if (const GridModel *source = LineModel(grid, fields)) {
            // A whole channel: each column of this grid takes the line's field of the same
            // meaning; one the line lacks takes a new channel's value when the line is a channel
            // in use (a channel from the other program takes its place whole).
            if (r < 1 || r >= kGridRows) {
                // A whole line outside the table gives a single refusal, at column 1, instead of
                // one for each field.
                result.refused.push_back(
                    {r, 1,
                     RefusalText(r, grid.field(1), fields[1], kBeyondTable.pick(lang), lang)});
                continue;
            }
            auto fieldText = [&](GridColumn f) -> const std::string * {
                const int at = source->columnOf(f);
                return at < 0 ? nullptr : &fields[static_cast<std::size_t>(at)];
            };
            auto present = [&](GridColumn f) {
                const std::string *text = fieldText(f);
                return text && !text->empty();
            };
            // Judged by the pasted line, not by the channel it lands on; either frequency is
            // enough.
            const bool inUse = present(kColRxFreq) || present(kColTxFreq);
            for (int c = 1; c < grid.cols(); ++c) {
                const GridColumn f = grid.field(c);
                const std::string *given = fieldText(f);
                const std::string text =
                    given ? *given : (inUse ? NewChannelText(f, lang) : std::string());
                // Empty texts of an unused line bypass EnterCell, so no column rule can refuse
                // them. A text that is not empty still goes through the rules.
                if (!inUse && text.empty()) {
                    // An empty channel: its cells go empty, as an unused channel shows them.
                    if (!table.text(r, c).empty()) {
                        table.setText(r, c, {});
                        changed.insert(r);
                    }
                    ++result.stored;
                    continue;
                }
                EnterCell(table, shown, r, c, text, band, lang, result, changed);
            }
            dropIfFrequencyRefused(true);
            continue;
        }
        for (std::size_t j = 0; j < fields.size(); ++j) {
            const int c = col + static_cast<int>(j);
            if (r < 1 || r >= kGridRows || c < 1 || c >= grid.cols()) {
                // A column outside the grid has no field of its own, so the message is given
                // kColChannel in its place.
                const GridColumn field = c >= 1 && c < grid.cols() ? grid.field(c) : kColChannel;
                result.refused.push_back(
                    {r, c, RefusalText(r, field, fields[j], kBeyondTable.pick(lang), lang)});
                continue;
            }
            EnterCell(table, shown, r, c, fields[j], band, lang, result, changed);
        }
        bool carriesChannel = false;
        for (std::size_t j = 0; j < fields.size(); ++j) {
            const int c = col + static_cast<int>(j);
            // Decided by the columns the line covers, not by what was stored. Fields on the two
            // frequency columns alone leave this false; one more on another column of the grid
            // makes it true, while fields past the edge do not count.
            carriesChannel =
                carriesChannel || (c >= 1 && c < grid.cols() && grid.field(c) != kColRxFreq &&
                                   grid.field(c) != kColTxFreq);
        }
        dropIfFrequencyRefused(carriesChannel);
    }
    Finish(model, image, before, table, changed, lang, result);
    return result;
}

std::string CopyText(const ChannelTable &table, const std::vector<int> &rows,
                     const std::vector<int> &cols)
{
    std::string text;
    for (int row : rows) {
        // Columns come out in the order given, and row 0 is the header row. When the rows hold
        // every column of the grid, channel number included, PasteText recognises them as whole
        // channels.
        for (std::size_t j = 0; j < cols.size(); ++j) {
            if (j > 0)
                text += '\t';
            text += table.text(row, cols[j]);
        }
        text += '\n';
    }
    return text;
}

} // namespace norvik
