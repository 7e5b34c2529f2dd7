// Saves committed together on PostgreSQL: one commit for many saves, and still every save
// answered for itself.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "PostgresStorage.h"
#include "ServerHarness.h"

namespace server::test {
namespace {

// Collects the answers of saves handed over at once.
class Answers {
public:
    // Counts the save as pending before SaveAsync gets its callback, so an early answer cannot be
    // missed. The callback keeps an index, not a reference, because a later Slot may resize the
    // vectors. It also points to this object, which must outlive it.
    Storage::SaveDone Slot(size_t i) {
        std::lock_guard lock(mutex_);
        if (seqs_.size() <= i) {
            seqs_.resize(i + 1, 0);
            failed_.resize(i + 1, false);
        }
        ++pending_;
        return [this, i](std::exception_ptr error, int64_t seq) {
            std::lock_guard lock(mutex_);
            seqs_[i] = seq;
            failed_[i] = error != nullptr;
            if (--pending_ == 0) changed_.notify_all();
        };
    }
    // Call it after the last Slot: the count can touch zero between two saves when answers come
    // quickly.
    void Wait() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return pending_ == 0; });
    }
    // Reads without the lock, so call it and Failed only after Wait has returned.
    int64_t Seq(size_t i) const { return seqs_[i]; }
    bool Failed(size_t i) const { return failed_[i]; }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t pending_ = 0;
    std::vector<int64_t> seqs_;
    std::vector<bool> failed_;
};

TEST(PostgresGroupCommit, OneFailingSaveDoesNotFailTheOthersOfItsGroup) {
    PostgresStorage storage(FreshPostgresUrl(), 4);
    Answers answers;
    constexpr size_t kGood = 40;
    for (size_t i = 0; i < kGood; ++i) {
        storage.SaveAsync("group-" + std::to_string(i), "data-" + std::to_string(i), 100,
                          answers.Slot(i));
    }
    // Not UTF-8: the database refuses this one row.
    storage.SaveAsync("group-\xff", "bad", 100, answers.Slot(kGood));
    answers.Wait();
    for (size_t i = 0; i < kGood; ++i) {
        EXPECT_FALSE(answers.Failed(i)) << i;
        // Each account is new, so its only save has number 1. A save applied twice would show 2.
        EXPECT_EQ(answers.Seq(i), 1) << i;
        auto stored = storage.Load("group-" + std::to_string(i));
        ASSERT_TRUE(stored.has_value()) << i;
        EXPECT_EQ(stored->data, "data-" + std::to_string(i));
    }
    EXPECT_TRUE(answers.Failed(kGood));
}

// Even slots belong to the other accounts and odd ones to "ordered": its save i uses slot 2 * i +
// 1 and must get number i + 1, so the last, i = 29, uses slot 59 and gets 30.
TEST(PostgresGroupCommit, SavesOfOneAccountKeepTheirOrder) {
    PostgresStorage storage(FreshPostgresUrl(), 4);
    Answers answers;
    constexpr size_t kSaves = 30;
    for (size_t i = 0; i < kSaves; ++i) {
        // Other accounts in between, so that the groups hold more than one account.
        storage.SaveAsync("other-" + std::to_string(i), "x", 100, answers.Slot(2 * i));
        storage.SaveAsync("ordered", "v" + std::to_string(i), 100, answers.Slot(2 * i + 1));
    }
    answers.Wait();
    for (size_t i = 0; i < kSaves; ++i) {
        EXPECT_FALSE(answers.Failed(2 * i + 1));
        EXPECT_EQ(answers.Seq(2 * i + 1), static_cast<int64_t>(i + 1));
    }
    EXPECT_EQ(storage.Load("ordered")->data, "v" + std::to_string(kSaves - 1));
    auto history = storage.History("ordered");
    // History is capped, newest first; this needs kSaves to be at least kHistoryDepth.
    ASSERT_EQ(history.size(), static_cast<size_t>(kHistoryDepth));
    EXPECT_EQ(history.front().seq, static_cast<int64_t>(kSaves));
}

}  // namespace
}  // namespace server::test
