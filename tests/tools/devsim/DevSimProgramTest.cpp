// The devsim program's stream options: accepted values start the device, bad ones give the usage.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int status = -1;       // exit status, -1 while it runs
    std::string firstLine; // of its standard output
};

// Starts devsim with the arguments; a device that comes up is stopped once it printed its line.
Outcome Start(std::vector<std::string> args) {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        std::vector<char*> argv{const_cast<char*>(DEVSIM_PROGRAM)};
        for (auto& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        execv(DEVSIM_PROGRAM, argv.data());
        _exit(127);
    }
    close(out[1]);
    Outcome r;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') r.firstLine += c;
    close(out[0]);
    if (!r.firstLine.empty()) kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

const std::string kClips = DEVSIM_TEST_CLIP_DIR;

}  // namespace

TEST(DevsimProgram, StreamOptions) {
    struct Row {
        std::vector<std::string> args;
        int status;
        bool started;
    } rows[] = {
        {{"--channels", "4", "--main-clip", kClips + "/devsim_sub.h264", "--sub-clip", kClips + "/devsim_main.h264",
          "--speed", "2.5"}, 0, true},
        {{"--speed", "0"}, 0, true},
        {{"--speed", "-1"}, 2, false},
        {{"--speed", "fast"}, 2, false},
        {{"--main-clip"}, 2, false},
        {{"--sub-clip", kClips + "/no-such-clip.h264"}, 1, false},
    };
    for (const Row& r : rows) {
        const Outcome run = Start(r.args);
        EXPECT_EQ(run.status, r.status) << r.args[0];
        EXPECT_EQ(run.firstLine.find("devsim: device") == 0, r.started) << r.args[0] << ": " << run.firstLine;
    }
}
