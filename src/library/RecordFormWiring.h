#pragma once
// The window side of the record-form cycle (RecordFormCycle) for the record
// forms that keep a job site / company / job trio (JobSiteTrio): one helper
// that a record form builds at the end of its constructor. It wires the
// trio's boxes and search buttons, Update and Cancel, and drives the cycle
// from the window's events: a field or search button entered, a search key
// typed, Update entered and clicked, the load and its failure, the first
// activation and the unload with its report to the window registry.
//
// It moves the trio's texts between its controls and the trio's boxes; the
// window keeps its other controls, the texts that move between them and its
// rules (pull and push), the control of each field number, and its rules'
// Update:
//
//     m_form = std::make_unique<library::RecordFormWiring>(
//         *this, cmdUpdate, cmdCancel,
//         library::RecordFormWiring::TrioControls{txtPATHNAME, cmdPATHSearch, txtCONO,
//                                                 cmdCOSearch, lblCONAME, txtJOBNO,
//                                                 cmdJOBSearch, lblJOBNAME},
//         fldCONO);
//     m_form->pull = [this] { pull(); };   m_form->push = [this] { push(); };
//     m_form->fieldControl = [this](int f) { return fieldControl(f); };
//     m_form->trio = [this]() -> library::JobSiteTrio& { return m_rules->trio(); };
//     m_form->update = [this] { return m_rules->update(strDATAPATH, bookmark, lngTAG); };
//     m_form->closeRules = [this] { if (m_rules) m_rules->close(); };
//     onGotFocus(txtINVNO, [this] { m_form->fieldEntered(fldINVNO, txtINVNO); });
//
//     Form_Load:   cycle = m_form->begin("Invoice Information", strUpdateMode);
//                  rules over cycle and m_form->services(); try { open;
//                  m_form->showMode(fields); load; m_form->pushBoxes(); m_form->loaded(); }
//                  catch (const std::exception&) { m_form->loadFailed(); }
//     Form_Activate:  m_form->activated(firstField);
//     Form_Unload:    m_form->unloaded(strDATAPATH, intWINTAG, lngTAG);

#include "library/JobSiteTrio.h"
#include "library/JobSiteTrioServices.h"
#include "library/RecordForm.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace library {

class RecordFormWiring
{
public:
    // The trio's boxes, each with its search button, and the names the company
    // and the job show.
    struct TrioControls
    {
        forms::TextBox* pathName;
        forms::CommandButton* pathSearch;
        forms::TextBox* cono;
        forms::CommandButton* coSearch;
        forms::Label* coName;
        forms::TextBox* jobNo;
        forms::CommandButton* jobSearch;
        forms::Label* jobName;
    };

    // `companyField` is the field number of the company box, whose entry the
    // trio hears of before the cycle runs.
    RecordFormWiring(forms::Form& form, forms::CommandButton* update, forms::CommandButton* cancel,
                     const TrioControls& trio, int companyField);

    // ---- what the window gives -----------------------------------------------
    std::function<void()> pull; // the controls' texts into the rules' boxes (not the trio's)
    std::function<void()> push; // the rules' boxes back into the controls (not the trio's)
    std::function<QWidget*(int field)> fieldControl;
    std::function<JobSiteTrio&()> trio;
    std::function<bool()> update;     // the rules' Update: true when it is done
    std::function<void()> closeRules; // the rules close their databases

    // The trio's services: the library's search windows unless a test put its own.
    void setTrioServices(JobSiteTrioServices* services) { m_services = services; }
    JobSiteTrioServices& services() { return m_services ? *m_services : m_libraryServices; }

    // ---- load, activation, unload ----------------------------------------------
    // A new cycle for this opening (the window builds its rules over it).
    RecordFormCycle& begin(const QString& baseCaption, const QString& modeLetter);
    const RecordFormCycle* cycle() const { return m_cycle.get(); }
    // The mode row on the window: caption, Update and Cancel, and the tab order
    // of Cancel, the fields and Update (Cancel last in Add and Edit).
    void showMode(const QList<QWidget*>& fields);
    // The load went through: Update and the searches work from now on.
    void loaded();
    // The load failed, called inside its catch: no check runs any more, the
    // rules close, and the error box leaves only Cancel.
    void loadFailed();
    // The first activation: the focus on Cancel in Delete and View, else on
    // `firstField`.
    void activated(QWidget* firstField);
    // The unload: whatever happened, the list learns that the window closed.
    void unloaded(const QString& dataPath, qint16 winTag, qint32 hotTag);

    // Whether the databases are open (the load went through, no unload yet).
    bool open() const { return m_open; }
    // Whether the cycle lets the fields change (not after a failed load).
    bool editable() const { return m_cycle && m_cycle->editable(); }

    // ---- the cycle --------------------------------------------------------------
    // The boxes pushed into the controls, the trio's too; their change events
    // see no typed key.
    void pushBoxes();
    // A field receives the focus (its control, which may hold no field number).
    void fieldEntered(int field, QWidget* control);
    // A search button receives the focus.
    void searchButtonEntered();
    // A search of the trio (a button's click or a search key typed).
    void runSearch(void (JobSiteTrio::*search)());

private:
    void pullBoxes();
    void searchKeyTyped(forms::TextBox* box, void (JobSiteTrio::*search)());
    void updateEntered();
    void updateClicked();
    void applyFocusRequest();
    bool running() const { return m_cycle && !m_cycle->loadFailed(); }

    forms::Form& m_form;
    forms::CommandButton* m_update;
    forms::CommandButton* m_cancel;
    TrioControls m_trio;
    int m_companyField;
    LibraryTrioServices m_libraryServices;
    JobSiteTrioServices* m_services = nullptr;
    std::unique_ptr<RecordFormCycle> m_cycle;
    bool m_open = false;
    bool m_pushing = false;
};

} // namespace library
