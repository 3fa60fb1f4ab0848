/*
 * Checks the cursor service. The default quiet service remembers the last cursor set, a scoped
 * service takes the calls while it is installed, and the Qt service turns cursors into an
 * application-wide override cursor.
 */
#include "platform/cursor.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include "platform/fakes/fakecursor.h"

TEST(Cursor, QuietServiceRemembersUntilAServiceIsInstalled) {
  Current<CursorService>().SetCursor(crHandPoint);
  EXPECT_EQ(Current<CursorService>().Cursor(), crHandPoint);
  {
    RecordingCursor recording;
    ScopedService<CursorService> use(recording);
    Current<CursorService>().SetCursor(crDefault);
    Current<CursorService>().SetCursor(crHandPoint);
    EXPECT_EQ(recording.history, (std::vector<int>{crDefault, crHandPoint}));
  }
  // Calls made while the recording service was installed went to it only, so the quiet service
  // still holds crHandPoint.
  EXPECT_EQ(Current<CursorService>().Cursor(), crHandPoint);
  // Resetting to crDefault leaves the shared service as later tests expect.
  Current<CursorService>().SetCursor(crDefault);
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
  // crDefault removes the override altogether rather than setting an arrow.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(qt.Cursor(), crDefault);
}
