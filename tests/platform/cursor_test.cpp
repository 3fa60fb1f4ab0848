#include "platform/cursor.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include "platform/fakes/fake_cursor.h"

TEST(Cursor, QuietServiceRemembersUntilAServiceIsInstalled) {
  ScreenCursor().SetCursor(crHandPoint);
  EXPECT_EQ(ScreenCursor().Cursor(), crHandPoint);
  {
    RecordingCursor recording;
    ScopedCursorService use(recording);
    ScreenCursor().SetCursor(crDefault);
    ScreenCursor().SetCursor(crHandPoint);
    EXPECT_EQ(recording.history, (std::vector<int>{crDefault, crHandPoint}));
  }
  EXPECT_EQ(ScreenCursor().Cursor(), crHandPoint);
  ScreenCursor().SetCursor(crDefault);
}

TEST(Cursor, QtServiceOverridesTheCursorOfEveryWindow) {
  CursorService& qt = QtCursorService();
  qt.SetCursor(crHandPoint);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
  qt.SetCursor(crNone);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
  qt.SetCursor(-99);  // not a cursor of the library: the arrow
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
  qt.SetCursor(crDefault);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(qt.Cursor(), crDefault);
}
