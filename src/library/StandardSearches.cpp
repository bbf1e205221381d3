/*
 * Wraps vqSearch with the fixed tables, indexes, columns and captions of each standard search, so
 * callers pass only folders and the company, job and group to search in. The three cost-code
 * searches share searchCostCodes. It builds every table, index and field name from the group
 * letter and fixes company and job as the first two keys. zulGroupPlural supplies the plural used
 * in their captions.
 */
#include "library/StandardSearches.h"

#include "library/SearchWindow.h"
#include "library/TextHelpers.h"
#include "platform/vb/Interaction.h"

namespace {

// This is the same blank answer a cancelled search gives, so callers treat an undefined group like
// a cancel.
const QString kSearchBlank = QStringLiteral(" ");

QString companyText(qint16 companyNumber)
{
    return vqRJustify(companyNumber, 2);
}

// One of the three cost-code searches: group letter, table, the index and the
// field of the code and of the description.
QString searchCostCodes(const QString& folder, qint16 companyNumber, const QString& jobNumber,
                        const QString& groupName, QChar group, bool codeFirst)
{
    // Only an empty name is rejected; a name made of spaces passes on to the search.
    if (groupName.isEmpty()) {
        vb::MsgBox(QStringLiteral("Cost Code Group '") + group +
                       QStringLiteral("' is not Defined for Job Number: ") + jobNumber.trimmed(),
                   vb::vbCritical + vb::vbOKOnly, QStringLiteral("Invalid Cost Code"));
        return kSearchBlank;
    }
    const QString plural = zulGroupPlural(groupName);
    const QString caption = QStringLiteral("Search ") + plural;
    const QString title = plural + QStringLiteral(" for Company: ") + companyText(companyNumber) +
                          QStringLiteral(" and Job: ") + jobNumber;
    // Group 'B' gives table and code index CCBLIST, name index CCBNAME, and fields COSTCODEB and
    // DESCB.
    const QString table = QStringLiteral("CC%1LIST").arg(group);
    const QString codeIndex = table;
    const QString nameIndex = QStringLiteral("CC%1NAME").arg(group);
    const QString codeField = QStringLiteral("COSTCODE%1").arg(group);
    const QString descField = QStringLiteral("DESC%1").arg(group);
    // Company comes before job, the order in which they lead the cost-code indexes. The company
    // goes as an integer and the job as text.
    const std::vector<SearchKey> keys = {
        {vb::Variant::fromInteger(companyNumber), QStringLiteral("CONO")},
        {vb::Variant(jobNumber), QStringLiteral("JOBNO")}};
    // Both branches show the same two columns in opposite order. The first listed column, searched
    // at start (1), is either the code or the description.
    if (codeFirst)
        return vqSearch(folder, QStringLiteral("MAIN"), table,
                        codeIndex + QLatin1Char('|') + nameIndex, caption, title,
                        codeField + QLatin1Char('|') + descField, QStringLiteral("C|C"),
                        QStringLiteral("15|30"), groupName + QStringLiteral("|Description"),
                        QStringLiteral("1500|6000"), QStringLiteral("0|0"), 1, keys);
    return vqSearch(folder, QStringLiteral("MAIN"), table, nameIndex + QLatin1Char('|') + codeIndex,
                    caption, title, descField + QLatin1Char('|') + codeField, QStringLiteral("C|C"),
                    QStringLiteral("30|15"), QStringLiteral("Description|") + groupName,
                    QStringLiteral("6000|1500"), QStringLiteral("0|0"), 1, keys);
}

} // namespace

QString zulGroupPlural(const QString& groupName)
{
    if (groupName.isEmpty())
        return groupName;
    // The test uses the name as given, so trailing spaces are not skipped. A final "S" in either
    // case leaves the name unchanged apart from trimming.
    const QChar last = groupName.at(groupName.size() - 1).toUpper();
    if (last == QLatin1Char('S'))
        return groupName.trimmed();
    const QString first = groupName.left(1).toUpper();
    // The letter Y alone has nothing to put "ies" after: it is a letter like
    // any other ("Ys", as "A" gives "As").
    if (last == QLatin1Char('Y') && groupName.size() > 1)
        return first + groupName.mid(1, groupName.size() - 2).toLower() + QStringLiteral("ies");
    // "phase" gives "Phases", and "Y" gives "Ys".
    return first + groupName.mid(1).toLower() + QStringLiteral("s");
}

QString zulSearchCONO(const QString& jobSiteFolder)
{
    // There are no fixed keys, so every company is listed, with the number first and searched.
    return vqSearch(jobSiteFolder, QStringLiteral("MAIN"), QStringLiteral("COLIST"),
                    QStringLiteral("CONO|CONAME"), QStringLiteral("Search Company Numbers"),
                    QStringLiteral("Company Numbers"), QStringLiteral("CONO|CONAME"),
                    QStringLiteral("N|C"), QStringLiteral("2|30"),
                    QStringLiteral("Co. #|Company Name"), QStringLiteral("600|4000"),
                    QStringLiteral("0|0"), 1);
}

QString zulSearchJOBNO(const QString& jobSiteFolder, qint16 companyNumber)
{
    // Company is the one fixed key, so only that company's jobs are listed.
    return vqSearch(jobSiteFolder, QStringLiteral("MAIN"), QStringLiteral("JOBLIST"),
                    QStringLiteral("JOBLIST|JOBNAME"), QStringLiteral("Search Job Numbers"),
                    QStringLiteral("Job Numbers for Company: ") + companyText(companyNumber),
                    QStringLiteral("JOBNO|JOBNAME"), QStringLiteral("C|C"), QStringLiteral("8|50"),
                    QStringLiteral("Job #|Description"), QStringLiteral("1000|6000"),
                    QStringLiteral("0|0"), 1,
                    {{vb::Variant::fromInteger(companyNumber), QStringLiteral("CONO")}});
}

QString zulSearchCCA(const QString& jobSiteFolder, qint16 companyNumber, const QString& jobNumber,
                     const QString& groupName, bool codeFirst)
{
    return searchCostCodes(jobSiteFolder, companyNumber, jobNumber, groupName, QLatin1Char('A'),
                           codeFirst);
}

QString zulSearchCCB(const QString& jobSiteFolder, qint16 companyNumber, const QString& jobNumber,
                     const QString& groupName)
{
    // Groups B and C always show the description first.
    return searchCostCodes(jobSiteFolder, companyNumber, jobNumber, groupName, QLatin1Char('B'),
                           false);
}

QString zulSearchCCC(const QString& jobSiteFolder, qint16 companyNumber, const QString& jobNumber,
                     const QString& groupName)
{
    return searchCostCodes(jobSiteFolder, companyNumber, jobNumber, groupName, QLatin1Char('C'),
                           false);
}

QString zulSearchProjects(const QString& vorFolder)
{
    // Searches a different database, VORMAIN, with no fixed keys.
    return vqSearch(vorFolder, QStringLiteral("VORMAIN"), QStringLiteral("PROJECTS"),
                    QStringLiteral("PROJCODE|PROJNAME"),
                    QStringLiteral("Search EcoSys Projects List"), QStringLiteral("Projects"),
                    QStringLiteral("PROJCODE|PROJNAME"), QStringLiteral("C|C"),
                    QStringLiteral("10|50"), QStringLiteral("Code|Project Name"),
                    QStringLiteral("1200|6000"), QStringLiteral("0|0"), 1);
}
