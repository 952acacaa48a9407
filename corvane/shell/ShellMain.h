#pragma once

// The program: prepares the process, runs the main window and returns the exit code.
int ShellMain(int argc, char* argv[]);

// The program's look: the skin's style sheet, the application font and the widget style.
class QApplication;
void ShellApplyLook(QApplication& app);

// The Qt message handler writing run_log.txt.
class QMessageLogContext;
class QString;
void logOutput(int type, const QMessageLogContext& context, const QString& message);
