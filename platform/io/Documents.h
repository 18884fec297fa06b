#pragma once
// Opening documents, web pages and mail addresses with the program the system
// associates with them.
#include <QStringList>

// Opens target: a file, a web address ("https://...") or a "mailto:" address,
// with the program the desktop associates with its type. A file is never run,
// whatever its permissions: an attached path may name a script or a program.
// Does not wait. A file that does not exist throws VornError naming it; one
// whose type has no program to open it throws VornError saying so.
void DokumentumNyit(const QString &target);

// Starts one of the installation's own programs, in the program folder, without
// waiting. A program that cannot be started throws VornError naming it.
void ProgramIndit(const QString &program);
// Writes line as a one-line command file for the system's shell, replacing
// file, ended as that shell expects (CR LF for cmd.exe, LF for /bin/sh, which
// would take a CR for part of the last argument). Throws VornError naming the
// file when it cannot be written.
void ParancsFajlIr(const QString &file, const QByteArray &line);
// text made fit to stand between the double quotes of one argument of such a
// line: a quote in it does not end the argument, and the shell expands nothing
// in it (for /bin/sh " $ ` \ get a backslash; for cmd.exe " and % are doubled).
QByteArray ParancsIdezett(const QByteArray &text);
// Starts a command file with the system's shell in folder, without waiting.
void ParancsFajlIndit(const QString &file, const QString &folder);

// Lets tests see what would be opened or started. While armed nothing is opened
// or started; every target is recorded as it was given.
namespace DocumentHook {

void arm();
const QStringList &opened();  // by DokumentumNyit
const QStringList &started(); // by ProgramIndit and ParancsFajlIndit
// Disarms the hook and forgets the records.
void clear();

} // namespace DocumentHook
