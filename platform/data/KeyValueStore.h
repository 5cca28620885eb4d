#pragma once
// The player's saved state: 32-bit integers and texts under text keys, in one key space, kept in
// an SQLite file per save folder.
//
// Every read and write works on an in-memory copy that Open loads whole (the data is small);
// Save() writes the changes since the last Save as one committed transaction. The file runs in
// WAL mode with synchronous=NORMAL, so a killed process never leaves a half-written save and a
// Save costs no disk sync; a power loss may lose the last Saves but never corrupts the file.
//
// Rules:
// - A key holds an integer or a text. Reading it as the other kind (or reading a stored value
//   that is neither a 32-bit integer nor a text) logs a warning naming the key and returns the
//   reader's default. Such a stored value still counts for HasKey and stays until overwritten.
// - Writing the value a key already holds is still traced but is no change to save.
// - Writes not followed by Save() are lost at Close(): Close and the destructor flush nothing
//   (the engine calls Save before Close at quit).
// - One process at a time: Open takes an exclusive lock on "<folder>/progress.db.lock" (flock,
//   never waiting) and holds it until Close. A second process (or store) opening the same folder
//   logs an error naming the folder, reads the saved values and writes nothing.
// - A folder or file that cannot be written (read-only, full disk, a -wal that is not a file):
//   the saved values are read without writing, one warning says progress will not be saved, and
//   the store works in memory for the run; Save then writes nothing and logs nothing.
// - A file that is not a database, fails SQLite's quick check (any answer but "ok", even one that
//   ends in running out of memory) or has a foreign layout is moved aside with its -wal and -shm
//   files to "<name>.corrupt-N" (N the smallest free number), an error is logged, and a fresh
//   store starts in its place. A failed check is damage only when SQLite can allocate memory and
//   a second check fails too: a real lack of memory moves nothing.
// - A -wal left next to a sound file (an unclean exit, or a -wal copied in from elsewhere) is only
//   recovered after the file and that -wal are copied to "<name>.before-recovery" and
//   "<name>.before-recovery-wal" (the latest recovery only), with a warning. A -wal or -shm next to
//   a missing or empty file is moved aside to "<name>-wal.corrupt-N" with a warning. Nothing here
//   ever deletes a save file.
// - Nothing here throws or stops the game: a failed Save logs an error and keeps the changes for
//   the next Save; a folder that cannot be opened leaves a working store that saves nothing.
// - A SaveHold makes several changes land in one transaction: while one lives, Save() writes
//   nothing and returns true, and when the last hold ends the store saves once if a Save was
//   asked for meanwhile. A caller that changes keys which flush on their own (the coins) holds
//   the saves around the whole change and asks for one Save at its end.
// - One thread only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

class KeyValueStore {
 public:
  using Value = std::variant<std::int32_t, std::string>;

  static constexpr const char* kFileName = "progress.db";

  KeyValueStore();
  ~KeyValueStore();  // drops unsaved writes, like Close()
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Closes whatever was open (unsaved writes are dropped), creates `folder` if needed, locks it
  // and loads `<folder>/progress.db`, replacing a damaged file with a fresh one. True when Save
  // writes to the file. False (logged) otherwise: the store then holds what could be read (see
  // IsReadOnly) and saves nothing.
  bool Open(const std::filesystem::path& folder);
  // Closes whatever was open and starts an empty store that saves nothing.
  void OpenInMemory();
  // Closes the file without saving and leaves an empty in-memory store.
  void Close();

  // True while Save writes to a file.
  bool IsOnDisk() const { return conn_ != nullptr; }
  // True when the values were read from a file that this run does not write (another process
  // holds the folder, or it cannot be written).
  bool IsReadOnly() const { return read_only_; }
  // The file the values came from (written or read-only), otherwise empty.
  const std::filesystem::path& FilePath() const { return path_; }

  // The key's integer; `fallback` when absent, or (with a warning naming the key) of another kind.
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
  // The key's text; `fallback` when absent, or (with a warning naming the key) of another kind.
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  // Writes in memory (traced), replacing a value of either kind; saved by the next Save.
  void SetInt(std::string_view key, std::int32_t value);
  void SetString(std::string_view key, std::string_view value);
  // True when the key holds a value of any kind, readable or not.
  bool HasKey(std::string_view key) const;
  // Removes the key (traced; nothing when absent); saved by the next Save.
  void DeleteKey(std::string_view key);
  // Removes every key (traced); saved by the next Save.
  void DeleteAll();

  // Writes the changes since the last Save in one transaction. False on failure (logged); the
  // changes then stay pending and the next Save tries again. In memory or read-only it writes
  // nothing and returns true.
  bool Save();
  bool HasUnsavedChanges() const { return clear_all_ || dirtyCount_ > 0; }

  // Holds back Save() until it ends (see the rules above). Holds nest.
  class SaveHold {
   public:
    explicit SaveHold(KeyValueStore& store);
    ~SaveHold();  // the held Save, if one was asked for and this is the last hold
    SaveHold(const SaveHold&) = delete;
    SaveHold& operator=(const SaveHold&) = delete;

   private:
    KeyValueStore& store_;
  };
  // True while a SaveHold lives.
  bool IsSaveHeld() const { return holds_ > 0; }

  // Every readable entry, sorted by key (stored values of an unreadable kind are left out).
  std::vector<std::pair<std::string, Value>> Entries() const;

 private:
  // A stored value that is neither a 32-bit integer nor a text; `what` describes it.
  struct Unreadable {
    std::string what;
  };
  using Stored = std::variant<std::int32_t, std::string, Unreadable>;
  using Map = std::map<std::string, Stored, std::less<>>;
  struct Connection;
  struct Attempt;

  struct FolderLock;

  static Attempt TryOpen(const std::filesystem::path& file);
  static bool ReadWithoutWriting(const std::filesystem::path& file, Map& values, std::string& error);
  bool OpenLocked(const std::filesystem::path& file, std::string& failure);
  void OpenReadOnly(const std::filesystem::path& file);
  bool Flush(std::string& error);
  void MarkDirty(std::string_view key);
  void ClearDirty() { dirtyCount_ = 0; }

  std::unique_ptr<FolderLock> lock_;  // declared before conn_: the file closes before the lock goes
  std::unique_ptr<Connection> conn_;
  std::filesystem::path path_;
  bool read_only_ = false;
  Map values_;
  // The keys written or deleted since the last Save are the first dirtyCount_ entries, in the
  // order first written. A Save keeps the strings for the next ones, so a write between saves
  // (coins on every kill) allocates nothing once the keys have been seen.
  std::vector<std::string> dirty_;
  std::size_t dirtyCount_ = 0;
  bool clear_all_ = false;  // DeleteAll since the last Save
  int holds_ = 0;           // live SaveHolds
  bool heldSave_ = false;   // a Save was asked for while held
};

// The process's store (starts empty, in memory). ResetStatics() closes it without saving.
KeyValueStore& Store();

}  // namespace eng
