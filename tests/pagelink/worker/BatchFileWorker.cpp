// For each line "go <n>" on its standard input, forks a child that stores and removes batch
// records in a loop, numbered from n, until it is killed. The child reports "ready <pid>" and then
// each step once it is done ("stored <n>", "removed"); the parent reports "ended" once the child
// is gone.
#include "core/Globe.h"
#include "pagelink/BatchRstService.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

void report(const std::string& line) {
    const std::string text = line + "\n";
    if (::write(STDOUT_FILENO, text.data(), text.size()) < 0)
        std::_Exit(2);
}

[[noreturn]] void storeAndRemove(qint64 next) {
    BatchRstService* service = BatchRstService::getInstall();
    QRandomGenerator random(static_cast<quint32>(::getpid()));
    // Records of a few kilobytes keep each rewrite of the file long enough for kills to land in.
    const QByteArray padding = "&note=" + QByteArray(2048, 'x');
    report("ready " + std::to_string(::getpid()));
    for (;;) {
        if (service->getbatchDataCount() == 0 || random.bounded(10) < 6) {
            if (!service->saveCacheRstToFile("save?rec=" + QByteArray::number(next) + padding))
                std::_Exit(1);
            report("stored " + std::to_string(next++));
        } else {
            service->updateBatchRstFile();
            report("removed");
        }
    }
}

} // namespace

int main() {
    Globe::getInstall()->isOnLine = false;
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
        const pid_t child = ::fork();
        if (child == 0)
            storeAndRemove(std::atoll(line + 3));
        int status = 0;
        ::waitpid(child, &status, 0);
        report("ended");
    }
    return 0;
}
