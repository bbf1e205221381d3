#pragma once
// The window registry: how an edit window, opened modeless by a list window,
// tells that list after it has closed that the list must re-read its table and
// which record to select.
//
// Tables of the database the caller names (ZULQOX.MDB in the data folder):
//   WINTAG   one row: WINTAG (Integer), the next window tag (1 to 3000, then 1 again)
//   WINLIST  one row per window tag: WINTAG (Integer), WINACTION (Integer: 1 an edit
//            window has closed and the list has not reacted yet, 0 nothing to report),
//            HOTTAG (Long: the record's tag, -1 deleted, 0 none); index "WINLIST".
//
// The protocol:
//   list load        tag = vqSetWINTAG(dataPath, "ZULQOX.MDB")
//   list opens edit  vqSetHOTTAG(dataPath, tag, recordTag, ...) >= 1, then the edit
//                    window gets the tag and the record's tag
//   edit unload      vqUnloadWindow(dataPath, tag, recordTag or new tag or -1, ...)
//   list activate    if vqGetWINACTION(...) == 1: re-read, select vqGetHOTTAG(...)
//
// Every procedure opens the database at folder + "\" + the trimmed file name
// (folder + "\ZULUSER.mdb" for a blank file name; the folder is used as given) in
// a workspace of its own, and closes it before it returns.

#include <QString>
#include <QtGlobal>

// Registers a list window: draws the next window tag (in a transaction) and gives
// it a fresh WINLIST row (a row the tag already owns from an earlier round is reset
// and reused). Answers the tag; 0 after a message on an error.
qint16 vqSetWINTAG(const QString& folder, const QString& databaseFile);

// The list is about to open an edit window on `hotTag`: HOTTAG := hotTag and
// WINACTION := 0. 1 when done; 0 after a message when the tag has no row or on an error.
qint16 vqSetHOTTAG(const QString& folder, qint16 winTag, qint32 hotTag,
                   const QString& databaseFile);

// The row's HOTTAG; 0 after a message when the tag has no row or on an error.
qint32 vqGetHOTTAG(const QString& folder, qint16 winTag, const QString& databaseFile);

// The row's WINACTION, a 1 being reset to 0 as it is read; -1 after a message when
// the tag has no row or on an error.
qint16 vqGetWINACTION(const QString& folder, qint16 winTag, const QString& databaseFile);

// The edit window has closed: WINACTION := 1 and HOTTAG := hotTag. 1 when done;
// 0 when the tag has no row (silently) or after a message on an error.
qint16 vqUnloadWindow(const QString& folder, qint16 winTag, qint32 hotTag,
                      const QString& databaseFile);
