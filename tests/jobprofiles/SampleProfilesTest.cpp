// The sample folder holds one job profile for every job of its job sites,
// found by the key the invoice run seeks, and the tag counter goes on after
// the last profile's tag.

#include "jobprofiles/JobProfile.h"
#include "platform/vb/Text.h"
#include "support/db/TestDatabases.h"

#include <gtest/gtest.h>

namespace {

TEST(SampleProfiles, EveryJobOfEveryJobSiteHasExactlyOneProfile)
{
    testdb::SampleFolder sample;
    const sample::Layout& l = sample.layout();
    testdb::OpenDb qox(l.dataDiskPath + "/ZULQOX.MDB");
    dao::Recordset profiles = qox.table(jobprofiles::kTable);
    int jobs = 0;
    for (const sample::JobSite& site : l.sites) {
        for (const testdb::Row& job :
             testdb::readRows(site.diskPath + "/MAIN.mdb", "JOBLIST", {"CONO", "JOBNO"})) {
            ++jobs;
            const jobprofiles::ProfileKey key{static_cast<qint16>(site.tag), vb::CInt(job[0]),
                                              vb::CStr(job[1])};
            const QString bm = jobprofiles::findProfile(profiles, key);
            ASSERT_FALSE(bm.isEmpty()) << site.name.toStdString() << " " << key.jobNo.toStdString();
            EXPECT_FALSE(jobprofiles::keyHeldByAnother(profiles, key, bm));
            profiles.setBookmark(bm);
            const jobprofiles::JobProfile p = jobprofiles::readProfile(profiles);
            EXPECT_EQ(jobprofiles::contractLineNo(p.text("CONTRACTLINENO")),
                      p.text("CONTRACTLINENO"));
            EXPECT_EQ(p.text("LOC1GROUP"), QStringLiteral("A"));
            EXPECT_EQ(p.USELOOKUPTABLE, 0);
        }
    }
    EXPECT_EQ(profiles.RecordCount(), jobs);
    const auto tags = testdb::readRows(l.dataDiskPath + "/ZULQOX.MDB", "QOXTAGS", {"JPTAG"});
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(vb::CLng(tags[0][0]), jobs + 1);
}

} // namespace
