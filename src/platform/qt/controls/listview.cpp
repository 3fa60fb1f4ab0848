/*
 * Backs the list view with a flat Qt tree widget. Rows are top-level items; column 0 holds the
 * caption and column i+1 holds sub-item i, and one whole row can be selected at a time. Columns
 * are added to the header one at a time, and the widget owns the rows. Row accessors go through a
 * helper that throws std::out_of_range for a missing row, while column indexes are handed to Qt as
 * given.
 */
#include "platform/controls/listview.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <memory>
#include <stdexcept>

#include "platform/qt/controls/controlimpl.h"
#include "platform/qt/controls/qttext.h"

namespace {

// Mouse events reach the list through its viewport.
class ListWidget : public Bridged<QTreeWidget> {
protected:
  bool viewportEvent(QEvent* event) override {
    QtCallScope scope;
    // Events go to the control's handlers first; when Dispatch reports an event used, Qt's own
    // handling is skipped. A widget with no control passes every event to Qt.
    if (control && Dispatch(*viewport(), event)) return true;
    return Bridged<QTreeWidget>::viewportEvent(event);
  }
};

ListWidget& list(const TListView& view) { return *QtWidgetAs<ListWidget>(view); }

QTreeWidgetItem* row(const TListView& view, int index) {
  QTreeWidgetItem* item = list(view).topLevelItem(index);
  // Index -1, or one equal to the row count, gets a null item from Qt and so throws.
  if (!item) throw std::out_of_range("list row index out of range");
  return item;
}

}  // namespace

TListView::TListView() : TWinControl(MakeImpl<ListWidget>()) {
  ListWidget& w = list(*this);
  // The list starts with no columns. AddColumn adds each one, so the first column added is the
  // caption column.
  w.setColumnCount(0);
  w.setRootIsDecorated(false);
  w.setItemsExpandable(false);
  w.setUniformRowHeights(true);
  w.setAllColumnsShowFocus(true);
  w.setSelectionMode(QAbstractItemView::SingleSelection);
  w.setSelectionBehavior(QAbstractItemView::SelectRows);
  w.setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Columns keep the widths given to AddColumn, instead of the last one stretching to fill the
  // view.
  w.header()->setStretchLastSection(false);
  w.header()->setSectionsMovable(false);
  SetBounds(0, 0, 250, 150);
}

void TListView::AddColumn(const std::string& Caption, int Width) {
  ListWidget& w = list(*this);
  // The new column's index is the old count; for example, the third column added gets index 2.
  const int column = w.columnCount();
  w.setColumnCount(column + 1);
  w.headerItem()->setText(column, QtText(Caption));
  w.setColumnWidth(column, Width);
}

int TListView::ColumnCount() const { return list(*this).columnCount(); }

std::string TListView::ColumnCaption(int Index) const { return GbkText(list(*this).headerItem()->text(Index)); }

int TListView::ColumnWidth(int Index) const { return list(*this).columnWidth(Index); }

int TListView::AddItem(const std::string& Caption, const std::vector<std::string>& SubItems) {
  auto item = std::make_unique<QTreeWidgetItem>();
  item->setText(0, QtText(Caption));
  // Sub-item i goes to column i+1, after the caption in column 0.
  for (std::size_t i = 0; i < SubItems.size(); ++i) item->setText(static_cast<int>(i) + 1, QtText(SubItems[i]));
  ListWidget& w = list(*this);
  w.addTopLevelItem(item.release());  // the list owns its rows
  // Rows are appended, so the new row's index is the count less one.
  return w.topLevelItemCount() - 1;
}

void TListView::DeleteItem(int Index) {
  // The index is checked first, so a bad one throws instead of taking nothing.
  row(*this, Index);
  // takeTopLevelItem hands the row back to the caller, and the unique_ptr frees it when the call
  // ends.
  std::unique_ptr<QTreeWidgetItem> gone(list(*this).takeTopLevelItem(Index));
}

void TListView::ClearItems() { list(*this).clear(); }

int TListView::ItemCount() const { return list(*this).topLevelItemCount(); }

std::string TListView::ItemCaption(int Index) const { return GbkText(row(*this, Index)->text(0)); }

void TListView::SetItemCaption(int Index, const std::string& Caption) {
  row(*this, Index)->setText(0, QtText(Caption));
}

// SubIndex 0 reads column 1, the column after the caption.
std::string TListView::SubItem(int Index, int SubIndex) const { return GbkText(row(*this, Index)->text(SubIndex + 1)); }

TRect TListView::ItemRect(int Index) const {
  ListWidget& w = list(*this);
  QRect r = w.visualItemRect(row(*this, Index));
  // An empty rectangle from Qt gives the default TRect.
  if (r.isEmpty()) return {};
  // Qt gives the rectangle in viewport coordinates. Mapping it to the widget adds the header and
  // frame offsets, so the result is in the control's coordinates.
  QPoint topLeft = w.viewport()->mapTo(&w, r.topLeft());
  return {topLeft.x(), topLeft.y(), topLeft.x() + r.width(), topLeft.y() + r.height()};
}

int TListView::ItemIndex() const {
  ListWidget& w = list(*this);
  const QList<QTreeWidgetItem*> selected = w.selectedItems();
  // Single selection allows at most one item; with none selected the result is -1.
  return selected.isEmpty() ? -1 : w.indexOfTopLevelItem(selected.front());
}

void TListView::SetItemIndex(int Index) {
  ListWidget& w = list(*this);
  // An out-of-range Index such as -1 clears the selection and selects nothing, without throwing.
  QTreeWidgetItem* item = w.topLevelItem(Index);
  w.clearSelection();
  if (!item) return;
  w.setCurrentItem(item);
  item->setSelected(true);
}
