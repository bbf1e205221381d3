#pragma once
// The ready-made searches of the suite: companies, the jobs of a company, the
// cost codes of groups A, B and C of a job (all in a job site's MAIN.mdb), and
// the projects of the download tool's VORMAIN.mdb. Each shows the search
// window and answers the chosen record's bookmark text, or " " when the user
// cancelled (or, for the cost codes, the group has no name). The caller moves
// its own recordset over the same table to a non-blank answer.

#include <QString>

QString zulSearchCONO(const QString& jobSiteFolder);
QString zulSearchJOBNO(const QString& jobSiteFolder, qint16 companyNumber);
// codeFirst: the cost code first and searched; else the description first.
QString zulSearchCCA(const QString& jobSiteFolder, qint16 companyNumber, const QString& jobNumber,
                     const QString& groupName, bool codeFirst);
QString zulSearchCCB(const QString& jobSiteFolder, qint16 companyNumber, const QString& jobNumber,
                     const QString& groupName);
QString zulSearchCCC(const QString& jobSiteFolder, qint16 companyNumber, const QString& jobNumber,
                     const QString& groupName);
QString zulSearchProjects(const QString& vorFolder);

// The plural of a cost-code group's name, as the searches' captions show it:
// a name ending in "S" stays as it is (trimmed); one ending in "Y" takes "ies"
// in place of it; any other takes "s"; the first letter upper case and the
// others lower case when it changes (the letter Y alone gives "Ys").
QString zulGroupPlural(const QString& groupName);
