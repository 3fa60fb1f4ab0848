// Arbitrary bytes as a record grid's input: the first line is the row
// template, every further line a record text. The records are kept sorted,
// unique and with one pinned, then every row and its cells are rendered,
// and some records are changed and deleted. Nothing may throw or hang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pageobjects/widgets/gridcelltext.h"
#include "pageobjects/widgets/multidataarray.h"

namespace {

// Cells looked at in each row.
constexpr int kCells = 8;

void RenderAll(const TMultiDataArray& records) {
  for (int i = 0; i < records.Count(); ++i) {
    const std::string row = records.RowText(i);
    for (int col = 0; col < kCells; ++col) {
      const std::string cell = CellItem(row, col);
      (void)CellDisplayText(cell);
      (void)CellLink(cell);
    }
  }
  (void)records.PinnedText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  TMultiDataArray records;
  records.SetSortName("score");
  records.SetUniqueName("id");
  records.SetKeyValue("name", "me");
  const std::size_t firstBreak = input.find('\n');
  records.SetTemplate(input.substr(0, firstBreak));
  input = firstBreak == std::string_view::npos ? std::string_view() : input.substr(firstBreak + 1);
  while (!input.empty()) {
    const std::size_t lineBreak = input.find('\n');
    records.AddRecord(input.substr(0, lineBreak));
    input = lineBreak == std::string_view::npos ? std::string_view() : input.substr(lineBreak + 1);
  }
  RenderAll(records);
  if (records.Count() > 0) {
    const TmyNode& first = records.Record(0);
    const std::string id = first.GetAttr("id");
    records.ChangeByValue("id", id, "name", "ME");
    RenderAll(records);
    records.DeleteByValue("id", id);
    RenderAll(records);
  }
  return 0;
}
