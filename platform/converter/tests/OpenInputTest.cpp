// Sources that may never answer (a FIFO nobody writes, a writer that falls silent) are refused
// within a bounded time, and a FIFO that does give data still reads.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/converter/MediaProbe.h"
#include "platform/converter/tests/MediaFixtures.h"

namespace quorvex::testing {
namespace {

using Clock = std::chrono::steady_clock;

std::string MakeFifo(const std::string& name) {
    const std::string path = OutputPath(name);
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
}

// Writes `bytes` into the FIFO once a reader has it open, then closes it (or, with `hold`,
// stays open without writing more). Gives up when no reader comes within 30 s.
std::thread Feed(const std::string& fifo, std::string bytes, bool hold, std::future<void> release) {
    return std::thread([fifo, bytes = std::move(bytes), hold, release = std::move(release)]() mutable {
        int fd = -1;
        const auto until = Clock::now() + std::chrono::seconds(30);
        while ((fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 && Clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (fd < 0) return;
        ::fcntl(fd, F_SETFL, 0);
        EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        if (hold) release.wait();
        ::close(fd);
    });
}

struct Probed {
    int result;
    double seconds;
};

Probed Probe(const std::string& path) {
    const auto begun = Clock::now();
    MediaInfo info;
    const int result = ProbeMedia(path, info);
    return {result, std::chrono::duration<double>(Clock::now() - begun).count()};
}

TEST(OpenInput, SilentSourcesAreRefusedInBoundedTime) {
    std::ifstream in(GetFixtures().voice, std::ios::binary);
    const std::string wav{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(wav.size(), 1000u);
    ASSERT_LT(wav.size(), 16000u);  // fits a pipe's buffer whole

    // Nobody ever writes.
    const std::string unwritten = MakeFifo("unwritten.fifo");
    // A writer that opens and never writes: the test holds the other end.
    const std::string quiet = MakeFifo("quiet.fifo");
    const int quietWriter = ::open(quiet.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(quietWriter, 0);
    // A writer that gives the first bytes of a header and then falls silent.
    const std::string stalled = MakeFifo("stalled.fifo");
    std::promise<void> releaseStalled;
    std::thread stalledWriter = Feed(stalled, wav.substr(0, 20), true, releaseStalled.get_future());
    // A writer that gives a whole file and closes: reads like any file.
    const std::string fed = MakeFifo("fed.fifo");
    std::thread fedWriter = Feed(fed, wav, false, {});

    auto unwrittenProbe = std::async(std::launch::async, Probe, unwritten);
    auto quietProbe = std::async(std::launch::async, Probe, quiet);
    auto stalledProbe = std::async(std::launch::async, Probe, stalled);
    const Probed fedResult = Probe(fed);
    fedWriter.join();
    EXPECT_EQ(fedResult.result, 0);

    int quietEnd = quietWriter;
    for (auto* probe : {&unwrittenProbe, &quietProbe, &stalledProbe}) {
        if (probe->wait_for(std::chrono::seconds(40)) != std::future_status::ready) {
            ADD_FAILURE() << "a probe still waits after 40 s";
            // End the waits so that the failure is reported rather than the test hanging: a
            // writer that comes and goes, and the quiet writer's end closed.
            ::close(::open(unwritten.c_str(), O_RDWR | O_CLOEXEC));
            if (quietEnd >= 0) ::close(quietEnd);
            quietEnd = -1;
        }
        const Probed p = probe->get();
        EXPECT_NE(p.result, 0);
        EXPECT_LT(p.seconds, 20);
    }
    releaseStalled.set_value();
    stalledWriter.join();
    if (quietEnd >= 0) ::close(quietEnd);
}

}  // namespace
}  // namespace quorvex::testing
