#pragma once

class QApplication;

// The start-up sequence: splash, data module and connection, hidden main
// window, first login, then the message loop. Returns the exit code.
int RunPayroll(QApplication &app);
