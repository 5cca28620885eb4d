// The save folder: one process at a time, folders and files that cannot be written, damaged
// records, and -wal files that do not belong to the file beside them.
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/base/Log.h"
#include "platform/data/KeyValueStore.h"
#include "platform/data/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using eng::KeyValueStore;
using eng::log::Capture;
using eng::log::Level;
using store_test::Checks;
using store_test::InChild;
using store_test::ReadAll;
using store_test::WithSuffix;
using store_test::WriteAll;

using StoreFolderTest = store_test::StoreFolderTest;

// Makes mode bits bind this process even when it runs as root, by dropping the capabilities that
// override them. A normal user has none to drop.
bool ObeyModeBits() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
    data[cap / 32].effective &= ~(1u << (cap % 32));
  return syscall(SYS_capset, &header, data) == 0;
}

// A closed save of `keys` texts plus Coins = `coins`.
void MakeSave(const fs::path& folder, int keys, std::int32_t coins) {
  KeyValueStore store;
  ASSERT_TRUE(store.Open(folder));
  store.SetInt("Coins", coins);
  for (int i = 0; i < keys; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
  ASSERT_TRUE(store.Save());
}

// The first answer row of SQLite's quick check on `file` (empty if none) and its result code.
std::pair<std::string, int> QuickCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
  std::string first;
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) first = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return {first, rc};
}

// The second process reads the first's progress and never writes over it, however stale its copy.
TEST_F(StoreFolderTest, SecondProcessReadsTheSaveButNeverWritesIt) {
  KeyValueStore first;
  ASSERT_TRUE(first.Open(dir_));
  first.SetInt("Coins", 10);
  ASSERT_TRUE(first.Save());

  int go[2];
  int opened[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(opened), 0);
  // The child opens while the first holds the folder, then writes its stale coins once the first
  // has saved newer ones.
  store_test::Child child([&] {
    eng::log::SetConsoleEnabled(false);
    Checks check;
    Capture capture;
    KeyValueStore second;
    check(!second.Open(dir_), "the second open claims the file");
    check(second.IsReadOnly() && !second.IsOnDisk(), "the second store is not read-only");
    check(second.GetInt("Coins") == 10, "the second store did not read the saved coins");
    check(capture.Count(Level::Error) == 1 && capture.Contains(Level::Error, dir_.string()),
          "no one error naming the folder");
    char b = 0;
    check(write(opened[1], &b, 1) == 1 && read(go[0], &b, 1) == 1, "no handshake");
    capture.Clear();
    second.SetInt("Coins", second.GetInt("Coins") + 5);
    check(second.Save() && second.Save(), "a read-only Save failed");
    check(capture.Entries().empty(), "a read-only Save logged");
    check(second.GetInt("Coins") == 15, "the write is not kept in memory");
    return check.Result();
  });
  char b = 0;
  ASSERT_EQ(read(opened[0], &b, 1), 1);
  first.SetInt("Coins", 50);
  ASSERT_TRUE(first.Save());
  ASSERT_EQ(write(go[1], &b, 1), 1);
  EXPECT_EQ(child.Wait(), "");
  for (const int fd : {go[0], go[1], opened[0], opened[1]}) close(fd);

  // Only the holder's coins reach the file; once it closes, the folder is free again.
  first.Close();
  KeyValueStore later;
  ASSERT_TRUE(later.Open(dir_));
  EXPECT_EQ(later.GetInt("Coins"), 50);
}

// The folder's other failures: the saved values are read, one warning says progress will not be
// saved, Saves write and log nothing, and the file is left as it was. The mode-bit cases run on
// real files in a child that cannot override them, also as root.
TEST_F(StoreFolderTest, UnwritableSaveIsReadWithOneWarning) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& folder, const fs::path& file)> prepare;  // in the parent
    std::function<bool()> limit;                                                // in the child
    std::function<void(const fs::path& folder, const fs::path& file)> undo;
  };
  const auto none = [](const fs::path&, const fs::path&) {};
  const Case cases[] = {
      {"read-only folder",
       [](const fs::path& folder, const fs::path&) {
         fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                         fs::perm_options::remove);
       },
       ObeyModeBits,
       [](const fs::path& folder, const fs::path&) {
         fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
       }},
      {"read-only file",
       [](const fs::path&, const fs::path& file) {
         fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       ObeyModeBits,
       [](const fs::path&, const fs::path& file) {
         fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
       }},
      {"full disk", none,
       [] {
         std::signal(SIGXFSZ, SIG_IGN);
         const rlimit no_growth{0, 0};
         return setrlimit(RLIMIT_FSIZE, &no_growth) == 0;
       },
       none},
      {"-wal that is a folder",
       [](const fs::path&, const fs::path& file) { fs::create_directory(WithSuffix(file, "-wal")); },
       [] { return true; },
       [](const fs::path&, const fs::path& file) { fs::remove(WithSuffix(file, "-wal")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    {
      KeyValueStore store;
      ASSERT_TRUE(store.Open(dir_));
      store.SetInt("Coins", 40);
      store.SetString("Name", "Ada");
      ASSERT_TRUE(store.Save());
    }
    const std::string before = ReadAll(File());
    c.prepare(dir_, File());
    EXPECT_EQ(
        InChild([&] {
          eng::log::SetConsoleEnabled(false);
          Checks check;
          check(c.limit(), "could not set up the case");
          Capture capture;
          KeyValueStore store;
          check(!store.Open(dir_), "Open claims the file");
          check(store.IsReadOnly() && !store.IsOnDisk(), "the store is not read-only");
          check(store.GetInt("Coins") == 40 && store.GetString("Name") == "Ada",
                "the saved values were not read");
          check(capture.Count(Level::Warning) == 1 && capture.Contains(Level::Warning, "will not be saved"),
                "no one warning that progress will not be saved");
          check(capture.Count(Level::Error) == 0, "an error was logged");
          capture.Clear();
          store.SetInt("Coins", 41);
          check(store.Save() && store.Save(), "a Save failed");
          check(capture.Entries().empty(), "a Save logged");
          check(store.GetInt("Coins") == 41, "the write is not kept in memory");
          return check.Result();
        }),
        "");
    c.undo(dir_, File());
    EXPECT_EQ(ReadAll(File()), before);
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir_));
    EXPECT_EQ(store.GetInt("Coins"), 40);
    EXPECT_FALSE(fs::exists(Moved("", 1)));
  }
}

// A damaged record can make SQLite's check run out of memory after it has reported the damage; the
// file is moved aside like any other damage and a fresh store saves again.
TEST_F(StoreFolderTest, DamageThatExhaustsTheCheckIsMovedAside) {
  MakeSave(dir_, 402, 40);
  const std::string sound = ReadAll(File());
  ASSERT_GT(sound.size(), 6u * 4096);
  // 40 bytes of 0xff over a cell of page 6, at the first place that shows the fault.
  std::string damaged;
  for (std::size_t at = std::size_t{5} * 4096; at + 40 <= std::size_t{6} * 4096 && damaged.empty(); at += 4) {
    std::string bytes = sound;
    bytes.replace(at, 40, std::string(40, '\xff'));
    WriteAll(File(), bytes);
    const auto [answer, rc] = QuickCheck(File());
    if (rc == SQLITE_NOMEM && !answer.empty() && answer != "ok") damaged = bytes;
  }
  ASSERT_FALSE(damaged.empty()) << "no damage in page 6 makes the check run out of memory";
  WriteAll(File(), damaged);

  Capture capture;
  KeyValueStore store;
  ASSERT_TRUE(store.Open(dir_));
  EXPECT_EQ(capture.Count(Level::Error), 1);
  EXPECT_TRUE(capture.Contains(Level::Error, "damaged"));
  EXPECT_TRUE(capture.Contains(Level::Error, Moved("", 1).string()));
  EXPECT_EQ(ReadAll(Moved("", 1)), damaged);
  EXPECT_TRUE(store.Entries().empty());
  store.SetInt("Coins", 7);
  ASSERT_TRUE(store.Save());
  store.Close();
  ASSERT_TRUE(store.Open(dir_));
  EXPECT_EQ(store.GetInt("Coins"), 7);
  EXPECT_EQ(capture.Count(Level::Error), 1);
}

// Running out of memory says nothing about the file: wherever Open runs out, a sound save stays
// where it is, unchanged.
TEST_F(StoreFolderTest, RealLackOfMemoryMovesNothing) {
  MakeSave(dir_, 3, 40);
  const std::string before = ReadAll(File());
  int failed_opens = 0;
  for (sqlite3_int64 limit = 1000;; limit += limit / 8) {
    SCOPED_TRACE(limit);
    ASSERT_LT(limit, 64 << 20) << "the store never opened";
    const sqlite3_int64 old_limit = sqlite3_hard_heap_limit64(limit);
    Capture capture;
    KeyValueStore store;
    const bool opened = store.Open(dir_);
    sqlite3_hard_heap_limit64(old_limit);
    ASSERT_FALSE(fs::exists(Moved("", 1)));
    EXPECT_FALSE(capture.Contains(Level::Error, "damaged"));
    if (opened) {
      EXPECT_EQ(store.GetInt("Coins"), 40);
      break;
    }
    EXPECT_TRUE(capture.Contains(Level::Warning, "out of memory") ||
                capture.Contains(Level::Error, "out of memory"));
    store.Close();
    EXPECT_EQ(ReadAll(File()), before);
    ++failed_opens;
  }
  EXPECT_GT(failed_opens, 0);
}

// The -wal of another save, left as a killed run leaves it.
std::string OtherSavesWal(const fs::path& folder) {
  KeyValueStore other;
  EXPECT_TRUE(other.Open(folder));
  other.SetInt("Coins", 3);
  for (int i = 0; i < 50; ++i) other.SetString("other" + std::to_string(i), "x");
  EXPECT_TRUE(other.Save());
  std::string wal = ReadAll(folder / "progress.db-wal");
  EXPECT_FALSE(wal.empty());
  return wal;
}

// SQLite cannot tell a -wal of another database from the file's own: it folds it in. So before
// any recovery the file and its -wal are kept, and the player's own save can be had back.
TEST_F(StoreFolderTest, ForeignWalLeavesThePlayersSaveRecoverable) {
  MakeSave(dir_, 402, 40);
  const std::string players = ReadAll(File());
  const std::string wal = OtherSavesWal(dir_ / "other");
  WriteAll(WithSuffix(File(), "-wal"), wal);
  {
    Capture capture;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir_));
    EXPECT_EQ(capture.Count(Level::Warning), 1);
    EXPECT_TRUE(capture.Contains(Level::Warning, "recovered"));
    EXPECT_TRUE(capture.Contains(Level::Warning, "progress.db.before-recovery"));
  }  // closing folds the -wal into the file
  EXPECT_EQ(ReadAll(dir_ / "progress.db.before-recovery"), players);
  EXPECT_EQ(ReadAll(dir_ / "progress.db.before-recovery-wal"), wal);

  // The copy, without the -wal that came with it, is the player's whole save.
  fs::create_directories(dir_ / "restored");
  fs::copy_file(dir_ / "progress.db.before-recovery", dir_ / "restored" / "progress.db");
  KeyValueStore restored;
  ASSERT_TRUE(restored.Open(dir_ / "restored"));
  EXPECT_EQ(restored.GetInt("Coins"), 40);
  EXPECT_EQ(restored.Entries().size(), 403u);
}

// SQLite deletes a -wal next to a missing or empty file; the store moves it aside first.
TEST_F(StoreFolderTest, StrayWalAndShmAreMovedAsideNeverDeleted) {
  const std::string wal = OtherSavesWal(dir_ / "other");
  for (const bool empty_file : {false, true}) {
    SCOPED_TRACE(empty_file ? "empty file" : "no file");
    fs::remove(File());
    fs::remove(Moved("-wal", 1));
    fs::remove(Moved("-shm", 1));
    fs::remove(Moved("", 1));
    if (empty_file) WriteAll(File(), "");
    WriteAll(WithSuffix(File(), "-wal"), wal);
    WriteAll(WithSuffix(File(), "-shm"), "an index");
    Capture capture;
    {
      KeyValueStore store;
      ASSERT_TRUE(store.Open(dir_));
      EXPECT_EQ(capture.Count(Level::Warning), 1);
      EXPECT_TRUE(capture.Contains(Level::Warning, Moved("-wal", 1).string()));
      EXPECT_TRUE(store.Entries().empty());
      store.SetInt("Coins", 5);
      ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(ReadAll(Moved("-wal", 1)), wal);
    EXPECT_EQ(ReadAll(Moved("-shm", 1)), "an index");
    EXPECT_EQ(fs::exists(Moved("", 1)), empty_file);
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir_));
    EXPECT_EQ(store.GetInt("Coins"), 5);
    EXPECT_EQ(capture.Count(Level::Error), 0);
  }
}

}  // namespace
