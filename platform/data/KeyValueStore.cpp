#include "platform/data/KeyValueStore.h"

#include <array>
#include <fstream>
#include <limits>
#include <system_error>

#include <fmt/format.h>
#include <sqlite3.h>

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
// the smallest N for which none of the three names is taken. Stops at the first failed rename.
bool MoveAside(const fs::path& file, fs::path& moved, std::string& error) {
  const std::array<fs::path, 3> sources = {file, WithSuffix(file, "-wal"), WithSuffix(file, "-shm")};
  for (int n = 1; n < 100000; ++n) {
    const std::string suffix = ".corrupt-" + std::to_string(n);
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
    moved = WithSuffix(file, suffix);
    return true;
  }
  error = "no free .corrupt-N name";
  return false;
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
  std::string text;
  if ((rc = c.Query("PRAGMA quick_check", &text)) != SQLITE_OK) return fail(rc);
  if (text != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + text);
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
  Attempt a = TryOpen(file);
  if (a.result == Attempt::Result::Damaged) {
    a.conn.reset();
    fs::path moved;
    std::string error;
    if (!MoveAside(file, moved, error)) {
      log::Error(
          fmt::format("Save file {} is damaged ({}) and could not be moved aside ({}); the game runs "
                      "without saving",
                      file.string(), a.reason, error));
      return false;
    }
    log::Error(fmt::format("Save file {} is damaged ({}); moved to {} and started a fresh one", file.string(),
                           a.reason, moved.string()));
    a = TryOpen(file);
  }
  if (a.result != Attempt::Result::Ok) {
    log::Error(fmt::format("Could not open save file {} ({}); the game runs without saving", file.string(),
                           a.reason));
    return false;
  }
  conn_ = std::move(a.conn);
  values_ = std::move(a.values);
  path_ = file;
  return true;
}

void KeyValueStore::OpenInMemory() { Close(); }

void KeyValueStore::Close() {
  if (conn_ && HasUnsavedChanges())
    log::Info(fmt::format("Closing save file {} drops {} unsaved changes", path_.string(),
                          dirty_.size() + (clear_all_ ? 1 : 0)));
  conn_.reset();
  path_.clear();
  values_.clear();
  dirty_.clear();
  clear_all_ = false;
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
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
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
  if (values_.empty() && dirty_.empty()) return;
  values_.clear();
  dirty_.clear();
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
  for (const std::string& key : dirty_) {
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

bool KeyValueStore::Save() {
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
  dirty_.clear();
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
