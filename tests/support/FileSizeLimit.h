#pragma once

#include <sys/resource.h>

#include <csignal>

// While it lives, no file of this process grows past the given size: a write that runs into the
// limit is cut short, as on a full disk. Writes within a file's present size still go through.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &kept_);
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limited{bytes, kept_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &kept_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit kept_{};
    void (*previousSignal_)(int) = nullptr;
};
