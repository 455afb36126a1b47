// A stand-in client program for the launcher's tests. It records who and where it runs (ids, groups,
// directory, parent, arguments, environment and open descriptors), one "key=value" line each, and writes the
// record to the FIFO named by its last argument.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string LinkTarget(const std::string& path) {
    char buffer[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
    return n < 0 ? std::string("?") : std::string(buffer, static_cast<size_t>(n));
}

}  // namespace

int main(int argc, char** argv) {
    std::string record;
    // Descriptors first, before this program opens any of its own (the listing's own is left out).
    if (DIR* dir = opendir("/proc/self/fd")) {
        const int own = dirfd(dir);
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == own) {
                continue;
            }
            record += "fd=" + std::string(entry->d_name) + ":" +
                      LinkTarget(std::string("/proc/self/fd/") + entry->d_name) + "\n";
        }
        closedir(dir);
    }
    record += "uid=" + std::to_string(getuid()) + "\neuid=" + std::to_string(geteuid()) + "\n";
    record += "gid=" + std::to_string(getgid()) + "\negid=" + std::to_string(getegid()) + "\n";
    std::vector<gid_t> groups(static_cast<size_t>(NGROUPS_MAX));
    const int count = getgroups(static_cast<int>(groups.size()), groups.data());
    for (int i = 0; i < count; ++i) {
        record += "group=" + std::to_string(groups[static_cast<size_t>(i)]) + "\n";
    }
    char cwd[PATH_MAX];
    record += "cwd=" + std::string(getcwd(cwd, sizeof cwd) != nullptr ? cwd : "?") + "\n";
    record += "ppid=" + std::to_string(getppid()) + "\n";
    for (int i = 0; i < argc; ++i) {
        record += "arg=" + std::string(argv[i]) + "\n";
    }
    for (char** env = environ; *env != nullptr; ++env) {
        record += "env=" + std::string(*env) + "\n";
    }
    if (argc < 2) {
        return 2;
    }
    // Non-blocking open: with no reader left the program ends instead of waiting for ever.
    const int out = open(argv[argc - 1], O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (out < 0) {
        return 3;
    }
    fcntl(out, F_SETFL, 0);
    size_t done = 0;
    while (done < record.size()) {
        const ssize_t n = write(out, record.data() + done, record.size() - done);
        if (n <= 0) {
            return 4;
        }
        done += static_cast<size_t>(n);
    }
    close(out);
    return 0;
}
