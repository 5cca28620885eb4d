// The save store's costs: one write, and one write made durable by Save, on a file on disk.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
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

}  // namespace
