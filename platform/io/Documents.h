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
