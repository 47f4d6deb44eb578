// SPDX-License-Identifier: GPL-3.0-or-later
// The programming log: lines written and read back whole (quotes, commas, line breaks and the
// unit values' separators in them), the hash of the image, files that are not a log left
// untouched, and two programs appending at once giving whole lines.
#include "fleet/ProgrammingLog.h"
#include "fleet/Sha256.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace norvik;
namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own under the system's temporary folder, with a random number in
// its name, so that tests running at the same time do not write to each other's logs. Tests name
// their files through path(), and the whole folder goes at the end, whether the test passed or
// not.
class ProgrammingLog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::random_device random;
        m_dir = fs::temp_directory_path() / ("norvik-log-" + std::to_string(random()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    // An empty name gives the folder itself with a trailing separator, which the refusal test uses
    // as a path that is no file.
    std::string path(const std::string &name) const { return (m_dir / name).string(); }

private:
    fs::path m_dir;
};

std::string Contents(const std::string &path)
{
    // Binary mode keeps the "\r\n" line ends as they are on disk, so comparisons are byte for
    // byte. A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Fills the columns the tests rarely vary. The adapter, unit values, backup and verify fields are
// left as LogEntry makes them, and a test sets those it needs.
LogEntry Entry(const std::string &port, const std::string &outcome)
{
    LogEntry entry;
    entry.time = "2027-01-04T22:17:01Z";
    entry.program = "norvik-cli";
    entry.version = "1.0";
    entry.port = port;
    entry.model = "norvik";
    entry.firmware = "55";
    entry.imageHash = std::string(64, 'a');
    entry.outcome = outcome;
    return entry;
}

// The exact first line of a log, 13 columns with its line end. The damaged-line message below
// counts fields against the same 13.
const std::string kHeader = "time,program,version,port,usb_serial,by_id,model,firmware,"
                            "unit_values,image_sha256,backup,verify,outcome\r\n";

} // namespace

TEST(Sha256, KnownDigests)
{
    auto hex = [](std::string_view text) {
        return Sha256Hex(
            std::span(reinterpret_cast<const std::uint8_t *>(text.data()), text.size()));
    };
    EXPECT_EQ(hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the length no longer fits the first block's tail.
    EXPECT_EQ(hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // A million bytes are exactly 15625 blocks of 64, so the padding has to go into a further
    // block of its own.
    EXPECT_EQ(hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    const std::vector<std::uint8_t> image(4096, 0xFF);
    EXPECT_EQ(LogImageHash(image), Sha256Hex(image));
}

TEST_F(ProgrammingLog, LinesReadBackAsWrittenAndAMissingLogIsEmpty)
{
    const std::string log = path("programming-log.csv");
    // Reading before anything is written gives an empty list rather than an error, so callers need
    // not check first that the log exists.
    const auto none = ReadLog(log);
    ASSERT_TRUE(std::holds_alternative<std::vector<LogEntry>>(none));
    EXPECT_TRUE(std::get<std::vector<LogEntry>>(none).empty());

    LogEntry first = Entry("/dev/ttyUSB0", "ok");
    first.usbSerial = "A50285BI";
    first.byIdName = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    // The channel name holds ";", "=" and a backslash, which also separate or escape the pairs in
    // the one unit_values cell. Unless they are escaped on writing, the pairs would not read back
    // equal.
    first.unitValues = {{"id", "2001"}, {"ch5.name", "RPT A;B=C\\D"}};
    first.backupFile = "/backups/norvik-20270104-221701-ttyUSB0.nvk";
    first.verify = "ok";
    LogEntry second = Entry("COM3", "failed: the radio did not answer,\n\"check the cable\"");
    second.time.clear(); // now
    // AppendLogEntry returns a message when it fails and nothing when it succeeds, so false is the
    // good result here.
    EXPECT_FALSE(AppendLogEntry(log, first));
    EXPECT_FALSE(AppendLogEntry(log, second));

    const std::string text = Contents(log);
    EXPECT_EQ(text.rfind(kHeader, 0), 0u) << text;
    // The header and two entries make three line breaks; a break kept inside the second outcome
    // would make four.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << "one line a radio";

    const auto read = ReadLog(log);
    ASSERT_TRUE(std::holds_alternative<std::vector<LogEntry>>(read)) << std::get<BiString>(read).en;
    const std::vector<LogEntry> &entries = std::get<std::vector<LogEntry>>(read);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].usbSerial, first.usbSerial);
    EXPECT_EQ(entries[0].byIdName, first.byIdName);
    EXPECT_EQ(entries[0].unitValues, first.unitValues);
    EXPECT_EQ(entries[0].backupFile, first.backupFile);
    EXPECT_EQ(entries[0].verify, "ok");
    EXPECT_EQ(entries[0].outcome, "ok");
    // A message of several lines is kept on one.
    EXPECT_EQ(entries[1].outcome, "failed: the radio did not answer, \"check the cable\"");
    // A time left empty is filled in on writing. "2027-01-04T22:17:01Z" has 20 characters, with
    // the "T" at index 10 after the date; the size is asserted first so that the indexing below
    // stays in range.
    ASSERT_EQ(entries[1].time.size(), 20u) << entries[1].time;
    EXPECT_EQ(entries[1].time[10], 'T');
    EXPECT_EQ(entries[1].time.back(), 'Z');
}

TEST_F(ProgrammingLog, FailedPortsAreThoseWhoseLatestLineFailed)
{
    const std::vector<LogEntry> entries{
        Entry("COM1", "ok"), Entry("COM2", "failed: no answer"), Entry("COM3", "failed: x"),
        Entry("COM2", "ok"), Entry("COM4", "failed: y"),         Entry("COM1", "failed: z")};
    // COM2 failed and then passed, so it drops out; COM1 passed and then failed, so it is in. The
    // order is that of the latest lines, which puts COM1 last although it appears first in the
    // log.
    EXPECT_EQ(FailedPorts(entries), (std::vector<std::string>{"COM3", "COM4", "COM1"}));
}

TEST_F(ProgrammingLog, AFileThatIsNoLogIsNeverAppendedTo)
{
    const std::string plan = path("plan.nvk");
    {
        // The inner block closes the stream, so the bytes are on disk before the file is read or
        // appended to.
        std::ofstream out(plan, std::ios::binary);
        out << std::string(4096, '\x11');
    }
    const std::string shortFile = path("notes.txt");
    {
        std::ofstream out(shortFile, std::ios::binary);
        out << "hello\n";
    }
    for (const std::string &file : {plan, shortFile}) {
        // The contents are taken before the refused append and compared after it, as an error
        // message alone would not show that nothing was written.
        const std::string before = Contents(file);
        const auto refused = AppendLogEntry(file, Entry("COM1", "ok"));
        ASSERT_TRUE(refused) << file;
        EXPECT_NE(refused->en.find("is not a programming log"), std::string::npos) << refused->en;
        EXPECT_FALSE(refused->zh.empty());
        EXPECT_TRUE(CheckLog(file));
        EXPECT_EQ(Contents(file), before);
        const auto read = ReadLog(file);
        ASSERT_TRUE(std::holds_alternative<BiString>(read));
        EXPECT_NE(std::get<BiString>(read).en.find("is not a programming log"), std::string::npos);
    }
    // A folder, and a file in a folder that is not there: why, and nothing made.
    const auto folder = AppendLogEntry(path(""), Entry("COM1", "ok"));
    ASSERT_TRUE(folder);
    EXPECT_NE(folder->en.find("so this programming is not recorded there"), std::string::npos)
        << folder->en;
    EXPECT_TRUE(AppendLogEntry(path("missing/log.csv"), Entry("COM1", "ok")));
    EXPECT_FALSE(fs::exists(path("missing")));
    EXPECT_TRUE(AppendLogEntry("", Entry("COM1", "ok")));
    // An empty file (made by hand) becomes a log.
    const std::string empty = path("empty.csv");
    std::ofstream(empty).close();
    EXPECT_FALSE(AppendLogEntry(empty, Entry("COM1", "ok")));
    EXPECT_EQ(Contents(empty).rfind(kHeader, 0), 0u);
    // A damaged line is named, not skipped.
    {
        std::ofstream out(empty, std::ios::binary | std::ios::app);
        out << "2027-01-04T22:17:01Z,norvik-cli,1.0\r\n";
    }
    const auto damaged = ReadLog(empty);
    ASSERT_TRUE(std::holds_alternative<BiString>(damaged));
    EXPECT_EQ(std::get<BiString>(damaged).en,
              empty + ":3: this line of the programming log is damaged (3 fields, 13 wanted): "
                      "mend or delete it");
}

#ifndef _WIN32
TEST_F(ProgrammingLog, TwoProgramsAppendingAtOnceGiveWholeLines)
{
    const std::string log = path("shared.csv");
    constexpr int kLines = 400;
    // Both start on a log that is not there yet: one makes it, the other appends to it.
    std::vector<pid_t> children;
    for (int child = 0; child < 2; ++child) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child leaves through _exit, so it neither runs the remaining tests nor reaches
        // TearDown, which would delete the folder its sibling is still writing in. Its
        // expectations would not reach the parent, so failures are counted and passed on as the
        // exit status.
        if (pid == 0) {
            int failures = 0;
            for (int i = 0; i < kLines; ++i) {
                LogEntry entry = Entry("/dev/pts/" + std::to_string(child), "ok");
                // Child 0 writes ids 0 to 399 and child 1 writes 10000 to 10399, so an id tells
                // both its writer and its place. The 200 equal letters make lines long enough for
                // a mixed write to show.
                entry.unitValues = {{"id", std::to_string(child * 10000 + i)},
                                    {"ch1.name", std::string(200, char('A' + child))}};
                failures += AppendLogEntry(log, entry).has_value();
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto read = ReadLog(log);
    ASSERT_TRUE(std::holds_alternative<std::vector<LogEntry>>(read)) << std::get<BiString>(read).en;
    const std::vector<LogEntry> &entries = std::get<std::vector<LogEntry>>(read);
    ASSERT_EQ(entries.size(), std::size_t(2 * kLines));
    // The next index expected from each child. The two may interleave in any way, but each one's
    // ids must rise by one without a gap, which shows a lost, repeated or reordered line.
    std::vector<int> next(2, 0);
    for (const LogEntry &entry : entries) {
        const int child = entry.port.back() - '0';
        ASSERT_TRUE(child == 0 || child == 1) << entry.port;
        ASSERT_EQ(entry.unitValues.size(), 2u);
        // Each program's lines whole and in its own order.
        EXPECT_EQ(entry.unitValues[0].second, std::to_string(child * 10000 + next[child]++));
        EXPECT_EQ(entry.unitValues[1].second, std::string(200, char('A' + child)));
    }
    const std::string text = Contents(log);
    EXPECT_EQ(text.rfind(kHeader, 0), 0u);
    // The search starts at 1 to pass over the header at 0. A second one would mean that both
    // children took the log for a new file.
    EXPECT_EQ(text.find(kHeader, 1), std::string::npos) << "the column names once";
}

TEST_F(ProgrammingLog, DevicesAndFifosAreRefusedUntouched)
{
    const std::string fifo = path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a fifo for writing normally blocks until a reader comes, and none does here, so the
    // refusal must not wait for one.
    for (const std::string &file : {fifo, std::string("/dev/null")}) {
        EXPECT_TRUE(AppendLogEntry(file, Entry("COM1", "ok"))) << file;
        const auto read = ReadLog(file);
        EXPECT_TRUE(std::holds_alternative<BiString>(read)) << file;
    }
    // A link to a log is followed; the link stays.
    const std::string real = path("real.csv");
    ASSERT_FALSE(AppendLogEntry(real, Entry("COM1", "ok")));
    fs::create_symlink(real, path("link.csv"));
    ASSERT_FALSE(AppendLogEntry(path("link.csv"), Entry("COM2", "ok")));
    EXPECT_TRUE(fs::is_symlink(path("link.csv")));
    // Reading the real file finds both entries, so the append through the link went to its target.
    const auto read = ReadLog(real);
    ASSERT_TRUE(std::holds_alternative<std::vector<LogEntry>>(read));
    EXPECT_EQ(std::get<std::vector<LogEntry>>(read).size(), 2u);
}
#endif

#ifndef _WIN32
TEST_F(ProgrammingLog, TheAdapterIsFoundByItsDeviceOrItsByIdName)
{
    // A port list as the system gives it: the device, and its stable by-id link.
    const std::string device = path("ttyUSB0");
    // An ordinary empty file serves as the device, so the test needs no hardware while the by-id
    // link still has something to resolve to.
    std::ofstream(device).close();
    const std::string byId = path("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    fs::create_symlink(device, byId);
    SerialPortInfo info;
    info.device = device;
    info.byId = byId;
    const std::vector<SerialPortInfo> ports{info};
    for (const std::string &port : {device, byId}) {
        LogEntry entry = Entry(port, "ok");
        AddAdapterDetails(entry, ports);
        EXPECT_EQ(entry.byIdName, byId) << port;
    }
    // Neither port is in the list, so the entry keeps empty adapter fields and is not given those
    // of the only adapter present.
    for (const std::string &port : {std::string("sim"), path("ttyUSB1")}) {
        LogEntry entry = Entry(port, "ok");
        AddAdapterDetails(entry, ports);
        EXPECT_EQ(entry.byIdName, "") << port;
        EXPECT_EQ(entry.usbSerial, "") << port;
    }
    // The version is a byte and must come out as decimal digits; written as a character, 55 would
    // be "7".
    EXPECT_EQ(FirmwareText(std::uint8_t(55)), "55");
    EXPECT_EQ(FirmwareText(std::nullopt), "");
}
#endif
