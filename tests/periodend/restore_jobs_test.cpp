// The jobs of a site in a restore: each runs once, whoever runs it; the owner gets them in
// the order it needs them and a helper from the last one on offer; a helper's failure
// reaches the owner, and nothing a helper took is left running when the owner goes on.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "periodend/restore_jobs.h"

namespace corvanel::test {
namespace {

// A site of n jobs that note who ran them, in what order.
struct Noted {
    SiteJobs::Site site;
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> by;
    std::vector<std::atomic<int>> runs;

    explicit Noted(int n) : by(static_cast<std::size_t>(n)), runs(static_cast<std::size_t>(n)) {
        for (int i = 0; i < n; ++i)
            site.jobs.push_back([this, i] {
                ++runs[static_cast<std::size_t>(i)];
                const std::lock_guard<std::mutex> hold(mutex);
                order.push_back(i);
                by[static_cast<std::size_t>(i)] = std::this_thread::get_id();
            });
    }
};

TEST(RestoreJobs, TheOwnerAloneRunsEachJobOnceInTheOrderItNeedsThem) {
    SiteJobs board;
    Noted n(5);
    board.Offer(n.site, 2);
    board.Need(n.site, 1);
    board.Need(n.site, 3);  // beyond what was offered: offered by the need itself
    board.Need(n.site, 2);  // done already: nothing runs again
    board.Finish(n.site);
    board.Close(n.site);
    EXPECT_EQ(n.order, (std::vector<int>{0, 1, 2, 3, 4}));
    for (const auto& runs : n.runs) EXPECT_EQ(runs.load(), 1);
    for (const auto& id : n.by) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(RestoreJobs, AHelperTakesTheLastJobOnOfferAndTheOwnerTheRest) {
    struct Case {
        std::size_t offered;
        std::vector<int> helped;  // the jobs Help runs, in turn, before the owner finishes
    };
    for (const Case& c : {Case{7, {6, 5, 4}}, Case{2, {1, 0}}, Case{1, {0}}, Case{0, {}}}) {
        SCOPED_TRACE(c.offered);
        SiteJobs board;
        Noted n(7);
        board.Offer(n.site, c.offered);
        for (std::size_t i = 0; i < c.helped.size(); ++i) EXPECT_TRUE(board.Help());
        // Nothing more on offer once each offered job is taken.
        if (c.helped.size() == c.offered) {
            EXPECT_FALSE(board.Help());
        }
        EXPECT_EQ(n.order, c.helped);
        board.Finish(n.site);
        board.Close(n.site);
        for (const auto& runs : n.runs) EXPECT_EQ(runs.load(), 1);
    }
}

TEST(RestoreJobs, NoJobOfAClosedSiteIsTakenAndTheNextSiteIsHelped) {
    SiteJobs board;
    Noted first(3), second(2);
    board.Offer(first.site, 3);
    board.Offer(second.site, 2);
    EXPECT_TRUE(board.Help());  // the first site opened, its last job
    board.Close(first.site);
    EXPECT_TRUE(board.Help());
    EXPECT_TRUE(board.Help());
    EXPECT_FALSE(board.Help());
    EXPECT_EQ(first.order, (std::vector<int>{2}));
    EXPECT_EQ(second.order, (std::vector<int>{1, 0}));
    board.Close(second.site);
}

TEST(RestoreJobs, TheFirstFailureOfTheJobsNeededReachesTheOwnerWhoeverRanIt) {
    for (const bool helped : {false, true}) {
        SCOPED_TRACE(helped);
        SiteJobs board;
        SiteJobs::Site site;
        std::vector<int> ran;
        site.jobs = {[&] { ran.push_back(0); },
                     [&] {
                         ran.push_back(1);
                         throw std::runtime_error("job 1");
                     },
                     [&] {
                         ran.push_back(2);
                         throw std::runtime_error("job 2");
                     }};
        board.Offer(site, 3);
        if (helped) {
            // On another thread, as a worker without a site would: jobs 2 and 1.
            std::async(std::launch::async, [&] {
                board.Help();
                board.Help();
            }).get();
        }
        EXPECT_NO_THROW(board.Need(site, 1));
        std::string told;
        try {
            board.Need(site, 3);
        } catch (const std::runtime_error& e) {
            told = e.what();
        }
        EXPECT_EQ(told, "job 1");
        board.Close(site);
        EXPECT_EQ(ran.size(), 3u);
    }
}

// The owner that needs a job a helper is still running, or closes the site, waits for it:
// the job works in the owner's books.
TEST(RestoreJobs, TheOwnerWaitsForAJobAHelperIsRunning) {
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing);
        SiteJobs board;
        SiteJobs::Site site;
        std::promise<void> started;
        std::atomic<bool> finished{false};
        site.jobs = {[&] {}, [&] {
                         started.set_value();
                         std::this_thread::sleep_for(std::chrono::milliseconds(100));
                         finished = true;
                     }};
        board.Offer(site, 2);
        std::future<void> helper = std::async(std::launch::async, [&] { board.Help(); });
        // The helper takes the slow job, the last on offer.
        ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
        if (closing) board.Close(site);
        else board.Need(site, 2);
        EXPECT_TRUE(finished);
        helper.get();
        if (!closing) board.Close(site);
    }
}

}  // namespace
}  // namespace corvanel::test
