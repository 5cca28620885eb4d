// The save store's costs: one write, one write made durable by Save, and opening a save (also
// after an unclean exit), on a file on disk.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/data/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// A store in a folder of its own under the temp directory, holding a few hundred keys like a
// player's progress; the folder is removed afterwards.
class BenchStore {
 public:
  explicit BenchStore(const std::string& name)
      : dir_(fs::temp_directory_path() / ("castle_bench_" + name + "_" + std::to_string(getpid()))) {
    fs::remove_all(dir_);
    store.Open(dir_);
    for (int i = 0; i < 300; ++i) store.SetInt("Level" + std::to_string(i) + "Stars", i % 4);
    store.Save();
  }
  ~BenchStore() {
    store.Close();
    fs::remove_all(dir_);
  }
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;

  const fs::path& dir() const { return dir_; }
  eng::KeyValueStore store;

 private:
  fs::path dir_;
};

void BM_StoreSetIntAndSave(benchmark::State& state) {
  BenchStore b("save");
  std::int32_t coins = 0;
  for (auto _ : state) {
    b.store.SetInt("Coins", ++coins);
    benchmark::DoNotOptimize(b.store.Save());
  }
}
BENCHMARK(BM_StoreSetIntAndSave);

void BM_StoreSetInt(benchmark::State& state) {
  BenchStore b("set");
  std::int32_t coins = 0;
  for (auto _ : state) b.store.SetInt("Coins", ++coins);
  b.store.Save();
}
BENCHMARK(BM_StoreSetInt);

// Opening a save of a few hundred keys: the checks and the whole load.
void BM_StoreOpen(benchmark::State& state) {
  BenchStore b("open");
  b.store.Close();
  eng::KeyValueStore store;
  for (auto _ : state) benchmark::DoNotOptimize(store.Open(b.dir()));
}
BENCHMARK(BM_StoreOpen);

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening after an unclean exit: the copy of the file and its -wal kept before recovery, and the
// recovery itself.
void BM_StoreOpenRecovering(benchmark::State& state) {
  BenchStore b("recover");
  b.store.Close();
  const fs::path file = b.dir() / eng::KeyValueStore::kFileName;
  const std::string saved = ReadAll(file);
  std::string wal;
  {
    eng::KeyValueStore writer;
    writer.Open(b.dir());
    writer.SetInt("Coins", 40);
    writer.Save();
    wal = ReadAll(fs::path(file).concat("-wal"));
  }
  eng::KeyValueStore store;
  for (auto _ : state) {
    state.PauseTiming();
    store.Close();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << saved;
    std::ofstream(fs::path(file).concat("-wal"), std::ios::binary | std::ios::trunc) << wal;
    fs::remove(fs::path(file).concat("-shm"));
    state.ResumeTiming();
    benchmark::DoNotOptimize(store.Open(b.dir()));
  }
}
BENCHMARK(BM_StoreOpenRecovering);

}  // namespace
