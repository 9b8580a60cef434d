// The writer thread that takes saves off the frame: the order of its writes, a newer write taking
// the place of a waiting one, waiting for one file or all, failures kept for the owner, the services
// a write runs under, and an end that loses nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Platform/FileLayer.h"
#include "Platform/Services.h"
#include "Platform/WriteBehind.h"

namespace {

using platform::WriteBehind;

// What the writes did, in the order they did it, from whichever thread.
class Journal {
public:
    // The returned write copies the name but keeps a pointer to this journal, so the journal has
    // to outlive the run of the write. The tests either declare it ahead of the writer or wait for
    // all writes before it goes.
    WriteBehind::Write Entry(std::string name) {
        return [this, name] { Add(name); };
    }
    // Name and thread go in under one lock, so the same index in both lists belongs to the same
    // write.
    void Add(const std::string& name) {
        std::lock_guard lock(mutex_);
        names_.push_back(name);
        threads_.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> Names() const {
        std::lock_guard lock(mutex_);
        return names_;
    }
    std::vector<std::thread::id> Threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> names_;
    std::vector<std::thread::id> threads_;
};

// A write that keeps the writer busy until the test lets it finish.
class HeldWrite {
public:
    // The write reports that it has started, blocks until Release(), and only then enters its
    // name, so a name in the journal proves the release came first. It serves for one run: setting
    // the same promise a second time throws std::future_error.
    WriteBehind::Write Write(Journal& journal, std::string name) {
        return [this, &journal, name] {
            started_.set_value();
            release_.wait();
            journal.Add(name);
        };
    }
    // Returning from here means the write is running and no longer waiting in the queue. Tests
    // call it before queueing more, so what follows piles up behind a busy writer and the order is
    // fixed.
    void AwaitStart() { startedFuture_.wait(); }
    void Release() { opener_.set_value(); }

private:
    std::promise<void> started_;
    // Members are initialised in the order they are declared, so each promise must stand above the
    // future taken from it.
    std::future<void> startedFuture_ = started_.get_future();
    std::promise<void> opener_;
    std::shared_future<void> release_ = opener_.get_future().share();
};

TEST(WriteBehind, WritesRunOneAtATimeOnTheWritersThreadInTheOrderQueued) {
    Journal journal;
    HeldWrite held;
    WriteBehind writer;
    writer.Queue("x.sav", held.Write(journal, "x"), "save");
    held.AwaitStart();
    // The names are deliberately not in alphabetical order: a writer that kept its queue sorted by
    // file name would give a, b, c and fail.
    for (const char* name : {"c.sav", "a.sav", "b.sav"})
        writer.Queue(name, journal.Entry(name), "save");
    held.Release();
    writer.WaitForAll();
    EXPECT_EQ(journal.Names(), (std::vector<std::string>{"x", "c.sav", "a.sav", "b.sav"}));
    const std::vector<std::thread::id> threads = journal.Threads();
    for (const std::thread::id& thread : threads) {
        EXPECT_EQ(thread, threads.front()) << "one thread writes";
        EXPECT_NE(thread, std::this_thread::get_id()) << "not the thread that queued";
    }
}

// Traced: a1 runs while b1 and a2 wait; a3 takes the place of a2, leaving b1, a3; c1 joins behind.
// After the release the journal reads a1, b1, a3, c1, and a2 never runs.
TEST(WriteBehind, ANewerWriteOfAWaitingFileTakesItsPlaceButARunningOneIsFollowed) {
    Journal journal;
    HeldWrite held;
    WriteBehind writer;
    writer.Queue("a.sav", held.Write(journal, "a1"), "save");
    held.AwaitStart();
    writer.Queue("b.sav", journal.Entry("b1"), "save");
    writer.Queue("a.sav", journal.Entry("a2"), "save");  // a1 runs already: a2 must follow it
    writer.Queue("a.sav", journal.Entry("a3"), "save");  // replaces the waiting a2
    writer.Queue("c.sav", journal.Entry("c1"), "save");
    held.Release();
    writer.WaitForAll();
    EXPECT_EQ(journal.Names(), (std::vector<std::string>{"a1", "b1", "a3", "c1"}))
        << "the file ends as its last write, and no later than the write it replaced";
}

TEST(WriteBehind, WaitingForAFileWaitsForItsWritesAlone) {
    Journal journal;
    HeldWrite held;
    WriteBehind writer;
    writer.Queue("a.sav", held.Write(journal, "a"), "save");
    held.AwaitStart();
    // If this waited for every file it would never return, because the release of a comes only
    // further down, from the thread started next.
    writer.WaitFor("b.sav");  // nothing of b is pending: returns while a is held
    EXPECT_TRUE(journal.Names().empty());

    // The release has to come from another thread, as this one is blocked in WaitFor. The pause
    // makes it likely that the wait has begun by then; the expected result does not depend on it.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        held.Release();
    });
    writer.WaitFor("a.sav");
    EXPECT_EQ(journal.Names(), std::vector<std::string>{"a"}) << "returned once a's write had run";
    releaser.join();
}

TEST(WriteBehind, AFailureIsKeptWithWhereItCameFromUntilTheOwnerTakesIt) {
    WriteBehind writer;
    Journal journal;
    EXPECT_FALSE(writer.HasFailures());
    writer.Queue(
        "a.sav", [] { throw std::runtime_error("a.sav: cannot sync: Input/output error"); },
        "press SellButton");
    writer.Queue("b.sav", journal.Entry("b"), "save");
    writer.WaitForAll();
    // The failing write throws before anything reaches the journal, so b alone shows that the
    // writer went on to the next file.
    EXPECT_EQ(journal.Names(), std::vector<std::string>{"b"}) << "a failure stops no other write";
    ASSERT_TRUE(writer.HasFailures());
    const std::vector<WriteBehind::Failure> failures = writer.TakeFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].where, "press SellButton");
    try {
        // The failure carries the exception itself, so rethrowing it here gives back the original
        // type and message, although it was thrown on the writer's thread.
        std::rethrow_exception(failures[0].error);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "a.sav: cannot sync: Input/output error");
    }
    EXPECT_FALSE(writer.HasFailures());
    EXPECT_TRUE(writer.TakeFailures().empty()) << "taken once";
}

TEST(WriteBehind, WriteNowFollowsTheWritesBeforeItAndThrowsItsOwnFailure) {
    Journal journal;
    HeldWrite held;
    WriteBehind writer;
    writer.Queue("a.sav", held.Write(journal, "a1"), "save");
    held.AwaitStart();
    writer.Queue("b.sav", journal.Entry("b1"), "save");
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        held.Release();
    });
    // This blocks until a2 has run, so the journal can be compared without WaitForAll. The write
    // is for the same file as a1, which is already running, and it also comes after b1, a write of
    // another file.
    writer.WriteNow("a.sav", journal.Entry("a2"));
    EXPECT_EQ(journal.Names(), (std::vector<std::string>{"a1", "b1", "a2"}));
    releaser.join();

    EXPECT_THROW(writer.WriteNow("a.sav", [] { throw std::runtime_error("a.sav: disk full"); }),
                 std::runtime_error);
    EXPECT_FALSE(writer.HasFailures()) << "its caller heard of it; nothing is left to tell";
}

TEST(WriteBehind, TheEndWaitsForEveryWriteQueued) {
    Journal journal;
    {
        // The inner scope ends the writer while the journal lives on, so the count below is taken
        // after the destructor has returned.
        WriteBehind writer;
        for (int i = 0; i < 5; ++i) {
            // Each write needs its own file name: with a shared one, a newer write would replace
            // the waiting one and fewer than five names would arrive.
            const std::string name = "slot" + std::to_string(i) + ".sav";
            writer.Queue(
                name,
                [&journal, name] {
                    // Five writes of 5 ms each take about 25 ms, far longer than queueing them, so
                    // some are still pending when the scope closes.
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    journal.Add(name);
                },
                "save");
        }
    }
    EXPECT_EQ(journal.Names().size(), 5u);
}

TEST(WriteBehind, AWriteRunsUnderTheServicesInPlaceWhenItWasQueued) {
    platform::FileLayer testLayer;
    std::vector<platform::FileLayer*> layers(2, nullptr);
    std::vector<bool> hooked(2, false);
    WriteBehind writer;
    // Each write fills only its own index, from the writer's thread, and the test reads the
    // results after WaitForAll, so the two vectors need no lock.
    const auto record = [&](int i) {
        return [&, i] {
            layers[i] = &platform::FileLayer::Current();
            hooked[i] = static_cast<bool>(platform::Services::Current().writeHooks.beforeRename);
        };
    };
    {
        platform::Services world;
        world.files = &testLayer;
        // The hook does nothing; that it is set at all is what the write looks for, to tell this
        // world from the one outside.
        world.writeHooks.beforeRename = [](const std::string&) {};
        platform::ServicesScope inPlace(world);
        // The write may well run after the block has ended and `world` is gone, yet it must still
        // see the layer and hook that were in place at this call.
        writer.Queue("a.sav", record(0), "save");
    }
    writer.Queue("b.sav", record(1), "save");
    writer.WaitForAll();
    EXPECT_EQ(layers[0], &testLayer);
    EXPECT_TRUE(hooked[0]);
    EXPECT_EQ(layers[1], &platform::FileLayer::Current());
    EXPECT_FALSE(hooked[1]);
}

}  // namespace
