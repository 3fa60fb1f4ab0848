/*
 * Picks Qt's offscreen platform when no display or platform is named, and drops one Qt warning
 * from the message stream.
 */
#include "guitool.h"

#include <QString>
#include <QtGlobal>

#include <cstdlib>

namespace {

QtMessageHandler next = nullptr;

void LeaveOutRuntimeFolderNote(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  next(type, context, message);
}

}  // namespace

void PrepareGuiTool() {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Every other message goes on to the handler that was installed before this one.
  next = qInstallMessageHandler(LeaveOutRuntimeFolderNote);
}
