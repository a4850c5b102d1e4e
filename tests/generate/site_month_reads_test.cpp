// The reads of a month's books handed to a thread: the month waits for them when it goes,
// and a read that is dropped without having run must not leave it waiting for ever.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>

#include "generate/site_month_pipeline.h"

namespace corvanel {
namespace {

using namespace std::chrono_literals;

TEST(SiteMonthReads, AReadDroppedUnrunEndsTheWaitAndFailsTheBooks) {
    std::function<void()> read;
    SiteMonthReads reads = SiteMonthBookReads("/no/such/site/", read);
    ASSERT_TRUE(read);
    read = nullptr;  // never run: no thread was to be had
    const std::future_status status = reads.reader.wait_for(2s);
    EXPECT_EQ(status, std::future_status::ready);
    if (status != std::future_status::ready) new Task<void>(std::move(reads.reader));  // not to hang here
    EXPECT_THROW(reads.data.get(), std::future_error);
}

TEST(SiteMonthReads, AReadThatRunsGivesEachBookItsOwnFailure) {
    // The folder holds none of the books: each get() names its own file.
    SiteMonthReads reads = ReadSiteMonthBooks("/no/such/site/");
    reads.reader.wait();
    const char* names[] = {"madata.vts", "mareport.vts", "mahist.vts"};
    std::future<Book>* books[] = {&reads.data, &reads.report, &reads.hist};
    for (int i = 0; i < 3; ++i) {
        try {
            books[i]->get();
            ADD_FAILURE() << names[i] << " read from nowhere";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(names[i]), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace corvanel
