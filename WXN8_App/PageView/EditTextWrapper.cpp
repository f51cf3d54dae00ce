/*
 * Ties a rich-text editor to the topics, cover page and legal page of a plan. Init binds plan,
 * store, outline and editor; from then on the editor's signals drive the work: a chosen title
 * brings the stored item into the editor through setItem, and Save carries text and pictures back.
 * Since setItem saves first, the editor's dirty flag decides whether typed words reach the current
 * item, and code that rewrites stored texts clears it before showing an item again. A refreshed
 * outline marks the editor stale until titles and item are read again.
 */
#include "WXN8_App/PageView/EditTextWrapper.h"

#include "WXN8_App/PageView/HostSupport.h"
#include "WXN8_App/PageView/frmPropsItem.h"
#include "common/IgnoringErrors.h"

#include "WXN8_EditText/EditText.h"
#include "WXN8_EditText/ParagraphTag.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolBlobs.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "common/SpecialFolder.h"
#include "common/XmlElementOf.h"
#include "common/widgets/PlainMessageBox.h"
#include "platform/com/Clock.h"
#include "platform/com/Date.h"
#include "platform/com/Variant.h"
#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/EditElement.h"
#include "platform/htmledit/EditSurface.h"
#include "platform/htmledit/WebEditSurface.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"

#include <QtGui/QFont>
#include <QtWidgets/QMessageBox>

#include <cmath>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_App::PageView {

using common::ignoringErrors;

namespace {

const QString kProgressText = u"applying default font"_s;

// Decides which outline nodes the title list, the search, the spelling check and the bulk
// formatting reach; a node type left out here is skipped by them all.
bool isTextNode(qint32 type)
{
    return type == WXN8_PlanData::nodeTopic || type == WXN8_PlanData::nodeCoverPage ||
           type == WXN8_PlanData::nodeLegalPage;
}

// A null element and a missing child both give an empty string, so the result cannot tell a
// missing child from an empty one; storedText tests for the child itself because of that.
QString childText(const XmlNode& element, const QString& name)
{
    const XmlNode child = element.isNull() ? XmlNode() : element.selectSingleNode(name);
    return child.isNull() ? QString() : child.text();
}

// Returns the child with its own element around it, because the pictures are handed on whole to
// CreateTextEmbeddedXML and to Deserialize.
QString childXml(const XmlNode& element, const QString& name)
{
    const XmlNode child = element.isNull() ? XmlNode() : element.selectSingleNode(name);
    return child.isNull() ? QString() : child.xml();
}

/** The HTML a text item shows in the editor: its stored element, or what an item read from a word-processor document
 *  gives of its body. */
QString storedText(QObject* item)
{
    // Presence counts here, not content: an element whose text child is empty shows as an empty
    // text, and only an element without that child falls back to the item's own property.
    const auto hasChild = [](const XmlNode& node, const QString& name) {
        return !node.isNull() && !node.selectSingleNode(name).isNull();
    };
    if (auto* topic = qobject_cast<WXN8_PlanData::TopicItem*>(item)) {
        const XmlNode element = topic->XMLObject();
        return hasChild(element, u"text"_s) ? childText(element, u"text"_s) : topic->Text();
    }
    if (auto* page = qobject_cast<WXN8_PlanData::PlanStringItem*>(item)) {
        const XmlNode element = page->XMLObject();
        return hasChild(element, u"value"_s) ? childText(element, u"value"_s) : page->Value();
    }
    return QString();
}

/** The stored HTML of a text item: a topic's Text, a page's Value. */
QString itemHtml(QObject* item)
{
    if (auto* topic = qobject_cast<WXN8_PlanData::TopicItem*>(item))
        return topic->Text();
    if (auto* page = qobject_cast<WXN8_PlanData::PlanStringItem*>(item))
        return page->Value();
    return QString();
}

// Null or an object of another type is left alone, since qobject_cast gives null for both.
void setItemHtml(QObject* item, const QString& html)
{
    if (auto* topic = qobject_cast<WXN8_PlanData::TopicItem*>(item))
        topic->setText(html);
    else if (auto* page = qobject_cast<WXN8_PlanData::PlanStringItem*>(item))
        page->setValue(html);
}

// Null gives an empty id, so callers can pass m_item.get() even when no item is shown.
QString itemId(QObject* item)
{
    if (auto* topic = qobject_cast<WXN8_PlanData::TopicItem*>(item))
        return topic->ID();
    if (auto* page = qobject_cast<WXN8_PlanData::PlanStringItem*>(item))
        return page->ID();
    return QString();
}

QString itemTitle(QObject* item)
{
    if (auto* topic = qobject_cast<WXN8_PlanData::TopicItem*>(item))
        return topic->Title();
    if (auto* page = qobject_cast<WXN8_PlanData::PlanStringItem*>(item))
        return page->Title();
    return QString();
}

// Takes true and false in any letter case, then numbers, where everything but zero is true; other
// text, the empty one included, gives the fallback. With a fallback of false, "TRUE" and "-1" give
// true, while "0" and "bold" give false.
bool toBool(const QString& text, bool fallback)
{
    if (text.compare(u"true"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"false"_s, Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok ? number != 0 : fallback;
}

} // namespace

EditTextWrapper::EditTextWrapper(QObject* parent) : QObject(parent)
{
    setObjectName(u"EditTextWrap"_s);
    // Every answer other than Yes counts as a refusal.
    m_question = [](const QString& title, const QString& text) {
        return common::PlainMessageBox::question(nullptr, title, text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    m_information = [](const QString& title, const QString& text) {
        common::PlainMessageBox::information(nullptr, title, text);
    };
}

EditTextWrapper::~EditTextWrapper()
{
    // Cut here because the members are destroyed before QObject's own destructor drops the
    // remaining connections; a late signal would otherwise reach a half-destroyed object.
    disconnect(m_planConnection);
    disconnect(m_outlineConnection);
}

WXN8_EditText::EditText* EditTextWrapper::EditTextControl() const
{
    return m_editor.data();
}

QObject* EditTextWrapper::editTextControlObject() const
{
    return m_editor.data();
}

void EditTextWrapper::setEditTextControl(WXN8_EditText::EditText* editor)
{
    // The former editor's signals are cut before the new one is wired, so that setting the same
    // editor twice does not run each slot twice.
    for (const auto& connection : std::as_const(m_editorConnections))
        disconnect(connection);
    m_editorConnections.clear();
    m_editor = editor;
    if (!editor)
        return;
    using WXN8_EditText::EditText;
    m_editorConnections << connect(editor, &EditText::ButtonClicked, this, &EditTextWrapper::editorButtonClicked);
    m_editorConnections << connect(editor, &EditText::ItemChanged, this, &EditTextWrapper::editorItemChanged);
    m_editorConnections << connect(
        editor, &EditText::SelectedItemChange, this, &EditTextWrapper::editorSelectedItemChange);
    m_editorConnections << connect(editor, &EditText::GetData, this, &EditTextWrapper::editorGetData);
    m_editorConnections << connect(editor, &EditText::SaveData, this, &EditTextWrapper::editorSaveData);
    m_editorConnections << connect(editor, &EditText::SpellCheckFinished, this, &EditTextWrapper::SpellCheckFinished);
    m_editorConnections << connect(editor, &EditText::FindReplaceInit, this, &EditTextWrapper::editorFindReplaceInit);
    m_editorConnections << connect(
        editor, &EditText::FindReplaceMoveNext, this, &EditTextWrapper::editorFindReplaceMoveNext);
}

// The order counts: the spelling, paragraph and font steps read settings from the store, and
// Refresh needs both the outline and the editor. A null plan leaves store and outline null, which
// the later steps test for. Each step has its own ignoringErrors, so that a failure in one does
// not keep the others from running.
void EditTextWrapper::Init(WXN8_PlanData::PlanData* oPlanData, WXN8_EditText::EditText* EditTextCtl)
{
    ignoringErrors([&] { bindPlan(oPlanData); });
    ignoringErrors([&] { m_store = oPlanData ? oPlanData->Data() : nullptr; });
    ignoringErrors([&] { bindOutline(oPlanData ? oPlanData->Outline() : nullptr); });
    ignoringErrors([&] { setEditTextControl(EditTextCtl); });
    ignoringErrors([&] { setSpellingFiles(oPlanData); });
    ignoringErrors([&] { InitParagraphFormat(); });
    ignoringErrors([&] { InitDefaultFont(); });
    ignoringErrors([&] { Refresh(); });
}

void EditTextWrapper::setSpellingFiles(WXN8_PlanData::PlanData* plan)
{
    if (!m_editor)
        return;
    // The dictionary chosen for the plan, else the user's language's; the user's own words in the user's data folder.
    host::setPlanDictionary(*m_editor, plan ? plan->Data().get() : nullptr, m_localeId);
    m_editor->setCustomDictFile(common::SpecialFolder::FolderPath(common::SpecialFolder::AppData) +
                                u"/Quendral Software/8.0/custom.dic"_s);
}

void EditTextWrapper::InitSpellingFiles()
{
    ignoringErrors([&] { setSpellingFiles(m_plan); });
}

void EditTextWrapper::bindPlan(WXN8_PlanData::PlanData* plan)
{
    // Disconnecting a connection that was never made does nothing, so the first binding needs no
    // test.
    disconnect(m_planConnection);
    m_plan = plan;
    if (!plan)
        return;
    m_planConnection = connect(plan,
                               &WXN8_PlanData::PlanData::forceEvent,
                               this,
                               [this](const QString& actionId, std::shared_ptr<QObject>& args) {
                                   if (actionId != u"CurrOutlineChange"_s)
                                       return;
                                   // Arguments that are not a PlanOutline cast to null;
                                   // bindOutline takes that as having no outline, and Refresh then
                                   // returns at once.
                                   bindOutline(std::dynamic_pointer_cast<WXN8_PlanData::PlanOutline>(args));
                                   Refresh();
                               });
}

// One outline is listened to at a time. If the old connection stayed, a refresh of an outline no
// longer in use would still mark the editor stale. The shared pointer keeps the bound outline
// alive.
void EditTextWrapper::bindOutline(const std::shared_ptr<WXN8_PlanData::PlanOutline>& outline)
{
    disconnect(m_outlineConnection);
    m_outline = outline;
    if (outline)
        m_outlineConnection =
            connect(outline.get(), &WXN8_PlanData::PlanOutline::afterRefresh, this, &EditTextWrapper::outlineRefreshed);
}

// Shows an item, or empties the text for null. Save must run while m_item is still the old item:
// with the two lines swapped, the text on screen would be written into the new one.
void EditTextWrapper::setItem(const std::shared_ptr<QObject>& value)
{
    ignoringErrors([&] { Save(); });
    m_item = value;
    if (!m_editor)
        return;
    if (!value) {
        ignoringErrors([&] { m_editor->setText(QString()); });
    } else {
        const QString text = storedText(value.get());
        QString title;
        XmlNode element;
        if (auto* topic = qobject_cast<WXN8_PlanData::TopicItem*>(value.get())) {
            element = topic->XMLObject();
            title = topic->Title();
        } else if (auto* page = qobject_cast<WXN8_PlanData::PlanStringItem*>(value.get())) {
            element = page->XMLObject();
            title = page->Title();
        }
        const QString blobs = childXml(element, u"blobs"_s);
        // Text and pictures travel in one XML string; Save takes the same form apart again.
        ignoringErrors([&] { m_editor->setTextEmbedded(CreateTextEmbeddedXML(text, blobs)); });
        ignoringErrors([&] { m_editor->setTitle(title); });
        ignoringErrors([&] { m_editor->Execute(u"id"_s, {itemId(value.get())}); });
    }
    // Loading is no edit. If the flag stayed set, the next Save would write the text back and give
    // an untouched item a new modification date.
    m_editor->setIsDirty(false);
}

// Returns at once unless the editor is dirty, so callers can run it freely before they switch or
// read items again. The item object is filled first, then BeforeSaveItem lets a listener cancel; a
// cancel skips the store and leaves the editor dirty, so a later Save tries again.
void EditTextWrapper::Save()
{
    if (!m_editor || !m_editor->IsDirty())
        return;
    const XmlNode embedded = common::GetXMLElement(m_editor->TextEmbedded(), QString());
    if (embedded.isNull()) {
        // Nothing readable came back from the editor: the item keeps its stored text and pictures.
        return;
    }
    const QString text = childText(embedded, u"text"_s);
    const QString blobs = childXml(embedded, u"blobs"_s);
    bool cancel = false;
    std::shared_ptr<QObject> reference = m_item;
    if (m_item) {
        ignoringErrors([&] { setItemHtml(m_item.get(), text); });
        ignoringErrors([&] {
            std::shared_ptr<WXN8_PlanData::IcolBlobs> pictures;
            if (auto* topic = qobject_cast<WXN8_PlanData::TopicItem*>(m_item.get()))
                pictures = topic->Blobs();
            else if (auto* page = qobject_cast<WXN8_PlanData::PlanStringItem*>(m_item.get()))
                pictures = page->Blobs();
            if (!pictures)
                return;
            // The old pictures go first, so that those deleted in the editor do not stay behind.
            // With no blobs element from the editor the item ends up without pictures.
            ignoringErrors([&] { pictures->RemoveAllData(); });
            if (!blobs.isEmpty())
                ignoringErrors([&] { pictures->Deserialize(blobs); });
        });
        const com::Date now = com::Date::fromDateTime(com::Clock::now());
        if (auto* topic = qobject_cast<WXN8_PlanData::TopicItem*>(m_item.get()))
            topic->setLastModified(now);
        else if (auto* page = qobject_cast<WXN8_PlanData::PlanStringItem*>(m_item.get()))
            page->setLastModified(now);
    }
    emit BeforeSaveItem(reference, cancel);
    if (cancel)
        return;
    if (m_item && m_store)
        ignoringErrors([&] { m_store->Save(m_item); });
    m_editor->setIsDirty(false);
}

// An empty part is left out, so two empty arguments give just the outer element. The CDATA section
// lets the angle brackets and ampersands of the HTML through unescaped, while sBlobsXML is
// inserted as it stands and must itself be well-formed XML.
QString EditTextWrapper::CreateTextEmbeddedXML(const QString& sTextXML, const QString& sBlobsXML)
{
    QString result = u"<textEmbedded>"_s;
    if (!sTextXML.isEmpty())
        result += u"\r\n\t<text><![CDATA["_s + sTextXML + u"]]></text>"_s;
    if (!sBlobsXML.isEmpty())
        result += u"\r\n\t"_s + sBlobsXML;
    return result + u"\r\n</textEmbedded>"_s;
}

QString EditTextWrapper::StripImgSRCTempPath(const QString& sHTML, const QString& TempPath)
{
    QString path = TempPath;
    path.replace(u'\\', u'/');
    // With an empty path the first replacement would strip the file scheme from every source in
    // the text.
    if (path.isEmpty())
        return sHTML;
    QString result = sHTML;
    result.replace(u"file:///"_s + path, QString());
    result.replace(path, QString());
    return result;
}

// The list is a copy, so callers can store and show items while looping without depending on the
// outline staying as it was. nodeCount receives the size of the whole outline: with ten nodes,
// four of them texts, the list has four entries and nodeCount is 10.
QList<QPair<QString, qint32>> EditTextWrapper::textNodes(qint32* nodeCount) const
{
    QList<QPair<QString, qint32>> nodes;
    if (nodeCount)
        *nodeCount = 0;
    if (!m_outline || !m_outline->Nodes())
        return nodes;
    const auto items = m_outline->Nodes()->items();
    if (nodeCount)
        *nodeCount = qint32(items.size());
    for (const auto& node : items)
        if (node && isTextNode(node->NodeType()))
            nodes.append({node->ID(), node->NodeType()});
    return nodes;
}

// Rebuilds the editor's title list from the outline nodes. Without an outline, or with an empty
// one, the editor keeps the titles it has.
void EditTextWrapper::Refresh()
{
    if (!m_outline || !m_outline->Nodes() || m_outline->Nodes()->Count() == 0)
        return;
    QList<QPair<QString, QString>> titles;
    for (const auto& node : m_outline->Nodes()->items())
        if (node && isTextNode(node->NodeType()))
            titles.append({node->ID(), node->Title()});
    if (!m_editor)
        return;
    m_editor->LoadTitles(titles);
    m_titles = titles;
}

// Does nothing unless forced or marked stale by outlineRefreshed. The mark is cleared only after
// the editor test, so a refresh that finds no editor stays pending.
void EditTextWrapper::RefreshEditTextCtl(bool Force)
{
    if (!m_editor || !(Force || m_stale))
        return;
    m_stale = false;
    ignoringErrors([&] { Refresh(); });
    if (!m_item || !m_outline || !m_outline->Nodes())
        return;
    // The item is looked up by id among the nodes, as the plan may now hold another object for the
    // same id. If no node gives one, the editor keeps the item it shows.
    std::shared_ptr<QObject> fetched;
    ignoringErrors([&] {
        const QString id = itemId(m_item.get());
        for (const auto& node : m_outline->Nodes()->items()) {
            if (node && node->ID() == id) {
                fetched = node->GetDataItem();
                break;
            }
        }
    });
    if (!fetched)
        return;
    if (m_editor->IsDirty()) {
        // Words typed and not yet stored (an insert or a move from a menu refreshed the outline) go into the item as
        // the plan now holds it, and stay on screen.
        m_item = fetched;
        ignoringErrors([&] { Save(); });
        ignoringErrors([&] { m_editor->setTitle(itemTitle(fetched.get())); });
        return;
    }
    // The outline changed under the editor: the item is read again from the plan.
    m_item.reset();
    setItem(fetched);
}

// A listener that cancels AutoRefresh only puts the work off: m_stale stays set, and a later
// RefreshEditTextCtl(false) carries it out.
void EditTextWrapper::outlineRefreshed()
{
    m_stale = true;
    bool cancel = false;
    emit AutoRefresh(cancel);
    if (!cancel)
        RefreshEditTextCtl(false);
}

// Turns a lookup that throws into a null result, so callers have a single kind of failure to test
// for.
std::shared_ptr<QObject> EditTextWrapper::storeItem(const QString& id) const
{
    if (!m_store || id.isEmpty())
        return nullptr;
    try {
        return m_store->Item(id, WXN8_PlanData::nodePlansetting);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Reads the shown item again by its id, so that changes the bulk commands made to the stored item
// are seen. If the store gives nothing, m_item itself comes back, which keeps setItem from
// emptying the editor; null means that no item is shown.
std::shared_ptr<QObject> EditTextWrapper::freshItem() const
{
    if (!m_item)
        return nullptr;
    auto fetched = storeItem(itemId(m_item.get()));
    return fetched ? fetched : m_item;
}

// Edits the title, page break and notes of a topic, or only the title of a page, in a modal
// dialog. Pending text is saved first because a changed title loads the shown item again further
// down.
void EditTextWrapper::ShowPropertiesDialog(const std::shared_ptr<QObject>& vItem)
{
    ignoringErrors([&] { Save(); });
    // editorButtonClicked passes m_item itself by reference. The copy keeps the object, and the
    // raw pointers below, valid even if m_item is replaced while the dialog is open.
    std::shared_ptr<QObject> item = vItem;
    auto* topic = qobject_cast<WXN8_PlanData::TopicItem*>(item.get());
    auto* page = qobject_cast<WXN8_PlanData::PlanStringItem*>(item.get());
    if (!topic && !page) {
        if (m_editor)
            m_editor->setIsDirty(false);
        return;
    }
    frmPropsItem dialog(frmPropsItem::Kind::Topic, m_editor ? m_editor->window() : nullptr);
    ignoringErrors([&] { dialog.DeserializeResources(m_dialogResources); });
    const QString oldTitle = topic ? topic->Title() : page->Title();
    dialog.setTitle(oldTitle);
    if (topic) {
        dialog.setPageBreak(topic->PrintPageBreak());
        ignoringErrors([&] { dialog.setNotes(topic->Notes()); });
        dialog.setMode(12);
    } else {
        dialog.hideTopicOnlyParts();
        dialog.setMode(page->TypeID());
    }
    // Starting from cancel means that closing the window without a button changes nothing.
    QString button = u"cancel"_s;
    connect(&dialog, &frmPropsItem::ButtonClick, &dialog, [&button](const QString& key, bool&) { button = key; });
    const com::Date modified = topic ? topic->LastModified() : page->LastModified();
    dialog.setLastModified(modified.hasDate() ? QLocale().toString(modified.toDateTime(), QLocale::ShortFormat)
                                              : u"n/a"_s);
    // Filling in the fields is not a user's change; from here on the flag stands for edits made in
    // the dialog.
    dialog.setIsDirty(false);
    dialog.showModal();
    if (button == u"ok"_s && dialog.IsDirty()) {
        const QString title = dialog.Title();
        const com::Date now = com::Date::fromDateTime(com::Clock::now());
        if (topic) {
            // Setting the custom-title mark only for a title that differs leaves it as it was when
            // just the notes or the page break were edited.
            if (title != topic->Title()) {
                topic->setIsCustomTitle(true);
                topic->setTitle(title);
            }
            topic->setLastModified(now);
            topic->setPrintPageBreak(dialog.PageBreak());
            ignoringErrors([&] { topic->setNotes(dialog.Notes()); });
        } else {
            if (title != page->Title()) {
                page->setIsCustomTitle(true);
                page->setTitle(title);
            }
            page->setLastModified(now);
        }
        ignoringErrors([&] { m_store->Save(item); });
        if (title != oldTitle) {
            const QString id = itemId(item.get());
            ignoringErrors([&] { titleChanged(id, title); });
            // The editor is loaded again only if it shows this very item; for another item the
            // refreshed title list is enough.
            if (m_item && id == itemId(m_item.get()))
                ignoringErrors([&] { setItem(item); });
        }
    }
    if (m_editor)
        m_editor->setIsDirty(false);
}

// The nodes must have the new title before Refresh runs, because it builds the editor's list from
// them; in the other order the list would still show the old title.
void EditTextWrapper::titleChanged(const QString& id, const QString& title)
{
    if (m_outline && m_outline->Nodes())
        for (const auto& node : m_outline->Nodes()->items())
            if (node && node->ID() == id)
                node->setTitle(title);
    Refresh();
    emit ItemChanged(id, u"title"_s, title);
}

// Reads a topic setting and adds it with the default when it is missing. The result is an invalid
// QVariant if there is no store or the setting could not be added.
QVariant EditTextWrapper::GetTopicSetting(const QString& key, const QVariant& defaultValue)
{
    if (!m_store)
        return QVariant();
    std::shared_ptr<WXN8_PlanData::ValueItem> setting;
    ignoringErrors([&] { setting = m_store->OtherSettings()->Item(WXN8_PlanData::prefTopics, key); });
    if (!setting) {
        // A setting first read is stored with its default; that alone is no change the user must save.
        const bool wasDirty = m_store->IsDirty();
        ignoringErrors([&] { setting = m_store->OtherSettings()->Add(WXN8_PlanData::prefTopics, key, defaultValue); });
        m_store->setIsDirty(wasDirty);
    }
    return setting ? setting->Value() : QVariant();
}

// The size is rounded to whole points: 10.5 is written as 11. Bold and italic are not written, so
// FontFromXML keeps QFont's own values for them.
QString EditTextWrapper::FontFormatXML(const QString& name, double size)
{
    return u"<fontformat name=\""_s + name + u"\" ptsize=\""_s + QString::number(qRound64(size)) + u"\"/>"_s;
}

// The result is never null: unreadable text gives a default QFont, and a missing or unusable
// attribute keeps that font's value.
std::shared_ptr<QFont> EditTextWrapper::FontFromXML(const QString& text)
{
    auto font = std::make_shared<QFont>();
    platform::xml::XmlDocument document;
    if (!document.loadXML(text) || document.documentElement().isNull())
        return font;
    const XmlNode element = document.documentElement();
    const QString name = element.attribute(u"name"_s);
    if (!name.isEmpty())
        font->setFamily(name);
    bool ok = false;
    // QFont accepts only point sizes above zero, so 0, negative numbers and text that is no number
    // are passed over.
    const double size = element.attribute(u"ptsize"_s).toDouble(&ok);
    if (ok && size > 0)
        font->setPointSizeF(size);
    font->setBold(toBool(element.attribute(u"bold"_s), font->bold()));
    font->setItalic(toBool(element.attribute(u"italic"_s), font->italic()));
    return font;
}

// On first use GetTopicSetting stores Times New Roman at 10 points. The editor gets the font
// before the shown item is loaded again, so the reload already runs with it.
void EditTextWrapper::InitDefaultFont()
{
    const QVariant value = GetTopicSetting(u"defaultfont"_s, FontFormatXML(u"Times New Roman"_s, 10));
    if (m_editor)
        m_editor->setDefaultFont(FontFromXML(com::CStr(value)));
    if (!m_item)
        return;
    // Pending edits are stored first, so that the item read again from the plan holds them.
    ignoringErrors([&] { Save(); });
    setItem(freshItem());
}

// Without a stored format the editor keeps the one it has; unlike the default font, nothing is
// added to the settings here.
void EditTextWrapper::InitParagraphFormat()
{
    if (!m_store || !m_editor)
        return;
    ignoringErrors([&] {
        const auto setting = m_store->OtherSettings()->Item(WXN8_PlanData::prefTopics, u"formatParagraph"_s);
        if (setting && m_editor->DefaultParagraphFormat())
            m_editor->DefaultParagraphFormat()->Deserialize(setting->Value());
    });
}

// Maps points to the seven sizes of HTML's font element, with each limit belonging to the smaller
// size: 12 gives 3, 13 gives 4, and everything above 28 gives 7.
QString EditTextWrapper::HTMLFontSize(qint32 points)
{
    if (points <= 8)
        return u"1"_s;
    if (points <= 10)
        return u"2"_s;
    if (points <= 12)
        return u"3"_s;
    if (points <= 15)
        return u"4"_s;
    if (points <= 20)
        return u"5"_s;
    if (points <= 28)
        return u"6"_s;
    return u"7"_s;
}

// A total of zero gives 0 instead of a division by zero. The default rounding of nearbyint takes
// halves to the even number, so 1 of 8, or 12.5 percent, is sent as 12. The bulk commands send -1
// once their loop is over.
void EditTextWrapper::raiseProgress(qint32 done, qint32 of)
{
    const double percent = of > 0 ? double(done) / of * 100.0 : 0.0;
    emit ProgressBarChange(qint16(std::nearbyint(percent)), kProgressText);
}

// Each text is loaded into an edit surface, selected whole, given font name and size by edit
// commands and read back as HTML. The work is done on the stored items, so the text on screen is
// saved first and loaded again at the end.
void EditTextWrapper::ApplyDefaultFontToAllText(const QVariant& oBrowserControl)
{
    ignoringErrors([&] { Save(); });
    const QString question = u"This command will apply the 'Default Font' to your legal page, cover page and all "
                             u"your topics.  \r\n\r\nDo you wish to continue?"_s;
    if (!m_question || !m_question(u"Re-Apply Default Font"_s, question))
        return;
    std::shared_ptr<QFont> font = m_editor ? m_editor->DefaultFont() : nullptr;
    auto* given = qobject_cast<platform::htmledit::EditSurface*>(com::objectOf(oBrowserControl));
    // Without a surface from the caller the texts are reformatted on one of our own, never shown.
    std::unique_ptr<platform::htmledit::EditSurface> own;
    if (!given) {
        own = std::make_unique<platform::htmledit::WebEditSurface>();
        ignoringErrors([&] {
            own->navigate(u"about:blank"_s);
            own->waitWhileBusy();
        });
    }
    platform::htmledit::EditSurface* surface = given ? given : own.get();
    std::shared_ptr<platform::htmledit::EditDocument> document;
    std::shared_ptr<platform::htmledit::EditElement> body;
    ignoringErrors([&] {
        document = surface->document();
        body = document ? document->body() : nullptr;
    });
    qint32 count = 0;
    const auto nodes = textNodes(&count);
    qint32 done = 0;
    for (const auto& [id, type] : nodes) {
        Q_UNUSED(type);
        raiseProgress(++done, count);
        // The guard sits inside the loop, so that an item that fails does not end the run for
        // those after it.
        ignoringErrors([&] {
            std::shared_ptr<QObject> item = storeItem(id);
            if (!item || !body || !document)
                return;
            body->setInnerHTML(itemHtml(item.get()));
            surface->waitWhileBusy();
            document->execCommand(u"SelectAll"_s);
            if (font) {
                ignoringErrors([&] { document->execCommand(u"fontname"_s, false, font->family()); });
                ignoringErrors([&] {
                    // The command takes HTML sizes, not points: 10.4 points is rounded to 10 and
                    // sent as size 2.
                    document->execCommand(
                        u"fontsize"_s, false, HTMLFontSize(qint32(std::nearbyint(font->pointSizeF()))));
                });
            }
            surface->waitWhileBusy();
            QString html = body->innerHTML();
            // Text read back from a page opened at the blank address can carry that address in
            // front of relative references, which must not be stored.
            html.remove(u"about:blank"_s);
            setItemHtml(item.get(), html);
            m_store->Save(item);
        });
    }
    emit ProgressBarChange(-1, kProgressText);
    body.reset();
    document.reset();
    if (m_item && m_editor) {
        // The editor still holds the text from before the change. With the flag left set, the Save
        // inside setItem would write it over the reformatted one.
        m_editor->setIsDirty(false);
        setItem(freshItem());
    }
}

// Puts the stored paragraph format on every text through the editor's own string function. No edit
// surface is involved, and without an editor the texts stay as they are.
void EditTextWrapper::ApplyParagraphFormattingToAllText(const QVariant& oBrowserControl)
{
    Q_UNUSED(oBrowserControl);
    QVariant format;
    bool hasFormat = false;
    ignoringErrors([&] {
        const auto setting =
            m_store ? m_store->OtherSettings()->Item(WXN8_PlanData::prefTopics, u"formatParagraph"_s) : nullptr;
        if (setting) {
            format = setting->Value();
            hasFormat = true;
        }
    });
    ignoringErrors([&] { Save(); });
    WXN8_EditText::ParagraphTag tag;
    if (hasFormat)
        ignoringErrors([&] { tag.Deserialize(format); });
    // Serialized once before the loop, since the same start tag goes to every text. Without a
    // stored format it comes from a newly constructed ParagraphTag.
    const QString startTag = tag.Serialize(WXN8_EditText::sptHTMLStartTag);
    qint32 count = 0;
    const auto nodes = textNodes(&count);
    qint32 done = 0;
    for (const auto& [id, type] : nodes) {
        Q_UNUSED(type);
        raiseProgress(++done, count);
        ignoringErrors([&] {
            std::shared_ptr<QObject> item = storeItem(id);
            if (!item || !m_editor)
                return;
            setItemHtml(item.get(), m_editor->ApplyParagraphFormatToString(itemHtml(item.get()), startTag));
            m_store->Save(item);
        });
    }
    emit ProgressBarChange(-1, kProgressText);
    if (m_item && m_editor) {
        // Keeps the Save inside setItem from putting the old text back over the newly formatted
        // one.
        m_editor->setIsDirty(false);
        setItem(freshItem());
    }
}

// Earlier resources are dropped even when the new data has no match, which leaves a null node;
// with several matches the first one counts.
void EditTextWrapper::DeserializeResources(const XmlNode& ResourceData)
{
    m_dialogResources = XmlNode();
    if (ResourceData.isNull())
        return;
    // The type is compared in code: nothing from the data enters the expression.
    for (const XmlNode& item : ResourceData.selectNodes(u".//item"_s)) {
        if (item.attribute(u"type"_s) == u"frmPropsTopicItem"_s) {
            m_dialogResources = item;
            return;
        }
    }
}

// The locale is kept even without an editor, because setSpellingFiles uses it to choose the
// dictionary. That choice is not made again here; InitSpellingFiles does it.
void EditTextWrapper::setLocaleID(const QString& locale)
{
    m_localeId = locale;
    if (m_editor)
        m_editor->setLocaleID(locale);
}

// Listeners hear of a click first and can cancel what would follow. Declining the question passes
// the click on as a check of the shown text; accepting it announces spellcheckall and checks every
// text here. Tags other than these two kinds are ignored.
void EditTextWrapper::editorButtonClicked(const QString& tag, bool& cancel)
{
    if (tag == u"properties"_s || tag == u"Properties"_s) {
        emit ButtonClicked(tag, cancel);
        if (!cancel)
            ShowPropertiesDialog(m_item);
        return;
    }
    if (tag != u"spellcheck"_s && tag != u"Spellcheck"_s && tag != u"SpellCheck"_s)
        return;
    if (!m_question ||
        !m_question(u"Spellcheck"_s, u"Do you want to check the spelling for all of the topics in this plan?"_s)) {
        emit ButtonClicked(u"spellcheck"_s, cancel);
        return;
    }
    emit ButtonClicked(u"spellcheckall"_s, cancel);
    if (cancel)
        return;
    // Tells the sender that the click has been dealt with, as the whole check runs here.
    cancel = true;
    spellCheckAll();
}

void EditTextWrapper::spellCheckAll()
{
    for (const auto& [id, type] : textNodes()) {
        Q_UNUSED(type);
        bool goOn = true;
        ignoringErrors([&] {
            // A text with no word the dictionary does not know is checked without being shown: nothing in it would
            // stop the check.
            qint32 words = 0;
            // The shown item is excluded from this shortcut, because the editor may hold typed
            // words that the stored text lacks.
            if (m_editor && id != itemId(m_item.get()) &&
                m_editor->UnknownWords(storedText(storeItem(id).get()), words) == 0) {
                emit SpellCheckFinished(words, 0, 0);
                return;
            }
            showItem(id);
            if (m_editor)
                goOn = m_editor->SpellCheck(false);
        });
        if (!goOn)
            break;
    }
    if (m_information)
        m_information(u"Spellcheck"_s, u"The spelling check is complete"_s);
}

// Save comes before storeItem reads: setItem's argument is evaluated before setItem can save, so
// an item fetched while edits were pending could lack them.
void EditTextWrapper::showItem(const QString& id)
{
    ignoringErrors([&] { Save(); });
    ignoringErrors([&] { setItem(storeItem(id)); });
    emit SelectedItemChange(id);
}

// Records where the search begins: the shown item's place among the text nodes, or 0 if it is not
// found there.
void EditTextWrapper::editorFindReplaceInit()
{
    m_searchStart = 0;
    m_searchSteps = 0;
    ignoringErrors([&] {
        const QString shown = itemId(m_item.get());
        const auto nodes = textNodes();
        for (qsizetype at = 0; at < nodes.size(); ++at)
            if (nodes[at].first == shown) {
                m_searchStart = at;
                break;
            }
    });
    m_searchPosition = m_searchStart;
}

// With three texts and the one at index 1 shown at the start, successive calls show 2, 0 and 1,
// and the third sets bFinished. The starting text thus comes up once more at the end.
void EditTextWrapper::editorFindReplaceMoveNext(bool& bFinished)
{
    try {
        const auto nodes = textNodes();
        if (nodes.isEmpty()) {
            bFinished = true;
            return;
        }
        // The next text item, wrapping from the last to the first; one whole round ends the search, also when the
        // item where it began is no longer found.
        m_searchPosition = (m_searchPosition + 1) % nodes.size();
        ++m_searchSteps;
        if (m_searchPosition == m_searchStart || m_searchSteps >= nodes.size())
            bFinished = true;
        showItem(nodes[m_searchPosition].first);
    } catch (const std::exception&) {
        bFinished = true;
    }
}

// Only title changes are handled. The item takes the title before Save, so that pending text is
// stored together with it, and titleChanged then updates outline, list and listeners.
void EditTextWrapper::editorItemChanged(const QVariant& key, const QString& propName, const QVariant& value)
{
    Q_UNUSED(key);
    if (propName != u"title"_s || !m_item)
        return;
    const QString title = value.toString();
    if (auto* topic = qobject_cast<WXN8_PlanData::TopicItem*>(m_item.get()))
        topic->setTitle(title);
    else if (auto* page = qobject_cast<WXN8_PlanData::PlanStringItem*>(m_item.get()))
        page->setTitle(title);
    Save();
    titleChanged(itemId(m_item.get()), title);
}

void EditTextWrapper::editorSelectedItemChange(const QVariant& key)
{
    const QString id = key.toString();
    if (id.isEmpty())
        return;
    // Pending words are stored before the chosen item is read, which matters when the chosen item
    // is the one already shown.
    ignoringErrors([&] { Save(); });
    ignoringErrors([&] { setItem(storeItem(id)); });
    emit SelectedItemChange(key);
}

// Answers only for the styles, in any letter case. Without a store or a stored setting, value is
// left as the editor passed it.
void EditTextWrapper::editorGetData(const QString& name, QVariant& value)
{
    if (name.toLower() != u"styles"_s || !m_store)
        return;
    ignoringErrors([&] {
        const auto setting = m_store->OtherSettings()->Item(WXN8_PlanData::prefTopics, u"styles"_s);
        if (!setting)
            return;
        const QVariant stored = setting->Value();
        // A setting held as an XML node is handed over as XML text; other values go through
        // unchanged.
        if (stored.canConvert<XmlNode>() && !stored.value<XmlNode>().isNull())
            value = stored.value<XmlNode>().xml();
        else
            value = stored;
    });
}

// Stores the styles under the same group and key that editorGetData reads; other names are
// ignored.
void EditTextWrapper::editorSaveData(const QString& name, const QVariant& value)
{
    if (name.toLower() != u"styles"_s || !m_store)
        return;
    m_store->OtherSettings()->Add(WXN8_PlanData::prefTopics, u"styles"_s, value);
}

} // namespace WXN8_App::PageView
