#pragma once
// Who works at this workstation in this run: the user logged in and that
// user's rights. With the login switched off nobody is logged in and every
// command is open. The change history and the windows' commands read it.
#include <QString>

struct Session {
    bool loginOn = false;  // the login was asked at start
    QString user;          // the code of the user logged in
    bool admin = false;           // rendszergazda
    bool referenceEditor = false; // torzsszerkeszt

    // Users, settings, the SQL console, archiving and the privacy commands.
    bool mayAdminister() const { return !loginOn || admin; }
    // Adding, editing and deleting in the reference lists.
    bool mayEditReference() const { return !loginOn || admin || referenceEditor; }
};

// The session of this run.
Session &session();

// The name of this workstation, as the login log and the change history keep it.
QString workstationName();

// The hints of commands the user logged in may not use.
inline constexpr const char *AdminOnlyHint = "Csak rendszergazda használhatja.";
// The refusal of a write that would leave the login without an administrator.
inline constexpr const char *LastAdministratorMessage = "Legalább egy rendszergazdára szükség van.";
inline constexpr const char *ReferenceEditorHint = "Törzsadatot csak törzsadat-szerkesztési joggal lehet módosítani.";
