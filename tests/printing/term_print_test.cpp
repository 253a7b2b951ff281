// The terminal reader printing for real: to a file target, through a private
// print spooler to a listening socket, and exporting to a full device. Each
// job's bytes must equal what the simulated PC sends for the same keys.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "print_fixture.h"
#include "support/run.h"

namespace printing_test {
namespace {

using Clock = std::chrono::steady_clock;

std::string Shell(const std::string& command) { return support::RunShell(command).out; }

// Polls every 50 ms. The last call after the deadline counts a condition that came true during the
// final sleep, and means done runs at least once.
bool Eventually(const std::function<bool()>& done, int seconds) {
    auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

// A test document with every kind of byte the job translates, over two pages.
const char kSource[] =
    "fPrinting on the terminal\n"
    "{u}Underlined{/u}, {b}bold{/b} and {i}italic{/i} words.\n"
    "A tab\there, a block \xE2\x96\x88 and a link {link 5}to line five.\n";

// The terminal reader with kSource in its block, in a folder of its own
// that the spooler's user can read.
struct ReaderFixture {
    TempDir dir;
    std::string reader;
    ReaderFixture() {
        chmod(dir.path.c_str(), 0755);
        std::string source = kSource + Body(4, 70);
        for (char& c : source) if (c == '\r') c = '\n';
        dir.Write("doc.txt", source);
        reader = (dir.path / "reader").string();
        support::Run({{DOCPACK, "patch", READER, dir.Path("doc.txt"), "-o", reader}});
    }
    // What the simulated PC sends to LPT1 for the same keys.
    std::string SimulatedLpt1(const std::string& keys) const {
        support::Run({{DOCSIM, "--keys", keys, "--lpt1", dir.Path("sim-lpt1"), reader}});
        return dir.Read("sim-lpt1");
    }
};

// The reader in an 80x25 tmux window on a private server.
class Tmux {
public:
    // Process id and counter keep the server name unique among test processes and among the
    // sessions of one process. The command is wrapped in single quotes, so env may hold double
    // quotes but no single ones. The sleep keeps the window, and the reader's last screen, after
    // the reader exits.
    Tmux(const std::string& folder, const std::string& env, const std::string& program)
        : server_("docreader-print-" + std::to_string(getpid()) + "-" + std::to_string(++instances_)) {
        Run("new-session -d -x 80 -y 25 -s print -c " + folder + " 'env TERM=xterm-256color " + env + " " +
            program + "; sleep 60'");
    }
    ~Tmux() { Run("kill-server"); }
    std::string Screen() { return Run("capture-pane -p -t print"); }
    // Looks at the whole screen, so text left from an earlier step matches at once; wait for
    // something the last key brings up.
    bool WaitFor(const std::string& text, int seconds = 10) {
        return Eventually([&] { return Screen().find(text) != std::string::npos; }, seconds);
    }
    void Keys(const std::string& keys) { Run("send-keys -t print " + keys); }
    // With -l tmux sends the characters as they are, whereas Keys lets it read words such as Enter
    // as key names.
    void Literal(const std::string& text) { Run("send-keys -t print -l '" + text + "'"); }

private:
    std::string Run(const std::string& args) { return Shell("tmux -L " + server_ + " " + args + " 2>/dev/null"); }
    static inline int instances_ = 0;
    std::string server_;
};

// Answers the printer dialog of an 'f' document: printer, whole document,
// page length 66, no pause, printer codes; waits until the job is over.
void PrintWhole(Tmux& tmux) {
    // Each key is paired with text that appears once it has been taken, so no key is sent ahead of
    // its question. The comma in "<P>rint, " tells the key-help row from the "<P>rinter" question.
    const std::pair<const char*, const char*> steps[] = {
        {"p", "Send to <P>rinter"}, {"p", "<S>creen only"}, {"w", "Printing page length:"},
        {"Enter", "Pause after each page"}, {"n", "Send standard Epson printer codes"}, {"y", "<P>rint, "},
    };
    ASSERT_TRUE(tmux.WaitFor("<P>rint, ")) << tmux.Screen();
    for (const auto& step : steps) {
        tmux.Keys(step.first);
        ASSERT_TRUE(tmux.WaitFor(step.second)) << step.first << "\n" << tmux.Screen();
    }
}

// The same answers as the steps in PrintWhole; change both together, or the two jobs differ.
const char kSimKeys[] = "P P W Enter N Y";

// The simulated job is the one meant: two pages, printer codes, graphics.
void ExpectWholeJob(const std::string& lpt1) {
    // Run on the expected stream before the comparison, since two empty or cut-off outputs would
    // also be equal. The source's UTF-8 block character must arrive as the single byte DB of the
    // PC character set.
    EXPECT_EQ(lpt1.substr(0, 3), SetPageLength(66));
    for (const char* part : {"\f", "\x1B-\x01Underlined", "\xDB", "Line 70\r\n"})
        EXPECT_NE(lpt1.find(part), std::string::npos) << part;
}

TEST(TermPrint, PrinterFileTargetGetsTheSimulatedBytes) {
    ReaderFixture fixture;
    std::string target = (fixture.dir.path / "printer.out").string();
    {
        // The inner scope closes the session before the target is read; PrintWhole has by then
        // seen the key-help row return.
        Tmux tmux(fixture.dir.path.string(), "DOCREADER_PRINTER=" + target, fixture.reader);
        PrintWhole(tmux);
    }
    std::string expected = fixture.SimulatedLpt1(kSimKeys);
    ExpectWholeJob(expected);
    EXPECT_EQ(fixture.dir.Read("printer.out"), expected);
}

// Exports the whole document of an 'f' document to the file typed as name.
void ExportAs(Tmux& tmux, const char* styleCodes, const std::string& name) {
    ASSERT_TRUE(tmux.WaitFor("<P>rint, "));
    // These keys go out without waiting in between; only the file-name field that follows the last
    // one is awaited. The name typed there takes the place of OUTFILE.
    for (const char* key : {"p", "f", "w", styleCodes}) tmux.Keys(key);
    ASSERT_TRUE(tmux.WaitFor("Send to file: OUTFILE")) << tmux.Screen();
    tmux.Literal(name);
    tmux.Keys("Enter");
}

TEST(TermPrint, ExportWritesTheNamedFile) {
    ReaderFixture fixture;
    {
        Tmux tmux(fixture.dir.path.string(), "", fixture.reader);
        ExportAs(tmux, "y", "export.txt");
        ASSERT_TRUE(Eventually([&] { return fixture.dir.Has("export.txt"); }, 10));
        ASSERT_TRUE(tmux.WaitFor("<P>rint, "));
    }
    TempDir simDir;
    support::Run({{DOCSIM, "--keys", "P F W Y \"export.txt\" Enter", "--dir", simDir.path.string(), fixture.reader}});
    EXPECT_NE(simDir.Read("export.txt").find("Line 70\r\n"), std::string::npos);
    EXPECT_EQ(fixture.dir.Read("export.txt"), simDir.Read("export.txt"));
}

TEST(TermPrint, ExportToFullDeviceSaysOutOfDiskSpace) {
    ReaderFixture fixture;
    Tmux tmux(fixture.dir.path.string(), "", fixture.reader);
    // /dev/full can be opened but refuses every write for lack of space. As it already exists, the
    // overwrite question comes first.
    ExportAs(tmux, "n", "/dev/full");
    ASSERT_TRUE(tmux.WaitFor("File already exists.  Overwrite ? (Y/N)")) << tmux.Screen();
    tmux.Keys("y");
    EXPECT_TRUE(tmux.WaitFor("Out of disk space")) << tmux.Screen();
    EXPECT_TRUE(tmux.WaitFor("<P>rint, "));
}

// Accepts one connection on a free local port and keeps what arrives.
class Listener {
public:
    // Port 0 lets the system pick a free port, which getsockname then reads back. On failure port_
    // stays 0 and no thread starts. The thread starts last, when the socket listens and the
    // members declared after thread_ exist too.
    Listener() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd_, 1) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~Listener() {
        // Wakes an accept that is still waiting; without it join would hang when no job ever came,
        // as when the test is skipped.
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        if (thread_.joinable()) thread_.join();
    }
    int Port() const { return port_; }
    bool Done() const { return done_; }
    std::string Data() {
        std::lock_guard<std::mutex> lock(mutex_);
        return data_;
    }

private:
    void Serve() {
        int connection = accept(fd_, nullptr, nullptr);
        if (connection < 0) return;
        char buffer[4096];
        ssize_t n;
        // Reads until the sender closes the connection. The lock covers only the append, so Data
        // can be called while a read waits.
        while ((n = read(connection, buffer, sizeof buffer)) > 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            data_.append(buffer, static_cast<size_t>(n));
        }
        close(connection);
        // Set after the last append, so once Done is true Data returns the whole job.
        done_ = true;
    }
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::string data_;
    std::atomic<bool> done_{false};
};

// A print spooler of the test's own: its configuration, spool and logs in
// one folder, listening only on a local socket, with one raw queue.
class PrivateSpooler {
public:
    explicit PrivateSpooler(const std::filesystem::path& folder) : root_(folder / "cups") {}
    ~PrivateSpooler() {
        // The check matters: kill with -1 would signal every process this user may signal. Waiting
        // for the child also lets it finish before the fixture removes the folder.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    std::string Socket() const { return (root_ / "cups.sock").string(); }
    std::string Log() const { return Shell("tail -20 " + (root_ / "error_log").string()); }

    // False, with the reason in why, when the spooler cannot run here: the
    // test then fails, as any test whose tool is missing does.
    bool Start(int port, std::string& why) {
        const char* programs[] = {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/bin/lp"};
        for (const char* program : programs) {
            if (access(program, X_OK) != 0)
                return Fail(why, std::string(program) + " is not installed (Debian packages cups, cups-client)");
        }
        WriteConfiguration();
        std::string cupsd = (root_ / "cupsd.conf").string(), files = (root_ / "cups-files.conf").string();
        pid_ = fork();
        if (pid_ == 0) {
            execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", cupsd.c_str(), "-s", files.c_str(), nullptr);
            _exit(127);
        }
        if (!Eventually([&] { return std::filesystem::exists(Socket()); }, 10))
            return Fail(why, "cupsd did not start: " + Log());
        std::string queue = Shell("CUPS_SERVER=" + Socket() + " /usr/sbin/lpadmin -p " + kQueue +
                                  " -E -v socket://127.0.0.1:" + std::to_string(port) + " 2>&1 && echo ok");
        if (queue.find("ok") == std::string::npos) return Fail(why, "lpadmin failed: " + queue + Log());
        return true;
    }
    static constexpr const char* kQueue = "docreader_test";

private:
    static bool Fail(std::string& why, const std::string& reason) {
        why = reason;
        return false;
    }
    void WriteConfiguration() {
        // The empty name stands for root_ itself. The chmod sets the mode whatever the umask is.
        for (const char* sub : {"", "spool", "tmp", "cache", "state"}) {
            std::filesystem::create_directories(root_ / sub);
            chmod((root_ / sub).c_str(), 0755);
        }
        std::string root = root_.string();
        // Each stream is a temporary that closes at the end of its statement, so both files are
        // complete before cupsd is started.
        std::ofstream(root_ / "cupsd.conf") << "LogLevel info\nListen " << Socket()
                                            << "\nBrowsing Off\nWebInterface No\n"
                                               "<Location />\n  Order allow,deny\n  Allow localhost\n</Location>\n";
        std::ofstream(root_ / "cups-files.conf")
            << "ServerRoot " << root << "\nRequestRoot " << root << "/spool\nTempDir " << root
            << "/tmp\nCacheDir " << root << "/cache\nStateDir " << root << "/state\nErrorLog " << root
            << "/error_log\nAccessLog " << root << "/access_log\nPageLog " << root << "/page_log\n";
    }
    std::filesystem::path root_;
    pid_t pid_ = -1;
};

TEST(TermPrint, SpooledJobArrivesByteForByte) {
    ReaderFixture fixture;
    Listener listener;
    ASSERT_GT(listener.Port(), 0);
    PrivateSpooler spooler(fixture.dir.path);
    std::string why;
    if (!spooler.Start(listener.Port(), why)) FAIL() << why;

    std::string env = "CUPS_SERVER=" + spooler.Socket() + " DOCREADER_PRINTER=\"|lp -s -d " +
                      PrivateSpooler::kQueue + " -o raw\"";
    {
        Tmux tmux(fixture.dir.path.string(), env, fixture.reader);
        PrintWhole(tmux);
    }
    ASSERT_TRUE(Eventually([&] { return listener.Done(); }, 60)) << spooler.Log();
    std::string expected = fixture.SimulatedLpt1(kSimKeys);
    ExpectWholeJob(expected);
    EXPECT_EQ(listener.Data(), expected);
}

}  // namespace
}  // namespace printing_test
