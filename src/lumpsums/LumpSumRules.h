#pragma once
// What the lump-sum window decides, apart from its window: the databases it
// works on (ZULQOX.MDB with the items and the job site last chosen, DBPATHS.MDB,
// and the chosen job site's MAIN.mdb and user settings), the job site and
// company/job pair shown, the cost-code groups of the pair, the check of each
// entry box, and the items' Edit, Delete and Update. The window copies its
// boxes into LumpSumBoxes before a call and back after it; messages go through
// the prompter.
//
//     LumpSumRules rules;
//     rules.open(strDATAPATH);            // engine errors: the load failure
//     rules.openStoredJobSite();          // the job site the last window left
//     list.setSource(rules.items(), kIndex, rules.fixedKeys());
//     rules.readGroups();                 // names, types and sizes of the pair's codes
//     ... a box left: rules.check...(text) gives the fault to list, or ""
//     ... Edit:   rules.loadItem(bookmark, boxes)
//     ... Delete: rules.deleteItem(bookmark, neighbour)
//     ... Update: rules.update(adding, bookmark, boxes, written)

#include "library/DatabaseHelpers.h"
#include "library/browse/BrowseList.h"
#include "lumpsums/LumpSumItems.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace lumpsums {

// The texts of the nine entry boxes, in the list's column order.
struct LumpSumBoxes
{
    QString invoice;
    QString description;
    QString codeA;
    QString codeB;
    QString codeC;
    QString amount;
    QString unit;
    QString date;
    QString serviceCode;
};

// The captions of one row of the list, in the list's column order.
using LumpSumRow = std::array<QString, 9>;

// One cost-code group of the pair's job: the name its heading and faults
// show, the code's type and size, and the code last chosen in its search.
struct CodeGroup
{
    QString name;
    QString type = QStringLiteral("C");
    qint16 size = 15;
    QString lastChosen;
};

// A cost code as it is to stand in its box, and the fault to list ("" none).
struct CodeCheck
{
    QString text;
    QString fault;
};

enum class DeleteOutcome {
    Deleted, // the item is gone; show its neighbour
    Kept,    // the user said Cancel
    Failed,  // not deleted: the item had gone, or the engine's error was shown
};

class LumpSumRules
{
public:
    static inline const QString kTable = QStringLiteral("LUMPSUM");
    static inline const QString kIndex = QStringLiteral("LUMPSUM");
    // The job-site caption for no job site, and for a tag that names none.
    static inline const QString kUndefined = QStringLiteral("Undefined");
    static inline const QString kNotFound = QStringLiteral("??????????");

    LumpSumRules();
    ~LumpSumRules();

    // Opens ZULQOX.MDB of the data folder (QOXSETTINGS and LUMPSUM) and
    // DBPATHS.MDB of the current folder. Engine errors go to the caller.
    void open(const QString& dataPath);
    void close();
    bool isOpen() const { return m_qox != nullptr; }

    // The job site the last lump-sum window left (PATHTAG of QOXSETTINGS), its
    // databases, pair and week end. A tag that names no job site, or one
    // without a folder, opens nothing. Engine errors go to the caller.
    void openStoredJobSite();

    // Select Job Site, with the bookmark of the DBPATHS row chosen. A job site
    // that cannot be used is refused with a message and everything stays as it
    // was; true when the chosen one is now open and remembered.
    bool chooseJobSite(const QString& bookmark);

    // The pair the control holds now. When it differs from the pair last
    // saved, it is saved in the job site's user settings, its week end read,
    // and the answer is true (the list is to be read again).
    bool setPair(qint16 company, const QString& job);

    // The cost-code groups back to their defaults, then, when the pair's job is
    // found, read from it; true when they were (the headings then show them).
    bool readGroups();
    const CodeGroup& group(int g) const { return m_groups[g]; }

    // The items' recordset on its index, and the keys that keep the list to
    // the job site and pair.
    dao::Recordset& items() { return m_rs; }
    std::vector<browse::FixedKey> fixedKeys() const;
    // LUMPSUM opened again (the list reads the table afresh).
    void reopenItems();

    // The captions of the item the recordset stands on.
    static LumpSumRow rowOf(dao::Recordset& rs);

    // The checks of the boxes: "" passes, else the fault the error box lists.
    static QString invoiceText(const QString& box);
    static QString upperText(const QString& box); // UOM and the service code
    static QString amountFault(const QString& box);
    static QString dateFault(const QString& box);
    // A cost code formatted to its group and looked up for the pair.
    CodeCheck checkCostCode(int g, const QString& box);
    // The code of the group's row at `bookmark` (a search's answer); blank or
    // not found, the code last chosen.
    QString chosenCode(int g, const QString& bookmark);

    // Edit: the boxes of the item at `bookmark`. False when it cannot be read:
    // an item gone meanwhile says nothing, every other error is shown with its
    // number and description.
    bool loadItem(const QString& bookmark, LumpSumBoxes& boxes);

    // Delete: asks "Confirm Delete" and deletes the item at `bookmark`, with
    // `neighbour` the item to show next. Errors as loadItem.
    DeleteOutcome deleteItem(const QString& bookmark, QString& neighbour);

    // Update: adds an item (or changes the one at `bookmark`) from the boxes,
    // which have passed their checks. True when written, with `written` its
    // bookmark; false after the engine's error was shown (nothing written).
    bool update(bool adding, const QString& bookmark, const LumpSumBoxes& boxes, QString& written);

    // The window's state.
    qint16 pathTag() const { return m_pathTag; }
    qint32 dbTag() const { return m_dbTag; }
    QString folder() const { return m_folder; }
    QString siteCaption() const { return m_siteCaption; }
    bool siteOpen() const { return m_site != nullptr; }
    qint16 company() const { return m_pair.company; }
    QString job() const { return m_pair.job; }
    qint16 weekEndCode() const { return m_weekEndCode; }
    QString defaultUnit() const { return m_defaultUnit; }

private:
    struct SiteDatabases;
    std::unique_ptr<SiteDatabases> openSiteDatabases(const QString& folder);
    void useJobSite(const JobSite& site, std::unique_ptr<SiteDatabases> databases);
    void readWeekEndCode();

    std::unique_ptr<DatabaseSession> m_qox;   // wksQOX: ZULQOX.MDB
    std::unique_ptr<DatabaseSession> m_paths; // wksDBPATHS: DBPATHS.MDB
    std::unique_ptr<SiteDatabases> m_site;    // wksMAIN and wksUSER of the job site
    dao::Recordset m_settings;
    dao::Recordset m_rs;
    dao::Recordset m_dbPaths;

    // The company/job pair shown, and the one last saved in the user settings.
    struct Pair
    {
        qint16 company = 0;
        QString job;
        bool operator==(const Pair&) const = default;
    };
    Pair m_pair;
    Pair m_savedPair;
    qint16 m_pathTag = 0;
    qint32 m_dbTag = 0;
    QString m_folder;
    QString m_siteCaption;
    CodeGroup m_groups[3];
    qint16 m_weekEndCode = 2;
    QString m_defaultUnit = QStringLiteral("EA");
};

} // namespace lumpsums
