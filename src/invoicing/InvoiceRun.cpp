#include "invoicing/InvoiceRun.h"

#include "library/DatabaseHelpers.h"
#include "library/SuiteLookups.h"
#include "library/TextHelpers.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemError.h"
#include "platform/files/TextFile.h"
#include "platform/vb/Format.h"
#include "platform/vb/Interaction.h"

namespace invoicing {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr qint16 kLastLineGroup = 32766; // the counter is 16-bit and must still advance

// A run that would pass the numbering the file's 16-bit counter allows.
class LineLimitError : public std::runtime_error
{
public:
    LineLimitError() : std::runtime_error("line group limit") {}
};

// A builder for a type whose builder the program does not have yet: it finds nothing.
class NothingFound : public LineBuilder
{
public:
    void build(RunState&) override {}
};

QString text(const dao::Recordset& rs, const QString& field)
{
    return vb::CStr(vqNullCheck(rs.Fields(field)));
}

QString trimmed(const dao::Recordset& rs, const QString& field)
{
    return text(rs, field).trimmed();
}

qint16 integer(const dao::Recordset& rs, const QString& field)
{
    return vb::CInt(vqNullCheck(rs.Fields(field)));
}

void refuse(const QString& prompt, const QString& title)
{
    vb::MsgBox(prompt, vb::vbCritical + vb::vbOKOnly, title);
}

} // namespace

// ---- records ------------------------------------------------------------------------

UnsafeValueError::UnsafeValueError(const QString& record, const QString& field,
                                   const QString& value)
    : std::runtime_error("unsafe value"), record(record), field(field), value(value)
{
}

bool RunState::yield()
{
    if (hooks.doEvents)
        hooks.doEvents();
    return bolContinue;
}

void RunState::writeRecord(const Record& record)
{
    if (auto bad = record.unsafeField())
        throw UnsafeValueError(record.tag, record.names.value(*bad), record.values.at(*bad));
    const QString line = record.text();
    if (m_screen)
        m_screen->AddTextLine(line);
    if (hooks.lineWritten)
        hooks.lineWritten(line);
    if (!m_file)
        throw files::FileSystemError(52, strTEXTFILE); // no file open: a bad file name or number
    m_file->writeLine(line);
}

void RunState::writeD1(const QString& reference, const QString& itemCode, bool codeInField10)
{
    if (intLineCount > kLastLineGroup)
        throw LineLimitError();
    D1RunValues v;
    v.groupNumber = intLineCount;
    v.contractLine = profile.CONTRACTLINENO;
    v.plantCode = profile.PLANTCODE;
    v.apCode = profile.APCODE;
    v.workLocation = profile.WORKLOC;
    v.reviewer = header.REVIEWER;
    writeRecord(recordD1(v, reference, itemCode, codeInField10));
    ++intLineCount;
}

void RunState::writeD2(const QString& firstDay, const QString& lastDay, const QString& timeCode,
                       const QString& quantity, const QString& unit, const QString& rate,
                       const QString& secondAmount)
{
    writeRecord(recordD2(firstDay, lastDay, timeCode, quantity, unit, rate, secondAmount));
}

void RunState::writeD3(const QString& name, const QString& firstName, const QString& middleInitial,
                       const QString& number)
{
    writeRecord(recordD3(name, firstName, middleInitial, number));
}

void RunState::writeD4(const QString& description)
{
    writeRecord(recordD4(description));
}

void RunState::writeSD(const QString& costObject, const QString& networkActivity)
{
    writeRecord(recordSD(costObject, networkActivity, profile.GLCODE));
}

void RunState::writeLineGroup(const LineGroup& g)
{
    writeD1(g.reference, g.itemCode, g.codeInField10);
    writeD2(g.firstDay, g.lastDay, g.timeCode, g.quantity, g.unit, g.rate, g.secondAmount);
    writeD3(g.name, g.firstName, g.middleInitial, g.number);
    writeD4(g.description);
    writeSD(g.costObject, g.networkActivity);
}

// ---- builders -----------------------------------------------------------------------

void LineBuilderRegistry::add(QChar letter, LineBuilderFactory factory)
{
    m_factories.insert(letter.toUpper(), std::move(factory));
}

std::unique_ptr<LineBuilder> LineBuilderRegistry::create(QChar letter) const
{
    auto it = m_factories.constFind(letter.toUpper());
    if (it == m_factories.constEnd() || !*it)
        return std::make_unique<NothingFound>();
    return (*it)();
}

const LineBuilderRegistry& LineBuilderRegistry::standard()
{
    static const LineBuilderRegistry registry = [] {
        LineBuilderRegistry r;
        addStandardBuilders(r);
        return r;
    }();
    return registry;
}

bool isBillableType(const QString& letter)
{
    return letter.size() == 1 && QStringLiteral("ALPCBEMS").contains(letter.at(0));
}

// ---- the run ------------------------------------------------------------------------

InvoiceRun::InvoiceRun(const LineBuilderRegistry& builders)
    : m_builders(&builders), m_screen(std::make_unique<ScreenCopy>())
{
    state.m_screen = m_screen.get();
}

InvoiceRun::~InvoiceRun()
{
    unload();
}

ScreenCopy& InvoiceRun::screen()
{
    return *m_screen;
}

QString InvoiceRun::userFolder()
{
    return QStringLiteral("C:\\ZULUSER");
}

void InvoiceRun::load(const QString& dataFolder, const QString& bookmark)
{
    unload();
    RunState& s = state;
    s.bolRunning = false;
    s.bolContinue = true;
    s.dblINVTOTAL = 0.0;
    s.dblDSCAMT = 0.0;
    s.strDATAPATH = dataFolder;
    s.strDBPATH = QString(10, QLatin1Char(' '));
    s.strPATHNAME.clear();
    s.header = HeaderValues();
    m_bookmark = bookmark;
    m_screen->reset();

    m_wksQOX = dao::DBEngine::CreateWorkspace(QStringLiteral("wksQOX"), QStringLiteral("admin"),
                                              QString());
    s.dbQOX = m_wksQOX.OpenDatabase(dataFolder + QStringLiteral("\\ZULQOX.MDB"));
    m_rsINVLIST = s.dbQOX.OpenRecordset(QStringLiteral("INVLIST"));
    s.rsJPLIST = s.dbQOX.OpenRecordset(QStringLiteral("JPLIST"));
    m_wksDBPATHS = dao::DBEngine::CreateWorkspace(QStringLiteral("wksDBPATHS"),
                                                  QStringLiteral("admin"), QString());
    m_dbDBPATHS = m_wksDBPATHS.OpenDatabase(QStringLiteral("DBPATHS.MDB"));
    m_rsDBPATHS = m_dbDBPATHS.OpenRecordset(QStringLiteral("DBPATHS"));
    m_wksUSER = dao::DBEngine::CreateWorkspace(QStringLiteral("wksUSER"), QStringLiteral("admin"),
                                               QString());
    m_dbUSER = m_wksUSER.OpenDatabase(userFolder() + QStringLiteral("\\ZULUSER.MDB"));
    m_screen->attach(m_wksUSER, m_dbUSER.OpenRecordset(QStringLiteral("INVOICETEXT")));

    m_rsINVLIST.setBookmark(bookmark);
    HeaderValues& h = s.header;
    h.PATHTAG = integer(m_rsINVLIST, QStringLiteral("PATHTAG"));
    h.CONO = integer(m_rsINVLIST, QStringLiteral("CONO"));
    h.JOBNO = text(m_rsINVLIST, QStringLiteral("JOBNO"));
    h.FNAME = text(m_rsINVLIST, QStringLiteral("FNAME"));
    h.INVTYPE = text(m_rsINVLIST, QStringLiteral("INVTYPE"));
    h.INVNO = trimmed(m_rsINVLIST, QStringLiteral("INVNO"));
    h.INVDATE = text(m_rsINVLIST, QStringLiteral("INVDATE"));
    h.BEGDATE = text(m_rsINVLIST, QStringLiteral("BEGDATE"));
    h.ENDDATE = text(m_rsINVLIST, QStringLiteral("ENDDATE"));
    h.FREEFORM = text(m_rsINVLIST, QStringLiteral("FREEFORM"));
    h.DSCPER = integer(m_rsINVLIST, QStringLiteral("DSCPER"));
    h.DSCDESC = text(m_rsINVLIST, QStringLiteral("DSCDESC"));

    // The job site, in the list's stored order. The tags are compared as whole
    // numbers: a tag beyond the 16-bit range matches nothing instead of failing.
    for (m_rsDBPATHS.MoveFirst(); !m_rsDBPATHS.EOF_(); m_rsDBPATHS.MoveNext()) {
        if (vb::CLng(vqNullCheck(m_rsDBPATHS.Fields(QStringLiteral("DBTAG")))) == h.PATHTAG) {
            s.strDBPATH = trimmed(m_rsDBPATHS, QStringLiteral("PathText"));
            s.strPATHNAME = trimmed(m_rsDBPATHS, QStringLiteral("PATHNAME"));
            break;
        }
    }
    m_loaded = true;
}

void InvoiceRun::unload()
{
    releaseRun();
    m_screen->detach();
    state.rsJPLIST = dao::Recordset();
    m_rsINVLIST = dao::Recordset();
    m_rsDBPATHS = dao::Recordset();
    for (dao::Workspace* ws : {&m_wksQOX, &m_wksDBPATHS, &m_wksUSER}) {
        if (!ws->isNothing())
            ws->Close();
        *ws = dao::Workspace();
    }
    state.dbQOX = dao::Database();
    m_dbDBPATHS = dao::Database();
    m_dbUSER = dao::Database();
    m_loaded = false;
}

bool InvoiceRun::clearScreenCopy()
{
    dao::Recordset& rs = m_screen->recordset();
    if (!vqZap(userFolder(), QStringLiteral("ZULUSER.MDB"), rs))
        return false;
    m_screen->attach(m_wksUSER, m_dbUSER.OpenRecordset(QStringLiteral("INVOICETEXT")));
    m_screen->reset();
    return true;
}

// The checks before the file is opened; false after the refusal's message.
bool InvoiceRun::checks()
{
    RunState& s = state;
    HeaderValues& h = s.header;
    if (!vqNotBlank(s.strDBPATH)) {
        refuse(QStringLiteral("Database Location is Empty."), QStringLiteral("Invalid Database"));
        return false;
    }
    if (!files::fileExists(s.strDBPATH + QStringLiteral("\\MAIN.MDB"))) {
        refuse(QStringLiteral("Cannot Find File: MAIN.mdb"), QStringLiteral("Missing Database"));
        return false;
    }
    m_wksMAIN = dao::DBEngine::CreateWorkspace(QStringLiteral("wksMAIN"), QStringLiteral("admin"),
                                               QString());
    s.dbMAIN = m_wksMAIN.OpenDatabase(s.strDBPATH + QStringLiteral("\\MAIN.MDB"));
    m_rsCOLIST = s.dbMAIN.OpenRecordset(QStringLiteral("COLIST"));
    m_rsJOBLIST = s.dbMAIN.OpenRecordset(QStringLiteral("JOBLIST"));

    if (zulGetJOBNOSIZE(s.strDBPATH) < 1) {
        vb::MsgBox(QStringLiteral("Invalid Database Location. Cannot Find Job Number Settings."),
                   vb::vbOKOnly);
        return false;
    }
    zulGetJOBNOTYPE(s.strDBPATH);

    m_rsCOLIST.setIndex(QStringLiteral("CONO"));
    m_rsCOLIST.Seek(QStringLiteral("="), {vb::Variant::fromInteger(h.CONO)});
    if (m_rsCOLIST.NoMatch()) {
        refuse(QStringLiteral("Cannot Find Company Number: ") + vqRJustify(h.CONO, 2),
               QStringLiteral("Invalid Company Number"));
        return false;
    }
    m_rsJOBLIST.setIndex(QStringLiteral("JOBLIST"));
    m_rsJOBLIST.Seek(QStringLiteral("="), {vb::Variant::fromInteger(h.CONO), vb::Variant(h.JOBNO)});
    if (m_rsJOBLIST.NoMatch()) {
        refuse(QStringLiteral("Cannot Find Job Number: ") + h.JOBNO,
               QStringLiteral("Invalid Job Number"));
        return false;
    }
    JobValues& j = s.job;
    j.CCTYPEA = text(m_rsJOBLIST, QStringLiteral("CCTYPEA"));
    j.CCTYPEB = text(m_rsJOBLIST, QStringLiteral("CCTYPEB"));
    j.CCTYPEC = text(m_rsJOBLIST, QStringLiteral("CCTYPEC"));
    j.CCSIZEA = integer(m_rsJOBLIST, QStringLiteral("CCSIZEA"));
    j.CCSIZEB = integer(m_rsJOBLIST, QStringLiteral("CCSIZEB"));
    j.CCSIZEC = integer(m_rsJOBLIST, QStringLiteral("CCSIZEC"));

    dao::Recordset& jp = s.rsJPLIST;
    jp.setIndex(QStringLiteral("JPLIST"));
    jp.Seek(QStringLiteral("="), {vb::Variant::fromInteger(h.PATHTAG),
                                  vb::Variant::fromInteger(h.CONO), vb::Variant(h.JOBNO)});
    if (jp.NoMatch()) {
        refuse(QStringLiteral("Cannot Find Company/Job Number Pair: ") + kCrLf +
                   vqRJustify(h.CONO, 2) + QStringLiteral("/") + h.JOBNO.trimmed() + kCrLf +
                   QStringLiteral("in the Job Profile Table."),
               QStringLiteral("No Job Profile Found"));
        return false;
    }
    ProfileValues& p = s.profile;
    p = ProfileValues();
    p.RUVVENDORNO = trimmed(jp, QStringLiteral("RUVVENDORNO"));
    p.CONTRACT = trimmed(jp, QStringLiteral("CONTRACT"));
    p.CONTRACTLINENO = trimmed(jp, QStringLiteral("CONTRACTLINENO"));
    p.COCODE = trimmed(jp, QStringLiteral("COCODE"));
    p.PLANTCODE = trimmed(jp, QStringLiteral("PLANTCODE"));
    p.APCODE = trimmed(jp, QStringLiteral("APCODE"));
    p.WORKLOC = trimmed(jp, QStringLiteral("WORKLOC"));
    p.GLCODE = trimmed(jp, QStringLiteral("GLCODE"));
    p.ESNCOL = trimmed(jp, QStringLiteral("ESNCOL"));
    for (int i = 0; i < 10; ++i) {
        p.client.values[i] = trimmed(jp, QStringLiteral("CLIENT") + AddressBlock::suffixes()[i]);
        p.vendor.values[i] = trimmed(jp, QStringLiteral("VENDOR") + AddressBlock::suffixes()[i]);
    }
    p.LOC1GROUP = text(jp, QStringLiteral("LOC1GROUP"));
    p.LOC1FIELD = text(jp, QStringLiteral("LOC1FIELD"));
    p.LOC2GROUP = text(jp, QStringLiteral("LOC2GROUP"));
    p.LOC2FIELD = text(jp, QStringLiteral("LOC2FIELD"));
    p.USELOOKUPTABLE = vb::CDbl(vqNullCheck(jp.Fields(QStringLiteral("USELOOKUPTABLE")))) == 1.0;
    p.PDSERVICENO = text(jp, QStringLiteral("PDSERVICENO"));
    p.PDCOCODE = text(jp, QStringLiteral("PDCOCODE"));
    p.PDNACODE = text(jp, QStringLiteral("PDNACODE"));
    p.CCCOCODE = text(jp, QStringLiteral("CCCOCODE"));
    p.CCNACODE = text(jp, QStringLiteral("CCNACODE"));
    p.BPCOCODE = text(jp, QStringLiteral("BPCOCODE"));
    p.BPNACODE = text(jp, QStringLiteral("BPNACODE"));

    m_rsINVLIST.setBookmark(m_bookmark);
    h.INVTYPE = text(m_rsINVLIST, QStringLiteral("INVTYPE"));
    if (!isBillableType(h.INVTYPE)) {
        refuse(QStringLiteral("Cannot Create Invoice, Invalid Invoice Type"),
               QStringLiteral("Invalid Invoice Type"));
        return false;
    }
    s.strTYPECODE = QStringLiteral("S");
    readHeaderForFile();

    // What the builder and the billing period need, before any file is touched.
    m_builder = m_builders->create(h.INVTYPE.at(0));
    for (const QString& file : m_builder->requiredDatabases()) {
        if (!files::fileExists(s.strDBPATH + QLatin1Char('\\') + file)) {
            refuse(QStringLiteral("Cannot Find File: ") + file, QStringLiteral("Missing Database"));
            return false;
        }
    }
    for (const auto& [date, name] : {std::pair{h.BEGDATE, QStringLiteral("Start Date")},
                                     std::pair{h.ENDDATE, QStringLiteral("End Date")}}) {
        if (vqIsBlank(vqFormatDate(date))) {
            refuse(QStringLiteral("The Invoice ") + name +
                       QStringLiteral(" is not a Valid Date: ") + date.trimmed(),
                   QStringLiteral("Invalid Date"));
            return false;
        }
    }
    return true;
}

void InvoiceRun::readHeaderForFile()
{
    RunState& s = state;
    HeaderValues& h = s.header;
    const dao::Recordset& rs = m_rsINVLIST;
    h.INVNO = trimmed(rs, QStringLiteral("INVNO"));
    h.INVLDATE = hyphenDate(text(rs, QStringLiteral("INVLDATE")));
    h.BEGDATE = text(rs, QStringLiteral("BEGDATE"));
    h.ENDDATE = text(rs, QStringLiteral("ENDDATE"));
    h.FNAME = text(rs, QStringLiteral("FNAME"));
    s.strTEXTFILE = invoiceFilePath(s.strDATAPATH, h.FNAME);
    h.FREEFORM = trimmed(rs, QStringLiteral("FREEFORM"));
    h.ORIGINALINVNO = trimmed(rs, QStringLiteral("ORIGINALINVNO"));
    h.SHIPINFO = trimmed(rs, QStringLiteral("SHIPINFO"));
    h.REVIEWER = trimmed(rs, QStringLiteral("REVIEWER"));
    h.CREDIT = vb::CBool(vqNullCheck(rs.Fields(QStringLiteral("CREDIT"))));
    h.ATTACHMENT = bareAttachmentName(text(rs, QStringLiteral("ATTACHMENT")));
    h.DSCPER = integer(rs, QStringLiteral("DSCPER"));
    h.DSCDESC = text(rs, QStringLiteral("DSCDESC"));
}

void InvoiceRun::reportFailure(const QString& what)
{
    QString prompt = what;
    if (!state.currentItem().isEmpty())
        prompt += kCrLf + QStringLiteral("While Billing: ") + state.currentItem();
    refuse(prompt, QStringLiteral("Invoice Creation Error"));
    state.bolContinue = false;
}

void InvoiceRun::CreateInvoice()
{
    RunState& s = state;
    s.bolContinue = true;
    s.bolRunning = true;
    s.dblDSCAMT = 0.0;
    s.dblINVTOTAL = 0.0;
    s.setCurrentItem(QString());
    m_screen->beginRun();

    bool fileOpened = false;
    try {
        if (checks()) {
            const HeaderValues& h = s.header;
            const ProfileValues& p = s.profile;
            s.intLineCount = 1;
            s.strINVKIND = h.CREDIT ? QStringLiteral("CR") : QStringLiteral("IN");
            m_file = std::make_unique<files::TextWriter>(s.strTEXTFILE);
            s.m_file = m_file.get();
            fileOpened = true;

            s.writeRecord(
                recordH1({p.RUVVENDORNO, h.INVNO, h.INVLDATE, s.strINVKIND, p.CONTRACT,
                          s.strTYPECODE, p.COCODE, h.ORIGINALINVNO, h.FREEFORM, h.SHIPINFO}));
            s.writeRecord(recordH2(QStringLiteral("CLIENT"), p.client));
            s.writeRecord(recordH2(QStringLiteral("VENDOR"), p.vendor));
            if (vqNotBlank(h.ATTACHMENT))
                s.writeRecord(recordH3(h.ATTACHMENT));

            m_builder->build(s);
        } else {
            s.bolContinue = false;
        }
    } catch (const UnsafeValueError& e) {
        reportFailure(QStringLiteral("Cannot Write Record ") + e.record + QStringLiteral(": the ") +
                      e.field + QStringLiteral(" holds a separator or a line break:") + kCrLf +
                      e.value);
    } catch (const LineLimitError&) {
        reportFailure(QStringLiteral("Too Many Invoice Lines: an invoice file holds at most ") +
                      QString::number(kLastLineGroup) + QStringLiteral(" line groups."));
    } catch (const vb::RuntimeError& e) {
        reportFailure(QStringLiteral("Error Number: ") + QString::number(e.number()) + kCrLf +
                      QStringLiteral("Error: ") + e.description());
    } catch (const files::FileSystemError& e) {
        reportFailure(QStringLiteral("Error Number: ") + QString::number(e.number()) + kCrLf +
                      QStringLiteral("Error: ") + e.description() + kCrLf +
                      QStringLiteral("File: ") + e.path());
    }

    if (fileOpened) {
        try {
            writeTotals();
            m_file->close();
        } catch (const files::FileSystemError& e) {
            reportFailure(QStringLiteral("Error Number: ") + QString::number(e.number()) + kCrLf +
                          QStringLiteral("Error: ") + e.description() + kCrLf +
                          QStringLiteral("File: ") + e.path());
        }
        s.m_file = nullptr;
        m_file.reset();
        if (!s.bolContinue)
            s.dblINVTOTAL = 0.0;
        try {
            writeBack();
        } catch (const vb::RuntimeError& e) {
            reportFailure(QStringLiteral("Cannot Store the Invoice Total.") + kCrLf +
                          QStringLiteral("Error Number: ") + QString::number(e.number()) + kCrLf +
                          QStringLiteral("Error: ") + e.description());
        }
    }
    releaseRun();
    try {
        m_screen->endRun();
    } catch (const vb::RuntimeError& e) {
        reportFailure(QStringLiteral("Cannot Keep the Invoice Lines.") + kCrLf +
                      QStringLiteral("Error Number: ") + QString::number(e.number()) + kCrLf +
                      QStringLiteral("Error: ") + e.description());
    }
    s.bolRunning = false;
}

void InvoiceRun::writeTotals()
{
    RunState& s = state;
    if (s.bolContinue) {
        const qint16 dscper = s.header.DSCPER;
        double total = s.dblINVTOTAL;
        double discount = 0.0;
        if (dscper != 0) {
            discount = vb::Round((dscper / 100.0) * total, 2);
            total -= discount;
        }
        const Record t1 = recordT1(total, s.intLineCount - 1);
        const Record t2 = recordT2(discount, s.header.DSCDESC.trimmed());
        try {
            if (auto bad = t2.unsafeField(); dscper != 0 && bad) // refused before T1 is written
                throw UnsafeValueError(t2.tag, t2.names.value(*bad), t2.values.at(*bad));
            s.dblDSCAMT = discount;
            s.dblINVTOTAL = total;
            s.writeRecord(t1);
            if (dscper != 0)
                s.writeRecord(t2);
            return;
        } catch (const UnsafeValueError& e) {
            reportFailure(QStringLiteral("Cannot Write Record ") + e.record +
                          QStringLiteral(": the ") + e.field +
                          QStringLiteral(" holds a separator or a line break:") + kCrLf + e.value);
        }
    }
    s.dblINVTOTAL = 0.0;
    s.dblDSCAMT = 0.0;
    const QString marker = incompleteMarker().text();
    try {
        m_screen->AddTextLine(marker);
    } catch (const vb::RuntimeError& e) {
        // The file must still say it is incomplete; the screen copy's failure is told.
        refuse(QStringLiteral("Cannot Keep the Invoice Lines.") + kCrLf +
                   QStringLiteral("Error Number: ") + QString::number(e.number()) + kCrLf +
                   QStringLiteral("Error: ") + e.description(),
               QStringLiteral("Invoice Creation Error"));
    }
    if (s.hooks.lineWritten)
        s.hooks.lineWritten(marker);
    m_file->writeLine(marker);
}

void InvoiceRun::writeBack()
{
    RunState& s = state;
    const double total = s.bolContinue ? s.dblINVTOTAL : 0.0;
    const double discount = s.bolContinue ? s.dblDSCAMT : 0.0;
    m_rsINVLIST.setBookmark(m_bookmark);
    m_rsINVLIST.Edit();
    m_rsINVLIST.setField(QStringLiteral("INVTOTAL"), vb::Variant::fromDouble(total));
    m_rsINVLIST.setField(QStringLiteral("DSCAMT"), vb::Variant::fromDouble(discount));
    m_rsINVLIST.Update();
    s.dblDSCAMT = discount;
    if (s.hooks.totalsShown)
        s.hooks.totalsShown(total, discount);
}

void InvoiceRun::releaseRun()
{
    m_builder.reset();
    m_rsCOLIST = dao::Recordset();
    m_rsJOBLIST = dao::Recordset();
    if (!m_wksMAIN.isNothing())
        m_wksMAIN.Close();
    m_wksMAIN = dao::Workspace();
    state.dbMAIN = dao::Database();
}

} // namespace invoicing
