// Building the balance root (Properties) at game start: from a 20,000-line balance text (the shipped
// file's groups plus copies of its records of every list kind, nested levels included) and from the
// shipped file itself. The parse into the key tree and the build of the groups from the tree are
// timed apart, and together; the target for the 20,000 lines is under 20 ms in Release.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/properties/balance_text.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "host/core/log.h"
#include "host/storage/resources.h"

namespace {

using fernwake::app::Properties;
using fernwake::app::PropertiesFileParser;
namespace BalanceText = fernwake::app::BalanceText;

constexpr size_t kTargetLines = 20000;

const std::string& ShippedText() {
  static const std::string text = [] {
    std::optional<std::string> loaded = host::Resources::LoadText(PropertiesFileParser::PropertiesFileName);
    if (!loaded) {
      throw std::runtime_error("fern.objects.properties not found under " + host::Resources::Root() +
                               ": run from the repository or set FERNWAKE_SOURCE_DIR");
    }
    return *loaded;
  }();
  return text;
}

std::string_view KeyOf(std::string_view line) {
  if (line.empty() || line.front() == '#') return {};
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos || equals == 0) return {};
  std::string_view key = line.substr(0, equals);
  while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
  return key;
}

// The shipped text followed by renamed copies of its top-level records until the text has the
// target number of lines. Roads are left out: their base key names their road type.
std::string GeneratedText() {
  const std::string& shipped = ShippedText();
  std::vector<std::string_view> lines;
  BalanceText::ForEachLine(shipped, [&](std::string_view line) { lines.push_back(line); });

  std::set<std::string, std::less<>> records;
  for (std::string_view line : lines) {
    const std::string_view key = KeyOf(line);
    const size_t dot = key.find('.');
    const bool road = line.find("= road") != std::string_view::npos;
    if (dot != std::string_view::npos && key.substr(dot + 1) == "type" && !road) {
      records.emplace(key.substr(0, dot));
    }
  }
  // Each record's lines, in file order, copied whole so that every copy builds.
  std::vector<std::vector<std::string_view>> recordBlocks;
  std::string_view current;
  for (std::string_view line : lines) {
    const std::string_view key = KeyOf(line);
    const std::string_view base = key.substr(0, key.find('.'));
    if (!records.contains(base)) continue;
    if (recordBlocks.empty() || base != current) recordBlocks.emplace_back();
    current = base;
    recordBlocks.back().push_back(line);
  }

  std::string text = shipped;
  size_t count = lines.size();
  for (int copy = 1; count < kTargetLines; ++copy) {
    const std::string suffix = "Copy" + std::to_string(copy);
    for (const auto& block : recordBlocks) {
      for (std::string_view line : block) {
        const size_t dot = line.find('.');
        text.append(line.substr(0, dot)).append(suffix).append(line.substr(dot)).push_back('\n');
      }
      count += block.size();
      if (count >= kTargetLines) break;
    }
  }
  return text;
}

const std::string& Generated() {
  static const std::string text = GeneratedText();
  return text;
}

void Quiet() {
  static const bool quiet = [] {
    host::EngineLog::SetEcho(false);
    return true;
  }();
  (void)quiet;
}

void Parse(benchmark::State& state, const std::string& text) {
  Quiet();
  for (auto _ : state) {
    auto tree = PropertiesFileParser::ParsePropertyFileFormat(text);
    benchmark::DoNotOptimize(tree.get());
  }
  state.counters["lines"] = static_cast<double>(std::count(text.begin(), text.end(), '\n'));
}

void BuildGroups(benchmark::State& state, const std::string& text) {
  Quiet();
  for (auto _ : state) {
    state.PauseTiming();
    auto tree = PropertiesFileParser::ParsePropertyFileFormat(text);
    state.ResumeTiming();
    Properties properties(std::move(tree), "Resources");
    benchmark::DoNotOptimize(&properties);
  }
}

void ParseAndBuild(benchmark::State& state, const std::string& text) {
  Quiet();
  for (auto _ : state) {
    Properties properties(PropertiesFileParser::ParsePropertyFileFormat(text), "Resources");
    benchmark::DoNotOptimize(&properties);
  }
}

void BM_Generated20kParse(benchmark::State& state) { Parse(state, Generated()); }
void BM_Generated20kGroupBuild(benchmark::State& state) { BuildGroups(state, Generated()); }
void BM_Generated20kTotal(benchmark::State& state) { ParseAndBuild(state, Generated()); }
void BM_ShippedFileParse(benchmark::State& state) { Parse(state, ShippedText()); }
void BM_ShippedFileGroupBuild(benchmark::State& state) { BuildGroups(state, ShippedText()); }
void BM_ShippedFileTotal(benchmark::State& state) { ParseAndBuild(state, ShippedText()); }

BENCHMARK(BM_Generated20kParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generated20kGroupBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generated20kTotal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShippedFileParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShippedFileGroupBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShippedFileTotal)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
