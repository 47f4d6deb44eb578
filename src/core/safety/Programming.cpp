// SPDX-License-Identifier: GPL-3.0-or-later
#include "safety/Programming.h"

#include "model/ModelTable.h"
#include "safety/SafetyTexts.h"

#include <chrono>
#include <condition_variable>
#include <thread>

namespace norvik {

namespace {

// Picks the most specific text there is: the engine's own text, then its message in the user's
// language, then the plain word for a failed stage.
std::string TextOf(const TransferResult &t, Lang lang)
{
    if (!t.text.empty())
        return t.text;
    if (t.message)
        return MessageText(*t.message, lang);
    return safety_text::kStageFailed.pick(lang);
}

// One port's host in a fleet: progress into the shared table, boxes answered without a user.
class FleetHost final : public TransferHost
{
public:
    // Keeps references to the progress entry and the mutex, so both must outlive the host.
    // ProgramFleet sees to that by sizing the table once and joining the workers before returning.
    FleetHost(Lang lang, int retries, const std::atomic<bool> *cancel, PortProgress &progress,
              std::mutex &mutex)
        : m_lang(lang), m_retriesLeft(retries), m_cancel(cancel), m_progress(progress),
          m_mutex(mutex)
    {}

    Lang language() const override { return m_lang; }
    void setStatusText(const std::string &) override {}
    void setProgressRange(int maximum) override
    {
        // The thread that runs ProgramFleet copies the whole table under this same mutex, so each
        // change to an entry takes it too.
        std::lock_guard lock(m_mutex);
        // A maximum of 0 or less becomes 1, so a share worked out from it has a nonzero divisor.
        m_progress.maximum = maximum > 0 ? maximum : 1;
    }
    void setProgressPosition(int position) override
    {
        std::lock_guard lock(m_mutex);
        m_progress.position = position;
    }
    // A null flag means the run cannot be cancelled from outside.
    bool cancelRequested() override { return m_cancel && m_cancel->load(); }
    MessageAnswer showMessage(const TransferMessage &message) override
    {
        // Remembered so that ProgramFleet can say which box stopped the port.
        m_lastBox = message.text;
        switch (message.buttons) {
        case MessageButtons::Ok:
            return MessageAnswer::Ok;
        case MessageButtons::OkCancel:
            // Nobody to ask: a radio whose version differs is not written over.
            return MessageAnswer::Cancel;
        case MessageButtons::RetryCancel:
            // The retries are one budget for the port's whole run, not for each box: with 2, the
            // third such box gets Cancel. A cancel request ends the retrying even when some are
            // left.
            if (m_retriesLeft > 0 && !cancelRequested()) {
                --m_retriesLeft;
                return MessageAnswer::Retry;
            }
            return MessageAnswer::Cancel;
        }
        return MessageAnswer::Cancel;
    }
    const std::string &lastBox() const { return m_lastBox; }

private:
    Lang m_lang;
    int m_retriesLeft;
    const std::atomic<bool> *m_cancel;
    PortProgress &m_progress;
    std::mutex &m_mutex;
    std::string m_lastBox;
};

} // namespace

std::string StageText(ProgramStage stage, Lang lang)
{
    using namespace safety_text;
    switch (stage) {
    case ProgramStage::Waiting:
        return kStageWaiting.pick(lang);
    case ProgramStage::Backup:
        return kStageBackup.pick(lang);
    case ProgramStage::Write:
        return kStageWrite.pick(lang);
    case ProgramStage::Verify:
        return kStageVerify.pick(lang);
    case ProgramStage::Read:
        return kStageRead.pick(lang);
    case ProgramStage::Ok:
        return kStageOk.pick(lang);
    case ProgramStage::Failed:
        return kStageFailed.pick(lang);
    case ProgramStage::Cancelled:
        return kStageCancelled.pick(lang);
    }
    // Reached only for a value outside the cases above.
    return {};
}

// Runs backup, write and verify in that order and returns at the first stage that does not
// complete. Backup and verify depend on the plan; the write does not.
ProgramResult ProgramRadio(TransferEngine &engine, const std::string &port,
                           std::span<const std::uint8_t> image, const ProgramPlan &plan, Lang lang,
                           const std::function<void(ProgramStage)> &onStage)
{
    const ModelProfile &profile = engine.profile();
    ProgramResult result;
    auto enter = [&](ProgramStage stage) {
        // Set on entering a stage, so an early return already names the place where it stopped.
        // Only the end of the function replaces it with Ok.
        result.failedAt = stage;
        if (onStage)
            onStage(stage);
    };
    auto cancelled = [](const TransferResult &t) {
        return t.outcome == TransferOutcome::Cancelled;
    };

    if (plan.keepBackup) {
        enter(ProgramStage::Backup);
        // The buffer starts from a fresh image, so bytes the read does not fill have defined
        // values. The resize gives it exactly the size that Scan in Backups.cpp asks of a backup
        // file.
        std::vector<std::uint8_t> memory = FreshImageFor(profile.model);
        memory.resize(profile.imageSize);
        const TransferResult t = engine.read(port, memory);
        if (t.firmware)
            result.firmware = t.firmware;
        if (!t.completed()) {
            result.outcome = t.outcome;
            result.message =
                cancelled(t) ? std::string(safety_text::kCancelledUnwritten.pick(lang))
                             : Fill(safety_text::kBackupReadFailed.pick(lang), {TextOf(t, lang)});
            return result;
        }
        // Called before the backup is stored, so the caller gets the memory even when storing it
        // fails.
        if (plan.keepRead)
            plan.keepRead(memory);
        // An error here returns before the write: if the old memory could not be kept, the radio
        // is not written.
        if (const auto error = plan.keepBackup(memory)) {
            result.outcome = TransferOutcome::Failed;
            result.message = Fill(safety_text::kBackupNotKept.pick(lang), {*error});
            return result;
        }
    }

    enter(ProgramStage::Write);
    const TransferResult written = engine.write(port, image);
    if (written.firmware)
        result.firmware = written.firmware;
    if (!written.completed()) {
        result.outcome = written.outcome;
        // The engine knows whether a block reached the radio: Cancel before the first leaves
        // the radio as it was, and saying otherwise would send the user to write it again.
        result.partWritten = written.partWritten;
        // Cancelled and failed each have two wordings, depending on whether part of the image
        // reached the radio. Only a failure carries the engine's own text.
        if (cancelled(written))
            result.message = written.partWritten ? safety_text::kCancelled.pick(lang)
                                                 : safety_text::kCancelledUnwritten.pick(lang);
        else if (written.partWritten)
            result.message = Fill(safety_text::kPartWritten.pick(lang), {TextOf(written, lang)});
        else
            result.message = TextOf(written, lang);
        return result;
    }

    if (plan.verify) {
        enter(ProgramStage::Verify);
        // Bytes the read does not move keep the written image's values and so never differ.
        std::vector<std::uint8_t> back(image.begin(), image.end());
        const TransferResult t = engine.read(port, back);
        // The write has completed by now, so these messages speak of the check that could not be
        // finished, not of the writing.
        if (!t.completed()) {
            result.outcome = t.outcome;
            result.message =
                cancelled(t) ? std::string(safety_text::kVerifyCancelled.pick(lang))
                             : Fill(safety_text::kVerifyReadFailed.pick(lang), {TextOf(t, lang)});
            return result;
        }
        // The report is stored in the result before it is judged, so a caller can show its
        // addresses and differences after a failure.
        result.verify = CompareWritten(profile, image, back, lang);
        if (!result.verify->passed()) {
            result.outcome = TransferOutcome::Failed;
            result.message = result.verify->text;
            return result;
        }
        // The caller now gets the memory as it is after the write. A failed check returns earlier
        // and does not hand it over.
        if (plan.keepRead)
            plan.keepRead(back);
    }
    result.outcome = TransferOutcome::Completed;
    result.failedAt = ProgramStage::Ok;
    if (onStage)
        onStage(ProgramStage::Ok);
    return result;
}

std::vector<ProgramResult>
ProgramFleet(const FleetRequest &request, std::span<const std::uint8_t> image,
             const std::function<void(const std::vector<PortProgress> &)> &onTick)
{
    const std::size_t count = request.ports.size();
    std::vector<ProgramResult> results(count);
    // Sized once and not resized again, because the workers hold references to its entries.
    std::vector<PortProgress> progress(count);
    std::vector<PortOpener> openers;
    std::vector<ProgramPlan> plans;
    for (const std::string &port : request.ports) {
        // The size of openers before the push is the index of the current port. The openers and
        // plans are all fetched here on the calling thread, so openerFor and planFor are not
        // called from several workers at once.
        progress[openers.size()].port = port;
        openers.push_back(request.openerFor(port));
        plans.push_back(request.planFor ? request.planFor(port) : ProgramPlan{});
    }

    std::mutex mutex;
    std::condition_variable finishedOne;
    std::size_t finished = 0;
    std::vector<std::thread> workers;
    workers.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The index is captured by value because the loop changes it while workers run. The rest
        // is captured by reference and stays alive until the joins below.
        workers.emplace_back([&, i] {
            FleetHost host(request.lang, request.retries, request.cancel, progress[i], mutex);
            TransferEngine engine(request.profile, host, openers[i]);
            // A port without an image of its own gets the shared one: with three ports and two
            // images, the third port is written with image.
            const std::span<const std::uint8_t> own =
                i < request.images.size() ? std::span<const std::uint8_t>(request.images[i])
                                          : image;
            ProgramResult r = ProgramRadio(engine, request.ports[i], own, plans[i], request.lang,
                                           [&](ProgramStage stage) {
                                               std::lock_guard lock(mutex);
                                               progress[i].stage = stage;
                                               // Without this the position reached in the backup
                                               // would still show when the write begins.
                                               progress[i].position = 0;
                                           });
            // Read after the run to tell the two kinds of Cancelled apart: one asked for through
            // the flag, and one that came from the host's answer to a box.
            const bool stopped = request.cancel && request.cancel->load();
            if (r.outcome == TransferOutcome::Cancelled && !stopped) {
                // Cancelled by a box nobody could answer (another firmware version): a failure.
                r.outcome = TransferOutcome::Failed;
                r.message = host.lastBox().empty() ? r.message : host.lastBox();
            }
            // Taken only after ProgramRadio returns. The host's progress calls and the stage
            // callback lock this same mutex, so holding it during the run would deadlock.
            std::lock_guard lock(mutex);
            progress[i].stage = r.ok()                                    ? ProgramStage::Ok
                                : r.outcome == TransferOutcome::Cancelled ? ProgramStage::Cancelled
                                                                          : ProgramStage::Failed;
            // Moved only after the stage above has been worked out from r.
            results[i] = std::move(r);
            ++finished;
            finishedOne.notify_all();
        });
    }
    {
        std::unique_lock lock(mutex);
        // The count is tested again after each wake-up, so a spurious one does no harm, and with
        // no ports the loop is skipped.
        while (finished < count) {
            // Wakes when a port finishes, or after 100 ms so that progress within a stage is shown
            // too.
            finishedOne.wait_for(lock, std::chrono::milliseconds(100));
            if (onTick) {
                // The copy lets onTick run unlocked, on the thread that called ProgramFleet, so a
                // slow callback does not hold up the workers.
                const std::vector<PortProgress> snapshot = progress;
                lock.unlock();
                onTick(snapshot);
                lock.lock();
            }
        }
    }
    // A worker counts itself finished shortly before its thread ends, so the join is still needed
    // before the locals it refers to go away.
    for (std::thread &worker : workers)
        worker.join();
    // With the workers joined the table can be read without the lock. This last call shows the
    // final stages, and it also comes when there were no ports.
    if (onTick)
        onTick(progress);
    return results;
}

} // namespace norvik
