/*
 * Connects a record form's trio boxes, search buttons, Update and Cancel to handlers that drive a
 * RecordFormCycle, and carries the trio's texts between its controls and the trio around each
 * step. Each handler keeps one order: pull the controls' texts into the boxes, let the cycle or
 * the trio act, push the boxes back, then carry out any focus move the last check asked for.
 * m_open gates Update and the searches; it is set only by loaded() and cleared by begin,
 * loadFailed and unloaded. running() gates the focus handlers and turns false after a failed load.
 * m_pushing keeps the change events raised by pushBoxes from being read as typed search keys.
 */
#include "library/RecordFormWiring.h"

#include "library/DatabaseHelpers.h"
#include "library/ErrorReporting.h"
#include "library/KeyHelpers.h"
#include "library/TextHelpers.h"

namespace library {

RecordFormWiring::RecordFormWiring(forms::Form& form, forms::CommandButton* update,
                                   forms::CommandButton* cancel, const TrioControls& trio,
                                   int companyField)
    : m_form(form), m_update(update), m_cancel(cancel), m_trio(trio), m_companyField(companyField)
{
    // All three search buttons share one focus handler that runs only the entry guard, so in a
    // mode that is not editable the focus goes on to Cancel.
    for (forms::CommandButton* b : {trio.pathSearch, trio.coSearch, trio.jobSearch})
        form.onGotFocus(b, [this] { searchButtonEntered(); });
    form.onClick(trio.pathSearch, [this] { runSearch(&JobSiteTrio::searchJobSite); });
    form.onClick(trio.coSearch, [this] { runSearch(&JobSiteTrio::searchCompany); });
    form.onClick(trio.jobSearch, [this] { runSearch(&JobSiteTrio::searchJob); });
    // The box is captured by value so that each change handler tests the text of its own box for a
    // search key.
    form.onChange(trio.pathName, [this, box = trio.pathName] {
        searchKeyTyped(box, &JobSiteTrio::searchJobSite);
    });
    form.onChange(trio.cono,
                  [this, box = trio.cono] { searchKeyTyped(box, &JobSiteTrio::searchCompany); });
    form.onChange(trio.jobNo,
                  [this, box = trio.jobNo] { searchKeyTyped(box, &JobSiteTrio::searchJob); });
    form.onGotFocus(update, [this] { updateEntered(); });
    form.onClick(update, [this] { updateClicked(); });
    // Cancel unloads the form at once, without running any check.
    form.onClick(cancel, [&form] { form.Unload(); });
    form.setCancelButton(cancel);
}

// ---- load, activation, unload -----------------------------------------------------------

RecordFormCycle& RecordFormWiring::begin(const QString& baseCaption, const QString& modeLetter)
{
    // m_open is cleared so that Update and the searches stay off until loaded() confirms this
    // opening's load. The previous cycle is destroyed here, so a reference returned by an earlier
    // begin no longer points at a live cycle.
    m_open = false;
    m_cycle = std::make_unique<RecordFormCycle>(baseCaption, modeLetter);
    return *m_cycle;
}

void RecordFormWiring::showMode(const QList<QWidget*>& fields)
{
    m_form.setCancelButton(m_cancel);
    const ModeRow& mode = m_cycle->modeRow();
    m_form.setWindowTitle(m_cycle->caption());
    m_cancel->setCaption(mode.cancelCaption);
    m_update->setCaption(mode.updateCaption);
    m_update->setVisible(mode.updateVisible);
    QList<QWidget*> order;
    // In Add and Edit the order is fields, Update, Cancel; otherwise it is Cancel, fields, Update.
    if (!mode.cancelLastInTabOrder)
        order << m_cancel;
    order << fields << m_update;
    if (mode.cancelLastInTabOrder)
        order << m_cancel;
    m_form.setTabOrder(order);
}

void RecordFormWiring::loaded()
{
    m_open = true;
}

void RecordFormWiring::loadFailed()
{
    // The caught error is taken before anything else runs inside the catch.
    const CaughtError e = vqCaughtError();
    m_open = false;
    m_cycle->setLoadFailed();
    if (closeRules)
        closeRules();
    vqFormLoadError(m_form, m_cancel, m_form.objectName(), QString::number(e.number),
                    e.description);
}

void RecordFormWiring::activated(QWidget* firstField)
{
    // Only the first activation places the focus; later activations leave it where it is, and so
    // does a failed load.
    if (m_form.activationCount() != 1 || !running())
        return;
    forms::SetFocus(m_cycle->modeRow().firstFocusOnCancel ? static_cast<QWidget*>(m_cancel)
                                                          : firstField);
}

void RecordFormWiring::unloaded(const QString& dataPath, qint16 winTag, qint32 hotTag)
{
    // The report goes out whether or not the load went through, so the list always learns that the
    // window closed.
    RecordFormCycle::reportUnload(dataPath, winTag, hotTag);
    if (closeRules)
        closeRules();
    m_open = false;
}

// ---- the cycle ----------------------------------------------------------------------------

void RecordFormWiring::pullBoxes()
{
    pull();
    TrioBoxes& t = trio().boxes;
    t.pathName = m_trio.pathName->text();
    t.cono = m_trio.cono->text();
    t.jobNo = m_trio.jobNo->text();
    t.coName = m_trio.coName->text();
    t.jobName = m_trio.jobName->text();
}

void RecordFormWiring::pushBoxes()
{
    // Set for the whole push, so that searchKeyTyped ignores the change events raised by push()
    // and by the box writes below.
    m_pushing = true;
    push();
    const TrioBoxes& t = trio().boxes;
    // A box is written only when its text changes: each write is a change event.
    const std::pair<forms::TextBox*, QString> boxes[] = {
        {m_trio.pathName, t.pathName}, {m_trio.cono, t.cono}, {m_trio.jobNo, t.jobNo}};
    for (const auto& [box, text] : boxes)
        if (box->text() != text)
            box->setText(text);
    // The name labels are written every time; no change handler is wired to them here.
    m_trio.coName->setText(t.coName);
    m_trio.jobName->setText(t.jobName);
    m_pushing = false;
}

void RecordFormWiring::applyFocusRequest()
{
    if (const int f = m_cycle->takeFocusRequest())
        forms::SetFocus(fieldControl(f));
}

void RecordFormWiring::fieldEntered(int field, QWidget* control)
{
    if (!running())
        return;
    pullBoxes();
    // The trio hears of the company box's entry before enterField runs the checks.
    if (field == m_companyField)
        trio().companyEntered();
    const bool allowed = m_cycle->enterField(field);
    // The boxes are pushed back even when the guard refused, because a check that ran in
    // enterField may have changed them.
    pushBoxes();
    if (!allowed) {
        forms::SetFocus(m_cancel);
        return;
    }
    // A check that failed puts the focus back into its own field.
    if (m_cycle->pendingFocusRequest() != 0 &&
        fieldControl(m_cycle->pendingFocusRequest()) != control) {
        applyFocusRequest();
        return;
    }
    // A focus request for this same control, or none, is dropped, and the control's text is
    // selected.
    m_cycle->takeFocusRequest();
    vqSelectAll(control);
}

void RecordFormWiring::searchButtonEntered()
{
    if (!running())
        return;
    if (!m_cycle->enterSearchButton())
        forms::SetFocus(m_cancel);
}

void RecordFormWiring::runSearch(void (JobSiteTrio::*search)())
{
    // Searches run only on an open form in an editable mode, so clicks and typed keys do nothing
    // in Delete, in View and after a failed load.
    if (!m_open || !m_cycle->editable())
        return;
    pullBoxes();
    (trio().*search)();
    pushBoxes();
    applyFocusRequest();
}

void RecordFormWiring::searchKeyTyped(forms::TextBox* box, void (JobSiteTrio::*search)())
{
    // Change events raised while pushing are skipped, so a pushed text never starts a search.
    if (m_pushing || !vqIsSearchKey(box->text(), m_open))
        return;
    runSearch(search);
}

void RecordFormWiring::updateEntered()
{
    if (!running())
        return;
    pullBoxes();
    // Entering Update runs the current field's check once more, so a field left with a failed
    // check is checked again before the click.
    m_cycle->validateCurrentField();
    pushBoxes();
    applyFocusRequest();
}

void RecordFormWiring::updateClicked()
{
    if (!m_open)
        return;
    pullBoxes();
    // When the rules' Update reports done, the form unloads. Otherwise the boxes go back to the
    // controls and the focus moves to the field named by the failed check.
    if (update()) {
        m_form.Unload();
        return;
    }
    pushBoxes();
    applyFocusRequest();
}

} // namespace library
