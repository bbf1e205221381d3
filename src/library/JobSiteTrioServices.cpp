/*
 * Connects the trio's services to the library: the job-site search opens a search window over the
 * DBPATHS table, while the company and job searches and both job-number settings pass the folder,
 * and the company, straight to the library's look-ups.
 */
#include "library/JobSiteTrioServices.h"

#include "library/SearchWindow.h"
#include "library/StandardSearches.h"
#include "library/SuiteLookups.h"

namespace library {

QString LibraryTrioServices::searchJobSite()
{
    // The pipe-separated arguments hold one entry per column, PATHNAME then PATHTEXT, so each of
    // these lists must keep exactly two entries.
    return vqSearch(QStringLiteral(" "), QStringLiteral("DBPATHS"), QStringLiteral("DBPATHS"),
                    QStringLiteral("DBPATHS"), QStringLiteral("Search Job Sites"),
                    QStringLiteral(" "), QStringLiteral("PATHNAME|PATHTEXT"), QStringLiteral("C|C"),
                    QStringLiteral("16|70"), QStringLiteral("Job Sites|Location"),
                    QStringLiteral("1800|6000"), QStringLiteral("0|0"), 0);
}

QString LibraryTrioServices::searchCompany(const QString& folder)
{
    return zulSearchCONO(folder);
}

QString LibraryTrioServices::searchJob(const QString& folder, qint16 company)
{
    return zulSearchJOBNO(folder, company);
}

qint16 LibraryTrioServices::jobNumberSize(const QString& folder)
{
    return zulGetJOBNOSIZE(folder);
}

QString LibraryTrioServices::jobNumberType(const QString& folder)
{
    return zulGetJOBNOTYPE(folder);
}

} // namespace library
