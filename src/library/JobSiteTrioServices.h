#pragma once
// The job site / company / job trio's services as the windows use them: the
// library's search windows (job sites, companies, the jobs of a company) and the
// job site's job-number settings.
//
//     library::LibraryTrioServices services;
//     library::JobSiteTrio trio(cycle, services, options);

#include "library/JobSiteTrio.h"

namespace library {

class LibraryTrioServices : public JobSiteTrioServices
{
public:
    QString searchJobSite() override;
    QString searchCompany(const QString& folder) override;
    QString searchJob(const QString& folder, qint16 company) override;
    qint16 jobNumberSize(const QString& folder) override;
    QString jobNumberType(const QString& folder) override;
};

} // namespace library
