// Writing a window's texts key by key, as the text export does at every start, beside the
// floor: the same lines written into a file with one write() each. Into a new file (each key
// added at the end), over the previous run's file (nothing to write), and over a file whose
// every value changed (each key replaces the file whole). 173 keys are the main window's;
// 10,173 the same with 10,000 selected stands. And the same 173 keys over a file of 100,000.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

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

using Texts = std::vector<std::pair<std::string, std::string>>;

Texts MakeTexts(int count, const std::string& tag = "") {
  Texts texts;
  for (int i = 0; i < count; ++i)
    texts.emplace_back("Label" + std::to_string(i) + ".Caption", "Oblasť lesov č. " + std::to_string(i) + tag + ":");
  return texts;
}

void Export(const std::string& path, const Texts& texts) {
  vcl::TIniFile ini(path);
  for (const auto& [key, value] : texts) ini.WriteString("KestrinForm", key, value);
}

void BM_IniFloorOneWritePerLine(benchmark::State& state) {
  Folder folder;
  const auto texts = MakeTexts(int(state.range(0)));
  const std::string path = folder.dir + "/language.ini";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(path);  // a new file: cutting an old one to nothing costs more
    state.ResumeTiming();
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const std::string header = "[KestrinForm]\n";
    benchmark::DoNotOptimize(write(fd, header.data(), header.size()));
    for (const auto& [key, value] : texts) {
      const std::string line = key + "=" + value + "\n";
      benchmark::DoNotOptimize(write(fd, line.data(), line.size()));
    }
    close(fd);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IniFloorOneWritePerLine)->Arg(173)->Arg(10173)->Unit(benchmark::kMillisecond);

void BM_IniWriteNewFile(benchmark::State& state) {
  Folder folder;
  const auto texts = MakeTexts(int(state.range(0)));
  const std::string path = folder.dir + "/language.ini";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(path);
    state.ResumeTiming();
    Export(path, texts);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IniWriteNewFile)->Arg(173)->Arg(10173)->Unit(benchmark::kMillisecond);

void BM_IniWriteSameValues(benchmark::State& state) {
  Folder folder;
  const auto texts = MakeTexts(int(state.range(0)));
  const std::string path = folder.dir + "/language.ini";
  Export(path, texts);  // the previous run
  for (auto _ : state) Export(path, texts);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IniWriteSameValues)->Arg(173)->Arg(10173)->Unit(benchmark::kMillisecond);

// The worst case the file allows: every value differs from the previous run's.
void BM_IniWriteChangedValues(benchmark::State& state) {
  Folder folder;
  const Texts texts[2] = {MakeTexts(int(state.range(0)), "a"), MakeTexts(int(state.range(0)), "b")};
  const std::string path = folder.dir + "/language.ini";
  Export(path, texts[1]);
  int run = 0;
  for (auto _ : state) Export(path, texts[run++ % 2]);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IniWriteChangedValues)->Arg(173)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_IniWriteOverAFileOf100000Keys(benchmark::State& state) {
  Folder folder;
  const std::string path = folder.dir + "/language.ini";
  Export(path, MakeTexts(100000));
  const auto texts = MakeTexts(173);
  for (auto _ : state) Export(path, texts);
}
BENCHMARK(BM_IniWriteOverAFileOf100000Keys)->Unit(benchmark::kMillisecond);

}  // namespace
