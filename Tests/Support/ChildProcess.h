// Runs a check in a child process of its own: under a time limit, so that a check that waits for
// ever (an open of a pipe) ends as a failure instead of freezing the suite, and as a user other
// than root where that is asked, for what root is never refused (a file made read-only).
// The check returns 0 when it holds, else a number saying which part failed.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>


#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// The user a check that root would pass runs as: the current one when that is not root, else
// "nobody". False, with the reason, when there is none.
inline bool OtherUser(uid_t& uid, gid_t& gid, std::string& why)
{
    if (::geteuid() != 0) {
        uid = ::geteuid();
        gid = ::getegid();
        return true;
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) {
        why = "the tests run as root and there is no user 'nobody' to give root up for";
        return false;
    }
    uid = nobody->pw_uid;
    gid = nobody->pw_gid;
    return true;
}

// Skips the test where no other user can be had, naming why.
#define SKIP_WITHOUT_OTHER_USER(uid, gid)                                                                      \
    [[maybe_unused]] uid_t uid = 0;                                                                            \
    [[maybe_unused]] gid_t gid = 0;                                                                            \
    if (std::string why; !OtherUser(uid, gid, why))                                                           \
    GTEST_SKIP() << why

// What the child answered: its exit code, kTimedOut when it was still running after the time,
// or 1000 and the signal that ended it.
constexpr int kTimedOut = 999;

inline int InChild(const std::function<int()>& check, int seconds, bool otherUser = false)
{
    uid_t uid = 0;
    gid_t gid = 0;
    std::string why;
    if (otherUser && !OtherUser(uid, gid, why))
        return -1;
    const pid_t child = ::fork();
    if (child < 0)
        return -2;
    if (child == 0) {
        ::alarm(unsigned(seconds));
        if (otherUser && ::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(-3 & 0xff);
        ::_exit(check());
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WTERMSIG(status) == SIGALRM ? kTimedOut : 1000 + WTERMSIG(status);
}

// The temporary folder of this run, as the system's programs find it.
inline std::string TemporaryFolder()
{
    const char* temp = std::getenv("TMPDIR");
    return temp && *temp ? temp : "/tmp";
}

// A folder of a test's own that the other user can reach, for the files a check as him works on:
// made in the run's temporary folder where he reaches it, else in the first of the system's shared
// temporary folders he reaches (a run's temporary folder inside a folder closed to others, as
// `mktemp -d` makes them, is out of his reach). Mode 0755, root's; removed with all in it. Empty,
// with the reason, where he reaches none.
class OtherUserFolder {
public:
    OtherUserFolder()
    {
        uid_t uid = 0;
        gid_t gid = 0;
        if (!OtherUser(uid, gid, m_why))
            return;
        std::vector<std::string> bases{TemporaryFolder()};
        for (const char* shared : {"/tmp", "/var/tmp", "/dev/shm"})
            if (std::find(bases.begin(), bases.end(), shared) == bases.end())
                bases.emplace_back(shared);
        for (const std::string& base : bases) {
            std::string made = base + "/other-user-XXXXXX";
            if (!::mkdtemp(made.data()))
                continue;
            if (::chmod(made.c_str(), 0755) == 0
                && InChild([&] { return ::access(made.c_str(), R_OK | X_OK) == 0 ? 0 : 1; }, 30, true) == 0) {
                m_path = made;
                return;
            }
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        }
        m_why = "the other user reaches none of the temporary folders (";
        for (size_t i = 0; i < bases.size(); ++i)
            m_why += (i ? ", " : "") + bases[i];
        m_why += "): a folder above each is closed to him";
    }
    ~OtherUserFolder()
    {
        if (m_path.empty())
            return;
        // Whatever a check left closed is opened again, so that all of it goes.
        std::error_code ignored;
        for (auto entry = std::filesystem::recursive_directory_iterator(m_path, ignored);
             entry != std::filesystem::recursive_directory_iterator(); entry.increment(ignored))
            if (entry->is_directory(ignored))
                ::chmod(entry->path().c_str(), 0755);
        std::filesystem::remove_all(m_path, ignored);
    }
    OtherUserFolder(const OtherUserFolder&) = delete;
    OtherUserFolder& operator=(const OtherUserFolder&) = delete;

    // Empty where there is none.
    const std::string& Path() const { return m_path; }
    // Why there is none.
    const std::string& Why() const { return m_why; }

private:
    std::string m_path;
    std::string m_why;
};

// Skips the test where no other user can be had, or no folder he can reach, naming why; else
// folder is one he reaches.
#define SKIP_WITHOUT_OTHER_USER_FOLDER(uid, gid, folder)                                                       \
    SKIP_WITHOUT_OTHER_USER(uid, gid);                                                                         \
    const OtherUserFolder folder;                                                                              \
    if (folder.Path().empty())                                                                                 \
    GTEST_SKIP() << folder.Why()

// Why the other user cannot run this test program, empty when he can: he must reach the program
// and the application folder of the build (the libraries stand beside them) and the temporary
// folder (in which he is given a folder of his own). A build in a folder closed to others (a clone in a home
// of mode 0700) is out of his reach, and a test that needs him there is skipped naming the first
// such path.
inline std::string OtherUserCannotRunThisProgram()
{
    std::vector<std::string> paths;
    if (char exe[PATH_MAX]; ::realpath("/proc/self/exe", exe))
        paths.emplace_back(exe);
    paths.emplace_back(VX_APP_DIR);
    paths.emplace_back(TemporaryFolder());
    // The child answers with the index of the first path out of reach, plus one.
    const int answer = InChild(
        [&] {
            // The program is run, a library read, a folder entered.
            for (size_t i = 0; i < paths.size(); ++i) {
                struct stat status {};
                const int mode = ::stat(paths[i].c_str(), &status) == 0 && S_ISDIR(status.st_mode) ? R_OK | X_OK
                                 : i == 0                                                       ? X_OK
                                                                                                : R_OK;
                if (::access(paths[i].c_str(), mode) != 0)
                    return int(i + 1);
            }
            return 0;
        },
        30, true);
    if (answer == 0)
        return std::string();
    if (answer > 0 && size_t(answer) <= paths.size())
        return "the other user cannot reach " + paths[size_t(answer) - 1] + " (a folder above it is closed to him)";
    return "the other user's check did not run (answer " + std::to_string(answer) + ")";
}

// Runs one disabled test of this test program in a copy of it as another user, with path in
// the environment variable, for a check that root would pass; 0 when the test passed there.
inline int RunTestAsOtherUser(const std::string& test, const char* variable, const std::string& path, int seconds)
{
    // The run's temporary folder may be closed to him: he writes in a folder of his own inside
    // it, removed with what he left there.
    std::string temp = TemporaryFolder() + "/other-user-XXXXXX";
    if (!::mkdtemp(temp.data()) || ::chmod(temp.c_str(), 01777) != 0)
        return -4;
    const int answer = InChild(
        [&] {
            ::setenv("TMPDIR", temp.c_str(), 1);
            ::setenv(variable, path.c_str(), 1);
            const std::string filter = "--gtest_filter=" + test;
            ::execl("/proc/self/exe", "test", filter.c_str(), "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
            return 100;
        },
        seconds, true);
    std::error_code ignored;
    std::filesystem::remove_all(temp, ignored);
    return answer;
}

