// A child program for the process tests: does one small thing named by argv[1].
//   args <out> <arg>...   writes each argument followed by a NUL byte
//   cwd <out>             writes the working folder
//   fds <out>             writes the open descriptors, one a line, and whether 0..2 are /dev/null
//   sleep <ms>            sleeps
//   exit <code>           exits with the code
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 3) return 100;
    const std::string mode = argv[1];
    if (mode == "sleep") {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
        return 0;
    }
    if (mode == "exit") return std::atoi(argv[2]);
    // Gathered before the output file is opened, so that it is not among the descriptors.
    std::ostringstream out;
    if (mode == "args") {
        for (int i = 3; i < argc; ++i) out << argv[i] << '\0';
    } else if (mode == "cwd") {
        char buf[4096];
        out << (getcwd(buf, sizeof buf) ? buf : "?");
    } else if (mode == "fds") {
        struct stat null{};
        stat("/dev/null", &null);
        for (int fd = 0; fd < 3; ++fd) {
            struct stat st{};
            const bool isNull = fstat(fd, &st) == 0 && st.st_rdev == null.st_rdev && S_ISCHR(st.st_mode);
            out << "std" << fd << (isNull ? " null" : " other") << '\n';
        }
        DIR* d = opendir("/proc/self/fd");
        const int own = dirfd(d);
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            const int fd = std::atoi(e->d_name);
            if (fd > 2 && fd != own) out << "open " << fd << '\n';
        }
        closedir(d);
    } else {
        return 101;
    }
    std::ofstream(argv[2], std::ios::binary) << out.str();
    return 0;
}
