// SPDX-License-Identifier: GPL-3.0-or-later
// Spreadsheet editing at full size: a paste of the whole channel table (128 rows, every
// column) and its undo, in the core and in the real norvik window (grid refreshed from the
// image), and the memory 1000 recorded edits hold. Prints the figures; the goals are 50 ms for
// the paste and for the undo, and 10 MiB for the history.
#include "CommandIds.h"
#include "NorvikColumns.h"
#include "document/AppGlobals.h"
#include "document/ProgramDoc.h"
#include "edit/ChannelRows.h"
#include "edit/UndoHistory.h"
#include "frame/MainFrame.h"
#include "grid/ChannelTable.h"
#include "grid/MSFlexGrid.h"
#include "image/ChannelRecord.h"
#include "sim/DemoPlan.h"
#include "view/ProgramView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A fresh image whose 128 channels are all in use: the demonstration plan's channels over and
// over, each with a name of its own.
std::vector<std::uint8_t> fullImage(norvik::RadioModel model)
{
    std::vector<std::uint8_t> image = norvik::FreshImageFor(model);
    const std::vector<std::uint8_t> demo = norvik::DemoImage(model);
    std::vector<int> used;
    for (int c = 0; c < norvik::kChannelCount; ++c) {
        if (norvik::ChannelInUse(demo, c))
            used.push_back(c);
    }
    for (int c = 0; c < norvik::kChannelCount; ++c) {
        const std::size_t from = norvik::RecordAddress(used[std::size_t(c) % used.size()]);
        std::copy_n(demo.begin() + std::ptrdiff_t(from), norvik::kRecordSize,
                    image.begin() + std::ptrdiff_t(norvik::RecordAddress(c)));
        norvik::EncodeName("CH" + std::to_string(c + 1), image, c);
    }
    return image;
}

// The whole table of an image as Copy writes whole channels: the channel number, then every
// column, one line per channel.
std::string fullTable(norvik::RadioModel model, const std::vector<std::uint8_t> &image)
{
    const norvik::GridModel &grid = norvik::GridFor(model);
    const norvik::ChannelTable table = norvik::ImageTable(grid, image, norvik::Lang::English);
    std::vector<int> rows;
    std::vector<int> cols;
    for (int row = 1; row < norvik::kGridRows; ++row)
        rows.push_back(row);
    for (int col = 0; col < grid.cols(); ++col)
        cols.push_back(col);
    return norvik::CopyText(table, rows, cols);
}

bool sameTable(norvik::RadioModel model, std::span<const std::uint8_t> a,
               std::span<const std::uint8_t> b)
{
    const norvik::GridModel &grid = norvik::GridFor(model);
    return norvik::ImageTable(grid, a, norvik::Lang::English) ==
           norvik::ImageTable(grid, b, norvik::Lang::English);
}

// The median of runs of f, in ms.
template <class F> double median(int runs, F f)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(f());
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

constexpr int kRuns = 9;

void coreFigures(norvik::RadioModel model, const char *name)
{
    const std::vector<std::uint8_t> demo = fullImage(model);
    const std::string text = fullTable(model, demo);
    const double paste = median(kRuns, [&] {
        std::vector<std::uint8_t> image = norvik::FreshImageFor(model);
        const auto start = Clock::now();
        const norvik::CellsResult result =
            norvik::PasteText(model, image, text, 1, 1, norvik::Lang::English);
        const double ms = msSince(start);
        if (!result.refused.empty() || !sameTable(model, image, demo))
            std::printf("  (%s: the paste did not give the table: %zu cells refused)\n", name,
                        result.refused.size());
        return ms;
    });
    const double undo = median(kRuns, [&] {
        norvik::UndoHistory history;
        std::vector<std::uint8_t> image = norvik::FreshImageFor(model);
        history.reset(image);
        history.record(norvik::step_names::kPaste, demo);
        const auto start = Clock::now();
        const auto back = history.undo();
        std::copy(back->begin(), back->end(), image.begin());
        const norvik::ChannelTable shown =
            norvik::ImageTable(norvik::GridFor(model), image, norvik::Lang::English);
        const double ms = msSince(start);
        if (!shown.text(1, 1).empty())
            std::printf("  (%s: undo did not bring the fresh table back)\n", name);
        return ms;
    });
    std::printf("core %-7s full-table paste %7.2f ms   undo (image + table) %7.2f ms\n", name,
                paste, undo);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    coreFigures(norvik::RadioModel::Norvik, "norvik");
    coreFigures(norvik::RadioModel::Nav, "nav");

    // The norvik window: Paste at channel 1 through the Edit menu, Undo through the document, each
    // with its grid refreshed.
    const std::vector<std::uint8_t> demo = fullImage(norvik::RadioModel::Norvik);
    const QString text = QString::fromStdString(fullTable(norvik::RadioModel::Norvik, demo));
    std::vector<double> pastes;
    std::vector<double> undos;
    for (int run = 0; run < kRuns; ++run) {
        auto doc = std::make_unique<CProgramDoc>();
        auto frame = std::make_unique<CMainFrame>(doc.get());
        CProgramView *view = frame->GetActiveView();
        view->OnInitialUpdate();
        frame->resize(1400, 900);
        frame->show();
        QApplication::processEvents();
        QGuiApplication::clipboard()->setText(text);
        view->grid()->SelectRows({1});
        auto start = Clock::now();
        frame->action(ID_EDIT_PASTE)->trigger();
        QApplication::processEvents();
        pastes.push_back(msSince(start));
        if (!sameTable(norvik::RadioModel::Norvik, doc->m_Image, demo))
            std::printf("  (the window's paste did not give the table)\n");
        start = Clock::now();
        doc->OnEditUndo();
        QApplication::processEvents();
        undos.push_back(msSince(start));
    }
    std::sort(pastes.begin(), pastes.end());
    std::sort(undos.begin(), undos.end());
    std::printf("window norvik full-table paste %7.2f ms   undo %7.2f ms   (median of %d; goal < "
                "50 ms each)\n",
                pastes[pastes.size() / 2], undos[undos.size() / 2], kRuns);

    // 1000 cell edits, each one step of the document's history.
    {
        auto doc = std::make_unique<CProgramDoc>();
        auto frame = std::make_unique<CMainFrame>(doc.get());
        CProgramView *view = frame->GetActiveView();
        view->OnInitialUpdate();
        CMSFlexGrid *grid = view->grid();
        const auto start = Clock::now();
        for (int i = 0; i < 1000; ++i) {
            grid->SetTextMatrix(1 + i % 128, norvik::kColName,
                                QStringLiteral("N%1").arg(i % 10000));
            doc->RecordStep(norvik::step_names::kEditCell);
        }
        const double ms = msSince(start);
        const std::size_t bytes = doc->History().memoryBytes();
        std::printf("history of 1000 edits: %zu steps, %zu bytes (%.2f MiB; goal < 10 MiB), "
                    "%.3f ms per recorded edit\n",
                    doc->History().stepCount(), bytes, double(bytes) / (1024.0 * 1024.0),
                    ms / 1000.0);
    }
    return 0;
}
