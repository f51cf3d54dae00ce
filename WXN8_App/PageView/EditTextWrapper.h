#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

class QFont;

namespace WXN8_EditText {
class EditText;
}

namespace platform::htmledit {
class EditSurface;
}

namespace WXN8_PlanData {
class IData;
class PlanData;
class PlanOutline;
class PlanStringItem;
class TopicItem;
} // namespace WXN8_PlanData

namespace WXN8_App::PageView {

/**
 * Binds one topic editor to the text items of the open plan (topics, the cover page and the legal page): loads an
 * item's text and pictures into the editor, writes them back while the editor is dirty, keeps the editor's title
 * list in step with the outline, renames and moves between items, and keeps the editor's default font, paragraph
 * format and styles in the plan's topic settings.
 */
class EditTextWrapper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Application READ Application WRITE setApplication)
    Q_PROPERTY(QObject* EditTextControl READ editTextControlObject)
    Q_PROPERTY(QString LocaleID READ LocaleID WRITE setLocaleID)
    Q_PROPERTY(QString Helpfile READ Helpfile WRITE setHelpfile)

public:
    /** Asks a Yes/No question: title, text; true for Yes. Replaceable so that hosts and tests can answer. */
    using Question = std::function<bool(const QString& title, const QString& text)>;
    /** Tells the user something: title, text. Replaceable so that hosts and tests can take it. */
    using Information = std::function<void(const QString& title, const QString& text)>;

    explicit EditTextWrapper(QObject* parent = nullptr);
    ~EditTextWrapper() override;

    QObject* Application() const { return m_application; }
    void setApplication(QObject* application) { m_application = application; }
    /** Binds to the plan (its store and current outline) and the editor, then sets the editor up from the plan. */
    void Init(WXN8_PlanData::PlanData* oPlanData, WXN8_EditText::EditText* EditTextCtl);
    std::shared_ptr<QObject> item() const { return m_item; }
    /** Saves the shown item; the item properties dialog itself is not part of this program yet. */
    void ShowPropertiesDialog(const std::shared_ptr<QObject>& vItem);
    /** Saves the item shown so far, then loads `value` (a topic, a cover or legal page, or nothing). */
    void setItem(const std::shared_ptr<QObject>& value);
    /** Writes the editor's text and pictures into the bound item and the plan while the editor is dirty. */
    Q_INVOKABLE void Save();
    static QString CreateTextEmbeddedXML(const QString& sTextXML, const QString& sBlobsXML);
    static QString StripImgSRCTempPath(const QString& sHTML, const QString& TempPath);
    /** Hands the editor the outline's text items, in outline order, as its title list. */
    Q_INVOKABLE void Refresh();
    WXN8_EditText::EditText* EditTextControl() const;
    void setEditTextControl(WXN8_EditText::EditText* editor);
    /** Reloads the title list and the shown item when forced or after the outline was refreshed. */
    Q_INVOKABLE void RefreshEditTextCtl(bool Force = false);
    Q_INVOKABLE void InitDefaultFont();
    Q_INVOKABLE void InitParagraphFormat();
    /** Gives the editor the dictionary chosen for the plan again, after the choice changed. */
    void InitSpellingFiles();
    /** Puts the plan's paragraph format into every paragraph of every text item. */
    Q_INVOKABLE void ApplyParagraphFormattingToAllText(const QVariant& oBrowserControl = QVariant());
    /**
     * After the user agrees, puts the editor's default font into the text of every text item, working on the
     * editing surface given (or one of its own when none is).
     */
    Q_INVOKABLE void ApplyDefaultFontToAllText(const QVariant& oBrowserControl = QVariant());
    /** Keeps the properties dialog's texts: the first `item` below with type "frmPropsTopicItem". */
    void DeserializeResources(const platform::xml::XmlNode& ResourceData);
    QString LocaleID() const { return m_localeId; }
    void setLocaleID(const QString& locale);
    QString Helpfile() const { return m_helpfile; }
    void setHelpfile(const QString& helpfile) { m_helpfile = helpfile; }

    /** The entries last handed to the editor's title list: (item id, title). */
    const QList<QPair<QString, QString>>& titleList() const { return m_titles; }
    platform::xml::XmlNode dialogResources() const { return m_dialogResources; }
    bool isStale() const { return m_stale; }
    void setQuestion(Question question) { m_question = std::move(question); }
    void setInformation(Information information) { m_information = std::move(information); }

    /** A font from `<fontformat name=".." ptsize=".." bold=".." italic=".."/>`; missing parts keep the defaults. */
    static std::shared_ptr<QFont> FontFromXML(const QString& text);
    static QString FontFormatXML(const QString& name, double size);
    /** The browser's font size (1 to 7) of a size in whole points. */
    static QString HTMLFontSize(qint32 points);

signals:
    void ProgressBarChange(qint16 PercentValue, const QString& Description);
    void BeforeSaveItem(std::shared_ptr<QObject>& oItem, bool& Cancel);
    void ButtonClicked(const QString& Tag, bool& Cancel);
    void SpellCheckFinished(qint32 WordCount, qint32 BadWordCount, qint32 Corrections);
    void ItemChanged(const QVariant& key, const QString& PropName, const QVariant& Value);
    void SelectedItemChange(const QVariant& key);
    void AutoRefresh(bool& Cancel);

private:
    QObject* editTextControlObject() const;
    void bindPlan(WXN8_PlanData::PlanData* plan);
    void bindOutline(const std::shared_ptr<WXN8_PlanData::PlanOutline>& outline);
    /** The bound item fetched anew from the store (its stored text), else the held one. */
    std::shared_ptr<QObject> freshItem() const;
    std::shared_ptr<QObject> storeItem(const QString& id) const;
    QVariant GetTopicSetting(const QString& key, const QVariant& defaultValue);
    void editorButtonClicked(const QString& tag, bool& cancel);
    void editorItemChanged(const QVariant& key, const QString& propName, const QVariant& value);
    void editorSelectedItemChange(const QVariant& key);
    void editorGetData(const QString& name, QVariant& value);
    void editorSaveData(const QString& name, const QVariant& value);
    /** Gives the editor the dictionary of the plan's region and the user's own words. */
    void setSpellingFiles(WXN8_PlanData::PlanData* plan);
    void editorFindReplaceInit();
    void editorFindReplaceMoveNext(bool& bFinished);
    /** Checks the spelling of every text item in outline order, until the user cancels a check. */
    void spellCheckAll();
    /** Saves the shown item, loads the item of that id and tells the host. */
    void showItem(const QString& id);
    void outlineRefreshed();
    /** The outline, the title list and the host learn an item's new title. */
    void titleChanged(const QString& id, const QString& title);
    /** Every text item node of the outline, in order, and the number of all its nodes. */
    QList<QPair<QString, qint32>> textNodes(qint32* nodeCount = nullptr) const;
    void raiseProgress(qint32 done, qint32 of);

    QPointer<QObject> m_application;
    QPointer<WXN8_EditText::EditText> m_editor;
    QPointer<WXN8_PlanData::PlanData> m_plan;
    std::shared_ptr<WXN8_PlanData::IData> m_store;
    std::shared_ptr<WXN8_PlanData::PlanOutline> m_outline;
    std::shared_ptr<QObject> m_item;
    platform::xml::XmlNode m_dialogResources;
    QList<QPair<QString, QString>> m_titles;
    QList<QMetaObject::Connection> m_editorConnections;
    QMetaObject::Connection m_planConnection;
    QMetaObject::Connection m_outlineConnection;
    QString m_localeId = QStringLiteral("en-us");
    QString m_helpfile;
    bool m_stale = false;
    Question m_question;
    Information m_information;
    /** A search over the items: the index among the text items where it began and where it is, and its steps. */
    qsizetype m_searchStart = 0;
    qsizetype m_searchPosition = 0;
    qsizetype m_searchSteps = 0;
};

} // namespace WXN8_App::PageView
