/*
 * Keeps the cores busy with forked children for as long as a BusyProcessor lives; loadAverage()
 * reads the system's load to report beside the results.
 */
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <vector>

namespace bench {

// Two processes that only spin, per core, until stopped.
class BusyProcessor {
public:
    BusyProcessor() {
        const long cores = sysconf(_SC_NPROCESSORS_ONLN);
        for (long i = 0; i < 2 * cores; ++i) {
            const pid_t child = fork();
            if (child == 0) {
                // Being volatile, the counter keeps the loop from being optimised away; the child
                // never leaves it.
                volatile unsigned long spin = 0;
                for (;;) {
                    spin = spin + 1;
                }
            }
            m_children.push_back(child);
        }
    }
    ~BusyProcessor() {
        for (const pid_t child : m_children) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
    BusyProcessor(const BusyProcessor&) = delete;
    BusyProcessor& operator=(const BusyProcessor&) = delete;

private:
    std::vector<pid_t> m_children;
};

inline double loadAverage() {
    double load = 0;
    // The first field is the one-minute average, so it lags behind a load just begun.
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

}  // namespace bench
