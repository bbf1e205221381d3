#pragma once
// The company/job number control: the user types a company number and a job
// number; the control shows the company's and the job's names from the job
// site's MAIN.mdb and tells whether that pair exists there.
//
// The job number keeps the job site's job-number form (its size and type from
// the job-site settings, 8 and "C" when there are none): right-justified in
// its size, upper case for type "C". The fields are open for typing while
// Editing is True; otherwise they only show the pair.

#include <QFrame>
#include <QString>

class QLabel;
class QLineEdit;

namespace controls {

class zqCoJobNumber : public QFrame
{
    Q_OBJECT

public:
    zqCoJobNumber(QWidget* parent, const QString& name);

    // The job site's folder (Windows form); the control finds MAIN.mdb and
    // ZULSYS.mdb there.
    QString DataPath() const { return m_dataPath; }
    void setDataPath(const QString& folder);

    qint16 CompanyNumber() const;
    void setCompanyNumber(qint16 company);
    // The job number in the job site's form.
    QString JobNumber() const;
    void setJobNumber(const QString& job);

    // True when the company and the job exist in the job site's MAIN.mdb.
    // A job site that cannot be read has no valid pair.
    bool PairValid() const;

    bool Editing() const { return m_editing; }
    void setEditing(bool on);

    bool Visible() const { return !isHidden(); }

    // The job-number form in use (from the job-site settings).
    int jobNumberSize() const { return m_jobSize; }
    QString jobNumberType() const { return m_jobType; }

    // The fields, for the keyboard and for tests.
    QLineEdit* companyField() const { return m_company; }
    QLineEdit* jobField() const { return m_job; }
    QString companyName() const;
    QString jobName() const;

signals:
    // The user finished typing a company or job number.
    void pairEdited();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QString formatJob(const QString& text) const;
    void readSettings();
    void showNames();

    QString m_dataPath;
    int m_jobSize = 8;
    QString m_jobType = QStringLiteral("C");
    bool m_editing = false;
    QLineEdit* m_company;
    QLineEdit* m_job;
    QLabel* m_companyName;
    QLabel* m_jobName;
};

} // namespace controls
