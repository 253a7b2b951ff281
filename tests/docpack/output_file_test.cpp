// docpack's output files as users meet them: docpack runs as nobody
// (through setpriv) or as root, over files of either, and a file cp could
// not write is refused and left as it was, a file replaced keeps its mode
// and owner, and nothing is left beside it.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Each row of the case table sets up its own folder and, where asked, an old output file with a
// given owner, group and mode. It then runs the real docpack binary through the shell and looks at
// what is left on disk. The fixture must run as root, because it hands files to another user and
// drops to that user for the docpack run alone. A refused run is judged by its exit code, its
// exact message and the old content; a successful one by its exit code and output size.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// A file that cannot be opened reads as an empty string, so a missing output shows up as a failed
// comparison in the caller.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Listing(const std::string& folder) {
    std::string names;
    DIR* dir = opendir(folder.c_str());
    while (dirent* entry = dir ? readdir(dir) : nullptr) {
        if (entry->d_name[0] != '.') names += std::string(entry->d_name) + " ";
    }
    if (dir) closedir(dir);
    return names;
}

class OutputFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(geteuid(), 0u) << "run as root: these cases give files to another user (nobody) and run "
                                    "docpack as that user through setpriv";
        ASSERT_EQ(std::system("command -v setpriv >/dev/null"), 0) << "setpriv (util-linux) is missing";
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/docpack-output-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // mkdtemp makes the folder with mode 0700, which would stop nobody at the top and make the
        // cases fail for the wrong reason.
        chmod(dir_.c_str(), 0755);  // nobody reaches the source and its folders
        std::ofstream(dir_ + "/doc.txt") << "#Title\nbody\n";
        chmod((dir_ + "/doc.txt").c_str(), 0644);
    }
    void TearDown() override { (void)std::system(("rm -rf " + dir_).c_str()); }

    std::string dir_;
};

TEST_F(OutputFile, RefusesWhatCpCouldNotWriteAndKeepsModeAndOwner) {
    struct Case {
        const char* name;
        bool asNobody;        // else as root
        bool nobodysFolder;   // nobody may make files in the folder; else root's, 0755
        bool fileThere;
        uid_t owner;
        gid_t group;
        // Compared together with the set-user-ID, set-group-ID and sticky bits, so 04755 must come
        // back as 04755 and not 0755. Owner, group and mode go unused when fileThere is false.
        mode_t mode;
        bool refused;
    } const cases[] = {
        {"another user's read-only file", true, true, true, 0, 0, 0444, true},
        {"another user's file without write permission", true, true, true, 0, 0, 0644, true},
        {"one's own read-only file", true, true, true, kNobody, kNogroup, 0444, true},
        {"a new file in a folder one may not write", true, false, false, 0, 0, 0, true},
        {"one's own file", true, true, true, kNobody, kNogroup, 0640, false},
        {"another user's file open to all: written in place", true, true, true, 0, 0, 0666, false},
        {"one's own file of a group one is not in", true, true, true, kNobody, 0, 0664, false},
        {"a file open to all in a folder one may not write", true, false, true, 0, 0, 0666, false},
        {"root replaces another user's file", false, false, true, kNobody, kNogroup, 0600, false},
        {"root replaces a read-only file, as cp does", false, false, true, 0, 0, 0444, false},
        {"root keeps the set-user-ID bit of another user's reader", false, false, true, kNobody, kNogroup, 04755, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string folder = dir_ + "/case" + std::to_string(++n);
        const std::string out = folder + "/out";
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        if (c.nobodysFolder) {
            ASSERT_EQ(chown(folder.c_str(), kNobody, kNogroup), 0);
        }
        if (c.fileThere) {
            std::ofstream(out) << "old";
            // The owner is set before the mode because chown can clear the set-user-ID bit; the
            // other order could turn the 04755 case into 0755 before docpack even starts.
            ASSERT_EQ(chown(out.c_str(), c.owner, c.group), 0);
            ASSERT_EQ(chmod(out.c_str(), c.mode), 0);
        }
        // The error file sits beside the case folder, not in it, so that it does not appear in the
        // folder's listing.
        const std::string errors = dir_ + "/errors" + std::to_string(n);
        // Without --clear-groups the process would keep root's supplementary groups, and the file
        // of group 0 would no longer be one of a group the user is not in. The shell, still root,
        // opens the error file before setpriv changes user, so nobody needs no write permission
        // there.
        const std::string command = std::string(c.asNobody ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "") +
                                    DOCPACK " build " + dir_ + "/doc.txt -o " + out + " 2>" + errors;
        const int status = std::system(command.c_str());
        // system returns a wait status, from which WEXITSTATUS can be taken only if the process
        // exited normally.
        ASSERT_TRUE(WIFEXITED(status)) << c.name;
        struct stat info {};
        const bool there = stat(out.c_str(), &info) == 0;
        if (c.refused) {
            EXPECT_EQ(WEXITSTATUS(status), 1) << c.name;
            EXPECT_EQ(ReadFile(errors), "docpack: cannot write " + out + ": Permission denied\n") << c.name;
            // A refusal must neither create the output nor remove the old one: a case without a
            // file still has none, and one with a file still holds "old".
            EXPECT_EQ(there, c.fileThere) << c.name;
            if (there) {
                EXPECT_EQ(ReadFile(out), "old") << c.name;
            }
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 0) << c.name << ": " << ReadFile(errors);
            EXPECT_EQ(ReadFile(out).size(), 10011u) << c.name << ": the block written";
        }
        if (there && c.fileThere) {
            EXPECT_EQ(info.st_uid, c.owner) << c.name;
            EXPECT_EQ(info.st_gid, c.group) << c.name;
            EXPECT_EQ(info.st_mode & 07777, c.mode) << c.name << ": mode " << std::oct << (info.st_mode & 07777);
        }
        EXPECT_EQ(Listing(folder), there ? "out " : "") << c.name << ": left beside the output";
    }
}

}  // namespace
