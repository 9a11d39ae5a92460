// Cost of saving and loading a prefs store the size of a long-played profile (500 keys of the
// three types). Save includes the fsync and rename that make it atomic.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/services/prefs_store.h"

namespace engine {
namespace {

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bluff-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and pattern then holds the
    // real directory name.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The type follows i % 3, so values are the same on every run: Key3 is the int 111, Key4 the float
// 4/7, Key5 a string. 500 keys give 167 ints, 167 floats and 166 strings.
void Fill(PrefsStore& store, int keys) {
  for (int i = 0; i < keys; ++i) {
    const std::string key = "Key" + std::to_string(i);
    switch (i % 3) {
      case 0:
        store.SetInt(key, i * 37);
        break;
      case 1:
        store.SetFloat(key, static_cast<float>(i) / 7.f);
        break;
      default:
        store.SetString(key, "value of key number " + std::to_string(i));
        break;
    }
  }
}

void BM_PrefsSave(benchmark::State& state) {
  // Declared before the store, so the directory is removed only after the store is destroyed.
  ScratchDir dir;
  PrefsStore store = PrefsStore::InDataDir(dir.path());
  Fill(store, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!store.Save()) state.SkipWithError("save failed");
  }
  // An item is one key, so the reported rate is keys per second, not saves.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_PrefsSave)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_PrefsLoad(benchmark::State& state) {
  ScratchDir dir;
  PrefsStore store = PrefsStore::InDataDir(dir.path());
  Fill(store, static_cast<int>(state.range(0)));
  // One untimed save gives Load a file to read; if it fails, the error set here keeps the timed
  // loop from running.
  if (!store.Save()) state.SkipWithError("save failed");
  for (auto _ : state) {
    if (store.Load() != PrefsStore::LoadResult::Loaded) state.SkipWithError("load failed");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_PrefsLoad)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
