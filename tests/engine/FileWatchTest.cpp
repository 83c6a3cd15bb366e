// Knowing that a file kept in memory changed: the folder watch and the stamp comparison. The
// watches here never make their every-so-often full check, so only events count; each test runs
// with changes signalled and with the events read at every poll.
#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

#include "engine/FileWatch.h"
#include "tests/support/TestSupport.h"

namespace norven {
namespace {

constexpr auto kNoFullCheck = std::chrono::hours(24);

class ChangeWatchTest : public ::testing::TestWithParam<bool> {
 protected:
  bool Signals() const { return GetParam(); }
};

TEST_P(ChangeWatchTest, ChangesInTheFolderRaiseItsGeneration) {
  test::TempDir dir;
  test::TempDir other;
  ChangeWatch watch(kNoFullCheck, Signals());
  EXPECT_EQ(watch.Signalled(), Signals());
  const int id = watch.Watch(dir.path());
  const int otherId = watch.Watch(other.path());
  watch.Poll();
  uint64_t seen = watch.Generation(id);
  const uint64_t otherSeen = watch.Generation(otherId);

  // Each kind of change is reported by the next poll; a poll without changes reports nothing.
  const std::function<void()> changes[] = {
      [&] { test::WriteBytes(dir / "f", "one"); },
      [&] { test::WriteBytes(dir / "f", "two"); },
      [&] { std::filesystem::permissions(dir / "f", std::filesystem::perms::owner_read); },
      [&] { test::WriteBytes(dir / "g", "x"); },
      [&] { std::filesystem::rename(dir / "g", dir / "f"); },
      [&] { std::filesystem::remove(dir / "f"); },
  };
  for (const auto& change : changes) {
    watch.Poll();
    EXPECT_EQ(watch.Generation(id), seen);
    change();
    watch.Poll();
    EXPECT_GT(watch.Generation(id), seen);
    seen = watch.Generation(id);
  }
  EXPECT_EQ(watch.Generation(otherId), otherSeen);
}

TEST_P(ChangeWatchTest, AFolderThatCannotBeWatchedCountsAsChangedAtEveryPoll) {
  test::TempDir dir;
  ChangeWatch watch(kNoFullCheck, Signals());
  const int id = watch.Watch(dir / "later");
  uint64_t seen = watch.Generation(id);
  for (int i = 0; i < 3; ++i) {
    watch.Poll();
    EXPECT_GT(watch.Generation(id), seen);
    seen = watch.Generation(id);
  }
  // Once it exists it is watched: it still counts as changed at that poll, then no longer.
  std::filesystem::create_directory(dir / "later");
  watch.Poll();
  seen = watch.Generation(id);
  watch.Poll();
  EXPECT_EQ(watch.Generation(id), seen);
  // Removed: seen.
  std::filesystem::remove(dir / "later");
  watch.Poll();
  EXPECT_GT(watch.Generation(id), seen);
}

TEST_P(ChangeWatchTest, CheckedFromAnotherThread) {
  test::TempDir dir;
  ChangeWatch watch(kNoFullCheck, Signals());
  const int id = watch.Watch(dir.path());
  watch.Poll();
  std::thread([&] {
    watch.Poll();
    const uint64_t seen = watch.Generation(id);
    test::WriteBytes(dir / "f", "x");
    watch.Poll();
    EXPECT_GT(watch.Generation(id), seen);
    EXPECT_EQ(watch.Signalled(), Signals());
  }).join();
}

INSTANTIATE_TEST_SUITE_P(SignalledOrRead, ChangeWatchTest, ::testing::Bool());

void OtherHandler(int) {}

TEST(ChangeWatch, LeavesASignalHandlerOfSomeoneElseAlone) {
  struct sigaction mine {
  }, before{}, after{};
  mine.sa_handler = OtherHandler;
  sigemptyset(&mine.sa_mask);
  ASSERT_EQ(sigaction(SIGIO, &mine, &before), 0);
  test::TempDir dir;
  {
    ChangeWatch watch(kNoFullCheck);
    EXPECT_FALSE(watch.Signalled());
    const int id = watch.Watch(dir.path());
    watch.Poll();
    const uint64_t seen = watch.Generation(id);
    test::WriteBytes(dir / "f", "x");
    watch.Poll();
    EXPECT_GT(watch.Generation(id), seen);  // still seen, by reading the events
  }
  ASSERT_EQ(sigaction(SIGIO, &before, &after), 0);
  EXPECT_EQ(after.sa_handler, OtherHandler);
}

TEST(KeptFile, ValidUntilTheFileChanges) {
  test::TempDir dir;
  const auto file = dir / "f.dat";
  test::WriteBytes(file, "content");
  ChangeWatch watch(kNoFullCheck);
  const int id = watch.Watch(dir.path());
  watch.Poll();

  KeptFile kept;
  EXPECT_FALSE(kept.StillValid(watch, id, file));  // nothing kept yet
  kept.BeforeRead(watch, id, file);
  watch.Poll();
  EXPECT_TRUE(kept.StillValid(watch, id, file));

  // Rewritten in place with the same size right after it was read: the stamp may well be the same,
  // so the kept content is not trusted by its stamp.
  test::WriteBytes(file, "CONTENT");
  watch.Poll();
  EXPECT_FALSE(kept.StillValid(watch, id, file));
  kept.BeforeRead(watch, id, file);

  std::filesystem::remove(file);
  watch.Poll();
  EXPECT_FALSE(kept.StillValid(watch, id, file));

  // A full check, without an event, compares the stamp only: a file read right after it was
  // written is not read again for it.
  test::WriteBytes(file, "again");
  ChangeWatch everyPoll(std::chrono::nanoseconds(0));
  const int everyId = everyPoll.Watch(dir.path());
  everyPoll.Poll();
  KeptFile fresh;
  fresh.BeforeRead(everyPoll, everyId, file);
  everyPoll.Poll();
  EXPECT_GT(everyPoll.FullChecks(), fresh.fullChecks);
  EXPECT_TRUE(fresh.StillValid(everyPoll, everyId, file));
  test::WriteBytes(file, "AGAIN");  // same size, maybe the same stamp: the event decides
  everyPoll.Poll();
  EXPECT_FALSE(fresh.StillValid(everyPoll, everyId, file));

  // A file that was missing when read is never taken as kept.
  kept.BeforeRead(watch, id, file);
  watch.Poll();
  EXPECT_FALSE(kept.StillValid(watch, id, file));
}

}  // namespace
}  // namespace norven
