#pragma once

#include <QString>

class QWidget;
class Prompter;

// Shared routines every screen calls.

// The reversible stored form of the database password in Config.ini, on the
// GBK bytes of the text: hex digits reversed, each one after a random filler
// character, with one more filler at the end (4n + 1 characters).
QString EncodePassword(const QString &plain);
QString DecodePassword(const QString &stored);

// Operator passwords: an argon2id hash with its own salt (the only form
// written), or an older EncodePassword text (an empty text is the empty
// password). The typed password is used exactly as typed.
QString HashOperatorPassword(const QString &password);
bool VerifyOperatorPassword(const QString &typed, const QString &stored);
bool IsHashedOperatorPassword(const QString &stored);

// Message box kinds.
enum MsgKind { MsgInfo = 0, MsgQuestion = 1, MsgWarning = 2, MsgError = 3, MsgPlain = 4 };
enum MsgButton { MsgOk = 1, MsgCancel = 2 };

// The message box of the given kind; returns MsgOk or MsgCancel.
int ShowMsg(Prompter &prompter, const QString &text, int kind);

// Size and place a new window: 0 list screens, 1 dialogs, 2 the main window.
void PlaceForm(QWidget *form, int mode, QWidget *mainWindow = nullptr);
