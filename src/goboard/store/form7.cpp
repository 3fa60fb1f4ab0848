/*
 * Lays out a record's facts in a grid of labelled boxes. On OK it joins them into one
 * '$'-terminated info line, adds it to the loaded record index, and lets WriteRecord write the
 * record file for it. SetInfo fills the boxes from an existing line. SavedInfo and SavedPath tell
 * the caller what was stored, and stay empty after a cancel or a failed save.
 */
#include "goboard/store/form7.h"

#include "goboard/store/recordindex.h"
#include "platform/dialogs.h"
#include "platform/eventguard.h"

namespace {

// "宋体", 12 pixels.
const TFont kDialogFont{"\xCB\xCE\xCC\xE5", 9};
// "无法保存棋谱：数据文件夹不能写入，棋谱没有存下。"
constexpr std::string_view kCannotSave =
    "\xCE\xDE\xB7\xA8\xB1\xA3\xB4\xE6\xC6\xE5\xC6\xD7\xA3\xBA\xCA\xFD\xBE\xDD\xCE\xC4\xBC\xFE\xBC\xD0\xB2\xBB"
    "\xC4\xDC\xD0\xB4\xC8\xEB\xA3\xAC\xC6\xE5\xC6\xD7\xC3\xBB\xD3\xD0\xB4\xE6\xCF\xC2\xA1\xA3";

constexpr int kLabelLeft = 24, kBoxLeft = 100, kRightLabelLeft = 296, kRightBoxLeft = 372;
constexpr int kBoxWidth = 170, kWideBoxWidth = 442, kBoxHeight = 21;
constexpr int kFirstRow = 24, kRowStep = 40;

}  // namespace

// facts_ holds the seven boxes in field order, Edit1 for field 1 and so on; Edit8 stays out of it.
TForm7::TForm7() : facts_{&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7} {
  SetCaption("\xB1\xBE\xB5\xD8\xB1\xA3\xB4\xE6\xC6\xE5\xC6\xD7");  // 本地保存棋谱
  SetBounds(0, 0, 564, 310);
  SetPosition(poScreenCenter);
  SetFont(kDialogFont);

  struct Place {
    TLabel& label;
    const char* caption;
    TEdit& box;
    int row;
    bool right;
    bool wide;
  };
  const Place places[] = {
      {Label1, "\xB6\xD4\xBE\xD6\xCA\xB1\xBC\xE4", Edit1, 0, false, false},  // 对局时间
      {Label7, "\xB6\xD4\xBE\xD6\xBD\xE1\xB9\xFB", Edit7, 0, true, false},   // 对局结果
      {Label2, "\xD6\xB4\xB0\xD7\xB7\xBD", Edit2, 1, false, false},          // 执白方
      {Label3, "\xD6\xB4\xBA\xDA\xB7\xBD", Edit3, 1, true, false},           // 执黑方
      {Label5, "\xB6\xD4\xBE\xD6\xC3\xFB\xB3\xC6", Edit5, 2, false, true},   // 对局名称
      {Label6, "\xBD\xE2\xCB\xB5\xD5\xDF", Edit6, 3, false, false},          // 解说者
      {Label8, "\xB1\xA3\xB4\xE6\xB1\xE0\xBA\xC5", Edit8, 3, true, false},   // 保存编号
      {Label4, "\xB1\xB8\xD7\xA2\xA3\xBA", Edit4, 4, false, true},           // 备注：
  };
  for (const Place& p : places) {
    // Rows are 40 pixels apart, starting at 24, so row 2 sits at 104. Its label is 3 pixels lower
    // to line up with the box's text.
    const int top = kFirstRow + p.row * kRowStep;
    p.label.SetParent(this);
    p.label.SetCaption(p.caption);
    p.label.SetBounds(p.right ? kRightLabelLeft : kLabelLeft, top + 3, p.label.Width(), p.label.Height());
    p.box.SetParent(this);
    p.box.SetBounds(p.right ? kRightBoxLeft : kBoxLeft, top, p.wide ? kWideBoxWidth : kBoxWidth, kBoxHeight);
  }
  // The save number box is hidden, so Add gets kUnfilledSaveNumber unless other code changes
  // Edit8.
  Edit8.SetText(std::string(RecordIndex::kUnfilledSaveNumber));
  Label8.Hide();
  Edit8.Hide();

  BitBtn1.SetParent(this);
  BitBtn1.SetCaption("\xC8\xB7\xB6\xA8");  // 确定
  BitBtn1.SetBounds(176, 250, 90, 28);
  BitBtn1.OnClick = [this] { BitBtn1Click(); };
  BitBtn2.SetParent(this);
  BitBtn2.SetCaption("\xC8\xA1\xCF\xFB");  // 取消
  BitBtn2.SetBounds(298, 250, 90, 28);
  BitBtn2.OnClick = [this] { BitBtn2Click(); };
  // Enter in a box presses OK, as it does in the platform's dialogs.
  for (TEdit* box : facts_)
    box->OnKeyPress = [this](char& key) {
      if (key != '\r') return;
      // Clearing the key keeps the box from taking the Enter itself.
      key = 0;
      BitBtn1Click();
    };
}

void TForm7::SetInfo(std::string_view info) {
  for (int i = 0; i < 7; ++i) facts_[i]->SetText(RecordIndex::Field(info, i + 1));
}

void TForm7::BitBtn1Click() {
  RunShowingErrors([this] {
    SavedInfo.clear();
    SavedPath.clear();
    std::string info;
    for (TEdit* box : facts_) {
      const std::string field = RecordIndex::FieldText(box->Text());
      // When FieldText changed the text, the box is updated to show the text as it is saved.
      if (field != box->Text()) box->SetText(field);
      // Each field, the last included, ends with '$'.
      info += field + "$";
    }
    // A folder that cannot be written or a full disk saves nothing; the
    // dialog stays open with what was typed.
    try {
      RecordIndex index = RecordIndex::Load();
      SavedPath = index.Add(info, Edit8.Text(), [&](const std::filesystem::path& file) {
        if (WriteRecord) WriteRecord(info, file);
      });
    } catch (const std::exception&) {
      // SavedInfo and SavedPath stay empty and no modal result is set, so the dialog stays open.
      Current<DialogService>().ShowMessage(kCannotSave);
      return;
    }
    SavedInfo = std::move(info);
    SetModalResult(mrOk);
  });
}

void TForm7::BitBtn2Click() {
  // Cancel empties SavedInfo, as a failed save does.
  SavedInfo.clear();
  SetModalResult(mrCancel);
}
