/*
 * Exercises a key-value store that serves reads and writes from memory and puts them into an
 * SQLite file, progress.db, on Save. Many of the tests change a store, close it and open the
 * folder again, since the second Open shows what reached the file. Others prepare the folder with
 * raw SQL or plain bytes and check what Open makes of it: single unreadable values are tolerated,
 * while a damaged or foreign file is moved aside and a fresh store takes its place. A Capture
 * alive during those calls collects the log, so the number of warnings and errors is part of what
 * is checked. The last tests cover a writer killed while saving, and holds that merge several
 * Saves into one.
 */
#include "platform/data/KeyValueStore.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/base/Trace.h"
#include "platform/data/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using eng::KeyValueStore;
using eng::log::Capture;
using eng::log::Level;
using store_test::ReadAll;
using store_test::WithSuffix;
using store_test::WriteAll;

// Runs SQL on a file directly, behind the store's back.
void RawSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT returns from this helper only; the calling test goes on.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // sqlite3_exec allocates the message, so SQLite's own free has to release it. It is null after a
  // success, which sqlite3_free ignores.
  sqlite3_free(error);
  sqlite3_close(db);
}

// Runs SQL in WAL mode and puts back the -wal file the closing connection folded in and removed,
// as a killed program would have left it.
void RawSqlKeepingWal(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // SQLite cannot switch to WAL inside a transaction, so this comes before the caller's SQL.
  EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  // The bytes must be read while the connection is open: closing the last one folds the -wal into
  // the file and deletes it.
  const std::string wal = ReadAll(WithSuffix(file, "-wal"));
  sqlite3_close(db);
  ASSERT_FALSE(wal.empty());
  WriteAll(WithSuffix(file, "-wal"), wal);
}

using KeyValueStoreTest = store_test::StoreFolderTest;

TEST_F(KeyValueStoreTest, SavedValuesSurviveReopen) {
  // The test does not create either level itself, so Open has to make the missing folders.
  const fs::path nested = dir_ / "a" / "b";
  const std::string chinese = "敌人来了  ";
  // The explicit length 5 keeps the bytes after the NUL; built from the literal alone, the string
  // would end after "a".
  const std::string with_nul("a\0b\nc", 5);
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(nested));
    EXPECT_EQ(store.FilePath(), nested / "progress.db");
    store.SetInt("Coins", 40);
    store.SetInt("Min", std::numeric_limits<std::int32_t>::min());
    store.SetInt("Max", std::numeric_limits<std::int32_t>::max());
    store.SetInt("Zero", 0);
    store.SetString("Name", chinese);
    store.SetString("Empty", "");
    store.SetString("Nul", with_nul);
    store.SetString("Gone", "x");
    EXPECT_TRUE(store.Save());
    // "Gone" is already in the file from the first Save, so the second one has to remove a stored
    // row, not just forget a pending write. In the same way it has to replace the stored 40 with
    // 41.
    store.DeleteKey("Gone");
    store.SetInt("Coins", 41);
    EXPECT_TRUE(store.Save());
    store.Close();
  }
  KeyValueStore store;
  Capture capture;
  ASSERT_TRUE(store.Open(nested));
  EXPECT_EQ(store.GetInt("Coins", -1), 41);
  EXPECT_EQ(store.GetInt("Min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store.GetInt("Max"), std::numeric_limits<std::int32_t>::max());
  // The default differs from the stored value on purpose: a stored 0, like the empty text below,
  // must not be taken for a missing key.
  EXPECT_EQ(store.GetInt("Zero", 9), 0);
  EXPECT_EQ(store.GetString("Name"), chinese);
  EXPECT_EQ(store.GetString("Empty", "default"), "");
  EXPECT_EQ(store.GetString("Nul"), with_nul);
  EXPECT_TRUE(store.HasKey("Empty"));
  EXPECT_FALSE(store.HasKey("Gone"));
  EXPECT_EQ(store.GetString("Gone", "fallback"), "fallback");
  EXPECT_EQ(store.GetInt("Absent", 7), 7);
  EXPECT_TRUE(capture.Entries().empty());

  // Entries come in key order, not in the order of the writes, with both kinds of value in one
  // list.
  const std::vector<std::pair<std::string, KeyValueStore::Value>> expected = {
      {"Coins", 41},
      {"Empty", std::string()},
      {"Max", std::numeric_limits<std::int32_t>::max()},
      {"Min", std::numeric_limits<std::int32_t>::min()},
      {"Name", chinese},
      {"Nul", with_nul},
      {"Zero", 0},
  };
  EXPECT_EQ(store.Entries(), expected);
}

// Only Save writes to the file: Close and the destructor drop whatever came after the last Save.
TEST_F(KeyValueStoreTest, UnsavedWritesAreLostOnReopen) {
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir_));
    store.SetInt("Kept", 1);
    store.SetString("Deleted", "still here");
    ASSERT_TRUE(store.Save());
    // An overwrite, a new key and a deletion, all after the Save. After reopening, Kept is 1
    // again, New is absent and Deleted has its text back.
    store.SetInt("Kept", 2);
    store.SetInt("New", 3);
    store.DeleteKey("Deleted");
    // Reads see the unsaved writes.
    EXPECT_EQ(store.GetInt("Kept"), 2);
    EXPECT_EQ(store.GetInt("New"), 3);
    EXPECT_FALSE(store.HasKey("Deleted"));
    EXPECT_TRUE(store.HasUnsavedChanges());
    store.Close();
    EXPECT_FALSE(store.HasKey("Kept"));  // Close leaves an empty store
  }
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir_));
    EXPECT_EQ(store.GetInt("Kept"), 1);
    EXPECT_FALSE(store.HasKey("New"));
    EXPECT_EQ(store.GetString("Deleted"), "still here");
    store.SetInt("Dropped", 1);
  }  // the destructor does not save either
  KeyValueStore store;
  ASSERT_TRUE(store.Open(dir_));
  EXPECT_FALSE(store.HasKey("Dropped"));
}

TEST_F(KeyValueStoreTest, DeleteAllThenWritesInOneSave) {
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir_));
    store.SetInt("A", 1);
    store.SetInt("B", 2);
    ASSERT_TRUE(store.Save());
    // The wipe and the writes after it wait for the same Save and must take effect in call order.
    // A disappears, B comes back as 20, C is set and deleted again, and D stays. A wipe applied
    // last would leave the file empty.
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("A"));
    store.SetInt("B", 20);
    store.SetString("C", "c");
    store.DeleteKey("C");
    store.SetString("D", "d");
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
  }
  KeyValueStore store;
  ASSERT_TRUE(store.Open(dir_));
  const std::vector<std::pair<std::string, KeyValueStore::Value>> expected = {{"B", 20},
                                                                              {"D", std::string("d")}};
  EXPECT_EQ(store.Entries(), expected);
}

TEST_F(KeyValueStoreTest, ReadingTheOtherKindGivesDefaultAndWarning) {
  KeyValueStore store;
  store.OpenInMemory();
  store.SetString("Name", "Ada");
  store.SetInt("Coins", 40);
  Capture capture;
  EXPECT_EQ(store.GetInt("Name", 5), 5);
  EXPECT_TRUE(capture.Contains(Level::Warning, "\"Name\""));
  EXPECT_EQ(store.GetString("Coins", "none"), "none");
  EXPECT_TRUE(capture.Contains(Level::Warning, "\"Coins\""));
  // One warning for each of the two mismatched reads. The same count further down shows that the
  // matching read after the overwrite adds none.
  EXPECT_EQ(capture.Count(Level::Warning), 2);
  // One key space: a write of the other kind replaces the value.
  store.SetInt("Name", 3);
  EXPECT_EQ(store.GetInt("Name"), 3);
  EXPECT_EQ(capture.Count(Level::Warning), 2);
}

// Values another program (or an older build) stored that are no 32-bit integer or text.
TEST_F(KeyValueStoreTest, UnreadableStoredValuesGiveDefaultAndWarning) {
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir_));
    store.SetInt("Fine", 1);
    ASSERT_TRUE(store.Save());
  }
  // The block above has closed the store, so this connection has the file to itself. Big is 2^32
  // and Small is one below the 32-bit minimum. Cut to 32 bits they would read as 0 and 2147483647,
  // which the default of -7 below would expose.
  RawSql(File(),
         "INSERT INTO kv VALUES('Big', 4294967296), ('Small', -2147483649), ('Real', 1.5), "
         "('Blob', x'00ff'), ('Null', NULL)");
  KeyValueStore store;
  Capture capture;
  ASSERT_TRUE(store.Open(dir_));
  // Values of a foreign kind are not damage: the file stays in use and the problem is reported
  // when a key is read.
  EXPECT_EQ(capture.Count(Level::Error), 0);
  // The second text must appear in the warning: the number itself for an integer out of range,
  // otherwise the kind of value found.
  const std::pair<const char*, const char*> cases[] = {{"Big", "4294967296"},
                                                       {"Small", "-2147483649"},
                                                       {"Real", "real"},
                                                       {"Blob", "blob"},
                                                       {"Null", "no value"}};
  for (const auto& [key, what] : cases) {
    SCOPED_TRACE(key);
    capture.Clear();
    EXPECT_TRUE(store.HasKey(key));
    EXPECT_EQ(store.GetInt(key, -7), -7);
    EXPECT_EQ(store.GetString(key, "d"), "d");
    // One for GetInt and one for GetString, which leaves none for HasKey.
    EXPECT_EQ(capture.Count(Level::Warning), 2);
    EXPECT_TRUE(capture.Contains(Level::Warning, std::string("\"") + key + "\" holds"));
    EXPECT_TRUE(capture.Contains(Level::Warning, what));
  }
  // Entries leaves the unreadable keys out, although HasKey reports them as present.
  const std::vector<std::pair<std::string, KeyValueStore::Value>> expected = {{"Fine", 1}};
  EXPECT_EQ(store.Entries(), expected);
  // Overwriting one makes it readable and saves normally.
  store.SetInt("Big", 2);
  store.DeleteKey("Real");
  ASSERT_TRUE(store.Save());
  store.Close();
  ASSERT_TRUE(store.Open(dir_));
  EXPECT_EQ(store.GetInt("Big"), 2);
  EXPECT_FALSE(store.HasKey("Real"));
  // Nobody touched Blob, and a Save of other keys must not drop it.
  EXPECT_TRUE(store.HasKey("Blob"));
}

TEST_F(KeyValueStoreTest, GarbageFileIsMovedAsideWithItsCompanions) {
  fs::create_directories(dir_);
  // The second round finds the names numbered 1 taken by the first, so its files must go to number
  // 2 and leave the earlier ones alone.
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    // Round 1 fills the file with 'B', round 2 with 'C', and the companions get a prefix of their
    // own, so files that were swapped or overwritten show up in the comparisons.
    const std::string garbage(5000, static_cast<char>('A' + n));
    WriteAll(File(), garbage);
    WriteAll(dir_ / "progress.db-wal", "wal " + garbage);
    WriteAll(dir_ / "progress.db-shm", "shm " + garbage);

    Capture capture;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir_));
    ASSERT_EQ(capture.Count(Level::Error), 1);
    EXPECT_TRUE(capture.Contains(Level::Error, File().string()));
    EXPECT_TRUE(capture.Contains(Level::Error, Moved("", n).string()));
    // Nothing is lost: the three files keep their bytes under the new names.
    EXPECT_EQ(ReadAll(Moved("", n)), garbage);
    EXPECT_EQ(ReadAll(Moved("-wal", n)), "wal " + garbage);
    EXPECT_EQ(ReadAll(Moved("-shm", n)), "shm " + garbage);

    // The fresh store works.
    EXPECT_TRUE(store.Entries().empty());
    store.SetInt("Coins", n);
    ASSERT_TRUE(store.Save());
    store.Close();
    ASSERT_TRUE(store.Open(dir_));
    EXPECT_EQ(store.GetInt("Coins"), n);
    // Still the one error from the first Open: the fresh file opens again without complaint.
    EXPECT_EQ(capture.Count(Level::Error), 1);
  }
}

// N is the smallest number for which none of the three names is taken.
TEST_F(KeyValueStoreTest, CorruptNumberSkipsNamesTakenByAnyCompanion) {
  fs::create_directories(dir_);
  WriteAll(File(), "not a database, not even close to one");
  // One companion is enough to block a number: 1 is taken by a -shm and 2 by a -wal, though
  // neither has a main file, so the garbage goes to 3.
  WriteAll(Moved("-shm", 1), "left from an earlier time");
  WriteAll(Moved("-wal", 2), "left from an earlier time");
  KeyValueStore store;
  Capture capture;
  ASSERT_TRUE(store.Open(dir_));
  EXPECT_TRUE(capture.Contains(Level::Error, Moved("", 3).string()));
  EXPECT_EQ(ReadAll(Moved("", 3)), "not a database, not even close to one");
  EXPECT_FALSE(fs::exists(Moved("", 1)));
  EXPECT_FALSE(fs::exists(Moved("-wal", 3)));  // there was no -wal to move
}

// Real databases that are not a sound store: each is moved aside like garbage.
TEST_F(KeyValueStoreTest, DamagedOrForeignDatabaseIsMovedAside) {
  // make is a plain function pointer, so the lambdas below cannot capture and get both paths as
  // arguments.
  struct Case {
    const char* name;
    void (*make)(const fs::path& folder, const fs::path& file);
  };
  const Case cases[] = {
      {"truncated",
       [](const fs::path& folder, const fs::path& file) {
         KeyValueStore store;
         ASSERT_TRUE(store.Open(folder));
         // About 120,000 bytes of text spread the table over many pages, so cutting the file in
         // half removes pages it needs.
         for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(300, 'v'));
         ASSERT_TRUE(store.Save());
         store.Close();  // folds the WAL into the file
         fs::resize_file(file, fs::file_size(file) / 2);
       }},
      {"truncated, with a WAL",
       [](const fs::path& folder, const fs::path& file) {
         KeyValueStore store;
         ASSERT_TRUE(store.Open(folder));
         for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(300, 'v'));
         ASSERT_TRUE(store.Save());
         store.Close();
         ASSERT_TRUE(store.Open(folder));
         // A single small change gives a -wal with far fewer pages than the cut takes away, so
         // replaying it cannot make the file whole.
         store.SetInt("key7", 7);
         ASSERT_TRUE(store.Save());
         // Taken while the store is open, because Close removes the -wal. It is put back after the
         // cut, beside the shortened file.
         const std::string wal = ReadAll(WithSuffix(file, "-wal"));
         ASSERT_FALSE(wal.empty());
         store.Close();
         fs::resize_file(file, fs::file_size(file) / 2);
         WriteAll(WithSuffix(file, "-wal"), wal);
       }},
      {"foreign table, with a WAL",
       [](const fs::path&, const fs::path& file) {
         // A perfectly sound database, but its table is not the store's.
         RawSqlKeepingWal(file, "CREATE TABLE scores(x); INSERT INTO scores VALUES(1)");
       }},
      {"store table of another layout",
       [](const fs::path&, const fs::path& file) { RawSql(file, "CREATE TABLE kv(key, value)"); }},
      {"key that is not a text",
       [](const fs::path&, const fs::path& file) {
         // The table has a text key, but SQLite does not convert a blob to text on insert, so
         // x'0102' is stored as a blob key.
         RawSql(file,
                "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                "INSERT INTO kv VALUES(x'0102', 1)");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    // The raw SQL cases need the folder to exist, as SQLite creates files but no folders.
    fs::create_directories(dir_);
    c.make(dir_, File());
    const std::string before = ReadAll(File());
    const std::string wal_before = ReadAll(WithSuffix(File(), "-wal"));
    Capture capture;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir_));
    EXPECT_EQ(capture.Count(Level::Error), 1);
    EXPECT_TRUE(capture.Contains(Level::Error, Moved("", 1).string()));
    // The bytes must match in the cases with a -wal too, so Open has to judge the file without
    // folding the -wal into it.
    EXPECT_EQ(ReadAll(Moved("", 1)), before);
    EXPECT_EQ(ReadAll(Moved("-wal", 1)), wal_before);
    EXPECT_TRUE(store.Entries().empty());
    store.SetInt("Coins", 1);
    EXPECT_TRUE(store.Save());
  }
}

// A Save that fails (here: another connection holds the write lock) keeps the changes, and the
// next Save writes them.
TEST_F(KeyValueStoreTest, FailedSaveKeepsChangesForTheNext) {
  KeyValueStore store;
  ASSERT_TRUE(store.Open(dir_));
  store.SetInt("A", 1);
  ASSERT_TRUE(store.Save());

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and leave
  // the store's Save free to succeed.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store.SetInt("A", 2);
  store.SetString("B", "b");
  // The pending wipe has to survive the failed Save as well. If it were lost, the next Save would
  // add C but leave the A = 1 of the first Save in the file.
  store.DeleteAll();
  store.SetInt("C", 3);
  {
    Capture capture;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(capture.Contains(Level::Error, File().string()));
  }
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_EQ(store.GetInt("C"), 3);
  // Gives up the write lock, without which the next Save would fail in the same way.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  ASSERT_TRUE(store.Save());
  store.Close();
  ASSERT_TRUE(store.Open(dir_));
  const std::vector<std::pair<std::string, KeyValueStore::Value>> expected = {{"C", 3}};
  EXPECT_EQ(store.Entries(), expected);
}

// A folder that cannot hold a save is no reason to stop: the store works in memory, and a file in
// the way is left alone (it is not damaged, just in the way).
TEST_F(KeyValueStoreTest, UnopenableFolderLeavesAWorkingStoreInMemory) {
  fs::create_directories(dir_ / "progress.db");
  WriteAll(dir_ / "plain", "a file, not a folder");
  // Two different obstacles: in dir_ a folder occupies the name of the save file, and "plain/sub"
  // cannot be created because its parent is a regular file.
  for (const fs::path& folder : {dir_, dir_ / "plain" / "sub"}) {
    SCOPED_TRACE(folder.string());
    Capture capture;
    KeyValueStore store;
    EXPECT_FALSE(store.Open(folder));
    EXPECT_EQ(capture.Count(Level::Error), 1);
    EXPECT_FALSE(store.IsOnDisk());
    store.SetInt("Coins", 5);
    // Save succeeds although nothing reaches the disk, so its result does not tell whether
    // progress is kept; IsOnDisk does.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.GetInt("Coins"), 5);
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "progress.db"));
  EXPECT_FALSE(fs::exists(Moved("", 1)));
}

// Keeps the text of each trace record in order of arrival, so a test can compare the whole
// sequence, including records that should not be there.
class CollectSink : public eng::trace::Sink {
 public:
  void Write(const eng::trace::Record& record) override { lines.push_back(record.dump()); }
  std::vector<std::string> lines;
};

TEST_F(KeyValueStoreTest, WritesDeletesAndSavesAreTraced) {
  CollectSink sink;
  // The frame number is shared by the whole process, so it is remembered here and put back at the
  // end.
  const std::int64_t frame = eng::trace::Frame();
  eng::trace::SetFrame(12);
  eng::trace::SetSink(&sink);
  KeyValueStore store;
  store.OpenInMemory();
  store.SetInt("Coins", 40);
  store.SetInt("Coins", 40);  // unchanged, still a write
  store.SetString("Name", "敌人");
  (void)store.GetInt("Coins");
  store.DeleteKey("X");
  store.Save();
  store.Save();  // nothing to write, still a flush
  store.DeleteAll();
  // The sink is a local object known to the tracer by pointer; it must be detached before it goes
  // out of scope.
  eng::trace::SetSink(nullptr);
  eng::trace::SetFrame(frame);

  // GetInt leaves no record, as reads are not traced, while deleting the absent key "X" does.
  const std::vector<std::string> expected = {
      R"({"f":12,"k":"store","op":"set","key":"Coins","value":40})",
      R"({"f":12,"k":"store","op":"set","key":"Coins","value":40})",
      R"({"f":12,"k":"store","op":"set","key":"Name","value":"敌人"})",
      R"({"f":12,"k":"store","op":"delete","key":"X"})",
      R"({"f":12,"k":"store","op":"flush"})",
      R"({"f":12,"k":"store","op":"flush"})",
      R"({"f":12,"k":"store","op":"delete_all"})",
  };
  EXPECT_EQ(sink.lines, expected);
}

TEST_F(KeyValueStoreTest, ResetClosesTheGlobalStoreWithoutSaving) {
  eng::KeyValueStore& store = eng::Store();
  ASSERT_TRUE(store.Open(dir_));
  store.SetInt("Saved", 1);
  ASSERT_TRUE(store.Save());
  store.SetInt("Unsaved", 2);
  // The reset closes the global store but does not destroy it, so the reference stays usable for
  // the checks below.
  eng::ResetStatics();
  EXPECT_FALSE(store.IsOnDisk());
  EXPECT_TRUE(store.FilePath().empty());
  EXPECT_FALSE(store.HasKey("Saved"));
  EXPECT_FALSE(store.HasUnsavedChanges());

  KeyValueStore reopened;
  // Open returning true also shows that the reset released the folder; a store still holding it
  // would make this one read-only.
  ASSERT_TRUE(reopened.Open(dir_));
  EXPECT_EQ(reopened.GetInt("Saved"), 1);
  EXPECT_FALSE(reopened.HasKey("Unsaved"));
}

// A writer killed at any moment leaves a sound file holding at least every Save it finished.
TEST_F(KeyValueStoreTest, KilledWriterLeavesSoundSave) {
  // How many finished Saves the parent waits for before the kill; the writer's big texts fill
  // the WAL quickly, so the later kills can land in a checkpoint.
  const int kills_after[] = {1, 9, 60, 250, 500};
  for (const int wait_for : kills_after) {
    SCOPED_TRACE(wait_for);
    const fs::path folder = dir_ / std::to_string(wait_for);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      eng::log::SetConsoleEnabled(false);
      KeyValueStore store;
      // _exit ends the child without running the exit handlers and buffer flushes it inherited
      // from the test process. The codes 2, 3 and 4 tell the failing step apart.
      if (!store.Open(folder)) _exit(2);
      for (std::int32_t i = 1;; ++i) {
        store.SetInt("n", i);
        // Seven keys are rewritten in turn with 0 to 12000 bytes. For example, i = 9 stores 12000
        // bytes in text2.
        store.SetString("text" + std::to_string(i % 7),
                        std::string(static_cast<std::size_t>(i % 5) * 3000, 't'));
        if (!store.Save()) _exit(3);
        // Sent after Save has returned, so a number the parent reads stands for a finished Save.
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
      }
    }
    // The parent must drop its own write end, or the reads below would never see the end of the
    // pipe once the writer is dead.
    close(fds[1]);
    std::int32_t last = 0;
    std::int32_t value = 0;
    for (int got = 0; got < wait_for && read(fds[0], &value, sizeof value) == sizeof value; ++got)
      last = value;
    kill(pid, SIGKILL);
    int status = 0;
    // Once the child is gone nothing can be added to the pipe, so the loop below drains the
    // remaining reports and stops at its end.
    waitpid(pid, &status, 0);
    // What the writer reported after the last read was saved too.
    while (read(fds[0], &value, sizeof value) == sizeof value) last = value;
    close(fds[0]);
    // False if the writer left through one of its _exit calls; the kill would then have tested
    // nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << status;
    ASSERT_GT(last, 0);

    Capture capture;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(folder));
    EXPECT_EQ(capture.Count(Level::Error), 0);
    // The file may be ahead of the reports, since the kill can fall between a Save and its write
    // to the pipe: with 60 as the last report, n may be 61.
    EXPECT_GE(store.GetInt("n"), last);
    EXPECT_FALSE(fs::exists(folder / "progress.db.corrupt-1"));
  }
}

}  // namespace

namespace {

// What a second store sees of the folder: the saved values only (it opens read-only).
int SavedInt(const fs::path& folder, const char* key) {
  KeyValueStore reader;
  Capture quiet;  // the folder is locked: the reader logs that it writes nothing
  // The result is ignored: while the test's store holds the folder, Open returns false but still
  // loads the saved values. A key that is not in the file reads as -1.
  reader.Open(folder);
  return reader.GetInt(key, -1);
}

TEST_F(KeyValueStoreTest, ASaveHoldMakesTheSavesInsideItOne) {
  KeyValueStore store;
  ASSERT_TRUE(store.Open(dir_));
  {
    KeyValueStore::SaveHold outer(store);
    store.SetInt("Coins", 5);
    // Inside a hold, Save returns true without writing; it only notes that a Save was asked for.
    EXPECT_TRUE(store.Save());
    {
      KeyValueStore::SaveHold inner(store);
      store.SetInt("Slot", 1);
      store.Save();
    }
    // Holds nest: the end of the inner one neither lifts the hold nor carries out the Save
    // requested in it.
    EXPECT_TRUE(store.IsSaveHeld());
    EXPECT_EQ(SavedInt(dir_, "Coins"), -1);  // nothing written while held, not even by the inner end
    EXPECT_EQ(SavedInt(dir_, "Slot"), -1);
  }
  EXPECT_FALSE(store.IsSaveHeld());
  // The end of the outer hold has made the one Save that stands for both requests, so both keys
  // are now in the file.
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_EQ(SavedInt(dir_, "Coins"), 5);
  EXPECT_EQ(SavedInt(dir_, "Slot"), 1);

  {  // a hold in which nobody asks for a Save saves nothing at its end
    KeyValueStore::SaveHold hold(store);
    store.SetInt("Coins", 6);
  }
  // The change is not dropped either: 6 waits in memory for a later Save while the file keeps 5.
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_EQ(SavedInt(dir_, "Coins"), 5);
}

}  // namespace
