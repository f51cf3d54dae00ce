/*
 * Provides two rule editors on a common list dialog: the base class turns button clicks into
 * insertRule, editRule and deleteRule, and each subclass applies them to its own data.
 * frmInsertRules works on a private XML copy that the owner fetches back, while frmFormulaResets
 * changes the shared collection in place, before Save is pressed. The owner has to set
 * colDataRanges and BookViewObject before each showing, because both are dropped when the dialog
 * finishes. Insertions and deletions rebuild the list from the data, so the data stays the source
 * of what is shown.
 */
#include "WXN8_Workbook/dialogs/frmInsertRules.h"

#include "common/IgnoringErrors.h"

#include "WXN8_Workbook/dialogs/PropertyList.h"
#include "WXN8_Workbook/dialogs/frmBuilderRange.h"
#include "WXN8_Workbook/dialogs/frmGoToRange.h"
#include "WXN8_Workbook/editor/EditorHooks.h"

#include "platform/com/Variant.h"
#include "platform/xml/XmlNodeList.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <stdexcept>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_Workbook {

using common::ignoringErrors;

namespace {

/** The go-to list as a range picker: its caption, list label and entries. */
QString pickRange(QWidget* owner,
                  platform::sheet::View* book,
                  const QString& mode,
                  const QString& label,
                  const QStringList& entries,
                  const QString& proposed = QString())
{
    QString chosen;
    frmGoToRange dialog(owner);
    // Init comes first because it sets its own caption, label and entries, which the following
    // lines replace. The mode still matters: "formularesetsource" blocks typing, an empty mode
    // allows it.
    dialog.Init(book, mode);
    dialog.setWindowTitle(u"Select Range"_s);
    dialog.listLabel()->setText(label);
    dialog.list()->clear();
    dialog.list()->addItems(entries);
    if (!proposed.isEmpty())
        dialog.setGoToReference(proposed);
    QObject::connect(&dialog, &frmGoToRange::ButtonClicked, &dialog, [&](const QString& tag, bool&) {
        // Any other way out leaves chosen empty, which the callers take as "no choice".
        if (tag.toLower() == u"ok"_s)
            chosen = dialog.GoToReference();
    });
    // The handler refers to locals of this function, so the dialog has to run to its end inside
    // this call.
    EditorHooks::exec(dialog);
    return chosen;
}

QStringList textsOfCollection(const StringCollectionPtr& collection)
{
    QStringList out;
    // A collection that was not set counts as empty.
    if (collection)
        for (const QString& text : *collection)
            out << text;
    return out;
}

} // namespace

RuleListDialog::RuleListDialog(const QString& name, const QString& caption, const QString& what, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(name);
    setWindowTitle(caption);
    setFixedSize(360, 300);
    // Created without a parent; the widgets become children of the dialog once their layouts are
    // added to the one installed on it.
    m_insert = new QPushButton(u"&Insert New "_s + what + u"..."_s);
    m_insert->setObjectName(u"cmdInsert"_s);
    m_insert->setAutoDefault(false);
    m_delete = new QPushButton(u"&Delete "_s + what);
    m_delete->setObjectName(u"cmdDelete"_s);
    m_delete->setAutoDefault(false);
    m_list = new PropertyList;
    m_save = new QPushButton(u"&Save"_s);
    m_save->setObjectName(u"cmdSave"_s);
    m_save->setAutoDefault(false);
    m_cancel = new QPushButton(u"&Cancel"_s);
    m_cancel->setObjectName(u"cmdCancel"_s);
    // With auto-default off on the other buttons, Enter leads to Cancel and not to Save.
    m_cancel->setDefault(true);
    auto* top = new QHBoxLayout;
    top->addWidget(m_insert);
    top->addWidget(m_delete);
    top->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_save);
    bottom->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addLayout(bottom);

    // The subclass's override is looked up at click time, when the object is fully built; the
    // constructor itself could not call it.
    connect(m_insert, &QPushButton::clicked, this, [this] { ignoringErrors([&] { insertRule(); }); });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        const QString key = m_list->currentKey();
        if (!key.isEmpty())
            ignoringErrors([&] { deleteRule(key); });
    });
    connect(m_list, &PropertyList::buttonClicked, this, [this](const QString& key) {
        ignoringErrors([&] { editRule(key); });
    });
    connect(m_save, &QPushButton::clicked, this, [this] {
        bool cancel = false;
        // Must precede accept(), whose finished signal clears the ranges and the view that a
        // handler may still want.
        emit ButtonClicked(u"save"_s, cancel);
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // finished follows accept as well as reject, so one handler covers Save, Cancel and closing
    // the window.
    connect(this, &QDialog::finished, this, [this] {
        colDataRanges.reset();
        BookViewObject = nullptr;
    });
}

void RuleListDialog::startList()
{
    m_list->removeAll();
    m_list->addGroup(m_header);
}

// The key serves as label and tooltip too. The first entry of a key wins: of two rules with the
// same id, the second is not listed.
void RuleListDialog::addRule(const QString& key, const QString& value)
{
    // The header holds its own caption as key: a rule of that name gets no entry.
    if (key == m_header || m_list->contains(key))
        return;
    m_list->addEntry(key, PropertyList::Kind::Button);
    m_list->setLabel(key, key);
    m_list->setValue(key, value);
    m_list->setEntryToolTip(key, key);
}

void RuleListDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const QStringList keys = m_list->keys();
    if (!keys.isEmpty()) {
        // Delete works on the current key, so one is chosen as soon as the dialog shows.
        m_list->setCurrentKey(keys.first());
        m_list->setFocus();
    }
}

frmInsertRules::frmInsertRules(QWidget* parent)
    : RuleListDialog(u"frmInsertRules"_s, u"'Duplicate Insert' Rules"_s, u"Rule"_s, parent)
{
    // The base constructor does not know the header, so each subclass sets it before calling
    // startList, which adds it to the list.
    m_header = u"Rules"_s;
    startList();
}

void frmInsertRules::setInsertRules(const XmlNode& rules)
{
    // The clone is complete before m_rules is replaced, so insertRule and deleteRule may pass
    // m_rules itself. Nodes obtained earlier belong to the previous copy; look them up again with
    // ruleOf.
    m_rules = rules.isNull() ? XmlNode() : rules.cloneNode(true);
    startList();
    if (m_rules.isNull())
        return;
    for (const XmlNode& rule : m_rules.childNodes()) {
        // Other children, such as whitespace text between elements, are passed over.
        if (rule.nodeName() == u"duplicateInsertRule"_s)
            ignoringErrors([&] { addRule(rule.attribute(u"id"_s), rule.text()); });
    }
}

// Returns the first rule whose id matches exactly, including case, or a null node if there is
// none.
XmlNode frmInsertRules::ruleOf(const QString& id) const
{
    for (const XmlNode& rule : m_rules.childNodes()) {
        if (rule.nodeName() == u"duplicateInsertRule"_s && rule.attribute(u"id"_s) == id)
            return rule;
    }
    return {};
}

void frmInsertRules::insertRule()
{
    if (m_rules.isNull())
        return;
    // Ranges that already have a rule are not offered: with "A" and "B" available and a rule for
    // "A", the list shows just "B".
    QStringList free;
    for (const QString& range : textsOfCollection(colDataRanges)) {
        if (ruleOf(range).isNull())
            free << range;
    }
    const QString chosen =
        pickRange(this, BookViewObject, QString(), u"Select range for duplicate insert rule"_s, free);
    if (chosen.isEmpty())
        return;
    const QString text = u"<duplicateInsertRule id=\""_s + chosen + u"\"></duplicateInsertRule>"_s;
    const XmlNode rule = WorkbookHelper::GetXMLElement(text, QString());
    if (rule.isNull())
        return;
    m_rules.appendChild(rule);
    // Copies the tree once more and lists it again, which makes the new rule visible.
    setInsertRules(m_rules);
}

void frmInsertRules::editRule(const QString& key)
{
    frmBuilderRange dialog(this);
    dialog.setWindowTitle(u"Duplicate inserts for range '"_s + key + u"'"_s);
    dialog.Init(BookViewObject, QString(), list()->value(key), RangeEntryEdit);
    // Replaces whatever Init listed with the data ranges, leaving out the rule's own range so that
    // it is not offered as its own duplicate.
    dialog.list()->clear();
    for (const QString& range : textsOfCollection(colDataRanges)) {
        if (range != key)
            dialog.list()->addItem(range);
    }
    connect(&dialog, &frmBuilderRange::ButtonClicked, &dialog, [&](const QString& tag, bool&) {
        if (tag != u"save"_s)
            return;
        // The new value goes to both the list entry and the XML node, so no rebuild is needed
        // here. Other tags leave the rule as it was.
        const QString value = com::CStr(dialog.Value());
        const QString current = list()->currentKey();
        list()->setValue(current, value);
        if (XmlNode rule = ruleOf(current); !rule.isNull())
            rule.setText(value);
    });
    EditorHooks::exec(dialog);
}

void frmInsertRules::deleteRule(const QString& key)
{
    XmlNode rule = ruleOf(key);
    if (rule.isNull())
        return;
    m_rules.removeChild(rule);
    setInsertRules(m_rules);
}

frmFormulaResets::frmFormulaResets(QWidget* parent)
    : RuleListDialog(u"frmFormulaResets"_s, u"Formula Resets"_s, u"Reset"_s, parent)
{
    m_header = u"Formula Resets"_s;
    startList();
}

void frmFormulaResets::setFormulaResets(FormulaResetCollectionPtr resets)
{
    // The collection is shared, not copied: whoever holds the same pointer sees each change at
    // once.
    m_resets = std::move(resets);
    fill();
}

void frmFormulaResets::fill()
{
    startList();
    if (!m_resets)
        return;
    for (const auto& item : *m_resets) {
        // The header's key is "FormulaResets": a reset of that target gets no entry.
        if (item && item->TargetRange != u"FormulaResets"_s)
            ignoringErrors([&] { addRule(item->TargetRange, item->FormulaResetRange); });
    }
}

void frmFormulaResets::insertRule()
{
    if (!m_resets)
        return;
    QStringList targets;
    for (const QString& range : textsOfCollection(colDataRanges)) {
        // The case-sensitive prefix splits the ranges into two groups: "Total" is offered here as
        // a target, "fr_Total" in editRule as a source.
        if (!range.startsWith(u"fr_"_s))
            targets << range;
    }
    const QString chosen =
        pickRange(this, BookViewObject, u"formularesetsource"_s, u"Select a TARGET range for formula reset"_s, targets);
    // Targets that already have a reset are still listed, so a repeated choice is stopped here and
    // the existing item is kept.
    if (chosen.isEmpty() || m_resets->contains(chosen))
        return;
    auto item = std::make_shared<FormulaResetItem>();
    item->TargetRange = chosen;
    // Stored under the target range, which is also the list key, so editRule and deleteRule can
    // find it. The source range is chosen later through editRule.
    m_resets->add(item, chosen);
    fill();
}

void frmFormulaResets::editRule(const QString& key)
{
    if (!m_resets || !m_resets->contains(key))
        return;
    const auto item = m_resets->item(key);
    QStringList sources;
    for (const QString& range : textsOfCollection(colDataRanges)) {
        if (range.startsWith(u"fr_"_s))
            sources << range;
    }
    const QString chosen = pickRange(this,
                                     BookViewObject,
                                     u"formularesetsource"_s,
                                     u"Select a SOURCE ('fr_') range for formula reset"_s,
                                     sources,
                                     item->FormulaResetRange);
    // The present source is proposed in the box, so OK without a new click keeps it, and so does
    // Cancel.
    if (!chosen.isEmpty())
        item->FormulaResetRange = chosen;
    fill();
}

void frmFormulaResets::deleteRule(const QString& key)
{
    if (!m_resets || !m_resets->contains(key))
        return;
    m_resets->remove(key);
    fill();
}

} // namespace WXN8_Workbook
