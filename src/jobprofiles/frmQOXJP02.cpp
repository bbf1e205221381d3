/*
 * Builds the job profile form's controls in code, sets the tab order, and wires each field's focus
 * and key events to a RecordFormWiring that runs the add, edit, delete or view cycle. The
 * decisions live in ProfileFormRules, created in Form_Load. The wiring calls back into pull and
 * push to move texts between the controls and the rules' boxes, and into fieldControl to find the
 * control of a field id. m_groupFills records how many times the rules have filled the group
 * names, so push can tell when the group combos must be filled again.
 */
#include "jobprofiles/frmQOXJP02.h"

#include "jobprofiles/JobProfile.h"
#include "jobprofiles/ProfileFormRules.h"
#include "library/KeyHelpers.h"
#include "library/TextHelpers.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Fonts.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"

using jobprofiles::ProfileFormRules;

namespace {

const QString kSearchTip = QStringLiteral("Enter a \"?\" or \"/\" to Display Search Window");

// One laid-out field: the JPLIST field, its caption label's name and text, and the box's
// MaxLength, which also sets the box's width through boxWidth.
struct FieldPlace
{
    const char* field; // the JPLIST field; the box is "txt" + field
    const char* label; // the caption label's name
    const char* caption;
    int maxLength;
};

// The boxes above the tabs after the job site, company and job.
const FieldPlace kTopFields[] = {
    {"RUVVENDORNO", "lblRUVVENDORNO", "RUV Vendor Number:", 10},
    {"CONTRACT", "lblContract", "Contract Number:", 10},
    {"CONTRACTLINENO", "lblContractLineNo", "Contract Line Number:", 2},
    {"COCODE", "lblCOCODE", "Company Code:", 4},
    {"PLANTCODE", "lblPLANTCODE", "Plant Code:", 10},
    {"APCODE", "lblAPCODE", "Approver Code:", 12},
    {"WORKLOC", "lblWORKLOC", "Work Location:", 25},
    {"GLCODE", "lblGLCODE", "GL Code:", 7},
    {"ESNCOL", "lblESNCOL", "ESN Column:", 1},
};

// The partner parts of tabs 0 and 1, "CLIENT" or "VENDOR" before each.
const FieldPlace kPartnerFields[] = {
    {"FUNCTION", "FUNCTION", nullptr, 2},
    {"NAME", "NAME", "Name:", 35},
    {"ADDRESS", "ADDRESS", "Address:", 35},
    {"CITY", "CITY", "City:", 35},
    {"STATE", "STATE", "State/Zip/Country Key:", 3},
    {"ZIP", nullptr, nullptr, 9},
    {"COUNTRYKEY", nullptr, nullptr, 3},
    {"CONTACTNAME", "CONTACTNAME", "Contact Name:", 35},
    {"CONTACTPHONE", "CONTACTPHONE", "Contact Phone Number:", 25},
    {"CONTACTEMAIL", "CONTACTEMAIL", "Contact Email:", 50},
};

// Box width in twips from its MaxLength, never narrower than 450: length 2 gives 390, raised to
// 450; length 10 gives 1350; length 35 gives 4350; length 50 gives 6150.
int boxWidth(int maxLength)
{
    return qMax(450, maxLength * 120 + 150);
}

} // namespace

frmQOXJP02::frmQOXJP02(QWidget* parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmQOXJP02"));
    setMdiChild(true);
    setWindowTitle(QStringLiteral("Job Profile Information"));
    setClientSize(9645, 8310);
    setAutoFillBackground(true);
    forms::setBackColor(this, forms::RGB(192, 192, 192));

    const qint32 lightRed = forms::RGB(255, 192, 192);
    const qint32 lightGrey = forms::RGB(224, 224, 224);
    // Right-justified caption label, 285 twips high, at the given place on the given parent.
    auto caption = [](QWidget* parent, const QString& name, const QString& text, qint32 back,
                      int left, int top, int width) {
        auto* l = new forms::Label(parent, name, text);
        l->setAlignment(forms::vbRightJustify);
        l->setAutoFillBackground(true);
        forms::setBackColor(l, back);
        forms::setFont(l, QStringLiteral("MS Sans Serif"), 9.75, false);
        forms::Move(l, left, top, width, 285);
        return l;
    };
    // Creates box "txt" + field and records it in m_boxes under the bare field name, which is the
    // key pull and push use to match boxes with the rules' texts.
    auto textBox = [this](QWidget* parent, const QString& field, int maxLength, int left, int top) {
        auto* b = new forms::TextBox(parent, QStringLiteral("txt") + field);
        b->setMaxLength(maxLength);
        forms::setFont(b, QStringLiteral("Arial"), 9, false);
        forms::Move(b, left, top, boxWidth(maxLength), 285);
        m_boxes.insert(field, b);
        return b;
    };
    // Places the "=" search button 30 twips right of its box and 20 lower; ClickFocus keeps it out
    // of keyboard tabbing.
    auto searchButton = [this](const QString& name, QWidget* beside) {
        auto* b = new forms::CommandButton(this, name, QStringLiteral("="));
        b->setToolTip(QStringLiteral("Click to Display Search Window"));
        b->setFocusPolicy(Qt::ClickFocus);
        forms::Move(b, forms::Left(beside) + forms::Width(beside) + 30, forms::Top(beside) + 20,
                    240, 255);
        return b;
    };

    // ---- above the tabs ----
    constexpr int captionLeft = 240, captionWidth = 2100, boxLeft = 2400, pitch = 315;
    // Rows step by 315 twips: job site at 180, company at 495, job at 810; the loop below then
    // runs from 1125 down to ESN Column at 3330, above the tabs at 3975.
    int top = 180;
    caption(this, QStringLiteral("lblHPATHNAME"), QStringLiteral("Job Site:"), lightRed,
            captionLeft, top, captionWidth);
    txtPATHNAME = new forms::TextBox(this, QStringLiteral("txtPATHNAME"));
    txtPATHNAME->setMaxLength(16);
    forms::Move(txtPATHNAME, boxLeft, top, 2100, 285);
    top += pitch;
    caption(this, QStringLiteral("lblCONO"), QStringLiteral("Company Number:"), lightRed,
            captionLeft, top, captionWidth);
    txtCONO = new forms::TextBox(this, QStringLiteral("txtCONO"));
    txtCONO->setMaxLength(2);
    forms::Move(txtCONO, boxLeft, top, 450, 285);
    lblCONAME = new forms::Label(this, QStringLiteral("lblCONAME"));
    top += pitch;
    caption(this, QStringLiteral("lblJOBNO"), QStringLiteral("Job Number:"), lightRed, captionLeft,
            top, captionWidth);
    txtJOBNO = new forms::TextBox(this, QStringLiteral("txtJOBNO"));
    txtJOBNO->setMaxLength(8);
    forms::Move(txtJOBNO, boxLeft, top, 1200, 285);
    lblJOBNAME = new forms::Label(this, QStringLiteral("lblJOBNAME"));
    for (forms::TextBox* b : {txtPATHNAME, txtCONO, txtJOBNO}) {
        b->setToolTip(kSearchTip);
        forms::setFont(b, QStringLiteral("Arial"), 9, false);
    }
    cmdPATHSearch = searchButton(QStringLiteral("cmdPATHSearch"), txtPATHNAME);
    cmdCOSearch = searchButton(QStringLiteral("cmdCOSearch"), txtCONO);
    cmdJOBSearch = searchButton(QStringLiteral("cmdJOBSearch"), txtJOBNO);
    for (forms::Label* name : {lblCONAME, lblJOBNAME}) {
        name->setBorderStyle(1);
        name->setAutoFillBackground(true);
        forms::setBackColor(name, forms::vbWhite);
    }
    // The company and job names sit right of their boxes, on the same line.
    forms::Move(lblCONAME, 3300, forms::Top(txtCONO), 4800, 285);
    forms::Move(lblJOBNAME, 4050, forms::Top(txtJOBNO), 4800, 285);
    // m_tabOrder collects every editable control in its designed order; it later drives the tab
    // order, the focus and key handlers, and showMode.
    m_tabOrder = {txtPATHNAME, txtCONO, txtJOBNO};

    for (const FieldPlace& f : kTopFields) {
        const QString field = QString::fromLatin1(f.field);
        // The contract line number shares the contract number's row, so only it keeps the same
        // top.
        top += field == QLatin1String("CONTRACTLINENO") ? 0 : pitch;
        if (field == QLatin1String("CONTRACTLINENO")) {
            // Right of the contract number, on its line.
            caption(this, QString::fromLatin1(f.label), QString::fromLatin1(f.caption), lightGrey,
                    4200, top, 2100);
            m_tabOrder << textBox(this, field, f.maxLength, 6360, top);
            continue;
        }
        caption(this, QString::fromLatin1(f.label), QString::fromLatin1(f.caption), lightRed,
                captionLeft, top, captionWidth);
        m_tabOrder << textBox(this, field, f.maxLength, boxLeft, top);
    }

    // ---- the tabs ----
    SSTab1 = new forms::SSTab(
        this, QStringLiteral("SSTab1"),
        {QStringLiteral("Client Information "), QStringLiteral("Vendor Information "),
         QStringLiteral("Client Code Options "), QStringLiteral("Per Diem/Camp Cost Codes"),
         QStringLiteral("Employee Bonus Codes       ")});
    forms::Move(SSTab1, 210, 3975, 9165, 3585);
    forms::setFont(SSTab1, QStringLiteral("MS Sans Serif"), 8.25, false);
    // Tabs 0 and 1 repeat one layout; each field name is the partner prefix plus the table's
    // field, as in CLIENTNAME or VENDORZIP.
    const char* partners[] = {"CLIENT", "VENDOR"};
    for (int t = 0; t < 2; ++t) {
        QWidget* page = SSTab1->page(t);
        const QString prefix = QString::fromLatin1(partners[t]);
        int y = 120;
        int x = boxLeft;
        for (const FieldPlace& f : kPartnerFields) {
            const QString field = prefix + QString::fromLatin1(f.field);
            int maxLength = f.maxLength;
            // The vendor's email box takes 40 characters where the table gives 50.
            if (field == QLatin1String("VENDORCONTACTEMAIL"))
                maxLength = 40;
            // Only fields with a label start a new captioned row and reset x to the box column;
            // ZIP and COUNTRYKEY have no label and continue the current row.
            if (f.label) {
                // FUNCTION has no caption in the table; its caption depends on the tab.
                const QString text = f.caption ? QString::fromLatin1(f.caption)
                                               : (t == 0 ? QStringLiteral("Client Function:")
                                                         : QStringLiteral("Vendor Function:"));
                caption(page, QStringLiteral("lbl") + prefix + QString::fromLatin1(f.label), text,
                        lightGrey, 120, y, captionWidth);
                x = boxLeft;
            }
            forms::TextBox* b = textBox(page, field, maxLength, x, y);
            m_tabOrder << b;
            // State, zip and country key share one line.
            if (f.field == QLatin1String("STATE") || f.field == QLatin1String("ZIP")) {
                x += forms::Width(b) + 90;
                continue;
            }
            y += 330;
        }
    }

    QWidget* options = SSTab1->page(2);
    ckbUSELOOKUPTABLE = new forms::CheckBox(options, QStringLiteral("ckbUSELOOKUPTABLE"),
                                            QStringLiteral("Use Client Code Look Up Table"));
    forms::Move(ckbUSELOOKUPTABLE, 240, 150, 4200, 285);
    m_tabOrder << ckbUSELOOKUPTABLE;
    // Frame with a group combo and a field combo, returned through the two out-pointers so the
    // members are set; both combos join the tab order in the order they are built.
    auto locationFrame = [&](const QString& name, const QString& title, int y, const QString& n,
                             forms::ComboBox** group, forms::ComboBox** field) {
        auto* frame = new forms::Frame(options, name, title);
        forms::setFont(frame, QStringLiteral("MS Sans Serif"), 8.25, true);
        forms::Move(frame, 240, y, 6600, 1050);
        caption(frame, QStringLiteral("lblLOC%1GROUP").arg(n), QStringLiteral("Cost Code Group:"),
                lightGrey, 120, 300, 1800);
        caption(frame, QStringLiteral("lblLOC%1FIELD").arg(n), QStringLiteral("Cost Code Field:"),
                lightGrey, 120, 650, 1800);
        *group = new forms::ComboBox(frame, QStringLiteral("cboLOC%1GROUP").arg(n), 0);
        *field = new forms::ComboBox(frame, QStringLiteral("cboLOC%1FIELD").arg(n), 0);
        for (forms::ComboBox* c : {*group, *field})
            forms::setFont(c, QStringLiteral("Arial"), 9, false);
        forms::Move(*group, 2040, 300, 3600, 315);
        forms::Move(*field, 2040, 650, 3600, 315);
        m_tabOrder << *group << *field;
        return frame;
    };
    fraLOC1 = locationFrame(QStringLiteral("fraLOC1"), QStringLiteral("Cost Object Location"), 540,
                            QStringLiteral("1"), &cboLOC1GROUP, &cboLOC1FIELD);
    fraLOC2 =
        locationFrame(QStringLiteral("fraLOC2"), QStringLiteral("Network Activity Code Location"),
                      1700, QStringLiteral("2"), &cboLOC2GROUP, &cboLOC2FIELD);
    // The tab order above took group 1, field 1, group 2, field 2.

    auto codesFrame = [&](QWidget* page, const QString& name, const QString& title, int y,
                          const QString& prefix, const QStringList& labels) {
        auto* frame = new forms::Frame(page, name, title);
        forms::setFont(frame, QStringLiteral("MS Sans Serif"), 8.25, true);
        forms::Move(frame, 240, y, 7200, 1400);
        // Each codes frame holds the same three boxes, named prefix + SERVICENO, COCODE and
        // NACODE, with MaxLengths 10, 24 and 4, in rows 330 twips apart.
        const std::pair<const char*, int> codes[] = {
            {"SERVICENO", 10}, {"COCODE", 24}, {"NACODE", 4}};
        const char* captions[] = {"RUV Service Number:", "Cost Object:", "Network Activity Code:"};
        for (int i = 0; i < 3; ++i) {
            caption(frame, labels[i], QString::fromLatin1(captions[i]), forms::RGB(192, 192, 192),
                    120, 300 + i * 330, 2300);
            m_tabOrder << textBox(frame, prefix + QString::fromLatin1(codes[i].first),
                                  codes[i].second, 2520, 300 + i * 330);
        }
    };
    codesFrame(SSTab1->page(3), QStringLiteral("fraPD"), QStringLiteral("Per Diem Invoicing Codes"),
               150, QStringLiteral("PD"), {"lblHPDSERVICENO", "lblHPDCOCODE", "lblHPDNACODE"});
    codesFrame(SSTab1->page(3), QStringLiteral("fraCC"),
               QStringLiteral("Camp Cost Invoicing Codes"), 1650, QStringLiteral("CC"),
               {"lblHCCSERVICENO", "lblHCCCOCODE", "lblHCCNACODE"});
    codesFrame(SSTab1->page(4), QStringLiteral("fraBP"), QStringLiteral("Bonus Invoicing Codes"),
               150, QStringLiteral("BP"), {"Label2", "Label3", "Label1"});

    cmdUpdate =
        new forms::CommandButton(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    forms::Move(cmdUpdate, 7200, 7740, 1000, 405);
    cmdCancel =
        new forms::CommandButton(this, QStringLiteral("cmdCancel"), QStringLiteral("E&xit"));
    forms::Move(cmdCancel, 8340, 7740, 1000, 405);
    for (forms::CommandButton* b : {cmdUpdate, cmdCancel})
        forms::setFont(b, QStringLiteral("MS Sans Serif"), 9.75, false);
    setCancelButton(cmdCancel);
    // The Exit button comes first and Update last, around the fields.
    setTabOrder(QList<QWidget*>{cmdCancel} + m_tabOrder + QList<QWidget*>{cmdUpdate});

    // ---- events ----
    for (QWidget* w : m_tabOrder) {
        // The check box gets no GotFocus handler; every other field reports a field id on entry.
        // The five ids listed are for the job site, company, job, contract and contract line;
        // every other control reports fldOTHER.
        if (w != ckbUSELOOKUPTABLE)
            onGotFocus(w, [this, w] {
                const int field = w == txtPATHNAME             ? jobprofiles::fldPATHNAME
                                  : w == txtCONO               ? jobprofiles::fldCONO
                                  : w == txtJOBNO              ? jobprofiles::fldJOBNO
                                  : w == box("CONTRACT")       ? jobprofiles::fldCONTRACT
                                  : w == box("CONTRACTLINENO") ? jobprofiles::fldCONTRACTLINENO
                                                               : jobprofiles::fldOTHER;
                m_form->fieldEntered(field, w);
            });
        // Every control in the tab order, the check box and combos included, passes its keys
        // through vqKeyPress.
        onKeyPress(w, [](int& keyAscii) { keyAscii = vqKeyPress(keyAscii, false, false); });
    }
    for (const char* f : {"CLIENTFUNCTION", "VENDORFUNCTION"}) {
        forms::TextBox* b = box(QString::fromLatin1(f));
        // The function codes are upper-cased when the box is left.
        onLostFocus(b, [b] { b->setText(vb::UCase(b->text())); });
    }
    onClick(ckbUSELOOKUPTABLE, [this] { ckbUSELOOKUPTABLE_Click(); });
    onClick(SSTab1, [this] { SSTab1_Click(); });

    // The wiring gets the job site, company and job controls with their searches and name labels;
    // fldCONO is passed as the company field's id.
    m_form = std::make_unique<library::RecordFormWiring>(
        *this, cmdUpdate, cmdCancel,
        library::RecordFormWiring::TrioControls{txtPATHNAME, cmdPATHSearch, txtCONO, cmdCOSearch,
                                                lblCONAME, txtJOBNO, cmdJOBSearch, lblJOBNAME},
        jobprofiles::fldCONO);
    m_form->pull = [this] { pull(); };
    m_form->push = [this] { push(); };
    m_form->fieldControl = [this](int field) { return fieldControl(field); };
    m_form->trio = [this]() -> library::JobSiteTrio& { return m_rules->trio(); };
    m_form->update = [this] { return m_rules->update(strDATAPATH, strJPBookmark, lngJPTAG); };
    // m_rules exists only once Form_Load has run, so the wiring may call this before there is
    // anything to close.
    m_form->closeRules = [this] {
        if (m_rules)
            m_rules->close();
    };
}

frmQOXJP02::~frmQOXJP02() = default;

// ---- load and unload -----------------------------------------------------------------

void frmQOXJP02::Form_Load()
{
    // begin takes the title and the mode string and returns the cycle the rules are built on; the
    // rules must exist before open, load and the callbacks set in the constructor use them.
    library::RecordFormCycle& cycle =
        m_form->begin(QStringLiteral("Job Profile Information"), strUpdateMode);
    m_rules = std::make_unique<ProfileFormRules>(cycle, m_form->services());
    try {
        m_rules->open(strDATAPATH);
        m_form->showMode(m_tabOrder);

        // Both field combos get the same fixed item list, cleared first so a repeated load does
        // not append twice.
        for (forms::ComboBox* c : {cboLOC1FIELD, cboLOC2FIELD}) {
            c->Clear();
            for (const QString& item : jobprofiles::locationFieldItems())
                c->AddItem(item);
        }
        // An add fills the group combos from whatever group names the rules hold now; an edit,
        // delete or view first loads the profile at strJPBookmark and fills the groups only if
        // that load filled group names.
        if (cycle.mode() == library::RecordMode::Add) {
            fillGroupCombos();
        } else {
            if (!m_rules->load(strJPBookmark))
                throw vb::RuntimeError(0, QString()); // no job-number size: its look-up has spoken
            if (m_rules->groupFills() > 0)
                fillGroupCombos();
        }
        // Recorded here so push fills the group combos again only when a later job check changes
        // the rules' group fills.
        m_groupFills = m_rules->groupFills();
        m_form->pushBoxes();
        // Runs after pushBoxes, so the combos already hold their items when the stored locations
        // are matched against them.
        selectLocations();
        m_form->loaded();
    } catch (const std::exception&) {
        // Any std::exception from the steps above, the deliberate one after a failed load
        // included, ends in loadFailed.
        m_form->loadFailed();
    }
}

void frmQOXJP02::Form_Activate()
{
    m_form->activated(txtPATHNAME);
}

void frmQOXJP02::Form_Unload(bool& cancel)
{
    (void)cancel;
    // The wiring gets the list's window tag and the profile's tag, and reports what the form did
    // through the window registry.
    m_form->unloaded(strDATAPATH, intWINTAG, lngJPTAG);
}

// ---- texts between the controls and the rules -----------------------------------------

void frmQOXJP02::pull()
{
    jobprofiles::ProfileBoxes& b = m_rules->boxes;
    // Every box's text goes into the rules' texts under its bare field name; the check box becomes
    // 1 or 0, and the combos give their shown text.
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        b.texts.setText(it.key(), it.value()->text());
    b.useLookUpTable = ckbUSELOOKUPTABLE->Value() == forms::vbChecked ? 1 : 0;
    b.loc1Group = cboLOC1GROUP->Text();
    b.loc2Group = cboLOC2GROUP->Text();
    b.loc1Field = cboLOC1FIELD->Text();
    b.loc2Field = cboLOC2FIELD->Text();
}

void frmQOXJP02::push()
{
    const jobprofiles::ProfileBoxes& b = m_rules->boxes;
    // A box is written only when its text differs, so boxes whose text already matches are left as
    // they are.
    auto set = [](forms::TextBox* box, const QString& text) {
        if (box->text() != text)
            box->setText(text);
    };
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        set(it.value(), b.texts.text(it.key()));
    const int check = b.useLookUpTable == 1 ? forms::vbChecked : forms::vbUnchecked;
    if (ckbUSELOOKUPTABLE->Value() != check)
        ckbUSELOOKUPTABLE->setValue(check); // its Click greys or frees the combos
    // A job that passed its check brings its group names: the group combos are
    // filled anew and show what the rules say (the choice kept for the same job,
    // nothing for another).
    if (m_rules->groupFills() != m_groupFills) {
        m_groupFills = m_rules->groupFills();
        fillGroupCombos();
        forms::ComboBox* combos[] = {cboLOC1GROUP, cboLOC2GROUP};
        for (int i = 0; i < 2; ++i) {
            const QString& text = m_rules->groupTexts()[i];
            // Signals are blocked while the choice is set, so the combo's own handlers do not run.
            // An exact, case-sensitive match selects the item; otherwise the text is shown as
            // typed.
            const QSignalBlocker quiet(combos[i]);
            const int index = combos[i]->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (index >= 0)
                combos[i]->setListIndex(index);
            else
                combos[i]->setText(text);
        }
    }
}

void frmQOXJP02::fillGroupCombos()
{
    // Both group combos get the same items, built from the rules' group names. They are left with
    // no selection and no text; choices are set afterwards by push or selectLocations.
    const QStringList items = jobprofiles::locationGroupItems(m_rules->groupNames());
    for (forms::ComboBox* c : {cboLOC1GROUP, cboLOC2GROUP}) {
        const QSignalBlocker quiet(c);
        c->Clear();
        for (const QString& item : items)
            c->AddItem(item);
        c->setCurrentIndex(-1);
        c->setText(QString());
    }
}

// Each combo shows the first item whose first character is its stored value.
void frmQOXJP02::selectLocations()
{
    // The stored values run group 1, group 2, field 1, field 2, matching the combo order below.
    const std::array<QString, 4>& stored = m_rules->storedLocations();
    forms::ComboBox* combos[] = {cboLOC1GROUP, cboLOC2GROUP, cboLOC1FIELD, cboLOC2FIELD};
    for (int i = 0; i < 4; ++i) {
        forms::ComboBox* c = combos[i];
        QStringList items;
        for (int k = 0; k < c->ListCount(); ++k)
            items << c->List(k);
        const int index = jobprofiles::locationItemIndex(items, stored[i]);
        const QSignalBlocker quiet(c);
        c->setListIndex(index);
        // With no matching item the combo is left showing nothing.
        if (index < 0)
            c->setText(QString());
    }
}

// Maps the rules' field ids to their controls so the wiring can focus a field; fldOTHER and any
// other id give nullptr.
QWidget* frmQOXJP02::fieldControl(int field) const
{
    switch (field) {
    case jobprofiles::fldPATHNAME:
        return txtPATHNAME;
    case jobprofiles::fldCONO:
        return txtCONO;
    case jobprofiles::fldJOBNO:
        return txtJOBNO;
    case jobprofiles::fldCONTRACT:
        return box(QStringLiteral("CONTRACT"));
    case jobprofiles::fldCONTRACTLINENO:
        return box(QStringLiteral("CONTRACTLINENO"));
    default:
        return nullptr;
    }
}

// ---- the options ---------------------------------------------------------------------

// Ticked, the look-up table gives the codes and the location combos rest;
// their contents stay and are saved either way.
void frmQOXJP02::ckbUSELOOKUPTABLE_Click()
{
    const bool free = ckbUSELOOKUPTABLE->Value() == forms::vbUnchecked;
    for (forms::ComboBox* c : {cboLOC1GROUP, cboLOC1FIELD, cboLOC2GROUP, cboLOC2FIELD})
        c->setEnabled(free);
    // Focus moves to the first combo only when the combos have just been freed and the form is
    // open.
    if (free && m_form->open())
        forms::SetFocus(cboLOC1GROUP);
}

void frmQOXJP02::SSTab1_Click()
{
    // Tab clicks move focus only while the form can be edited and is open.
    if (!m_form->editable() || !m_form->open())
        return;
    // The first control of each tab; tab 2 is taken by the check box below, so its null entry is
    // never used.
    const char* first[] = {"CLIENTFUNCTION", "VENDORFUNCTION", nullptr, "PDSERVICENO",
                           "BPSERVICENO"};
    const int tab = SSTab1->Tab();
    if (tab == 2)
        forms::SetFocus(ckbUSELOOKUPTABLE);
    else if (tab >= 0 && tab < 5)
        forms::SetFocus(box(QString::fromLatin1(first[tab])));
}
