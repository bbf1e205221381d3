/*
 * Finds a line's client codes (cost object and network activity code) and drops lines whose cost
 * codes are flagged non-reimbursable. The codes come either from the QOXXREF look-up table or from
 * the three cost-code group lists. A builder constructs one ClientCodes per run, which opens the
 * four tables, then sets the look-up options and calls lineCodes for each source record. lineCodes
 * formats the codes, clears the previous line's results, tests NONREIM and hands the rest to
 * FindClientCodes. The look-up way can ask the user and add a QOXXREF row, and the group way can
 * replace the profile's APCODE. Any question may clear run.bolContinue, which callers check after
 * each line.
 */
#include "invoicing/ClientCodes.h"

#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"
#include "platform/vb/Interaction.h"

namespace invoicing {

namespace {

// The code of the group an option names; nullptr for any other option.
const QString* picked(const QString& option, const QString& a, const QString& b, const QString& c)
{
    // Only the exact upper-case letters match; a lower-case or blank option gives nullptr.
    if (option == QLatin1String("A"))
        return &a;
    if (option == QLatin1String("B"))
        return &b;
    if (option == QLatin1String("C"))
        return &c;
    return nullptr;
}

} // namespace

LookupOptions readLookupOptions(const dao::Recordset& sysSettings, const QString& module)
{
    LookupOptions o;
    // Each field name is the option name followed by the module, so module "JEV" reads
    // QOXL1OPTIONJEV, QOXL2OPTIONJEV and QOXL3OPTIONJEV.
    o.option1 = fieldText(sysSettings, QStringLiteral("QOXL1OPTION") + module);
    o.option2 = fieldText(sysSettings, QStringLiteral("QOXL2OPTION") + module);
    o.option3 = fieldText(sysSettings, QStringLiteral("QOXL3OPTION") + module);
    return o;
}

ClientCodes::ClientCodes(RunState& run) : m_run(run)
{
    // Each table gets the index of the same name, and the Seeks below pass their keys in that
    // index's order.
    rsQOXXREF = run.dbMAIN.OpenRecordset(QStringLiteral("QOXXREF"));
    rsQOXXREF.setIndex(QStringLiteral("QOXXREF"));
    rsCCALIST = run.dbMAIN.OpenRecordset(QStringLiteral("CCALIST"));
    rsCCALIST.setIndex(QStringLiteral("CCALIST"));
    rsCCBLIST = run.dbMAIN.OpenRecordset(QStringLiteral("CCBLIST"));
    rsCCBLIST.setIndex(QStringLiteral("CCBLIST"));
    rsCCCLIST = run.dbMAIN.OpenRecordset(QStringLiteral("CCCLIST"));
    rsCCCLIST.setIndex(QStringLiteral("CCCLIST"));
}

void ClientCodes::readOptions(const QString& module)
{
    // The settings live in a separate database under strDBPATH. The session is local, so it closes
    // once the options have been copied.
    DatabaseSession sys(QStringLiteral("wksSYS"), m_run.strDBPATH + QStringLiteral("\\ZULSYS.MDB"));
    setOptions(readLookupOptions(sys.openTable(QStringLiteral("SYSSETTINGS")), module));
}

bool ClientCodes::IsNonReimbursable(const QString& code, dao::Recordset& list)
{
    // The key is company, job and code, in the order the list's current index expects.
    list.Seek(QStringLiteral("="), {vb::Variant::fromInteger(m_run.header.CONO),
                                    vb::Variant(m_run.header.JOBNO), vb::Variant(code)});
    if (list.NoMatch())
        return false;
    // A Null flag counts as reimbursable.
    return vb::CBool(vqNullCheck(list.Fields(QStringLiteral("NONREIM"))));
}

bool ClientCodes::anyNonReimbursable(const QString& codeA, const QString& codeB,
                                     const QString& codeC)
{
    // Blank codes are never looked up. The tests stop at the first flagged group, so later lists
    // are not searched.
    if (vqNotBlank(codeA) && IsNonReimbursable(codeA, rsCCALIST))
        return true;
    if (vqNotBlank(codeB) && IsNonReimbursable(codeB, rsCCBLIST))
        return true;
    return vqNotBlank(codeC) && IsNonReimbursable(codeC, rsCCCLIST);
}

void ClientCodes::FindClientCodes(const QString& codeA, const QString& codeB, const QString& codeC,
                                  const QString& moduleLetter)
{
    if (m_run.profile.USELOOKUPTABLE)
        lookUpTable(codeA, codeB, codeC, moduleLetter);
    else
        costCodeGroups(codeA, codeB, codeC);
    // Trimmed after either way, because the look-up table values arrive untrimmed from fieldText.
    strCOSTOBJECT = strCOSTOBJECT.trimmed();
    strNACODE = strNACODE.trimmed();
}

std::optional<LineCostCodes> ClientCodes::lineCodes(const dao::Recordset& rs,
                                                    const QString& moduleLetter)
{
    const JobValues& j = m_run.job;
    const LineCostCodes codes{
        vqFormatCode(fieldText(rs, QStringLiteral("COSTCODEA")), j.CCTYPEA, j.CCSIZEA),
        vqFormatCode(fieldText(rs, QStringLiteral("COSTCODEB")), j.CCTYPEB, j.CCSIZEB),
        vqFormatCode(fieldText(rs, QStringLiteral("COSTCODEC")), j.CCTYPEC, j.CCSIZEC)};
    // Cleared before the non-reimbursable test, so a dropped line cannot leave the previous line's
    // codes behind.
    resetLine();
    if (anyNonReimbursable(codes.a, codes.b, codes.c))
        return std::nullopt;
    FindClientCodes(codes.a, codes.b, codes.c, moduleLetter);
    // A question answered with quit during the search leaves no codes to write.
    if (!m_run.bolContinue)
        return std::nullopt;
    return codes;
}

void ClientCodes::lookUpTable(const QString& codeA, const QString& codeB, const QString& codeC,
                              const QString& moduleLetter)
{
    RunState& run = m_run;
    QString itemA, itemB, itemC;
    // Option 1 is required: when it names no group the user is asked. If the run goes on, item A
    // stays empty and the search continues with it.
    if (const QString* code = picked(m_options.option1, codeA, codeB, codeC))
        itemA = *code;
    else
        askToQuit(
            run,
            QStringLiteral("Look Up Table Cost Code Designation #1 is Empty. Quit Processing?"),
            QStringLiteral("Invalid Look Up Table Option"));
    if (!run.bolContinue)
        return;
    // Options 2 and 3 may name no group; their item then stays empty.
    if (const QString* code = picked(m_options.option2, codeA, codeB, codeC))
        itemB = *code;
    if (const QString* code = picked(m_options.option3, codeA, codeB, codeC))
        itemC = *code;

    const qint16 cono = run.header.CONO;
    const QString& jobno = run.header.JOBNO;
    dao::Recordset& rs = rsQOXXREF;
    rs.setIndex(QStringLiteral("QOXXREF"));
    // With a blank item B the first four fields decide, whatever ITEMB and ITEMC hold.
    KeyList keys = {{vb::Variant(moduleLetter), rs.Fields(QStringLiteral("MODULEID"))},
                    {vb::Variant::fromInteger(cono), rs.Fields(QStringLiteral("CONO"))},
                    {vb::Variant(jobno), rs.Fields(QStringLiteral("JOBNO"))},
                    {vb::Variant(itemA), rs.Fields(QStringLiteral("ITEMA"))}};
    // Item C narrows the search only when item B is present. For example, items A "X", B blank and
    // C "Y" search on four fields and ignore "Y".
    if (vqNotBlank(itemB)) {
        keys.push_back({vb::Variant(itemB), rs.Fields(QStringLiteral("ITEMB"))});
        if (vqNotBlank(itemC))
            keys.push_back({vb::Variant(itemC), rs.Fields(QStringLiteral("ITEMC"))});
    }
    // A non-blank result from vqSeek marks a match, and the recordset then stands on the found
    // row.
    if (vqNotBlank(vqSeek(rs, QStringLiteral("QOXXREF"), keys))) {
        strCOSTOBJECT = fieldText(rs, QStringLiteral("COSTOBJECT"));
        strNACODE = fieldText(rs, QStringLiteral("NACODE"));
        costObjectFrom = QStringLiteral("COSTOBJECT");
        naCodeFrom = QStringLiteral("NACODE");
        return;
    }

    const QString prompt = QStringLiteral("Cannot Find Client Codes In QOX Lookup Table for ") +
                           kCrLf + QStringLiteral("Search Items:") + kCrLf + kCrLf +
                           QStringLiteral("Search Item A: ") + itemA + kCrLf +
                           QStringLiteral("Search Item B: ") + itemB + kCrLf +
                           QStringLiteral("Search Item C: ") + itemC + kCrLf + kCrLf +
                           QStringLiteral("Add New Line to Look Up Table?.");
    // Any answer but Yes stops the run instead of sending the line out without codes.
    if (vb::MsgBox(prompt, vb::vbYesNo + vb::vbQuestion,
                   QStringLiteral("Cannot Find Client Codes")) != vb::vbYes) {
        run.stop();
        return;
    }
    ClientCodeAnswer answer;
    // Without a dialog hook the answer keeps its default-constructed values.
    if (run.hooks.clientCodeDialog) {
        // The dialog is the user's window: its look-ups trap their errors as always.
        LookupErrorsRaise::Pause pause;
        answer = run.hooks.clientCodeDialog(ClientCodeRequest{cono, jobno, itemA, itemB, itemC});
    }
    if (!answer.bolGoForIt)
        return; // the line goes out with empty codes; the next one asks again
    // A code the file cannot carry, or one longer than the table's field, stops the run
    // before it is kept for later runs.
    for (const auto& [field, value] :
         {std::pair{QStringLiteral("COSTOBJECT"), answer.strCOSTOBJECT},
          std::pair{QStringLiteral("NACODE"), answer.strNACODE}}) {
        if (const auto bad = unsafeCharacter(value))
            throw UnsafeValueError(QStringLiteral("SD"), fieldLabel(field), value, *bad);
        // Size is the table field's declared width. For example, a 12-character cost object
        // against a 10-wide field throws.
        const int size = rs.Fields(field).Size();
        if (value.size() > size)
            throw UnsafeValueError::tooLong(QStringLiteral("SD"), fieldLabel(field), value, size);
    }
    // Kept only after both values pass, so a thrown error leaves these members and QOXXREF
    // unchanged.
    strCOSTOBJECT = answer.strCOSTOBJECT;
    strNACODE = answer.strNACODE;
    costObjectFrom = QStringLiteral("COSTOBJECT");
    naCodeFrom = QStringLiteral("NACODE");
    // The new row stores the items exactly as they were searched, so the same combination is found
    // on a later line without asking.
    rs.AddNew();
    rs.setField(QStringLiteral("MODULEID"), vb::Variant(moduleLetter));
    rs.setField(QStringLiteral("CONO"), vb::Variant::fromInteger(cono));
    rs.setField(QStringLiteral("JOBNO"), vb::Variant(jobno));
    rs.setField(QStringLiteral("ITEMA"), vb::Variant(itemA));
    rs.setField(QStringLiteral("ITEMB"), vb::Variant(itemB));
    rs.setField(QStringLiteral("ITEMC"), vb::Variant(itemC));
    rs.setField(QStringLiteral("COSTOBJECT"), vb::Variant(strCOSTOBJECT));
    rs.setField(QStringLiteral("NACODE"), vb::Variant(strNACODE));
    rs.Update();
    vb::MsgBox(QStringLiteral("QOX X-Ref Table has been Updated."),
               vb::vbOKOnly + vb::vbInformation, QStringLiteral("Item Added"));
}

void ClientCodes::readGroup(dao::Recordset& list, const QString& code, const QString& group,
                            const QString& invoiceField, QString& invoiceCode, QString& apCode)
{
    list.Seek(QStringLiteral("="), {vb::Variant::fromInteger(m_run.header.CONO),
                                    vb::Variant(m_run.header.JOBNO), vb::Variant(code)});
    // A missing code asks whether to quit and leaves this group's invoice and AP codes empty.
    if (list.NoMatch()) {
        askToQuit(m_run,
                  QStringLiteral("Cannot Find Group ") + group + QStringLiteral(" Cost Code: ") +
                      code.trimmed() + QStringLiteral(". Quit Processing?"),
                  QStringLiteral("Invalid Cost Code Detected"));
        return;
    }
    invoiceCode = fieldText(list, invoiceField);
    apCode = fieldText(list, QStringLiteral("APCODE"));
}

// Maps the group letter to index 0-2. Field "1" takes the line's own cost code and names its
// stored field, which is empty unless setCodeFields was called. Field "2" takes the group's
// invoice code and leaves from as it was. Any other field gives an empty value, but the group's AP
// code still applies.
QString ClientCodes::located(const QString& group, const QString& field, const QString (&codes)[3],
                             const QString (&invoiceCodes)[3], const QString (&apCodes)[3],
                             QString& from)
{
    int g = -1;
    if (group == QLatin1String("A"))
        g = 0;
    else if (group == QLatin1String("B"))
        g = 1;
    else if (group == QLatin1String("C"))
        g = 2;
    // A group other than A, B or C yields an empty code and touches neither from nor APCODE.
    if (g < 0)
        return QString();
    QString value;
    if (field == QLatin1String("1")) {
        value = codes[g].trimmed();
        from = m_codeFields[g];
    } else if (field == QLatin1String("2")) {
        value = invoiceCodes[g].trimmed();
    }
    // The APCODE change stays in the profile for the rest of the run. Both located calls may set
    // it, so the NA code's group wins when both AP codes are non-blank.
    if (vqNotBlank(apCodes[g]))
        m_run.profile.APCODE = apCodes[g];
    return value;
}

void ClientCodes::costCodeGroups(const QString& codeA, const QString& codeB, const QString& codeC)
{
    RunState& run = m_run;
    const QString codes[3] = {codeA, codeB, codeC};
    QString invoiceCodes[3], apCodes[3];
    if (vqNotBlank(codeA))
        readGroup(rsCCALIST, codeA, QStringLiteral("A"), QStringLiteral("CUSTCODEA1"),
                  invoiceCodes[0], apCodes[0]);
    // Each later group is read only while no earlier question has stopped the run.
    if (vqNotBlank(codeB) && run.bolContinue)
        readGroup(rsCCBLIST, codeB, QStringLiteral("B"), QStringLiteral("CUSTCODEB1"),
                  invoiceCodes[1], apCodes[1]);
    if (vqNotBlank(codeC) && run.bolContinue)
        readGroup(rsCCCLIST, codeC, QStringLiteral("C"), QStringLiteral("CUSTCODEC1"),
                  invoiceCodes[2], apCodes[2]);
    if (!run.bolContinue)
        return;
    const ProfileValues& p = run.profile;
    // For example, LOC1GROUP "B" with LOC1FIELD "2" makes the cost object the trimmed CUSTCODEB1
    // of code B's CCBLIST row.
    strCOSTOBJECT = located(p.LOC1GROUP, p.LOC1FIELD, codes, invoiceCodes, apCodes, costObjectFrom);
    strNACODE = located(p.LOC2GROUP, p.LOC2FIELD, codes, invoiceCodes, apCodes, naCodeFrom);
}

} // namespace invoicing
