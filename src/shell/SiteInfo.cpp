/*
 * Reads and writes the single SITEINFO record of a site's main database, and turns it into the
 * lines shown for the site. SiteInfoTable opens the database file under the data path in a
 * "wksMAIN" session. read makes sure a record exists and copies its fields out; write puts them
 * back into the first record; close lets the session go. The line builders and
 * locationNumberFromText touch no database.
 */
#include "shell/SiteInfo.h"

#include "library/TextHelpers.h"
#include "platform/vb/Text.h"

#include <cmath>
#include <limits>

namespace shell {

QString siteInfoDatabaseFile(const QString& strDBNAME)
{
    if (vqIsBlank(strDBNAME))
        return QStringLiteral("MAIN.mdb");
    return vb::UCase(vb::Trim(strDBNAME));
}

QString siteInfoCityLine(const SiteInfo& info)
{
    QString line = info.CITY + QStringLiteral(", ") + info.State + QStringLiteral(" ") + info.ZIP;
    // The line reads CITY, State ZIP, and "-PLUS4" is added only when PLUS4 is not blank.
    if (vqNotBlank(info.PLUS4))
        line += QStringLiteral("-") + info.PLUS4;
    return line;
}

SiteInfoLines siteInfoLines(const SiteInfo& info)
{
    SiteInfoLines lines;
    lines.company = info.CONAME;
    lines.address1 = info.ADDRESS1;
    const QString city = siteInfoCityLine(info);
    // Without a second address line, the city line moves up into address2 and address3 stays
    // empty, so no blank line appears between them.
    if (vqIsBlank(info.ADDRESS2)) {
        lines.address2 = city;
    } else {
        lines.address2 = info.ADDRESS2;
        lines.address3 = city;
    }
    lines.serialNumber = info.SITELICENSENO;
    lines.jobSiteNumber = QString::number(info.LOCATIONNO);
    return lines;
}

std::optional<qint16> locationNumberFromText(const QString& text)
{
    const double value = std::nearbyint(vb::Val(text)); // the default rounding: half to even
    // Val reads the number at the start of the text, so "abc" gives 0. Rounding sends "12.5" to 12
    // and "13.5" to 14. Values outside the 16-bit range, such as "40000", answer nullopt.
    if (!std::isfinite(value) || value < std::numeric_limits<qint16>::min() ||
        value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(value);
}

SiteInfoTable::SiteInfoTable(const QString& dataPath, const QString& strDBNAME)
    : m_session(std::make_unique<DatabaseSession>(QStringLiteral("wksMAIN"),
                                                  dataPath + QStringLiteral("\\") +
                                                      siteInfoDatabaseFile(strDBNAME)))
{
    m_rs = m_session->openTable(QStringLiteral("SITEINFO"));
}

SiteInfoTable::~SiteInfoTable() = default;

SiteInfo SiteInfoTable::read(WhenEmpty whenEmpty)
{
    // An empty table gets one record. With AddNamedRecord its CONAME is a single blank; otherwise
    // it gets no values.
    if (m_rs.RecordCount() == 0) {
        m_rs.AddNew();
        if (whenEmpty == WhenEmpty::AddNamedRecord)
            m_rs.setField(QStringLiteral("CONAME"), vb::Variant(QStringLiteral(" ")));
        m_rs.Update();
    }
    m_rs.MoveFirst();
    SiteInfo info;
    info.CONAME = fieldText(m_rs, QStringLiteral("CONAME"));
    info.ADDRESS1 = fieldText(m_rs, QStringLiteral("ADDRESS1"));
    info.ADDRESS2 = fieldText(m_rs, QStringLiteral("ADDRESS2"));
    info.CITY = fieldText(m_rs, QStringLiteral("CITY"));
    info.State = fieldText(m_rs, QStringLiteral("State"));
    info.ZIP = fieldText(m_rs, QStringLiteral("ZIP"));
    info.PLUS4 = fieldText(m_rs, QStringLiteral("PLUS4"));
    info.SITELICENSENO = fieldText(m_rs, QStringLiteral("SITELICENSENO"));
    info.LOCATIONNO = fieldInteger(m_rs, QStringLiteral("LOCATIONNO"));
    return info;
}

void SiteInfoTable::write(const SiteInfo& info)
{
    // write needs an existing record, which read guarantees. A failure in MoveFirst or Edit throws
    // before the try, where there is no buffer to cancel.
    m_rs.MoveFirst();
    m_rs.Edit();
    try {
        m_rs.setField(QStringLiteral("CONAME"), vb::Variant(info.CONAME));
        m_rs.setField(QStringLiteral("ADDRESS1"), vb::Variant(info.ADDRESS1));
        m_rs.setField(QStringLiteral("ADDRESS2"), vb::Variant(info.ADDRESS2));
        m_rs.setField(QStringLiteral("CITY"), vb::Variant(info.CITY));
        m_rs.setField(QStringLiteral("State"), vb::Variant(info.State));
        m_rs.setField(QStringLiteral("ZIP"), vb::Variant(info.ZIP));
        m_rs.setField(QStringLiteral("PLUS4"), vb::Variant(info.PLUS4));
        m_rs.setField(QStringLiteral("SITELICENSENO"), vb::Variant(info.SITELICENSENO));
        m_rs.setField(QStringLiteral("LOCATIONNO"), vb::Variant::fromInteger(info.LOCATIONNO));
        m_rs.Update();
    } catch (...) {
        // The record stays as it was: the edit buffer is dropped.
        m_rs.CancelUpdate();
        // After the cancel the original error is thrown again so the caller still sees it.
        throw;
    }
}

void SiteInfoTable::close()
{
    // A second close finds no session and does nothing. The recordset is dropped before its
    // session is closed.
    if (m_session) {
        m_rs = dao::Recordset();
        m_session->close();
        m_session.reset();
    }
}

} // namespace shell
