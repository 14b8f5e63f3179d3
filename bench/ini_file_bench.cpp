// Writing a window's texts key by key, as the text export does at every start: into a new
// file (every key saves the growing file whole) and over the previous run's file with the
// same values (nothing to save). The key count is that of a window of a few hundred texts.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/vcl/ini_file.h"

namespace {

struct Folder {
  std::string dir;
  Folder() {
    char pattern[] = "/tmp/kestrin-ini-bench-XXXXXX";
    dir = mkdtemp(pattern);
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

std::vector<std::pair<std::string, std::string>> Texts(int count) {
  std::vector<std::pair<std::string, std::string>> texts;
  for (int i = 0; i < count; ++i)
    texts.emplace_back("Label" + std::to_string(i) + ".Caption",
                       "Oblasť lesov č. " + std::to_string(i) + ":");
  return texts;
}

void Export(const std::string& path, const std::vector<std::pair<std::string, std::string>>& texts) {
  vcl::TIniFile ini(path);
  for (const auto& [key, value] : texts) ini.WriteString("KestrinForm", key, value);
}

void BM_IniWriteNewFile(benchmark::State& state) {
  Folder folder;
  const auto texts = Texts(int(state.range(0)));
  const std::string path = folder.dir + "/language.ini";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(path);
    state.ResumeTiming();
    Export(path, texts);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IniWriteNewFile)->Arg(100)->Arg(600)->Unit(benchmark::kMillisecond);

void BM_IniWriteSameValues(benchmark::State& state) {
  Folder folder;
  const auto texts = Texts(int(state.range(0)));
  const std::string path = folder.dir + "/language.ini";
  Export(path, texts);  // the previous run
  for (auto _ : state) Export(path, texts);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IniWriteSameValues)->Arg(100)->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace
