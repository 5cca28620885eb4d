#include "platform/data/KeyValueStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>

#include <fmt/format.h>
#include <sqlite3.h>

#include "platform/base/Contain.h"
#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/base/Trace.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateTable = "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

struct StmtDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// Errors that tell about this moment (locks, disk, memory, permissions) rather than about the
// file's contents. A file is only moved aside for the other kind.
bool IsTransient(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_INTERRUPT:
    case SQLITE_PROTOCOL:
      return true;
    default:
      return false;
  }
}

// Runs a statement that returns no rows we need, then resets it. Returns an SQLite code.
int Run(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
  fs::path out = p;
  out += std::string(suffix);
  return out;
}

// False when the file has bytes but not the 16 that open every SQLite database. Such a file is
// moved aside without SQLite ever seeing it, so its -wal and -shm stay exactly as they were.
bool LooksLikeDatabase(const fs::path& file) {
  static constexpr std::string_view kMagic{"SQLite format 3\0", 16};
  std::ifstream in(file, std::ios::binary);
  if (!in) return true;  // absent (a fresh store) or unreadable (SQLite will say why)
  std::array<char, 16> head{};
  in.read(head.data(), head.size());
  const auto got = static_cast<std::size_t>(in.gcount());
  return got == 0 || std::string_view(head.data(), got) == kMagic;
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Renames `file` and its -wal and -shm companions (those that exist) to "<name>.corrupt-N" with
// the smallest N for which none of the three names is taken; `suffix` gets ".corrupt-N". Stops at
// the first failed rename.
bool MoveAside(const fs::path& file, std::string& suffix, std::string& error) {
  const std::array<fs::path, 3> sources = {file, WithSuffix(file, "-wal"), WithSuffix(file, "-shm")};
  for (int n = 1; n < 100000; ++n) {
    suffix = ".corrupt-" + std::to_string(n);
    bool free = true;
    for (const fs::path& s : sources) free = free && !Exists(WithSuffix(s, suffix));
    if (!free) continue;
    for (const fs::path& s : sources) {
      if (!Exists(s)) continue;
      std::error_code ec;
      fs::rename(s, WithSuffix(s, suffix), ec);
      if (ec) {
        error = fmt::format("renaming {} failed: {}", s.string(), ec.message());
        return false;
      }
    }
    return true;
  }
  error = "no free .corrupt-N name";
  return false;
}

// Whether SQLite can have the memory a check of a save needs (a few hundred kilobytes at most).
bool MemoryAvailable() {
  void* probe = sqlite3_malloc64(std::uint64_t{4} << 20);
  sqlite3_free(probe);
  return probe != nullptr;
}

// Size of a regular file; 0 when absent, -1 when something else is in its place.
std::intmax_t FileSize(const fs::path& p) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(p, ec);
  if (ec || st.type() == fs::file_type::not_found) return 0;
  if (st.type() != fs::file_type::regular) return -1;
  const auto size = fs::file_size(p, ec);
  return ec ? -1 : static_cast<std::intmax_t>(size);
}

// Copies the file and its -wal over "<name>.before-recovery" and "<name>.before-recovery-wal".
bool KeepBeforeRecovery(const fs::path& file, std::string& error) {
  const fs::path copy = WithSuffix(file, ".before-recovery");
  const std::pair<fs::path, fs::path> copies[] = {{file, copy},
                                                  {WithSuffix(file, "-wal"), WithSuffix(copy, "-wal")}};
  for (const auto& [from, to] : copies) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      error = fmt::format("copying {} failed: {}", from.string(), ec.message());
      return false;
    }
  }
  return true;
}

// "file:" URI of a path, for the query parameters only a URI takes.
std::string FileUri(const fs::path& p) {
  std::string out = "file:";
  for (const char ch : p.string()) {
    const auto u = static_cast<unsigned char>(ch);
    if (u <= 0x20 || u >= 0x7f || ch == '%' || ch == '?' || ch == '#')
      out += fmt::format("%{:02X}", u);
    else
      out += ch;
  }
  return out;
}

void TraceOp(std::string_view op) {
  if (!trace::Enabled()) return;
  auto r = trace::Begin("store");
  r["op"] = op;
  trace::Write(r);
}

void TraceDelete(std::string_view key) {
  if (!trace::Enabled()) return;
  auto r = trace::Begin("store");
  r["op"] = "delete";
  r["key"] = key;
  trace::Write(r);
}

template <typename V>
void TraceSet(std::string_view key, const V& value) {
  if (!trace::Enabled()) return;
  auto r = trace::Begin("store");
  r["op"] = "set";
  r["key"] = key;
  r["value"] = value;
  trace::Write(r);
}

}  // namespace

struct KeyValueStore::Connection {
  sqlite3* db = nullptr;
  Stmt begin, commit, rollback, upsert, erase, erase_all;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() {
    begin.reset();
    commit.reset();
    rollback.reset();
    upsert.reset();
    erase.reset();
    erase_all.reset();
    sqlite3_close_v2(db);
  }

  // A stored value as the store holds it: kinds other than 32-bit integers and texts are kept as
  // unreadable (reads give the default) until overwritten or deleted.
  static Stored ReadValue(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
      case SQLITE_INTEGER: {
        const std::int64_t i = sqlite3_column_int64(stmt, column);
        if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
          return Unreadable{fmt::format("the integer {}, outside the 32-bit range", i)};
        return static_cast<std::int32_t>(i);
      }
      case SQLITE_TEXT: {
        const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return std::string(v, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
      }
      case SQLITE_FLOAT:
        return Unreadable{"a real number"};
      case SQLITE_BLOB:
        return Unreadable{"a blob"};
      default:
        return Unreadable{"no value"};
    }
  }

  std::string Message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

  int Prepare(const char* sql, Stmt& out) const {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return rc;
  }

  // Runs `sql` and returns its first row's first column as text in `first` (empty if none).
  int Query(const char* sql, std::string* first = nullptr) const {
    if (first) first->clear();
    Stmt stmt;
    int rc = Prepare(sql, stmt);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW && first) {
      const auto* text = sqlite3_column_text(stmt.get(), 0);
      *first = text ? reinterpret_cast<const char*>(text) : "";
    }
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt.get());
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
};

struct KeyValueStore::Attempt {
  enum class Result { Ok, Damaged, Failed };
  Result result = Result::Failed;
  std::string reason;
  std::unique_ptr<Connection> conn;
  Map values;
};

KeyValueStore::Attempt KeyValueStore::TryOpen(const fs::path& file) {
  using Result = Attempt::Result;
  Attempt a;
  a.conn = std::make_unique<Connection>();
  Connection& c = *a.conn;
  auto fail = [&](int rc, std::string reason = {}) {
    a.result = IsTransient(rc) ? Result::Failed : Result::Damaged;
    a.reason = reason.empty() ? c.Message() : std::move(reason);
    return std::move(a);
  };

  if (!LooksLikeDatabase(file)) return fail(SQLITE_NOTADB, "file is not a database");
  int rc = sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(c.db, 1);
  // Until the file is known to be sound, closing must not checkpoint: that would fold a stray
  // -wal into the damaged file and delete it.
  sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // Everything up to the switch to WAL only reads, so a damaged file is moved aside unchanged.
  // Any answer but "ok" is damage, even one that ends in running out of memory (a damaged record
  // can ask for an absurd allocation). A real lack of memory also fails the check, with or
  // without an answer, so damage only counts once memory is there and a second check agrees.
  std::string text;
  auto damaged = [&] {
    return (!text.empty() && text != "ok") || (rc & 0xff) == SQLITE_NOMEM || !IsTransient(rc);
  };
  rc = c.Query("PRAGMA quick_check", &text);
  if (rc != SQLITE_OK || text != "ok") {
    if (!damaged()) return fail(rc);
    if (!MemoryAvailable()) return fail(SQLITE_NOMEM, "out of memory");
    rc = c.Query("PRAGMA quick_check", &text);
    if (rc != SQLITE_OK || text != "ok") {
      if (!damaged()) return fail(rc);
      return fail(SQLITE_CORRUPT, "integrity check: " + (text.empty() ? c.Message() : text));
    }
  }
  if ((rc = c.Query("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'kv'", &text)) !=
      SQLITE_OK)
    return fail(rc);
  const bool fresh = text == "0";
  if (fresh) {
    if ((rc = c.Query("SELECT count(*) FROM sqlite_schema", &text)) != SQLITE_OK) return fail(rc);
    if (text != "0") return fail(SQLITE_CORRUPT, "it holds other tables than the store's");
  } else {
    Stmt select;
    if ((rc = c.Prepare("SELECT key, value FROM kv", select)) != SQLITE_OK) return fail(rc);
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
      if (sqlite3_column_type(select.get(), 0) != SQLITE_TEXT)
        return fail(SQLITE_CORRUPT, "a key that is not a text");
      const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
      std::string key(k, static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0)));
      a.values.emplace(std::move(key), Connection::ReadValue(select.get(), 1));
    }
    if (rc != SQLITE_DONE) return fail(rc);
    // A table of another layout (no unique key column, say) fails here.
    if ((rc = c.Prepare(kUpsert, c.upsert)) != SQLITE_OK) return fail(rc);
  }

  // SQLite opens a file it may not write read-only without a word.
  if (sqlite3_db_readonly(c.db, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");
  if ((rc = c.Query("PRAGMA journal_mode=WAL", &text)) != SQLITE_OK) return fail(rc);
  if (text != "wal") return fail(SQLITE_CANTOPEN, "could not switch to WAL journal mode");
  if ((rc = c.Query("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc);
  if (fresh && (rc = c.Query(kCreateTable)) != SQLITE_OK) return fail(rc);
  if ((rc = c.Prepare("BEGIN", c.begin)) != SQLITE_OK || (rc = c.Prepare("COMMIT", c.commit)) != SQLITE_OK ||
      (rc = c.Prepare("ROLLBACK", c.rollback)) != SQLITE_OK ||
      (rc = c.Prepare(kUpsert, c.upsert)) != SQLITE_OK ||
      (rc = c.Prepare("DELETE FROM kv WHERE key = ?1", c.erase)) != SQLITE_OK ||
      (rc = c.Prepare("DELETE FROM kv", c.erase_all)) != SQLITE_OK)
    return fail(rc);

  sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  a.result = Result::Ok;
  return a;
}

// The folder's lock: an exclusive flock on a file of its own, released when the descriptor closes
// (also when the process dies).
struct KeyValueStore::FolderLock {
  int fd = -1;
  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() {
    if (fd >= 0) close(fd);
  }
};

// Loads every entry of `file` without writing to it or beside it. SQLite reads a WAL file only
// where it can keep its -shm index; where it cannot (a read-only folder, a -wal that is a folder),
// the file is read as it stands, without its -wal.
bool KeyValueStore::ReadWithoutWriting(const fs::path& file, Map& values, std::string& error) {
  if (FileSize(file) == 0) return true;  // nothing saved yet
  if (!LooksLikeDatabase(file)) {
    error = "file is not a database";
    return false;
  }
  const std::string attempts[] = {FileUri(file), FileUri(file) + "?immutable=1"};
  for (const std::string& uri : attempts) {
    values.clear();
    Connection c;
    int rc = sqlite3_open_v2(uri.c_str(), &c.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Stmt select;
    if (rc == SQLITE_OK) rc = c.Prepare("SELECT key, value FROM kv", select);
    while (rc == SQLITE_OK && (rc = sqlite3_step(select.get())) == SQLITE_ROW) {
      const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
      std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0)));
      values.emplace(std::move(key), Connection::ReadValue(select.get(), 1));
      rc = SQLITE_OK;
    }
    if (rc == SQLITE_DONE) return true;
    error = c.Message();
  }
  values.clear();
  return false;
}

KeyValueStore::KeyValueStore() = default;
KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::Open(const fs::path& folder) {
  Close();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    log::Error(fmt::format("Could not create the save folder {}: {}; the game runs without saving",
                           folder.string(), ec.message()));
    return false;
  }
  const fs::path file = folder / kFileName;

  auto lock = std::make_unique<FolderLock>();
  const fs::path lock_file = WithSuffix(file, ".lock");
  lock->fd = open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock->fd < 0) lock->fd = open(lock_file.c_str(), O_RDONLY | O_CLOEXEC);  // flock needs no write
  if (lock->fd < 0) {
    log::Warning(fmt::format("Could not create the lock file {} ({}); progress will not be saved this run",
                             lock_file.string(), std::strerror(errno)));
    OpenReadOnly(file);
    return false;
  }
  if (flock(lock->fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK)
      log::Error(
          fmt::format("The save folder {} is in use by another running game; its progress is read, "
                      "but progress will not be saved this run",
                      folder.string()));
    else
      log::Warning(fmt::format("Could not lock the save folder {} ({}); progress will not be saved this run",
                               folder.string(), std::strerror(errno)));
    OpenReadOnly(file);
    return false;
  }
  lock_ = std::move(lock);

  std::string failure;
  if (OpenLocked(file, failure)) return true;
  log::Warning(fmt::format("Save file {} cannot be written ({}); progress will not be saved this run",
                           file.string(), failure));
  OpenReadOnly(file);
  return false;
}

// With the folder locked, no other store has these files open: a -wal is left from an unclean
// exit (or came from elsewhere) and SQLite is about to fold it into the file.
bool KeyValueStore::OpenLocked(const fs::path& file, std::string& failure) {
  const fs::path wal = WithSuffix(file, "-wal");
  const fs::path shm = WithSuffix(file, "-shm");
  const std::intmax_t size = FileSize(file);
  bool recovering = false;
  if (size == 0 && (Exists(wal) || Exists(shm))) {
    // SQLite would delete a -wal next to an empty file.
    std::vector<fs::path> strays;
    for (const fs::path& p : {wal, shm})
      if (Exists(p)) strays.push_back(p);
    std::string suffix;
    std::string error;
    if (!MoveAside(file, suffix, error)) {
      failure = fmt::format(
          "a -wal or -shm lies next to a missing or empty file and could not be moved aside: {}", error);
      return false;
    }
    std::string moved;
    for (const fs::path& p : strays) moved += (moved.empty() ? "" : " and ") + WithSuffix(p, suffix).string();
    log::Warning(fmt::format("Save file {} is missing or empty but has a -wal or -shm beside it; moved to {}",
                             file.string(), moved));
  } else if (size > 0 && FileSize(wal) > 0) {
    std::string error;
    if (!KeepBeforeRecovery(file, error)) {
      failure = "could not keep a copy before recovering from its -wal: " + error;
      return false;
    }
    recovering = true;
  }

  Attempt a = TryOpen(file);
  if (a.result == Attempt::Result::Damaged) {
    a.conn.reset();
    std::string suffix;
    std::string error;
    if (!MoveAside(file, suffix, error)) {
      failure = fmt::format("it is damaged ({}) and could not be moved aside ({})", a.reason, error);
      return false;
    }
    log::Error(fmt::format("Save file {} is damaged ({}); moved to {}{} and started a fresh one",
                           file.string(), a.reason, file.string(), suffix));
    recovering = false;
    a = TryOpen(file);
  }
  if (a.result != Attempt::Result::Ok) {
    failure = a.reason;
    return false;
  }
  if (recovering)
    log::Warning(
        fmt::format("Save file {} was not closed cleanly and was recovered from its -wal; the file and "
                    "-wal as they were are kept as {}.before-recovery",
                    file.string(), file.string()));
  conn_ = std::move(a.conn);
  values_ = std::move(a.values);
  path_ = file;
  return true;
}

void KeyValueStore::OpenReadOnly(const fs::path& file) {
  std::string error;
  if (!ReadWithoutWriting(file, values_, error)) {
    log::Error(fmt::format("Could not read save file {} ({}); the game runs without its saved progress",
                           file.string(), error));
    return;
  }
  path_ = file;
  read_only_ = true;
}

void KeyValueStore::OpenInMemory() { Close(); }

void KeyValueStore::Close() {
  if (conn_ && HasUnsavedChanges())
    log::Info(fmt::format("Closing save file {} drops {} unsaved changes", path_.string(),
                          dirtyCount_ + (clear_all_ ? 1 : 0)));
  conn_.reset();
  lock_.reset();
  path_.clear();
  read_only_ = false;
  values_.clear();
  ClearDirty();
  clear_all_ = false;
  heldSave_ = false;
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const auto* i = std::get_if<std::int32_t>(&it->second)) return *i;
  const std::string what =
      std::holds_alternative<std::string>(it->second) ? "a text" : std::get<Unreadable>(it->second).what;
  log::Warning(fmt::format("Store key \"{}\" holds {}, not an integer; reading {}", key, what, fallback));
  return fallback;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
  const std::string what =
      std::holds_alternative<std::int32_t>(it->second) ? "an integer" : std::get<Unreadable>(it->second).what;
  log::Warning(fmt::format("Store key \"{}\" holds {}, not a text; reading \"{}\"", key, what, fallback));
  return std::string(fallback);
}

bool KeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void KeyValueStore::MarkDirty(std::string_view key) {
  for (std::size_t i = 0; i < dirtyCount_; ++i)
    if (dirty_[i] == key) return;
  if (dirtyCount_ < dirty_.size()) {
    dirty_[dirtyCount_].assign(key);
  } else {
    dirty_.emplace_back(key);
  }
  ++dirtyCount_;
}

void KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
  TraceSet(key, value);
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    const auto* old = std::get_if<std::int32_t>(&it->second);
    if (old && *old == value) return;
    it->second = value;
  }
  MarkDirty(key);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  TraceSet(key, value);
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::string(value));
  } else {
    const auto* old = std::get_if<std::string>(&it->second);
    if (old && *old == value) return;
    it->second = std::string(value);
  }
  MarkDirty(key);
}

void KeyValueStore::DeleteKey(std::string_view key) {
  TraceDelete(key);
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  MarkDirty(key);
}

void KeyValueStore::DeleteAll() {
  TraceOp("delete_all");
  if (values_.empty() && dirtyCount_ == 0) return;
  values_.clear();
  ClearDirty();
  clear_all_ = true;
}

bool KeyValueStore::Flush(std::string& error) {
  Connection& c = *conn_;
  auto failed = [&](int rc) {
    if (rc == SQLITE_OK) return false;
    error = c.Message();
    if (!sqlite3_get_autocommit(c.db)) Run(c.rollback.get());
    return true;
  };
  if (failed(Run(c.begin.get()))) return false;
  if (clear_all_ && failed(Run(c.erase_all.get()))) return false;
  for (std::size_t k = 0; k < dirtyCount_; ++k) {
    const std::string& key = dirty_[k];
    const auto it = values_.find(key);
    sqlite3_stmt* stmt = it == values_.end() ? c.erase.get() : c.upsert.get();
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (it != values_.end()) {
      if (const auto* i = std::get_if<std::int32_t>(&it->second)) {
        sqlite3_bind_int(stmt, 2, *i);
      } else {
        const std::string& s = std::get<std::string>(it->second);  // only written values are dirty
        sqlite3_bind_text(stmt, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      }
    }
    if (failed(Run(stmt))) return false;
  }
  return !failed(Run(c.commit.get()));
}

KeyValueStore::SaveHold::SaveHold(KeyValueStore& store) : store_(store) { ++store_.holds_; }

KeyValueStore::SaveHold::~SaveHold() {
  if (--store_.holds_ > 0 || !store_.heldSave_) return;
  store_.heldSave_ = false;
  // A destructor must not throw; Save logs its own failures and keeps the changes pending.
  Contain([] { return "The store's held save"; }, [this] { store_.Save(); });
}

bool KeyValueStore::Save() {
  if (holds_ > 0) {
    heldSave_ = true;
    return true;
  }
  TraceOp("flush");
  if (!HasUnsavedChanges()) return true;
  if (conn_) {
    std::string error;
    if (!Flush(error)) {
      log::Error(fmt::format("Could not save to {} ({}); keeping the changes for the next save",
                             path_.string(), error));
      return false;
    }
  }
  ClearDirty();
  clear_all_ = false;
  return true;
}

std::vector<std::pair<std::string, KeyValueStore::Value>> KeyValueStore::Entries() const {
  std::vector<std::pair<std::string, Value>> out;
  out.reserve(values_.size());
  for (const auto& [key, stored] : values_) {
    if (const auto* i = std::get_if<std::int32_t>(&stored)) out.emplace_back(key, *i);
    if (const auto* s = std::get_if<std::string>(&stored)) out.emplace_back(key, *s);
  }
  return out;
}

KeyValueStore& Store() {
  static KeyValueStore store;
  static ResetHook hook{[] { store.Close(); }};
  return store;
}

}  // namespace eng
