#pragma once
// The rules of the company/job pair picker, without its window: the pair being
// built, the company last accepted (by which a new company resets the job to its
// first job), the check flag and the current-field register. The window copies
// its two fields into `view` before a rule and shows `view` after it.
//
//     PairPicker picker(colist, joblist, jobNoType, jobNoSize);
//     picker.start(readPairSetting(settings));       // shows the last pair, silently
//     picker.view.txtCONO = " 2";
//     picker.enterField(PairPicker::JobField);        // checks the company left
//     if (picker.Select()) savePairSetting(settings, picker.heldCompany, picker.heldJob);

#include "platform/dao/Dao.h"

#include <QString>
#include <QtGlobal>

namespace sitesettings {

// The last pair chosen: the first record of SETTINGS in ZULUSER.mdb, added with
// CONOPAIR 0 and JOBNOPAIR 8 blanks when the table is empty.
struct StoredPair
{
    qint16 company = 0;
    QString job;
};
StoredPair readPairSetting(dao::Recordset& settings);
void savePairSetting(dao::Recordset& settings, qint16 company, const QString& job);

class PairPicker
{
public:
    enum Field { NoField = 0, CompanyField = 1, JobField = 2 };

    struct View
    {
        QString txtCONO;
        QString txtJOBNO;
        QString lblCONAME;
        QString lblJOBNAME;
    };

    PairPicker(dao::Recordset& companies, dao::Recordset& jobs, QString jobNoType,
               qint16 jobNoSize);

    // The load's last steps: the stored pair shown and checked without a message.
    void start(const StoredPair& stored);

    // The field checks; with `message` a failure shows its message box. The
    // window puts the focus back itself when it asked for that.
    bool ValidateCompany(bool message);
    bool ValidateJob(bool message);
    // Checks the field the register names (message on) and clears the register
    // when it passed; answers the check flag.
    bool ValidateCurrentField();

    // A field gets the focus: the other field's pending check runs (message on),
    // then the register names this field when the check passed.
    void enterField(Field field);
    // A field loses the focus.
    void leaveField(Field field) { m_register = field; }

    // A company chosen in the company search (its bookmark in COLIST): the field
    // shows it, it becomes the company last accepted and its first job is shown.
    void companyChosen(const QString& bookmark);
    // A job chosen in the job search (its bookmark in JOBLIST): formatted into the
    // job field and checked without a message.
    void jobChosen(const QString& bookmark);

    // Select: both checks with their messages; true when the pair may be kept.
    bool Select();

    View view;
    qint16 heldCompany = 0;
    QString heldJob;
    qint16 lastAccepted = 0;
    bool checkFlag = true;
    int currentField() const { return m_register; }
    // The field whose check failed last (for the focus).
    Field failedField() const { return m_failed; }

private:
    void resetJob();
    void showFirstJob();
    bool fail(bool message, const QString& text, const QString& title, Field field);

    dao::Recordset& m_companies;
    dao::Recordset& m_jobs;
    QString m_type;
    qint16 m_size;
    int m_register = NoField;
    Field m_failed = NoField;
};

} // namespace sitesettings
