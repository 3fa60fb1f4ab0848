// The author's tools over the seeds of the fuzz targets whose inputs they
// read (records, scripts, pages): every seed is checked to its end, and a
// script's run stops at its step budget.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/settings.h"
#include "base/streams.h"
#include "check.h"
#include "goboard/record/qipu.h"
#include "pagecheck.h"
#include "pagesource.h"
#include "recordproblems.h"
#include "replayproblems.h"
#include "scriptcheck.h"
#include "scriptfile.h"

namespace fs = std::filesystem;

namespace {

// Gathers the regular files in FUZZ_FOLDER/<target>/seeds for each target, skipping subfolders;
// within a folder the order is unspecified, and a folder that does not exist makes
// directory_iterator throw.
std::vector<fs::path> Seeds(std::initializer_list<const char*> targets) {
  std::vector<fs::path> seeds;
  for (const char* target : targets)
    for (const auto& entry : fs::directory_iterator(fs::path(FUZZ_FOLDER) / target / "seeds"))
      if (entry.is_regular_file()) seeds.push_back(entry.path());
  return seeds;
}

// Each test sets the budget in the constructor and calls settings::Reset in the destructor, so the
// setting is not left behind for other tests.
class FuzzSeeds : public ::testing::Test {
protected:
  // A loop of a seed ends soon.
  FuzzSeeds() { settings::Set("script.step_budget", "200000"); }
  ~FuzzSeeds() override { settings::Reset(); }
};

TEST_F(FuzzSeeds, RecordChecksReadEverySeedToItsEnd) {
  const std::vector<fs::path> seeds = Seeds({"records", "printing"});
  // Fails at once if the seed folders are misplaced, rather than letting an empty loop pass.
  ASSERT_GT(seeds.size(), 2u);
  for (const fs::path& seed : seeds) {
    const std::string text = ReadFileBytes(seed);
    const TCheckReport report = CheckRecord(text);
    // Every seed must reach a closing, whether or not it has mistakes.
    EXPECT_FALSE(report.Closing.empty()) << seed;
    // Only a seed without mistakes is loaded and passed to MainLineRefusals; the results are
    // dropped, so returning at all is what is tested.
    if (!report.Mistakes.empty()) continue;
    TQipu record;
    record.LoadFromText(text);
    MainLineRefusals(record);
  }
}

TEST_F(FuzzSeeds, ScriptChecksRunEverySeedAsAScriptAndAsAUnit) {
  const std::vector<fs::path> seeds = Seeds({"script", "script_budget", "script_engines"});
  ASSERT_GT(seeds.size(), 10u);
  for (const fs::path& seed : seeds) {
    const std::string text = ReadFileBytes(seed);
    // Each seed is checked twice: once as a script over its own line starts, and then after a unit
    // header as a unit.
    ScriptCheck script(ScriptKind::Script, text, ScriptFile::LineStarts(text));
    script.LoadScript(true);
    script.CheckBlocks();
    auto [joined, starts] = ScriptCheck::UnitText("unit U;\ninterface\nimplementation\n" + text);
    ScriptCheck unit(ScriptKind::Unit, std::move(joined), std::move(starts));
    unit.LoadUnit(100, 100, "A=1;", text.size());
    unit.CheckBlocks();
  }
}

TEST_F(FuzzSeeds, PageChecksLayEverySeedOut) {
  const std::vector<fs::path> seeds = Seeds({"layout", "nesteddoc"});
  ASSERT_GT(seeds.size(), 2u);
  for (const fs::path& seed : seeds) {
    std::unique_ptr<PageSource> source = OpenMarkupFile(seed);
    // The check runs when the PageCheck is built at width 400, and its result is not looked at.
    PageCheck page(source->ReadPage(), *source, 400);
  }
}

}  // namespace
