#pragma once
// Record tags: whole numbers drawn from one-row counter tables (QOXTAGS of
// ZULQOX.MDB, DBTAGS of DBPATHS.MDB, SYSTAGS of a job site's MAIN.mdb). A counter
// field holds the next tag to hand out (0 or Null counts as 1); a tag is
// prefix × 1,000,000 + that value.
//
// The draw runs in one transaction with the counter row locked; a draw that meets
// another user's lock or change fails at once instead of waiting, so no two users
// sharing the database ever receive the same tag.

#include <QString>
#include <QtGlobal>

// Draws the next tag of `tagField` from `tagsTable` of the database `databaseFile`
// in `folder` ("MAIN.mdb" for an empty file name, "SYSTAGS" for an empty table
// name, the file name alone for a blank folder). The table gets its row when it
// has none. Answers the tag, or 0 after the message "Attempt to Assign New Tag
// Number Failed." when none could be drawn; the counter is then unchanged.
//
// Every caller treats 0 as a failed draw: it saves nothing and stays where it is.
qint32 vqGetNewTag(const QString& folder, const QString& tagField, const QString& databaseFile,
                   const QString& tagsTable, qint32 prefix);
